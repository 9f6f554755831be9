#pragma once
// One building standing in a building slot: its items, staff and percentage bonuses, the units that
// belong to it, queue at it and work in it, and its running timed records. Pure data: the slot's
// geometry comes from the scene, the balance from BuildingConfig.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatantSpawnerData.h"
#include "core/DateTime.h"
#include "core/DayTime.h"
#include "core/OrderedMap.h"
#include "core/ResourceData.h"
#include "core/Vector3.h"
#include "paths/SimplePath.h"
#include "platform/Event.h"
#include "platform/Json.h"
#include "town/StressData.h"
#include "units/BuildingUpgradeData.h"
#include "units/CustomerSpawnerData.h"

namespace thornvale {

class BuildingConfig;
class BuildingItemConfig;
class BuildingSlotConfig;
class TownData;
class UnitData;

// What each working slot paid in for the cycle now running, keyed by the slot number in decimal.
class BuildingSlotResourcesData {
  public:
    static std::string GetKey(int slot) { return std::to_string(slot); }
    // The slot's bundle; a slot that paid nothing reads as zero.
    ResourceData GetResourcesAtSlot(int slot) const;
    void SetResourcesSlot(int slot, const ResourceData& res) { slots_.Set(GetKey(slot), res); }
    // Zeroes the slot's bundle if it has one; a slot never set stays absent.
    void ClearSlot(int slot);

    bool operator==(const BuildingSlotResourcesData&) const = default;

    void ReadJson(const JsonNode& j, const JsonPath& path) { slots_.ReadJson(j, path); }
    void WriteJson(Json& j) const { slots_.WriteJson(j); }
    void WriteJsonText(std::string& out) const { slots_.WriteJsonText(out); }

  private:
    OrderedMap<ResourceData> slots_;
};

// Held by shared_ptr: its timed records keep a weak link back to it.
class BuildingData : public std::enable_shared_from_this<BuildingData> {
  public:
    // Spacing of the waiting places along the waiting line.
    static constexpr float WAIT_DISTANCE = 0.2f;

    int id = 0;     // the building slot index; units and records refer to the building by it
    int index = 0;  // same-named player buildings before this one: picks the cost-scale entry
    std::string name;
    int townId = 0;
    OrderedMap<int> items;  // item -> level; an absent item has level 0
    int staff = 0;          // picks the number of working slots
    // Percentage bonuses p, each a factor (100 + p) / 100.
    std::int64_t capacity = 0;
    std::int64_t speed = 0;
    std::int64_t profit = 0;
    DateTime unlockTime;            // the map's time when construction finished
    std::vector<int> ownerUnits;    // a unit's position here is its fromSlot
    std::vector<int> waitingUnits;  // walking to or standing in the line, and the unit coming in
    // The highest place taken in the line (-1: none), kept by the line moves so that an arrival need not
    // look at every unit in the queue; empty when not known (as after a load): the queue is then read.
    // Never saved.
    std::optional<int> lastWaitingPlace;
    std::vector<int> workingUnits;  // inside the building
    // One entry per occupiable place: the occupying enemy's id, 0 when free. Absent until the first staff
    // unit is added, which is not the same as an empty list.
    std::optional<std::vector<int>> occupyUnits;
    ResourceData resources;  // the stock of a resource building; working costs are drawn from it
    BuildingSlotResourcesData slotsResources;
    std::vector<std::shared_ptr<BuildingUpgradeData>> upgrades;  // running timed records
    std::shared_ptr<CustomerSpawnerData> customerSpawner;
    std::shared_ptr<CombatantSpawnerData> combatantSpawner;
    DayTime openTime = DayTime::All;
    bool removed = false;  // an exhausted building that removed itself

    // For views; attached at run time, never saved.
    Event<const std::string&> OnItemUpgraded;
    Event<> OnRemoved;

    // Where the building stands: its slot's position, or the origin when the slot is unknown.
    Vector3 position() const;
    // True while a construction record is running.
    bool IsInBuilding() const;

