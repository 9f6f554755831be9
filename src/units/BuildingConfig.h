#pragma once
// A building kind's balance (file "buildings_" + map name, keyed by building name) and the geometry
// of one building slot, which the map view builds from the scene.
//
// An empty list or map in the file means the same as an absent one: no upgrades, no hireable units,
// no fixed working-slot table, and so on. Per-level look-ups read entry min(level, last), except the
// item step lists (speed, capacity, profit, nightOpen), which are read at exactly the item's level.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/DayTime.h"
#include "core/LevelList.h"
#include "core/OrderedMap.h"
#include "core/ResourceData.h"
#include "core/Vector3.h"
#include "paths/SimplePath.h"
#include "town/StressData.h"
#include "units/ResourceCostConfig.h"

namespace thornvale {

// Sends customers to the market at random intervals.
class CustomerSpawnerConfig {
  public:
    std::vector<int> spawnTime;  // [lower (inclusive), upper (exclusive)] delay in seconds

    template <class Io>
    void Fields(Io& io) {
        io("spawnTime", spawnTime);
    }
};

// One upgradeable item of a building kind. Percentage steps are whole numbers p: a factor (100 + p)/100.
class BuildingItemConfig {
  public:
    // Per level: items of the same building and the level each must have; entry 0 gates the first unlock.
    std::vector<OrderedMap<int>> requireItem;
    std::vector<std::string> requireBuilding;  // player buildings that must exist and be finished
    int startLevel = 0;                        // levels granted free on completion
    ResourceCostConfig cost;                   // per level: upgrade cost and time (seconds)
    std::vector<int> staff;                    // staff added by the upgrade from level L (clamped)
    std::vector<std::int64_t> speed;           // step applied by the upgrade from level L
    std::vector<std::int64_t> capacity;
    std::vector<std::int64_t> profit;
    std::vector<bool> nightOpen;  // true at L: after the upgrade from level L the building is always open
    std::string staffName;        // unit kind spawned for added staff; empty: none
    bool unlimitLevel = false;    // the maximum level is 100 instead of the cost list's length

    template <class Io>
    void Fields(Io& io) {
        io("requireItem", requireItem);
        io("requireBuilding", requireBuilding);
        io("startLevel", startLevel);
        io("cost", cost);
        io("staff", staff);
        io("speed", speed);
        io("capacity", capacity);
        io("profit", profit);
        io("nightOpen", nightOpen);
        io("staffName", staffName);
        io("unlimitLevel", unlimitLevel);
    }

    static constexpr int UNLIMITED_LEVEL_MAX = 100;

    // The cost of the upgrade from `level`, scaled by the town's upgrade scale at `index` (the number of
    // same-named buildings before this one); an empty scale list scales by 1.
    ResourceData GetUpgradeCost(int level, int index, const std::vector<double>& upgradeCostScale) const {
        return cost.GetCost(level) * AtLevelOr(upgradeCostScale, index, 1.0);
    }
    std::int64_t GetUpgradeTime(int level) const { return cost.GetTime(level); }
    int GetUpgradeStaff(int level) const { return AtLevelOr(staff, level, 0); }
    int GetLevelMax() const { return unlimitLevel ? UNLIMITED_LEVEL_MAX : cost.Count(); }
    // Requirements of `level`, or nullptr when that level has none.
    const OrderedMap<int>* GetRequireItem(int level) const {
        const OrderedMap<int>* required = EntryAt(requireItem, level);
        return required && !required->empty() ? required : nullptr;
    }
    bool GetNightOpen(int level) const {
        return level >= 0 && static_cast<std::size_t>(level) < nightOpen.size() &&
               nightOpen[static_cast<std::size_t>(level)];
    }
};

class BuildingConfig {
  public:
    std::shared_ptr<ResourceCostConfig> unlockCost;  // entry 0: construction cost and time; absent: free
    int workingTime = 0;                             // one work cycle in milliseconds, before bonuses
    int workingAnim = 0;
    std::optional<ResourceData> workingResources;   // produce of one cycle of one unit
    std::optional<ResourceData> workingCost;        // paid in for one cycle; absent: nothing
    std::optional<StressData> stress;               // present: a stress-charging building
    OrderedMap<BuildingItemConfig> items;           // in file order, which is also display order
    std::vector<std::string> units;                 // unit kinds hired here
    std::vector<int> numWorkingSlots;               // by staff count
    std::vector<std::string> resourcesDropTargets;  // buildings that take this building's produce
    std::shared_ptr<CustomerSpawnerConfig> customerSpawner;
    std::shared_ptr<CombatantSpawnerConfig> combatantSpawner;
    std::string primityBuilding;  // the primary building of a branch; empty: not a branch
    bool workOnceTime = false;
    bool removeWhenEmpty = false;
    int staff = 0;  // at completion
    float unitSpeedScale = 1;
    std::string music;
    DayTime openTime = DayTime::All;  // at completion

