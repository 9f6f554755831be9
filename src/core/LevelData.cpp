/*
 * Experience fills up to what the current level needs and waits there until a separate level-up
 * call empties it and raises the level. The cap is worked out afresh from the number of locations
 * in the loaded profile, so both that profile and the common configuration must be loaded before
 * experience is added or a level-up is tried.
 */
#include "core/LevelData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"

namespace thornvale {

const LevelConfig& LevelData::Config() {
    if (!ConfigsManager::commonConfig) throw std::logic_error("the common configuration is not loaded");
    return ConfigsManager::commonConfig->level;
}

void LevelData::CheckRead(const std::string& path) const {
    RequireJsonRange(level, JsonChildPath(path, "level"), 1, std::numeric_limits<int>::max());
    RequireJsonRange(rewared, JsonChildPath(path, "rewared"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(exp, JsonChildPath(path, "exp"), 0, std::numeric_limits<int>::max());
}

int LevelData::GetLevelMax() const {
    if (!GameData::Instance) throw std::logic_error("no player profile is loaded");
    const auto count = GameData::Instance->locations.size();
    const int locationCount = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
    return Config().GetLevelMaxByLocationCount(locationCount);
}

void LevelData::AddExp(int add) {
    const LevelConfig& config = Config();
    // Summed wide so that a large gain cannot overflow before the cap applies.
    const std::int64_t sum = static_cast<std::int64_t>(exp) + add;
    // Experience beyond the level's need is dropped, not carried over: with 90 held, 25 added and
    // 100 needed, exp becomes 100 and 15 are lost.
    const std::int64_t capped = std::min<std::int64_t>(sum, config.GetExpMaxAtLevel(level));
    exp = static_cast<int>(std::max<std::int64_t>(capped, std::numeric_limits<int>::min()));
    const int levelMax = GetLevelMax();
    if (level >= levelMax) {
        exp = 0;
        level = levelMax;
    }
    GameData::modified = true;
}

Check LevelData::CanUpLevel() const {
    if (level >= GetLevelMax()) return Refuse(Refusal::Code::CapReached, "the player level is at its cap");
    if (exp < Config().GetExpMaxAtLevel(level))
        return Refuse(Refusal::Code::NotEnoughExperience, "not enough experience for the next level");
    return std::nullopt;
}

void LevelData::UpLevel() {
    // CanUpLevel answers a refusal, so a value here means the level must stay as it is.
    if (CanUpLevel()) return;
    exp = 0;
    level += 1;
    // Called once the level is raised and exp is cleared, so the location check runs against the
    // new state.
    GameData::Instance->CheckUnlockNextLocation();
    GameData::modified = true;
}

}  // namespace thornvale
