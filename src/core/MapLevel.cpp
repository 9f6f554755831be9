// The player-level timer and rewards, and the search for the quickest building to serve a unit.
#include <cmath>
#include <cstdint>
#include <sstream>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "platform/Random.h"
#include "town/TownData.h"

namespace thornvale {

namespace {

constexpr double kNoBuildingScore = 100000;

// The reward of a level is always the same kind for the same production: the draw is seeded by the level.
ResourceData LevelUpReward(int level) {
    const auto town = TownData::Current();
    if (!town || !ConfigsManager::commonConfig) return {};
    Random random(static_cast<std::uint64_t>(static_cast<std::int64_t>(level) * 1000));
    return town->GetOneTypeResourcePerHour(random) * ConfigsManager::commonConfig->level.rewardRate;
}

}  // namespace

void MapData::UpdateLevel(double addTimeSec) {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->level) return;
    // A clock moved back gives a negative span; it must not eat into the time already gathered.
    if (!(addTimeSec >= 0) || !std::isfinite(addTimeSec)) return;
    LevelData& level = *profile->level;
    level.time += addTimeSec;
    if (level.time >= 1) {
        level.time -= std::floor(level.time);
        level.AddExp(1);
    }
}

ResourceData MapData::GetLevelUpReward(int level) {
    return LevelUpReward(level);
}

void MapData::ReceiveLevelUpReward(bool withAds) {
    const auto& profile = GameData::Instance;
    // A late rewarded video after the popup was confirmed must not pay a second time.
    if (!profile || !profile->level || !profile->level->HasReward()) return;
    LevelData& level = *profile->level;
    ResourceData res = LevelUpReward(level.rewared);
    if (withAds) {
        res *= static_cast<double>(ConfigsManager::commonConfig->level.watchAdsBonusRate) + 1.0;
        std::ostringstream text;
        text << res;
        AnalyticsManager::LogEvent("watch_video",
                                   {{"place", std::string("level_up")}, {"resources", text.str()}});
    }
    if (const auto town = TownData::Current()) town->AddResource(res);
    level.rewared += 1;
    GameData::modified = true;
    MapData::modified = true;
}

std::shared_ptr<BuildingData> MapData::FindFastestBuildingForWorking(
    const std::vector<std::pair<std::shared_ptr<BuildingData>, int>>& buildings, const UnitData& unit) const {
    const double speed = unit.GetMoveSpeed();
    std::shared_ptr<BuildingData> best;
    double bestScore = kNoBuildingScore;
    for (const auto& [building, amount] : buildings) {
        // A unit that cannot walk, or a building that serves nothing, never wins.
        if (!building || amount <= 0 || !(speed > 0)) continue;
        const double walk = Vector3::Distance(building->position(), unit.position) / speed;
        const double score = (walk + building->GetUnitWaitTimeForWorking(&unit)) / amount;
        if (score < bestScore) {
            bestScore = score;
            best = building;
        }
    }
    return best;
}

}  // namespace thornvale
