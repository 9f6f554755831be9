#pragma once
// The first map's town with its buildings up and people at work, for pictures of the town and frame
// timings: the farm, market, tavern, elixir mine, goldsmith, barracks and sawmill built, and `extra`
// more units shared among the farm, the mine, the goldsmith, the sawmill and the barracks.
#include <array>
#include <string>
#include <utility>

#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {

inline void BuildPelletTown(TownData& town, int extra = 0) {
    for (int slot : {1, 2, 3, 4, 7, 8, 9}) {
        town.UnlockBuilding(slot, true);
        const auto building = town.GetBuildingBySlot(slot);
        if (building && building->IsInBuilding()) town.FinishUnlockBuilding(building);
    }
    const std::array<std::pair<const char*, int>, 5> kinds{
        {{"Farmer", 1}, {"Miner", 4}, {"Smith", 7}, {"Sawyer", 9}, {"Warrior", 8}}};
    for (int i = 0; i < extra; ++i) {
        const auto& [name, slot] = kinds[std::size_t(i) % kinds.size()];
        if (const auto building = town.GetBuildingBySlot(slot))
            town.AddUnit(name, slot, 0, building->position(), false);
    }
}

}  // namespace thornvale
