/*
 * Carries out changes to a town's buildings and units and answers look-ups over both. Player
 * actions first ask a check whose filled answer is a refusal, then pay, start the work and mark
 * the map modified; separate methods complete the work and raise quests, random events and
 * notices. Units stay in id order, and cached columns of ids, pointers and warrior places mirror
 * that list to speed up look-ups. Code that changes the unit list must update those columns or
 * drop them, and the look-ups rebuild them when a size or pointer no longer agrees.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

namespace {

// A new building, hire, unit level or item level may meet a random event's condition.
void CheckRandomEventsActive() {
    if (GameData::Instance && GameData::Instance->eventData) GameData::Instance->eventData->CheckActive();
}

// Goes by the unit's configuration, not by IsWarrior; a name without configuration counts as
// non-combat.
bool HasCombatConfig(const UnitData& unit) {
    const auto config = ConfigsManager::GetUnitConfig(unit.name);
    return config && config->combat;
}

// Time stamps follow the current map's clock, and the game clock when no map is loaded.
DateTime MapTimeNow() {
    return MapData::current ? MapData::current->crTime : GameData::Now();
}

}  // namespace

// ---- buildings ----

void TownData::UnlockBuilding(int buildingIndex, bool ignoreCost) {
    // Without the cost this is the game's own set-up of a new town, which may fill any town's slots.
    if (!ignoreCost && CanUnlockBuilding(buildingIndex)) return;
    // Set-up skips the check above, so an occupied slot, an index out of range, an empty slot and
    // an unknown building are all turned away here, before anything is paid or added.
    if (GetBuildingBySlot(buildingIndex)) return;
    const auto& slots = ConfigsManager::buildingSlots;
    if (buildingIndex < 0 || static_cast<std::size_t>(buildingIndex) >= slots.size()) return;
    const auto& slot = slots[static_cast<std::size_t>(buildingIndex)];
    if (!slot) return;
    const auto config = ConfigsManager::GetBuildingConfig(slot->name);
    if (!config) return;
    // Counted before the new building joins the list, so it serves as a zero-based index among
    // buildings of the same name: the first gets 0, the second 1.
    const int n = CurrentOr().CountBuilding(slot->name, 0);

    if (!ignoreCost)
        if (const auto cost = GetUnlockCost(buildingIndex)) AddResource(-*cost);

    auto building = std::make_shared<BuildingData>();
    building->name = slot->name;
    building->id = buildingIndex;
    building->index = n;
    building->townId = slot->townId;
    buildings.push_back(building);
    building->BeginBuild(static_cast<double>(config->GetUnlockTime()));

    // Set-up completes the building at once, without an analytics event or a start notice; a paid
    // unlock leaves the build running until FinishUnlockBuilding.
    if (ignoreCost) {
        building->FinishBuild();
    } else {
        AnalyticsManager::LogEvent("unlock_building", {{"building", building->name}});
        OnBuildingStartBuild.Raise(building->id);
    }
    MapData::modified = true;
}

void TownData::FinishUnlockBuilding(const std::shared_ptr<BuildingData>& building) {
    if (CanFinishUnlockBuilding(building)) return;
    building->FinishBuild();
    if (GameData::Instance) GameData::Instance->CheckUnlockNextLocation();
}

// Fills a completed building from its slot and configuration. The building's id must be the index
// of a filled slot; at() throws for an index out of range, and a missing configuration throws too.
void TownData::ApplyUnlockBuilding(const std::shared_ptr<BuildingData>& building) {
    const auto slot = ConfigsManager::buildingSlots.at(static_cast<std::size_t>(building->id));
    const auto config = ConfigsManager::GetBuildingConfig(slot->name);
    if (!config) throw std::logic_error("no configuration for building " + slot->name);

    building->unlockTime = MapTimeNow();
    // A value copy: the mine draws down its own stock, never the slot configuration's.
    if (slot->hasResources) building->resources = ResourceData(slot->resources);
    building->staff = config->staff;
    // Starting levels are reached by repeated upgrades, so an item with startLevel 2 is upgraded
    // twice and one with 0 is left alone.
    for (const auto& [item, itemConfig] : config->items)
        for (int i = 0; i < itemConfig.startLevel; ++i) building->UpgradeItem(item);
    if (config->customerSpawner) {
        building->customerSpawner = std::make_shared<CustomerSpawnerData>();
        building->customerSpawner->building = building->id;
        building->customerSpawner->InitUpdateAction();
        // Replaces the configured staff for a building with a customer spawner, so it has to come
        // after the assignment above.
        building->staff = 100;
    }
    if (config->combatantSpawner) {
        building->combatantSpawner = std::make_shared<CombatantSpawnerData>();
        building->combatantSpawner->buildingId = building->id;
        // A spawner completed in the town being played starts at once; a loaded map registers its own.
        if (Current().get() == this) building->combatantSpawner->InitUpdateAction();
    }
    building->openTime = config->openTime;
    // Quests, random events and the unlock notice come last, so whatever reacts to them finds the
    // building stocked, staffed and with its spawners in place.
    CheckUnlockBuildingQuest(building->name);
    CheckRandomEventsActive();
    OnBuildingUnlocked.Raise(building->id);
    MapData::modified = true;
}

void TownData::UpgradeBuildingItem(const std::shared_ptr<BuildingData>& building, const std::string& item) {
    if (CanUpgradeBuildingItem(building, item)) return;
    const std::optional<ResourceData> cost = building->GetUpgradeItemCost(item);
    AddResource(-*cost);
    building->BeginUpgradeItem(item);
    // The logged level is the stored level plus one: an item stored at 2 logs 3, and an item
    // without an entry logs 1.
    const int* level = building->items.Find(item);
    AnalyticsManager::LogEvent("upgrade_building",
                               {{"building", building->name},
                                {"item", item},
                                {"level", static_cast<std::int64_t>(level ? *level + 1 : 1)}});
    MapData::modified = true;
}

void TownData::FinishBuildingItem(const std::shared_ptr<BuildingData>& building, const std::string& item) {
    building->FinishUpgradeItem(item);
    MapData::modified = true;
}

void TownData::ResearchItem(const std::string& item) {
    OnItemResearched.Raise(item);
}

// Research levels are item levels of the building in slot 0; without that building every research
// counts as level 0.
int TownData::GetResearchLevel(const std::string& research) const {
    const auto home = GetBuildingBySlot(0);
    return home ? home->GetUpradeItemLevel(research) : 0;
}

// Every listed research must reach its level, and an empty list passes. With A at 2 and B at 1
// required, a town holding A at 3 and B at 0 fails on B.
bool TownData::CheckRequireResearch(const OrderedMap<int>& config) const {
    for (const auto& [name, level] : config)
        if (GetResearchLevel(name) < level) return false;
    return true;
}

// ---- units ----

void TownData::HireUnit(const std::string& unit, int level, const std::shared_ptr<BuildingData>& building) {
    if (CanHireUnit(unit, level, building)) return;
    const auto config = ConfigsManager::GetUnitConfig(unit);
    AddResource(-config->cost.GetCost(level));
    // This only starts the hire inside the building; no unit joins the town's list here.
    building->BeginHireUnit(unit, level);
    AnalyticsManager::LogEvent("hire_unit",
                               {{"unit_name", unit}, {"level", static_cast<std::int64_t>(level)}});
    MapData::modified = true;
}

void TownData::FinishHireUnit(const std::string& unit, int level,
                              const std::shared_ptr<BuildingData>& building) {
    building->FinishHireItem(unit, level);
    CheckRandomEventsActive();
    MapData::modified = true;
}

// Creates a unit, links it to its building and appends it to the list. The slot must hold a
// building, otherwise this throws before an id is used up. A merged unit gets no working status
// here.
std::shared_ptr<UnitData> TownData::AddUnit(const std::string& name, int building, int level,
                                            Vector3 position, bool merged) {
    const auto home = GetBuildingBySlot(building);
    if (!home)
        throw std::logic_error("no building in slot " + std::to_string(building) + " to add a unit to");
    // A fresh id above every listed one keeps the list in id order when appended.
    if (!units.empty() && units.back() && units.back()->id >= generateUnitId)
        generateUnitId = units.back()->id + 1;
    // With a last listed id of 41 and a counter at 30, the counter is first raised to 42; this
    // unit takes 42 and the next one 43.
    const int id = generateUnitId++;
    auto unit = std::make_shared<UnitData>(id, name, home->townId, level);
    unit->startTime = MapTimeNow();
    unit->fromBd = building;
    // Read before the unit is added to the building's owners, so it is the unit's own zero-based
    // place: with two owned units already there, the new one gets 2.
    const int s = static_cast<int>(home->ownerUnits.size());
    home->AddOwnerUnits(*unit);
    unit->position = position;
    unit->workingBd = building;
    unit->fromSlot = s;
    unit->townId = home->townId;
    if (!merged) unit->SetStatusWorking(home, s);
    // The columns are extended only when they matched the list before the append. The old list
    // size is the place the unit is about to take; on a mismatch that place would be wrong, so the
    // columns are dropped and rebuilt later.
    if (unitIds_.size() == units.size()) {
        if (unit->IsWarrior()) warriorPlaces_.push_back(static_cast<std::uint32_t>(units.size()));
        unitIds_.push_back(id);
        unitPtrs_.push_back(unit.get());
    } else {
        DropUnitColumns();
    }
    units.push_back(unit);
    unit->InitUpdateAction();
    // Raised once the list and columns agree again, so a listener can already look the unit up by
    // id.
    OnUnitAdded.Raise(unit, merged);

    if (merged && unit->townId != 0) return unit;
    // Merging is how higher unit levels are unlocked.
    if (merged && GetUnitMaxLevel(name) < level) SetUnitLevel(name, level);
    // Units merged in town 0 reach this line too, so they count towards the quest for their new
    // level just as hired ones do.
    if (unit->townId == 0) CheckHireUnitQuest(*unit);
    return unit;
}

// Takes the unit out of the list, keeps the columns in step and frees any place it occupied in a
// building. Holders of the shared pointer still have the object and can tell from its removed
// flag.
void TownData::RemoveUnit(const std::shared_ptr<UnitData>& unit) {
    const std::size_t before = units.size();
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
    const auto id = std::lower_bound(unitIds_.begin(), unitIds_.end(), unit->id);
    // The columns are patched in place only if they matched the list before, exactly one entry
    // went and the id is found in them.
    if (unitIds_.size() == before && units.size() + 1 == before && id != unitIds_.end() && *id == unit->id) {
        const auto place = static_cast<std::uint32_t>(id - unitIds_.begin());
        unitPtrs_.erase(unitPtrs_.begin() + place);
        unitIds_.erase(id);
        // Places behind the removed one move down by one: removing place 3 turns warrior places 1,
        // 3, 5 into 1, 4.
        std::erase(warriorPlaces_, place);
        for (std::uint32_t& warrior : warriorPlaces_)
            if (warrior > place) --warrior;
    } else if (unitIds_.size() != before || units.size() != before) {
        // Reached when the columns were already out of step or the removal cannot be mirrored. A
        // unit that was not listed leaves matching columns as they are.
        DropUnitColumns();
    }
    unit->removed = true;
    // A unit removed without leaving (a merge) must not keep holding an occupied place.
    for (const auto& building : buildings)
        if (building && building->occupyUnits)
            std::replace(building->occupyUnits->begin(), building->occupyUnits->end(), unit->id, 0);
    MapData::modified = true;
}

void TownData::NoticeUnitRemoved(const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason) {
    // Listeners are told before the occupied place is freed below.
    OnUnitRemoved.Raise(unit, reason);
    // Only a unit whose last status was occupying is looked for in a building's places, where 0
    // marks a free one.
    if (!unit->IsLastStatusOccupying()) return;
    const auto building = GetBuildingBySlot(unit->workingBd);
    if (!building) throw std::logic_error("an occupying unit names no building");
    if (!building->occupyUnits) return;
    for (int& entry : *building->occupyUnits)
        if (entry == unit->id) entry = 0;
}

// The unit stays in the list here; it is marked as having lost and its next update is scheduled.
// With a lostFightTime of 30 that update falls 30 seconds after the start time, and without a
// combat configuration it is due at once.
void TownData::OnUnitDied(int unitId) {
    const auto unit = GetUnitById(unitId);
    if (!unit) throw std::logic_error("no unit " + std::to_string(unitId) + " to die");
    unit->status = UnitData::Status::LostFight;
    unit->startTime = GameData::Now();
    const double seconds = ConfigsManager::combat ? ConfigsManager::combat->lostFightTime : 0.0;
    unit->nextUpdateDate = unit->startTime.AddSeconds(seconds);
}

// A unit without an entry has level 0. The town id plays no part, as levels are kept by unit name
// alone.
int TownData::GetUnitMaxLevel(const std::string& unit, int /*townId*/) const {
    const int* level = unitLevels.Find(unit);
    return level ? *level : 0;
}

