#pragma once
// A small town whose balance is built here rather than read from the shipped files, so every due time and
// amount in a test can be worked out by hand. Slots, on a map with no roads (every walk is straight):
//   0 Home (0,0,0), unlocked     1 Farm (10,0,0), food 10 per 1 s cycle, drops at the market
//   2 Market (0,0,10)            3 GoldMine (20,0,0), gold 10 per cycle, banked at once
//   4 ElixirMine (30,0,0), a stock of 20 elixir, pays 10 per cycle, removes itself when empty
//   5 Field (10,0,10), cargo 6 per cycle, drops at the market
// Units: "Farmer" (speed 2, no combat) and "Knight" (speed 2, a warrior).
#include <functional>
#include <memory>
#include <string>

#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"
#include "units/UnitContacts.h"

namespace thornvale {

class FixtureTown : public GameFixture {
  protected:
    static constexpr int kHome = 0, kFarm = 1, kMarket = 2, kGoldMine = 3, kElixirMine = 4, kField = 5;

    void SetUp() override {
        GameFixture::SetUp();
        auto townConfig = std::make_shared<TownCommonConfig>();
        townConfig->dayInGameMin = 600;
        townConfig->nightInGameMin = 600;
        townConfig->waitSlotForWorkingSlot = 3;
        townConfig->unitCountMax = 100;
        townConfig->unitContactRadius = 1;
        townConfig->enemyNames = {"Rival"};  // town 1, at peace
        townConfig->enemyFoeLevels = {{}};
        townConfig->enemyFoeStartStatus = {0};
        ConfigsManager::town = townConfig;

        ConfigsManager::buildings.clear();
        ConfigsManager::units.clear();
        AddBuildingConfig("Home");
        auto& farm = AddBuildingConfig("Farm");
        farm.workingTime = 1000;
        farm.workingResources = ResourceData{.food = 10};
        farm.staff = 2;
        farm.resourcesDropTargets = {"Market"};
        BuildingItemConfig plough;
        plough.cost.food = {0, 0, 0};
        plough.capacity = {10, 10, 10};
        farm.items.Set("plough", plough);
        AddBuildingConfig("Market");
        auto& goldMine = AddBuildingConfig("GoldMine");
        goldMine.workingTime = 1000;
        goldMine.workingResources = ResourceData{.gold = 10};
        goldMine.staff = 3;
        auto& elixirMine = AddBuildingConfig("ElixirMine");
        elixirMine.workingTime = 1000;
        elixirMine.workingResources = ResourceData{.elixir = 10};
        elixirMine.workingCost = ResourceData{.elixir = 10};
        elixirMine.staff = 2;
        elixirMine.removeWhenEmpty = true;
        auto& field = AddBuildingConfig("Field");
        field.workingTime = 1000;
        field.workingResources = ResourceData{.cargo = 6};
        field.staff = 1;
        field.resourcesDropTargets = {"Market"};

        auto farmer = std::make_shared<UnitConfig>();
        farmer->speed = {2};
        ConfigsManager::units["Farmer"] = farmer;
        auto knight = std::make_shared<UnitConfig>();
        knight->speed = {2};
        knight->combat = std::make_shared<UnitCombatConfig>();
        knight->combat->health = {10};
        knight->combat->attackBase = {1};
        ConfigsManager::units["Knight"] = knight;

        ConfigsManager::buildingSlots.clear();
        AddSlot("Home", {0, 0, 0}, true);
        AddSlot("Farm", {10, 0, 0});
        AddSlot("Market", {0, 0, 10});
        AddSlot("GoldMine", {20, 0, 0});
        auto& mine = AddSlot("ElixirMine", {30, 0, 0});
        mine.hasResources = true;
        mine.resources = ResourceData{.elixir = 20};
        AddSlot("Field", {10, 0, 10});

        GameData::Instance = std::make_shared<GameData>();
        GameData::Instance->Init();
        map = MapData::CreateNewData("pellet");
        map->InitAutoUpdateEvents();
        // These tests step single records at exact due times. The contact clock, due every 0.1 s, takes
        // the first place of a pass whenever it is due and leaves the record behind it to the next pass,
        // so this small town runs without contacts (its fight tests open fights themselves).
        map->contactClock->removed = true;
        town = map->towns.front();
        town->resources = ResourceData{};
    }

    static BuildingConfig& AddBuildingConfig(const std::string& name) {
        auto config = std::make_shared<BuildingConfig>();
        ConfigsManager::buildings[name] = config;
        return *config;
    }

    // Each slot has one fixed working place per staff member, 1 unit in front of its position (-z),
    // and its drop point at the position itself.
    static BuildingSlotConfig& AddSlot(const std::string& name, Vector3 position, bool unlocked = false) {
        auto slot = std::make_shared<BuildingSlotConfig>();
        slot->name = name;
        slot->position = position;
        slot->size = {3, 1, 3};
        slot->unlocked = unlocked;
        slot->dropResPoint = position;
        slot->restPoint = position;
        for (int i = 0; i < 3; ++i)
            slot->workingSlots.push_back(position + Vector3{static_cast<float>(i), 0, -1});
        ConfigsManager::buildingSlots.push_back(slot);
        return *slot;
    }

    std::shared_ptr<BuildingData> Build(int slot) {
        town->UnlockBuilding(slot, true);
        return town->GetBuildingBySlot(slot);
    }

    std::shared_ptr<UnitData> Hire(const std::string& name, int building) {
        const auto home = town->GetBuildingBySlot(building);
        return town->AddUnit(name, building, 0, home ? home->position() : Vector3{}, false);
    }

    // Moves the clock on and runs one tick.
    void Tick(double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        map->ProcessFactoryData(clock.Now(), false);
    }

    // Runs 50 ms frames until `done` holds, for at most `limit` seconds; answers whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double limit = 60) {
        for (double t = 0; t < limit; t += 0.05) {
            if (done()) return true;
            Tick(0.05);
        }
        return done();
    }

    // Runs frames of `step` seconds until `seconds` have passed.
    void RunFor(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += step) Tick(step);
    }

    std::shared_ptr<MapData> map;
    std::shared_ptr<TownData> town;
};

}  // namespace thornvale
