#pragma once
// The settings shared by every map (file "common"): coins of a new player, offline limits, timed
// bonuses, medals, advert pacing and the player level table.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelConfig.h"
#include "core/Numeric.h"
#include "meta/TimedBonusConfig.h"
#include "town/BuffConfig.h"

namespace thornvale {

class OfflineConfig {
  public:
    int minTimeMin = 0;    // minutes away below which no offline reward is offered
    int maxTimeHour1 = 0;  // hours up to which offline income runs at incomeRate1
    int maxTimeHour2 = 0;  // cap in hours of the rewarded offline time
    float incomeRate1 = 0;
    float incomeRate2 = 0;
    int watchAdsBonusRate = 0;  // multiplier of a reward taken with a rewarded video

    template <class Io>
    void Fields(Io& io) {
        io("minTimeMin", minTimeMin);
        io("maxTimeHour1", maxTimeHour1);
        io("maxTimeHour2", maxTimeHour2);
        io("incomeRate1", incomeRate1);
        io("incomeRate2", incomeRate2);
        io("watchAdsBonusRate", watchAdsBonusRate);
    }
};

class AdsConfig {
  public:
    int workshopCount = 0;  // towns needed on the first map before interstitials start
    int cooldownMin = 0;    // minutes between interstitials

    template <class Io>
    void Fields(Io& io) {
        io("workshopCount", workshopCount);
        io("cooldownMin", cooldownMin);
    }
};

class FactoryUnlockConfig {
  public:
    int indexRequireOffset = 0;  // carried; unused
    int levelRequire = 0;

    template <class Io>
    void Fields(Io& io) {
        io("indexRequireOffset", indexRequireOffset);
        io("levelRequire", levelRequire);
    }
};

// The records below are carried in the file and must be accepted, but nothing reads them.
class MinigameConfig {
  public:
    int tapCount = 0;
    int bonusSpeedPercent = 0;
    std::vector<float> scales;

    template <class Io>
    void Fields(Io& io) {
        io("tapCount", tapCount);
        io("bonusSpeedPercent", bonusSpeedPercent);
        io("scales", scales);
    }
};

class ISOConfig {
  public:
    int bonusPricePercent = 0;
    int unlockCostPercent = 0;

    template <class Io>
    void Fields(Io& io) {
        io("bonusPricePercent", bonusPricePercent);
        io("unlockCostPercent", unlockCostPercent);
    }
};

class MarketConfig {
  public:
    int dropTimeMs = 0;
    int positionPercent = 0;
    float transportRate = 0;

    template <class Io>
    void Fields(Io& io) {
        io("dropTimeMs", dropTimeMs);
        io("positionPercent", positionPercent);
        io("transportRate", transportRate);
    }
};

class CoinExchanceConfig {
  public:
    float rate = 0;
    int workshopIndex = 0;

    template <class Io>
    void Fields(Io& io) {
        io("rate", rate);
        io("workshopIndex", workshopIndex);
    }
};

class GameCommonConfig {
  public:
    std::int64_t startCoin = 0;
    float skipUpgradeTimeCost = 0;
    MinigameConfig minigame;
    ISOConfig iso;
    MarketConfig market;
    OfflineConfig offline;
    CoinExchanceConfig exchange;
    std::vector<RewardConfig> dailyRewards;
    LuckySpinConfig luckySpin;
    BalloonConfig balloon;
    FlyingRewardConfig flyingReward;
    FactoryUnlockConfig factoryUnlock;
    std::map<std::string, std::shared_ptr<BuffConfig>> medals;
    AdsConfig ads;
    LevelConfig level;
    std::string iOSAppID;  // carried; unused
    std::string shareText;

    // The buff of a medal; an unknown name is the caller's error and throws std::out_of_range.
    std::shared_ptr<BuffConfig> GetMedalConfig(const std::string& name) const { return medals.at(name); }

    // Coins to skip the rest of an upgrade: (log2(minutes) + 1) x the cost factor, in single precision,
    // truncated; 0 when no time is left.
    std::int64_t GetSkipUpgradeCost(int timeInMin) const {
        if (timeInMin <= 0) return 0;
        const float cost = (std::log2(static_cast<float>(timeInMin)) + 1.0f) * skipUpgradeTimeCost;
        return TruncateToInt64(cost);
    }

    template <class Io>
    void Fields(Io& io) {
        io("startCoin", startCoin);
        io("skipUpgradeTimeCost", skipUpgradeTimeCost);
        io("minigame", minigame);
        io("iso", iso);
        io("market", market);
        io("offline", offline);
        io("exchange", exchange);
        io("dailyRewards", dailyRewards);
        io("luckySpin", luckySpin);
        io("balloon", balloon);
        io("flyingReward", flyingReward);
        io("factoryUnlock", factoryUnlock);
        io("medals", medals);
        io("ads", ads);
        io("level", level);
        io("iOSAppID", iOSAppID);
        io("shareText", shareText);
    }
};

}  // namespace thornvale