// Overwrites the level even with a lower one; AddUnit compares first and calls this only to raise
// it.
void TownData::SetUnitLevel(const std::string& unit, int level) {
    unitLevels[unit] = level;
    CheckRandomEventsActive();
}

// ---- look-ups ----

std::shared_ptr<BuildingData> TownData::GetBuildingBySlot(int slot) const {
    return buildings.BySlot(slot);
}

std::shared_ptr<BuildingData> TownData::GetBuildingHome() const {
    return GetBuildingBySlot(0);
}

std::shared_ptr<BuildingData> TownData::GetBuildingMarket() const {
    const auto places = buildings.Named("Market");
    // The name look-up yields places in the building list, so the first place is turned back into
    // a building.
    return places.empty() ? nullptr : buildings[places.front()];
}

// Returns the first building of that name in the town and, unlike CountBuilding, does not test the
// removed flag.
std::shared_ptr<BuildingData> TownData::GetBuildingByName(const std::string& name, int townId) const {
    for (const std::uint32_t place : buildings.Named(name))
        if (buildings[place]->townId == townId) return buildings[place];
    return nullptr;
}

int TownData::CountBuilding(const std::string& name, int townId) const {
    const auto places = buildings.Named(name);
    return static_cast<int>(std::count_if(places.begin(), places.end(), [&](std::uint32_t place) {
        return buildings[place]->townId == townId && !buildings[place]->removed;
    }));
}

