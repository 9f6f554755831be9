#pragma once
// A town on the shipped configuration with a slot for every building kind it has, and a random player
// who plays it: unlocks, upgrades, research, hires, fires, merges, job assignments, raids and fights,
// hidden treasure and time away. Every choice is drawn from one seeded generator (and GlobalRandom is
// seeded too), so a seed names one run exactly.
// Slot 0 is the home (unlocked); then one slot per other kind, in table order, and a second slot of the
// first producing kind so costs scale with the count. A kind that removes itself when empty gets a stock;
// a kind with a combatant spawner belongs to the neighbouring town and stands from the start.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Random.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

class SoakTown : public GameFixture {
  protected:
    static constexpr int kHome = 0;
    static constexpr double kFrameSeconds = 0.1;

    // What the random player did, for the report of a failing run.
    struct PlayStats {
        int operations = 0, unlocks = 0, upgrades = 0, research = 0, hires = 0, fires = 0, merges = 0;
        int assignments = 0, raiders = 0, fights = 0, treasures = 0, timeAways = 0, newMaps = 0;
    };

    void SetUp() override {
        GameFixture::SetUp();
        AddSlot("Home", true);
        std::string secondKind;
        for (const auto& [kind, config] : ConfigsManager::buildings) {
            if (kind == "Home") continue;
            auto& slot = AddSlot(kind, config->combatantSpawner != nullptr, config->combatantSpawner ? 1 : 0);
            if (config->removeWhenEmpty) {
                slot.hasResources = true;
                slot.resources = ResourceData{.food = 40, .gold = 40, .elixir = 60, .cargo = 40};
            }
            if (secondKind.empty() && config->workingResources && !config->stress) secondKind = kind;
        }
        if (!secondKind.empty()) AddSlot(secondKind);
        ConfigsManager::fightingAreaPos = {{0, 0, -10}, {10, 0, -10}};
        GameData::Instance = std::make_shared<GameData>();
        GameData::Instance->Init();
        OpenMap();
    }

    // Slots stand in rows of four, 8 units apart. Every other one has a waiting line, every third a path
    // to pick up an item for its first working place only (the rest walk straight).
    static BuildingSlotConfig& AddSlot(const std::string& name, bool unlocked = false, int townId = 0) {
        const int index = static_cast<int>(ConfigsManager::buildingSlots.size());
        const Vector3 position{8.0f * static_cast<float>(index % 4), 0, 8.0f * static_cast<float>(index / 4)};
        auto slot = std::make_shared<BuildingSlotConfig>();
        slot->name = name;
        slot->position = position;
        slot->size = {3, 1, 3};
        slot->unlocked = unlocked || index == kHome;
        slot->townId = townId;
        slot->dropResPoint = position + Vector3{0, 0, -1};
        slot->restPoint = position + Vector3{1, 0, -1};
        for (int i = 0; i < 2; ++i)
            slot->workingSlots.push_back(position + Vector3{static_cast<float>(i), 0, 1});
        if (index % 2 == 0) slot->waitPath = {position + Vector3{-3, 0, -3}, position + Vector3{-1, 0, -1}};
        if (index % 3 == 1) {
            SimplePath pickUp;
            pickUp.AddPoints(std::vector<Vector3>{position, position + Vector3{1, 0, 1}});
            slot->pickItemPaths = {pickUp};
        }
        ConfigsManager::buildingSlots.push_back(slot);
        return *slot;
    }

    // The stored map (a new one when none is stored or it was lost), with its records running, as the
    // shell's map load leaves it.
    void OpenMap() {
        map = MapData::LoadData("pellet");
        map->outMapPoints = {{-20, 0, 0}, {30, 0, -5}};
        map->InitAutoUpdateEvents();
        town = map->towns.front();
    }

    // One frame; answers the offline hours the tick offers to reward.
    double Frame() {
        clock.Advance(TimeSpan::FromSeconds(kFrameSeconds));
        const double hours = map->ProcessFactoryData(clock.Now(), false);
        if (map->finished) {  // lost: the next load starts over, as the game does
            ++stats.newMaps;
            OpenMap();
        }
        return hours;
    }

