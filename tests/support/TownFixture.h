#pragma once
// A small town on the shipped configuration: a home (unlocked), two farm slots, a market, a tavern and an
// elixir mine slot with a stock, plus two fighting-area points. The map is current, with a fresh profile.
#include <memory>
#include <string>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {

class TownFixture : public GameFixture {
  protected:
    static constexpr int kHome = 0, kFarm = 1, kFarm2 = 2, kMarket = 3, kTavern = 4, kMine = 5;

    void SetUp() override {
        GameFixture::SetUp();
        AddSlot("Home", {0, 0, 0}, true);
        AddSlot("Farm", {5, 0, 0});
        AddSlot("Farm", {10, 0, 0});
        AddSlot("Market", {0, 0, 5});
        AddSlot("Tavern", {5, 0, 5});
        auto& mine = AddSlot("ElixirMine", {10, 0, 5});
        mine.hasResources = true;
        mine.resources = ResourceData{.elixir = 50};
        ConfigsManager::fightingAreaPos = {{20, 0, 0}, {40, 0, 0}};
        GameData::Instance = std::make_shared<GameData>();
        if (!GameData::Instance->level) GameData::Instance->level = std::make_shared<LevelData>();
        map = MapData::CreateNewData("pellet");
        town = map->towns.front();
    }

    static BuildingSlotConfig& AddSlot(const std::string& name, Vector3 position, bool unlocked = false,
                                       int townId = 0) {
        auto slot = std::make_shared<BuildingSlotConfig>();
        slot->name = name;
        slot->position = position;
        slot->unlocked = unlocked;
        slot->townId = townId;
        ConfigsManager::buildingSlots.push_back(slot);
        return *slot;
    }

    // A finished building in `slot`, free of cost.
    std::shared_ptr<BuildingData> Build(int slot) {
        town->UnlockBuilding(slot, true);
        return town->GetBuildingBySlot(slot);
    }

    // A unit placed straight into the town's list, outside any building's cycle.
    std::shared_ptr<UnitData> PlaceUnit(const std::string& name, int fromBd, int townId = 0) {
        auto unit = std::make_shared<UnitData>(town->generateUnitId++, name, townId, 0);
        unit->fromBd = fromBd;
        unit->workingBd = fromBd;
        town->units.push_back(unit);
        return unit;
    }

    std::shared_ptr<MapData> map;
    std::shared_ptr<TownData> town;
};

}  // namespace thornvale