std::shared_ptr<UnitData> TownData::GetUnitById(int farmerId) const {
    const std::size_t i = UnitIndex(farmerId);
    return i < units.size() ? units[i] : nullptr;
}

// Hands out a plain pointer without ownership, for use while something else keeps the unit alive.
// An unknown id gives null.
UnitData* TownData::FindUnit(int farmerId) const {
    const std::size_t i = UnitIndex(farmerId);
    return i < units.size() ? units[i].get() : nullptr;
}

// Returns the unit's place, or the list size for a miss. It tries a narrow window of the id
// column, then the whole column, and finally the list itself, so an outdated column costs time but
// does not hide a unit.
std::size_t TownData::UnitIndex(int farmerId) const {
    // The list is kept in id order (see KeepUnitsInIdOrder), so the first match is found by halving.
    if (unitIds_.size() != units.size()) RebuildUnitIds();
    const auto begin = unitIds_.begin(), end = unitIds_.end();
    auto id = end;
    if (!unitIds_.empty()) {
        // Ids rise by one at each hire and never come back, so with distinct ids the id x stands between
        // places x - last + n - 1 and x - first: a single place until units leave, a few after. An answer
        // there that is the column's first x is the answer; equal ids or nulls may put it elsewhere.
        const std::int64_t n = static_cast<std::int64_t>(unitIds_.size()), x = farmerId;
        // For ids 10, 11, 13, 14 and a wanted 13, the window runs from place 2 up to but excluding
        // 4, and the id is found at 2. The 64-bit arithmetic matters because a null entry's order
        // id is the lowest int.
        const std::int64_t from = std::max<std::int64_t>(0, x - unitIds_.back() + n - 1);
        const std::int64_t to = std::min<std::int64_t>(n, x - unitIds_.front() + 1);
        if (from < to) {
            const auto hit = std::lower_bound(begin + from, begin + to, farmerId);
            if (hit != begin + to && *hit == farmerId && (hit == begin || hit[-1] < farmerId)) id = hit;
        }
    }
    if (id == end) id = std::lower_bound(begin, end, farmerId);
    if (id != end && *id == farmerId) {
        const auto i = static_cast<std::size_t>(id - unitIds_.begin());
        // Comparing pointers catches a list entry replaced while the size stayed the same.
        if (units[i] && units[i].get() == unitPtrs_[i]) return i;
    }
    // A miss may come from a stale column: the list itself answers.
    const auto it = std::lower_bound(units.begin(), units.end(), farmerId,
                                     [](const auto& unit, int id) { return UnitOrderId(unit) < id; });
    if (it == units.end() || !*it || (*it)->id != farmerId) return units.size();
    // The list held an id that the columns missed, so they are refreshed for the next look-up. An
    // id that is truly absent returns above without a rebuild.
    RebuildUnitIds();
    return static_cast<std::size_t>(it - units.begin());
}

