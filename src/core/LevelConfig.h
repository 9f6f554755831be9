#pragma once
// The player level table: experience per level, the level cap per location owned, and the size of
// a level reward.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/LevelList.h"

namespace thornvale {

class LevelConfig {
  public:
    std::vector<int> expPerLevel;  // entry l - 1 is the experience needed to leave level l
    int levelPerLocation = 0;
    double rewardRate = 0;      // hours of production of one resource kind
    int watchAdsBonusRate = 0;  // a reward taken with a rewarded video is multiplied by this + 1

    // Experience needed to leave `level` (at least 1); levels past the table use its last entry, and an
    // empty table needs 0.
    int GetExpMaxAtLevel(int level) const { return AtLevelOr(expPerLevel, level - 1, 0); }

    // The level cap with `locationCount` locations owned, saturated to the int range.
    int GetLevelMaxByLocationCount(int locationCount) const {
        const std::int64_t cap = static_cast<std::int64_t>(locationCount) * levelPerLocation;
        return static_cast<int>(
            std::clamp<std::int64_t>(cap, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    template <class Io>
    void Fields(Io& io) {
        io("expPerLevel", expPerLevel);
        io("levelPerLocation", levelPerLocation);
        io("rewardRate", rewardRate);
        io("watchAdsBonusRate", watchAdsBonusRate);
    }
};

}  // namespace thornvale
