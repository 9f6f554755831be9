#pragma once
// The town the simulation benchmarks share, built in code so a run reads no files: a day of 4 and a
// night of 2 game minutes, a home, a market, and farms with 100 working slots whose one cycle of 4 s
// yields 5 food, worked by farmers walking at 1.5.
#include <ctime>
#include <memory>
#include <string>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale::bench {

inline constexpr int kWorkersPerFarm = 100;
inline const DateTime kStart = DateTime::FromParts(2026, 5, 1, 9);
inline const TimeSpan kFrame = TimeSpan::FromMilliseconds(1000.0 / 60);

inline double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// An unlocked slot of 10 by 10 with a working place for each of the farm's workers in rows of ten.
inline std::shared_ptr<BuildingSlotConfig> Slot(const std::string& name, Vector3 position, int townId = 0) {
    auto slot = std::make_shared<BuildingSlotConfig>();
    slot->name = name;
    slot->position = position;
    slot->size = {10, 1, 10};
    slot->unlocked = true;
    slot->townId = townId;
    slot->dropResPoint = position;
    slot->restPoint = position;
    slot->waitPath = {position + Vector3{-6, 0, -6}, position + Vector3{-1, 0, -1}};
    for (int i = 0; i < kWorkersPerFarm; ++i)
        slot->workingSlots.push_back(position +
                                     Vector3{static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    return slot;
}

// Empties every table and installs the town's: the common town table (answered for the caller's
// additions), "Home", "Market", "Farm" and "Farmer". No slots yet.
inline TownCommonConfig& InstallTown() {
    ConfigsManager::Reset();
    auto town = std::make_shared<TownCommonConfig>();
    town->dayInGameMin = 4;
    town->nightInGameMin = 2;
    town->waitSlotForWorkingSlot = 2;
    town->unitCountMax = 10000;
    town->unitContactRadius = 0.5f;
    town->enemyNames = {"Rival"};
    town->enemyFoeLevels = {{}};  // no fights on contact: a benchmark that wants fights opens them
    town->enemyFoeStartStatus = {0};
    ConfigsManager::town = town;
    ConfigsManager::buildings["Home"] = std::make_shared<BuildingConfig>();
    ConfigsManager::buildings["Market"] = std::make_shared<BuildingConfig>();
    auto farm = std::make_shared<BuildingConfig>();
    farm->workingTime = 4000;
    farm->workingResources = ResourceData{.food = 5};
    farm->staff = kWorkersPerFarm;
    farm->resourcesDropTargets = {"Market"};
    ConfigsManager::buildings["Farm"] = farm;
    auto farmer = std::make_shared<UnitConfig>();
    farmer->speed = {1.5f};
    ConfigsManager::units["Farmer"] = farmer;
    return *town;
}

// A new map on the installed tables with its automatic records running, after seeding the draws.
inline std::shared_ptr<MapData> NewMap() {
    GlobalRandom::Seed(11);
    MapData::Records().Clear();
    auto map = MapData::CreateNewData("bench");
    map->InitAutoUpdateEvents();
    return map;
}

// Hires `count` farmers (a full farm unless told) at the building in `slot`, their first cycles spread
// over its 4 s.
inline void HireFarmers(TownData& town, int slot, Random& spread, int count = kWorkersPerFarm) {
    for (int i = 0; i < count; ++i) {
        const auto unit = town.AddUnit("Farmer", slot, 0, town.GetBuildingBySlot(slot)->position(), false);
        unit->nextUpdateDate = kStart.AddMilliseconds(spread.NextDouble() * 4000);
    }
}

inline void ClearTown() {
    MapData::Records().Clear();
    MapData::current.reset();
    ConfigsManager::Reset();
}

}  // namespace thornvale::bench
