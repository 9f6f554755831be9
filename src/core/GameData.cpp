#include "core/GameData.h"

#include "core/ConfigsManager.h"

namespace thornvale {

std::shared_ptr<GameData> GameData::Instance;
bool GameData::modified = false;

std::string GameData::GetLastLocationName() const { return locations.empty() ? std::string() : locations.back().name; }

std::string GameData::GetLastFactoryName() const {
    if (locations.empty()) return {};
    return ConfigsManager::worldMap.GetFactoryName(locations.back().name).value_or("");
}

}  // namespace thornvale
