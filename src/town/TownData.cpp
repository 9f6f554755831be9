#include "town/TownData.h"

#include "core/MapData.h"

namespace thornvale {

std::shared_ptr<TownData> TownData::Current() {
    const auto& map = MapData::current;
    if (!map || map->towns.empty()) return nullptr;
    return map->towns.front();
}

void TownData::UnlockBuilding(int /*buildingIndex*/, bool /*ignoreCost*/) {
    // The registry of buildings arrives with the economy.
}

std::shared_ptr<FightingAreaData> TownData::GetFightingAreaById(int id) const {
    for (const auto& area : fightingAreas)
        if (area && area->id == id) return area;
    return nullptr;
}

}  // namespace thornvale