    template <class Io>
    void Fields(Io& io) {
        io("unlockCost", unlockCost);
        io("workingTime", workingTime);
        io("workingAnim", workingAnim);
        io("workingResources", workingResources);
        io("workingCost", workingCost);
        io("stress", stress);
        io("items", items);
        io("units", units);
        io("numWorkingSlots", numWorkingSlots);
        io("resourcesDropTargets", resourcesDropTargets);
        io("customerSpawner", customerSpawner);
        io("combatantSpawner", combatantSpawner);
        io("primityBuilding", primityBuilding);
        io("workOnceTime", workOnceTime);
        io("removeWhenEmpty", removeWhenEmpty);
        io("staff", staff);
        io("unitSpeedScale", unitSpeedScale);
        io("music", music);
        io("openTime", openTime);
    }

    // Without a table: 100 for buildings that hire or spawn warriors, else one slot per staff member.
    int GetNumWorkingSlot(int staffCount) const {
        if (numWorkingSlots.empty()) return (!units.empty() || combatantSpawner) ? 100 : staffCount;
        return AtLevelOr(numWorkingSlots, staffCount, 0);
    }
    bool IsBranchBuilding() const { return !primityBuilding.empty(); }
    const BuildingItemConfig* GetItemConfig(std::string_view item) const { return items.Find(item); }
    // Construction cost scaled by the town's unlock scale at `index`; an empty scale list scales by 1.
    ResourceData GetUnlockCost(int index, const std::vector<double>& unlockCostScale) const {
        if (!unlockCost) return ResourceData::zero;
        return unlockCost->GetCost(0) * AtLevelOr(unlockCostScale, index, 1.0);
    }
    std::int64_t GetUnlockTime() const { return unlockCost ? unlockCost->GetTime(0) : 0; }
};

// The geometry of one building slot, taken from the map scene; its list index is the building id.
// Per-working-slot lists may be empty (no fixed places, no inside paths).
class BuildingSlotConfig {
  public:
    std::string name;  // building kind placed here
    int townId = 0;
    Vector3 position;
    Vector3 size;
    bool unlocked = false;                  // placed, free and finished when the town is created
    std::vector<Vector3> waitPath;          // the waiting line, from its start to the door
    std::vector<Vector3> workingSlots;      // working places
    std::vector<SimplePath> pickItemPaths;  // one per working slot
    std::vector<SimplePath> workingPaths;
    std::vector<SimplePath> moveOutPaths;
    Vector3 dropResPoint;       // where carried resources are handed in
    Vector3 restPoint;          // where this building's units wait while their work place is closed
    bool hasResources = false;  // the building has a finite stock
    ResourceData resources;

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("townId", townId);
        io("position", position);
        io("size", size);
        io("unlocked", unlocked);
        io("waitPath", waitPath);
        io("workingSlots", workingSlots);
        io("pickItemPaths", pickItemPaths);
        io("workingPaths", workingPaths);
        io("moveOutPaths", moveOutPaths);
        io("dropResPoint", dropResPoint);
        io("restPoint", restPoint);
        io("hasResources", hasResources);
        io("resources", resources);
    }
};

}  // namespace thornvale