    // Look-ups. Null when the configuration or slot is unknown.
    std::shared_ptr<BuildingConfig> GetConfig() const;
    std::shared_ptr<BuildingSlotConfig> GetSlotConfig() const;
    const BuildingItemConfig* GetItemConfig(const std::string& item) const;
    int GetUpradeItemLevel(const std::string& item) const;
    bool IsOpenning() const;
    bool HasWaitSlot(bool checkDay) const;
    std::int64_t GetWaitingSlotMax() const;
    int GetNumWorkingSlot() const;
    int GetNumFreeWorkingSlot() const;
    bool IsChargingStressBuilding() const;
    bool IsElixirMine() const;
    bool IsFarm() const;
    bool IsResourcesBuilding() const;
    bool HasWorkingResources() const;
    bool HasPickupItemPath() const;

    // Cycle formulas; `unit` may be null for the per-building figure.
    double GetWorkTime(const UnitData* unit) const;
    ResourceData GetWorkingResources(const UnitData* unit) const;
    std::optional<ResourceData> GetWorkingCost(const UnitData* unit) const;
    StressData GetWorkingStress(const UnitData* unit) const;
    ResourceData GetWorkingResourcesPerH(const UnitData* unit) const;
    ResourceData GetTotalWorkingResources() const;
    float GetPrice() const;
    double GetUnitWaitTimeForWorking(const UnitData* unit) const;

    // Item upgrades.
    std::optional<ResourceData> GetUpgradeItemCost(const std::string& item) const;
    std::int64_t GetUpgradeItemTime(const std::string& item) const;
    bool IsItemAvailableToUnlock(const std::string& item) const;
    std::shared_ptr<BuildingUpgradeData> GetUpgradingItem(const std::string& item, int level = -1) const;

    // Geometry.
    Vector3 GetWaitingStartPoint() const;
    const SimplePath* GetWaitSimplePath();
    float GetDistanceInWaitingPath(int slot);
    // Appends to `walk` the way along the line from `crDistanceInPath` to the place `slot`.
    void AddWaitingPath(SimplePath& walk, int slot, float crDistanceInPath);
    Vector3 GetWorkingPosition(int slot) const;
    Vector3 GetOccupyingPosition(int slot) const;
    const SimplePath* GetPickItemPath(int slot) const;
    const SimplePath* GetWorkingPath(int slot) const;
    const SimplePath* GetMoveOutPath(int slot) const;

    // Occupation.
    int GetOccupiableSlot() const;
    bool IsSlotInOccupying(int slot) const;

    // Timed records.
    void BeginBuild(double seconds);
    void FinishBuild();
    void BeginUpgradeItem(const std::string& item);
    void FinishUpgradeItem(const std::string& item);
    void BeginHireUnit(const std::string& unit, int level);
    void FinishHireItem(const std::string& unit, int level);

    // Changes.
    void UpgradeItem(const std::string& item);
    static void IncreaseBuildingStaff(BuildingData& building, const BuildingItemConfig& config, int crLevel);
    void BeginWorking(const UnitData& unit, int slot);
    void FinishWorking(TownData& town, UnitData& unit);
    void AddOwnerUnits(const UnitData& unit);
    void OnUnitLeaveBuilding(const UnitData& unit);

    // Ids, indices, staff and item levels are never negative.
    void CheckRead(const std::string& path) const;

    template <class Io>
    void Fields(Io& io) {
        io("id", id);
        io("index", index);
        io("name", name);
        io("townId", townId);
        io("items", items);
        io("staff", staff);
        io("capacity", capacity);
        io("speed", speed);
        io("profit", profit);
        io("unlockTime", unlockTime);
        io("ownerUnits", ownerUnits);
        io("waitingUnits", waitingUnits);
        io("workingUnits", workingUnits);
        io("occupyUnits", occupyUnits);
        io("resources", resources);
        io("slotsResources", slotsResources);
        io("upgrades", upgrades);
        io("customerSpawner", customerSpawner);
        io("combatantSpawner", combatantSpawner);
        io("openTime", openTime);
        io("removed", removed);
    }

  private:
    // An exhausted building with nobody inside removes itself and sends its line away.
    void CheckRemoveWhenEmpty(TownData& town);

    // The slot's waiting line, built on first use; never saved.
    std::optional<SimplePath> waitingPath_;
};

}  // namespace thornvale