// The columns are a cache, which is why const look-ups may refill them. Null units keep a row, so
// that a place means the same in the columns and in the list.
void TownData::RebuildUnitIds() const {
    unitIds_.resize(units.size());
    unitPtrs_.resize(units.size());
    warriorPlaces_.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
        unitIds_[i] = UnitOrderId(units[i]);
        unitPtrs_[i] = units[i].get();
        if (units[i] && units[i]->IsWarrior()) warriorPlaces_.push_back(static_cast<std::uint32_t>(i));
    }
}

void TownData::DropUnitColumns() {
    // Emptied, the columns no longer match a list that holds units, so the next look-up rebuilds them.
    unitIds_.clear();
    unitPtrs_.clear();
    warriorPlaces_.clear();
}

std::vector<std::shared_ptr<UnitData>> TownData::GetWarriorsInTown() const {
    // Sizes must agree before the stale test, which uses the stored places to index both the list
    // and the pointer column.
    if (unitIds_.size() != units.size()) RebuildUnitIds();
    const auto stale = [&] {
        return std::any_of(warriorPlaces_.begin(), warriorPlaces_.end(),
                           [&](std::uint32_t place) { return units[place].get() != unitPtrs_[place]; });
    };
    if (stale()) RebuildUnitIds();
    std::vector<std::shared_ptr<UnitData>> warriors;
    for (const std::uint32_t place : warriorPlaces_) {
        const auto& unit = units[place];
        // Checked again for each unit, since its state can change without the columns being
        // touched.
        if (unit && unit->IsWarrior() && !unit->IsLeavedTown()) warriors.push_back(unit);
    }
    return warriors;
}

