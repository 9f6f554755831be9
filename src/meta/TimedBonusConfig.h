#pragma once
// Settings of the timed bonuses in the common configuration: daily rewards, the lucky spin, balloons
// and flying rewards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Random.h"

namespace thornvale {

// One day of the daily reward sequence.
class RewardConfig {
  public:
    std::int64_t money = 0;  // carried in the file; unused
    std::int64_t coin = 0;

    template <class Io>
    void Fields(Io& io) {
        io("money", money);
        io("coin", coin);
    }
};

class LuckySpinConfig {
  public:
    int turnStart = 0;
    int turnMax = 0;
    int cooldownSec = 0;
    std::vector<int> points;          // wheel segments in wheel order: > 0 pays resources, < 0 pays coins
    std::vector<std::string> colors;  // RRGGBB per segment
    std::string bgColor;              // RRGGBB
    float rewardRate = 0;
    int turnAddByAds = 0;

    // A uniformly drawn segment index; 0 for a wheel without segments.
    int GetRandomIndex() const { return GlobalRandom::Range(0, static_cast<int>(points.size())); }
    // The points of a uniformly drawn segment; 0 for a wheel without segments.
    int GetRandomPoint() const {
        const int index = GetRandomIndex();
        return points.empty() ? 0 : points[static_cast<std::size_t>(index)];
    }

    template <class Io>
    void Fields(Io& io) {
        io("turnStart", turnStart);
        io("turnMax", turnMax);
        io("cooldownSec", cooldownSec);
        io("points", points);
        io("colors", colors);
        io("bgColor", bgColor);
        io("rewardRate", rewardRate);
        io("turnAddByAds", turnAddByAds);
    }
};

class BalloonConfig {
  public:
    enum class RewardType : int { Nothing = 0, Buff = 1, LuckySpin = 2 };

    class RandomRewardConfig {
      public:
        RewardType type = RewardType::Nothing;
        int value = 0;
        int valueAds = 0;  // the value after a rewarded video
        int chance = 0;    // relative weight

        template <class Io>
        void Fields(Io& io) {
            io("type", type);
            io("value", value);
            io("valueAds", valueAds);
            io("chance", chance);
        }
    };

    int cooldown = 0;  // seconds
    int duration = 0;  // seconds
    float moneyRewardRate = 0;
    float spawnOffsetTop = 0;
    float spawnOffsetBottom = 0;
    float endPointOffset = 0;
    std::vector<RandomRewardConfig> randomRewards;

    template <class Io>
    void Fields(Io& io) {
        io("cooldown", cooldown);
        io("duration", duration);
        io("moneyRewardRate", moneyRewardRate);
        io("spawnOffsetTop", spawnOffsetTop);
        io("spawnOffsetBottom", spawnOffsetBottom);
        io("endPointOffset", endPointOffset);
        io("randomRewards", randomRewards);
    }
};

template <>
struct EnumBounds<BalloonConfig::RewardType> {
    static constexpr int min = 0, max = 2;
};

class FlyingRewardConfig {
  public:
    int cooldown = 0;          // seconds between the end of one flight and the next
    int duration = 0;          // seconds a flight lasts
    float spawnOffsetTop = 0;  // fractions of the map height
    float spawnOffsetBottom = 0;
    float endPointOffset = 0;
    int buffDuration = 0;         // seconds
    int buffDurationWithAds = 0;  // seconds

    template <class Io>
    void Fields(Io& io) {
        io("cooldown", cooldown);
        io("duration", duration);
        io("spawnOffsetTop", spawnOffsetTop);
        io("spawnOffsetBottom", spawnOffsetBottom);
        io("endPointOffset", endPointOffset);
        io("buffDuration", buffDuration);
        io("buffDurationWithAds", buffDurationWithAds);
    }
};

}  // namespace thornvale