    // One random player move; most of them may find nothing to do.
    void PlayOnce(Random& rng) {
        ++stats.operations;
        const int roll = rng.Next(0, 100);
        if (roll < 12)
            Unlock(rng);
        else if (roll < 26)
            Upgrade(rng, Pick(rng, PlayerBuildings()));
        else if (roll < 34)
            Upgrade(rng, town->GetBuildingBySlot(kHome));
        else if (roll < 48)
            Hire(rng);
        else if (roll < 56)
            Fire(rng);
        else if (roll < 64)
            Merge();
        else if (roll < 74)
            Assign(rng);
        else if (roll < 82)
            SpawnRaider(rng);
        else if (roll < 90)
            Fight(rng);
        else if (roll < 98)
            Treasure();
        else
            TimeAway(rng);
    }

    void Unlock(Random& rng) {
        std::vector<int> locked;
        for (std::size_t i = 0; i < ConfigsManager::buildingSlots.size(); ++i)
            if (ConfigsManager::buildingSlots[i]->townId == 0 &&
                !town->GetBuildingBySlot(static_cast<int>(i)))
                locked.push_back(static_cast<int>(i));
        if (locked.empty()) return;
        const int slot = locked[static_cast<std::size_t>(rng.Next(0, static_cast<int>(locked.size())))];
        const std::size_t before = town->buildings.size();
        town->UnlockBuilding(slot, false);
        if (town->buildings.size() > before) ++stats.unlocks;
    }

    // An item of the building that is free to buy now and affordable, as the upgrade panel offers it.
    void Upgrade(Random& rng, const std::shared_ptr<BuildingData>& building) {
        if (!building || building->removed || building->IsInBuilding()) return;
        const auto config = building->GetConfig();
        if (!config || config->items.empty()) return;
        std::vector<std::string> names;
        for (const auto& [item, itemConfig] : config->items) names.push_back(item);
        const std::string item = names[static_cast<std::size_t>(rng.Next(0, static_cast<int>(names.size())))];
        if (building->GetUpgradingItem(item)) return;
        const auto cost = building->GetUpgradeItemCost(item);
        if (!cost || !town->CheckEnoughResource(*cost)) return;
        town->UpgradeBuildingItem(building, item);
        ++(building->id == kHome ? stats.research : stats.upgrades);
    }

    void Hire(Random& rng) {
        std::vector<std::shared_ptr<BuildingData>> halls;
        for (const auto& building : PlayerBuildings())
            if (const auto config = building->GetConfig();
                config && !config->units.empty() && !building->IsInBuilding())
                halls.push_back(building);
        const auto hall = Pick(rng, halls);
        if (!hall) return;
        const auto& kinds = hall->GetConfig()->units;
        const std::string kind = kinds[static_cast<std::size_t>(rng.Next(0, static_cast<int>(kinds.size())))];
        const auto unitConfig = ConfigsManager::GetUnitConfig(kind);
        if (!unitConfig || !town->CheckEnoughResource(unitConfig->cost.GetCost(0))) return;
        town->HireUnit(kind, 0, hall);
        ++stats.hires;
    }

    void Fire(Random& rng) {
        std::vector<std::shared_ptr<UnitData>> fireable;
        for (const auto& unit : town->units)
            if (unit->townId == 0 && unit->CanFire()) fireable.push_back(unit);
        if (const auto unit = Pick(rng, fireable)) {
            unit->GoOutMap(UnitData::LeaveTownReason::Fired, 0);
            ++stats.fires;
        }
    }

    void Merge() {
        int a = 0, b = 0;
        if (!town->ContainUnitCanMergeWith(a, b)) return;
        town->SetUpMerge(town->GetUnitById(a), town->GetUnitById(b));
        ++stats.merges;
    }