// Gives null entries the lowest key, so they sort to the front and the halving searches can step
// over them without reading a null unit.
int TownData::UnitOrderId(const std::shared_ptr<UnitData>& unit) {
    return unit ? unit->id : std::numeric_limits<int>::min();
}

// UnitIndex and RemoveUnit search by halving and depend on this order, so it must be restored
// after the list is filled by other means. The columns are dropped even when nothing moved,
// because a new list may have the same size as the old one.
void TownData::KeepUnitsInIdOrder() {
    const auto byId = [](const auto& a, const auto& b) { return UnitOrderId(a) < UnitOrderId(b); };
    // A document the game wrote is already in order; a stable sort keeps the first of equal ids first.
    if (!std::is_sorted(units.begin(), units.end(), byId)) std::stable_sort(units.begin(), units.end(), byId);
    DropUnitColumns();
}

std::shared_ptr<UnitData> TownData::GetUnitByName(const std::string& name) const {
    for (const auto& unit : units)
        if (unit && unit->name == name) return unit;
    return nullptr;
}

// Removed units still in the list are included, as only the name and town are compared.
std::vector<std::shared_ptr<UnitData>> TownData::GetUnitsByName(const std::string& name, int townId) const {
    std::vector<std::shared_ptr<UnitData>> list;
    for (const auto& unit : units)
        if (unit && unit->name == name && unit->townId == townId) list.push_back(unit);
    return list;
}

int TownData::CountWarriors(int townId) const {
    return static_cast<int>(std::count_if(units.begin(), units.end(), [&](const auto& u) {
        return u && u->townId == townId && u->IsWarrior() && !u->removed && !u->IsLeavedTown();
    }));
}

// Unlike CountWarriors, this does not exclude units that have left the town.
int TownData::CountWorkers(int townId) const {
    return static_cast<int>(std::count_if(units.begin(), units.end(), [&](const auto& u) {
        return u && u->townId == townId && !u->IsWarrior() && !u->removed;
    }));
}

// Selects by combat configuration and leaves out units that are removed, merging or gone from
// town.
std::vector<std::shared_ptr<UnitData>> TownData::GetListCombatantUnits(int townId) const {
    std::vector<std::shared_ptr<UnitData>> list;
    for (const auto& unit : units)
        if (unit && unit->townId == townId && HasCombatConfig(*unit) && !unit->removed &&
            !unit->IsInMerging() && !unit->IsLeavedTown())
            list.push_back(unit);
    return list;
}

// The complement by configuration only: removed units are not filtered out, and a unit whose name
// has no configuration counts as staff.
std::vector<std::shared_ptr<UnitData>> TownData::GetListStaffUnits(int townId) const {
    std::vector<std::shared_ptr<UnitData>> list;
    for (const auto& unit : units)
        if (unit && unit->townId == townId && !HasCombatConfig(*unit)) list.push_back(unit);
    return list;
}

std::shared_ptr<FightingAreaData> TownData::GetFightingAreaById(int id) const {
    for (const auto& area : fightingAreas)
        if (area && area->id == id) return area;
    return nullptr;
}

}  // namespace thornvale