    // Sends a free unit of the player's to a working building, as dragging it onto the building does.
    void Assign(Random& rng) {
        std::vector<std::shared_ptr<UnitData>> free;
        for (const auto& unit : town->units)
            if (unit->townId == 0 && !unit->IsLeavedTown() && !unit->IsInMerging() && !unit->IsInFighting() &&
                unit->fightingAreaId == 0 && unit->status != UnitData::Status::MoveToFightingArea)
                free.push_back(unit);
        std::vector<std::shared_ptr<BuildingData>> workplaces;
        for (const auto& building : PlayerBuildings())
            if (const auto config = building->GetConfig();
                config && (config->workingResources || config->stress))
                workplaces.push_back(building);
        const auto unit = Pick(rng, free);
        const auto building = Pick(rng, workplaces);
        if (!unit || !building || building->IsInBuilding() || !unit->CanAssignJob(*building) ||
            !building->HasWaitSlot(true))
            return;
        unit->LeaveBuilding();
        unit->position = unit->GetCurrentPosition(GameData::Now());
        unit->SetStatusMoveToBuilding(building);
        ++stats.assignments;
    }

    // The neighbour's camp sends one of its units, as its spawner will.
    void SpawnRaider(Random& rng) {
        std::vector<std::shared_ptr<BuildingData>> camps;
        for (const auto& building : town->buildings)
            if (const auto config = building->GetConfig();
                building->townId != 0 && config && !config->units.empty())
                camps.push_back(building);
        const auto camp = Pick(rng, camps);
        int enemies = 0;
        for (const auto& unit : town->units) enemies += unit->townId != 0 && !unit->IsLeavedTown();
        if (!camp || enemies >= 4) return;
        const auto& kinds = camp->GetConfig()->units;
        const std::string kind = kinds[static_cast<std::size_t>(rng.Next(0, static_cast<int>(kinds.size())))];
        town->AddUnit(kind, camp->id, 0, camp->position(), false);
        ++stats.raiders;
    }

    void Fight(Random& rng) {
        std::vector<std::shared_ptr<UnitData>> ours, theirs;
        for (const auto& unit : town->units) {
            if (unit->IsLeavedTown() || unit->IsInMerging() || !unit->IsWarrior()) continue;
            if (unit->townId == 0 && unit->fightingAreaId == 0) ours.push_back(unit);
            if (unit->townId != 0 && town->CheckCanOpenFightWith(*unit)) theirs.push_back(unit);
        }
        const auto from = Pick(rng, ours);
        const auto target = Pick(rng, theirs);
        if (!from || !target) return;
        town->SetupFighting(from, target, true);
        ++stats.fights;
    }

    // Hidden treasure, and when the player runs dry the stock a daily reward or an advert would give, so
    // that a stalled economy does not end the run's variety.
    void Treasure() {
        town->ReceiveHidenTreasureResource();
        if (town->resources.gold < 60 || town->resources.food < 60)
            town->AddResource(ResourceData{.food = 80, .gold = 80});
        ++stats.treasures;
    }

    // The player leaves: the game saves through its pause hook (or the map's own save), the device sleeps,
    // and the first frame back shifts every record by the time away.
    void TimeAway(Random& rng) {
        if (rng.Next(0, 2) == 0)
            ConfigsManager::OnApplicationPause();
        else
            MapData::SaveData(*map);
        clock.Advance(TimeSpan::FromHours(0.05 + rng.NextDouble() * 30));
        // The offline reward popup, taken at once.
        if (const double hours = Frame(); hours > 0) town->AddResource(town->GetOfflineResources(hours));
        ++stats.timeAways;
    }

    std::vector<std::shared_ptr<BuildingData>> PlayerBuildings() const {
        std::vector<std::shared_ptr<BuildingData>> list;
        for (const auto& building : town->buildings)
            if (building->townId == 0 && !building->removed) list.push_back(building);
        return list;
    }

    template <class T>
    static std::shared_ptr<T> Pick(Random& rng, const std::vector<std::shared_ptr<T>>& list) {
        if (list.empty()) return nullptr;
        return list[static_cast<std::size_t>(rng.Next(0, static_cast<int>(list.size())))];
    }

    std::shared_ptr<MapData> map;
    std::shared_ptr<TownData> town;
    PlayStats stats;
};

}  // namespace thornvale
