/*
 * Holds the rules of one placed building: its queue and work places, what a work cycle costs and
 * yields, its upgrades and its removal. Balance comes from the config found by name and geometry
 * from the slot found by id. UpgradeItem compounds the speed, capacity and profit percentages that
 * the cycle formulas read. A unit passes from waitingUnits through BeginWorking to FinishWorking,
 * which may end in CheckRemoveWhenEmpty. The Begin methods for builds, upgrades and hires put a
 * timed record into `upgrades`, and the matching Finish methods run that record's Update.
 */
#include "units/BuildingData.h"

#include <algorithm>
#include <limits>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/Numeric.h"
#include "core/TownCommonConfig.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"
#include "units/UnitData.h"

namespace thornvale {

// A slot nobody has paid into reads as zero, the same as one that was cleared.
ResourceData BuildingSlotResourcesData::GetResourcesAtSlot(int slot) const {
    const ResourceData* paid = slots_.Find(GetKey(slot));
    return paid ? *paid : ResourceData::zero;
}

void BuildingSlotResourcesData::ClearSlot(int slot) {
    if (ResourceData* paid = slots_.Find(GetKey(slot))) paid->Clear();
}

}  // namespace thornvale

namespace thornvale {

// Falls back to the zero vector when the id is out of range or its slot entry is null.
Vector3 BuildingData::position() const {
    const auto& slots = ConfigsManager::buildingSlots;
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size() || !slots[static_cast<std::size_t>(id)])
        return {};
    return slots[static_cast<std::size_t>(id)]->position;
}

bool BuildingData::IsInBuilding() const {
    // The first Build record decides. A building without such a record counts as finished.
    for (const auto& upgrade : upgrades)
        if (upgrade && upgrade->type == BuildingUpgradeData::UpgradeType::Build) return !upgrade->removed;
    return false;
}

}  // namespace thornvale

namespace thornvale {
namespace {

// p := (p + 100) * (s + 100) / 100 - 100, saturating instead of overflowing.
std::int64_t CompoundPercent(std::int64_t p, std::int64_t s) {
    std::int64_t a = 0, b = 0, product = 0;
    if (__builtin_add_overflow(p, 100, &a) || __builtin_add_overflow(s, 100, &b) ||
        __builtin_mul_overflow(a, b, &product)) {
        const bool negative = (a < 0) != (b < 0);
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return product / 100 - 100;
}

// The stress formula multiplies by an int, so a 64-bit factor is limited here rather than wrapped.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The result points into the list and is null for a slot outside it. It holds only as long as the
// list is neither changed nor freed.
template <class T>
const T* SlotEntry(const std::vector<T>& list, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(slot)];
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// ---- look-ups ----

std::shared_ptr<BuildingConfig> BuildingData::GetConfig() const {
    return ConfigsManager::GetBuildingConfig(name);
}

// The result can be null even for an id in range, because entries may be empty, so callers test
// it.
std::shared_ptr<BuildingSlotConfig> BuildingData::GetSlotConfig() const {
    const auto& slots = ConfigsManager::buildingSlots;
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(id)];
}

// The pointer refers into the building config and does not own it. It stays valid only while
// something else keeps that config alive.
const BuildingItemConfig* BuildingData::GetItemConfig(const std::string& item) const {
    const auto config = GetConfig();
    return config ? config->GetItemConfig(item) : nullptr;
}

// An item without an entry reads as level 0. Where the difference matters, as in
// IsItemAvailableToUnlock, `items` itself has to be asked.
int BuildingData::GetUpradeItemLevel(const std::string& item) const {
    const int* level = items.Find(item);
    return level ? *level : 0;
}

// Covers ids, the staff count and item levels. The speed, capacity and profit percentages are not
// checked here, so a formula that divides by one has to cope with any value, as GetWorkTime does.
void BuildingData::CheckRead(const std::string& path) const {
    RequireJsonRange(id, JsonChildPath(path, "id"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(index, JsonChildPath(path, "index"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(townId, JsonChildPath(path, "townId"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(staff, JsonChildPath(path, "staff"), 0, std::numeric_limits<int>::max());
    for (const auto& [item, level] : items)
        RequireJsonRange(level, JsonChildPath(JsonChildPath(path, "items"), item), 0,
                         std::numeric_limits<int>::max());
}

bool BuildingData::IsOpenning() const {
    if (openTime == DayTime::All) return true;
    // Without a current map, a building limited to one time of day counts as closed.
    return MapData::current && MapData::current->dayTime == openTime;
}

// Waiting and working units share one limit. With 2 working slots and 3 waiting places for each,
// up to 8 units fit, and this returns false once 8 are there.
bool BuildingData::HasWaitSlot(bool checkDay) const {
    if (checkDay && !IsOpenning()) return false;
    const auto count = static_cast<std::int64_t>(waitingUnits.size() + workingUnits.size());
    return count < GetWaitingSlotMax() + GetNumWorkingSlot();
}

std::int64_t BuildingData::GetWaitingSlotMax() const {
    // Without the town config there are no waiting places, and only the working slots take units.
    const int perSlot = ConfigsManager::town ? ConfigsManager::town->waitSlotForWorkingSlot : 0;
    return static_cast<std::int64_t>(GetNumWorkingSlot()) * perSlot;
}

int BuildingData::GetNumWorkingSlot() const {
    const auto config = GetConfig();
    return config ? config->GetNumWorkingSlot(staff) : 0;
}

// Goes below zero when more units work here than there are slots; GetUnitWaitTimeForWorking then
// counts the excess as further units ahead.
int BuildingData::GetNumFreeWorkingSlot() const {
    return GetNumWorkingSlot() - static_cast<int>(workingUnits.size());
}

bool BuildingData::IsChargingStressBuilding() const {
    const auto config = GetConfig();
    return config && config->stress.has_value();
}

bool BuildingData::IsElixirMine() const {
    return name == "ElixirMine";
}

bool BuildingData::IsFarm() const {
    const auto config = GetConfig();
    return config && config->workingResources &&
           (config->workingResources->cargo > 0 || config->workingResources->food > 0);
}

bool BuildingData::IsResourcesBuilding() const {
    const auto slot = GetSlotConfig();
    return slot && slot->hasResources;
}

// Only a building whose slot is flagged with a finite stock can run out; for the others
// `resources` is not looked at.
bool BuildingData::HasWorkingResources() const {
    return !IsResourcesBuilding() || !(resources <= ResourceData::zero);
}

bool BuildingData::HasPickupItemPath() const {
    const auto slot = GetSlotConfig();
    return slot && !slot->pickItemPaths.empty();
}

// ---- cycle formulas ----

double BuildingData::GetWorkTime(const UnitData* unit) const {
    const auto config = GetConfig();
    if (!config) return 0;
    // 64 bits, and a divisor of at least 1: long cycles and a bonus of -100 or less must not break.
    const std::int64_t divisor = std::max<std::int64_t>(speed > std::numeric_limits<std::int64_t>::max() - 100
                                                            ? std::numeric_limits<std::int64_t>::max()
                                                            : speed + 100,
                                                        1);
    const std::int64_t t = static_cast<std::int64_t>(config->workingTime) * 100 / divisor;
    double ms = static_cast<double>(t);
    if (unit) {
        const auto unitConfig = unit->config();
        if (unitConfig) ms *= unitConfig->GetWorkingDuration(name, unit->level);
    }
    return ms;
}

ResourceData BuildingData::GetWorkingResources(const UnitData* unit) const {
    const auto config = GetConfig();
    if (!config || !config->workingResources) return ResourceData::zero;
    // Capacity and profit multiply one after the other: with capacity 20 and profit 50, a base of
    // 100 becomes 120 and then 180.
    ResourceData r = *config->workingResources * (static_cast<double>(capacity) + 100.0) / 100.0;
    r = r * (static_cast<double>(profit) + 100.0) / 100.0;
    if (!unit) return r;
    if (const auto unitConfig = unit->config()) r = r * unitConfig->GetWorkingProduction(name, unit->level);
    const auto town = TownData::Current();
    if (r.elixir >= 1 && town)
        r.elixir = ApplyPercentTruncating(r.elixir, town->GetBonusElixirPercent(unit->townId));
    // Towns are numbered from 1 and the rates from index 0. A positive rate turns the gold into
    // elixir, so 200 gold at 0.25 becomes 50 elixir and no gold. A town beyond the list has rate 0
    // and keeps its gold.
    if (r.gold >= 1 && unit->townId > 0 && town) {
        const auto index = static_cast<std::size_t>(unit->townId - 1);
        const double rate = index < town->offerElixirRates.size() ? town->offerElixirRates[index] : 0.0;
        if (rate > 0) {
            r.elixir = TruncateToInt64(static_cast<double>(r.gold) * rate);
            r.gold = 0;
        }
    }
    return r;
}

// Scales with capacity and the unit's production as the produce does, but not with profit, so
// profit raises the yield without raising the price of a cycle. No value means the cycle is free,
// which FinishWorking treats as fully paid.
std::optional<ResourceData> BuildingData::GetWorkingCost(const UnitData* unit) const {
    const auto config = GetConfig();
    if (!config || !config->workingCost) return std::nullopt;
    ResourceData cost = *config->workingCost * (static_cast<double>(capacity) + 100.0) / 100.0;
    if (!unit) return cost;
    if (const auto unitConfig = unit->config())
        cost = cost * unitConfig->GetWorkingProduction(name, unit->level);
    const auto town = TownData::Current();
    if (cost.elixir >= 1 && town)
        cost.elixir = ApplyPercentTruncating(cost.elixir, town->GetBonusElixirPercent(unit->townId));
    return cost;
}

StressData BuildingData::GetWorkingStress(const UnitData* unit) const {
    const auto config = GetConfig();
    if (!config || !config->stress) return {};
    std::int64_t c = capacity;
    const auto town = TownData::Current();
    // A branch works with the capacity of its primary building in place of its own, as long as the
    // town finds that building.
    if (config->IsBranchBuilding() && town) {
        if (const auto primary = town->GetBuildingByName(config->primityBuilding, 0))
            c = static_cast<std::int32_t>(static_cast<std::uint32_t>(primary->capacity & 0xffffffff));
    }
    const std::int64_t factor = c > std::numeric_limits<std::int64_t>::max() - 100 ? c : c + 100;
    // Multiplies before dividing so that small values keep their precision: 50 at capacity 20 is
    // 50 * 120 / 100 = 60.
    StressData result = *config->stress * ClampToInt(factor) / 100;
    if (unit)
        if (const auto unitConfig = unit->config())
            result = result * unitConfig->GetWorkingProduction(name, unit->level);
    return result;
}

// The cycle time is asked for without the unit, so its production counts here and its working
// duration does not. A cycle of 2000 ms runs 3,600,000 / 2000 = 1800 times an hour.
ResourceData BuildingData::GetWorkingResourcesPerH(const UnitData* unit) const {
    const double workTime = GetWorkTime(nullptr);
    // A cycle of no length would be an infinite rate; such a building shows none.
    if (workTime <= 0) return ResourceData::zero;
    return GetWorkingResources(unit) * (60.0 * 60000.0) / workTime;
}

ResourceData BuildingData::GetTotalWorkingResources() const {
    ResourceData total;
    const auto town = TownData::Current();
    if (!town) return total;
    // Sums one cycle of each owned unit; ids the town no longer knows are skipped.
    for (const int unitId : ownerUnits)
        if (const auto unit = town->GetUnitById(unitId)) total.Add(GetWorkingResources(unit.get()));
    return total;
}

// Gold earned per unit of cargo used. Capacity is left out because it scales both sides alike. 50
// gold for 10 cargo at profit 20 gives 50 / 10 * 120 / 100 = 6.
float BuildingData::GetPrice() const {
    const auto config = GetConfig();
    if (!config || !config->workingResources || !config->workingCost || config->workingCost->cargo == 0)
        return 0;
    return static_cast<float>(static_cast<double>(config->workingResources->gold) /
                              static_cast<double>(config->workingCost->cargo) *
                              (static_cast<double>(profit) + 100.0) / 100.0);
}

double BuildingData::GetUnitWaitTimeForWorking(const UnitData* unit) const {
    // In seconds, like the walk it is added to; free working slots mean no wait, never a head start.
    const int ahead = static_cast<int>(waitingUnits.size()) - GetNumFreeWorkingSlot();
    if (ahead <= 0) return 0;
    // Example: 3 units waiting and 1 free slot leave 2 ahead, so a cycle of 2000 ms means a wait
    // of 4 seconds.
    return GetWorkTime(unit) / 1000.0 * static_cast<double>(ahead);
}

// ---- item upgrades ----

std::optional<ResourceData> BuildingData::GetUpgradeItemCost(const std::string& item) const {
    const BuildingItemConfig* itemConfig = GetItemConfig(item);
    if (!itemConfig) return std::nullopt;
    const int level = GetUpradeItemLevel(item);
    if (level >= itemConfig->GetLevelMax()) return std::nullopt;
    // Gives the reference something lasting to bind to when there is no town config; an empty list
    // scales by 1.
    static const std::vector<double> noScale;
    const auto& scale = ConfigsManager::town ? ConfigsManager::town->buildingUpgradeCostScale : noScale;
    return itemConfig->GetUpgradeCost(level, index, scale);
}

std::int64_t BuildingData::GetUpgradeItemTime(const std::string& item) const {
    const BuildingItemConfig* itemConfig = GetItemConfig(item);
    if (!itemConfig) return 0;
    const int level = GetUpradeItemLevel(item);
    return level < itemConfig->GetLevelMax() ? itemConfig->GetUpgradeTime(level) : 0;
}

bool BuildingData::IsItemAvailableToUnlock(const std::string& item) const {
    const BuildingItemConfig* itemConfig = GetItemConfig(item);
    if (!itemConfig) return false;
    if (const OrderedMap<int>* required = itemConfig->GetRequireItem(0))
        for (const auto& [other, level] : *required)
            if (!items.Contains(other) || GetUpradeItemLevel(other) < level) return false;
    // A required building has to exist and be finished, so without a current town an item with
    // such a requirement stays locked.
    const auto town = TownData::Current();
    for (const auto& buildingName : itemConfig->requireBuilding) {
        const auto building = town ? town->GetBuildingByName(buildingName, 0) : nullptr;
        if (!building || building->IsInBuilding()) return false;
    }
    return true;
}

std::shared_ptr<BuildingUpgradeData> BuildingData::GetUpgradingItem(const std::string& item,
                                                                    int level) const {
    // A negative level stands for the item's current level, which is also the level
    // BeginUpgradeItem writes into its record.
    const int wanted = level < 0 ? GetUpradeItemLevel(item) : level;
    for (const auto& upgrade : upgrades) {
        if (!upgrade || upgrade->name != item || upgrade->level != wanted) continue;
        // The first match settles it, so a removed record gives null. The record's type is not
        // compared, which is why FinishUpgradeItem checks it.
        return upgrade->removed ? nullptr : upgrade;
    }
    return nullptr;
}

// ---- geometry ----

Vector3 BuildingData::GetWaitingStartPoint() const {
    const auto slot = GetSlotConfig();
    if (!slot || slot->waitPath.empty()) return position();
    return slot->waitPath.front();
}

const SimplePath* BuildingData::GetWaitSimplePath() {
    // Read in place: every move along a line asks, and a copy of the shared slot costs two atomics.
    const auto& slots = ConfigsManager::buildingSlots;
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size()) return nullptr;
    const BuildingSlotConfig* slot = slots[static_cast<std::size_t>(id)].get();
    if (!slot || slot->waitPath.empty()) return nullptr;
    // Built on the first request and reused afterwards. The returned pointer refers to a member,
    // so it must not outlive this building.
    if (!waitingPath_) {
        waitingPath_.emplace();
        waitingPath_->AddPoints(slot->waitPath);
    }
    return &*waitingPath_;
}

// The line runs from its start to the door, so slot 0 stands at the full length and each later
// slot one WAIT_DISTANCE further back. A queue longer than the path gives negative distances, and
// without a path the length is 0.
float BuildingData::GetDistanceInWaitingPath(int slot) {
    const SimplePath* line = GetWaitSimplePath();
    const float length = line ? line->distance : 0.0f;
    return length - WAIT_DISTANCE * static_cast<float>(slot);
}

void BuildingData::AddWaitingPath(SimplePath& walk, int slot, float crDistanceInPath) {
    const SimplePath* line = GetWaitSimplePath();
    if (!line)
        walk.AddPoint(position());
    else
        walk.AddPointsToDistance(*line, crDistanceInPath, GetDistanceInWaitingPath(slot));
}

// Past the listed places the result is random, so two calls for one slot differ; a caller that
// needs a steady spot has to keep the first answer. A size.x of 6 spreads units from -2 to 2
// around the position.
Vector3 BuildingData::GetWorkingPosition(int slot) const {
    const auto slotConfig = GetSlotConfig();
    if (slotConfig)
        if (const Vector3* place = SlotEntry(slotConfig->workingSlots, slot)) return *place;
    // Past the list (hiring buildings have 100 slots) a unit stands somewhere inside the slot's box.
    const Vector3 size = slotConfig ? slotConfig->size : Vector3{};
    const float dx = GlobalRandom::Range(-size.x / 3, size.x / 3);
    const float dz = GlobalRandom::Range(-size.z / 3, size.z / 3);
    return position() + Vector3{dx, 0, dz};
}

Vector3 BuildingData::GetOccupyingPosition(int slot) const {
    return GetWorkingPosition(slot) + Vector3{0.5f, 0, 0.5f};
}

// The path belongs to the slot config. It remains valid after the local shared_ptr is gone because
// ConfigsManager::buildingSlots still holds the slot, so do not keep it across a change of that
// list.
const SimplePath* BuildingData::GetPickItemPath(int slot) const {
    const auto slotConfig = GetSlotConfig();
    return slotConfig ? SlotEntry(slotConfig->pickItemPaths, slot) : nullptr;
}

const SimplePath* BuildingData::GetWorkingPath(int slot) const {
    const auto slotConfig = GetSlotConfig();
    return slotConfig ? SlotEntry(slotConfig->workingPaths, slot) : nullptr;
}

const SimplePath* BuildingData::GetMoveOutPath(int slot) const {
    const auto slotConfig = GetSlotConfig();
    return slotConfig ? SlotEntry(slotConfig->moveOutPaths, slot) : nullptr;
}

// ---- occupation ----

int BuildingData::GetOccupiableSlot() const {
    if (!occupyUnits) return -1;
    for (std::size_t i = 0; i < occupyUnits->size(); ++i)
        if ((*occupyUnits)[i] == 0) return static_cast<int>(i);
    return -1;
}

// A place counts only once its unit has the Occupying status, not when it is merely assigned. A
// unit that was occupying and is now fighting still holds it.
bool BuildingData::IsSlotInOccupying(int slot) const {
    if (!occupyUnits) return false;
    const int* occupier = SlotEntry(*occupyUnits, slot);
    if (!occupier || *occupier == 0) return false;
    const auto town = TownData::Current();
    const auto unit = town ? town->GetUnitById(*occupier) : nullptr;
    if (!unit) return false;
    if (unit->status == UnitData::Status::Occupying) return true;
    return unit->IsInFighting() && unit->lastStatus == UnitData::Status::Occupying;
}

// ---- timed records ----

void BuildingData::BeginBuild(double seconds) {
    auto record =
        std::make_shared<BuildingUpgradeData>(BuildingUpgradeData::UpgradeType::Build, name, 0, seconds);
    upgrades.push_back(record);
    record->InitUpdateAction(shared_from_this());
}

void BuildingData::FinishBuild() {
    for (const auto& upgrade : upgrades) {
        if (!upgrade || upgrade->type != BuildingUpgradeData::UpgradeType::Build) continue;
        const auto record = upgrade;  // the step takes it out of `upgrades`
        record->Update(shared_from_this());
        // Update changes `upgrades`, so the loop must not go on with its iterators.
        return;
    }
}

// Takes no payment. The record keeps the level the upgrade starts from, and at the maximum level
// nothing is begun.
void BuildingData::BeginUpgradeItem(const std::string& item) {
    const BuildingItemConfig* itemConfig = GetItemConfig(item);
    const int level = GetUpradeItemLevel(item);
    if (!itemConfig || level >= itemConfig->GetLevelMax()) return;
    auto record = std::make_shared<BuildingUpgradeData>(BuildingUpgradeData::UpgradeType::UpgradeItem, item,
                                                        level, static_cast<double>(GetUpgradeItemTime(item)));
    upgrades.push_back(record);
    record->InitUpdateAction(shared_from_this());
}

void BuildingData::FinishUpgradeItem(const std::string& item) {
    const auto record = GetUpgradingItem(item, -1);
    if (record && record->type == BuildingUpgradeData::UpgradeType::UpgradeItem)
        record->Update(shared_from_this());
}

void BuildingData::BeginHireUnit(const std::string& unit, int level) {
    const auto unitConfig = ConfigsManager::GetUnitConfig(unit);
    // An unknown unit kind still gets a record, with a duration of 0 seconds.
    const double seconds = unitConfig ? static_cast<double>(unitConfig->cost.GetTime(level)) : 0.0;
    auto record = std::make_shared<BuildingUpgradeData>(BuildingUpgradeData::UpgradeType::HireUnit, unit,
                                                        level, seconds);
    upgrades.push_back(record);
    record->InitUpdateAction(shared_from_this());
}

void BuildingData::FinishHireItem(const std::string& unit, int level) {
    for (const auto& upgrade : upgrades) {
        if (!upgrade || upgrade->removed || upgrade->type != BuildingUpgradeData::UpgradeType::HireUnit ||
            upgrade->name != unit || upgrade->level != level)
            continue;
        // This copy keeps the record alive while Update may take it out of the list.
        const auto record = upgrade;
        record->Update(shared_from_this());
        return;
    }
}

// ---- changes ----

void BuildingData::UpgradeItem(const std::string& item) {
    const BuildingItemConfig* itemConfig = GetItemConfig(item);
    if (!itemConfig) return;
    const int level = GetUpradeItemLevel(item);
    if (!itemConfig->staff.empty()) IncreaseBuildingStaff(*this, *itemConfig, level);
    // A step missing from a list counts as 0, so a short list never loses a paid level.
    const auto step = [level](const std::vector<std::int64_t>& list) {
        const std::int64_t* entry = EntryAt(list, level);
        return entry ? *entry : 0;
    };
    if (!itemConfig->capacity.empty()) capacity = CompoundPercent(capacity, step(itemConfig->capacity));
    if (!itemConfig->speed.empty()) speed = CompoundPercent(speed, step(itemConfig->speed));
    if (!itemConfig->profit.empty()) profit = CompoundPercent(profit, step(itemConfig->profit));
    if (itemConfig->GetNightOpen(level)) openTime = DayTime::All;
    // Stored before the town, the events and the listeners are told, so they already find the new
    // level.
    items.Set(item, level + 1);
    if (const auto town = TownData::Current()) {
        if (name == "Home") town->ResearchItem(item);
        town->CheckUpgradeBuildingQuest(item);
    }
    if (GameData::Instance && GameData::Instance->eventData) GameData::Instance->eventData->CheckActive();
    OnItemUpgraded.Raise(item);
    MapData::modified = true;
}

void BuildingData::IncreaseBuildingStaff(BuildingData& building, const BuildingItemConfig& config,
                                         int crLevel) {
    // The staff list is clamped to its last entry, unlike the step lists: with [1, 2] an upgrade
    // from level 5 still adds 2.
    const int added = config.GetUpgradeStaff(std::max(crLevel, 0));
    // Counted even when no unit kind is named, because GetNumWorkingSlot derives the slots from
    // this number.
    building.staff += added;
    if (config.staffName.empty()) return;
    const auto town = TownData::Current();
    for (int i = 0; i < added; ++i) {
        if (town) town->AddUnit(config.staffName, building.id, i, building.position(), false);
        if (!building.occupyUnits) building.occupyUnits.emplace();
        // Each added staff member brings one more place, free at first.
        building.occupyUnits->push_back(0);
    }
}

void BuildingData::BeginWorking(const UnitData& unit, int /*slot*/) {
    // Calling this twice for one unit leaves a single entry. The unit is not taken out of
    // waitingUnits here.
    if (!Contains(workingUnits, unit.id)) workingUnits.push_back(unit.id);
}

void BuildingData::FinishWorking(TownData& town, UnitData& unit) {
    const auto config = GetConfig();
    if (config && config->stress) {
        const int hunger = config->stress->Hunger();
        const auto unitConfig = unit.config();
        if (hunger > 0 && unitConfig && unitConfig->resourcesPerDay) {
            // Hunger is a percentage of the unit's daily food: 50 food a day at hunger 20 costs
            // the town 10.
            const std::int64_t food = unitConfig->resourcesPerDay->GetCost(unit.level).food * hunger / 100;
            town.AddResource(ResourceData{.food = -food});
        }
        unit.AddStress(GetWorkingStress(&unit));
    } else if (config && config->workingResources) {
        const std::optional<ResourceData> cost = GetWorkingCost(&unit);
        // The yield follows what was actually paid into the slot: a ratio of 0.5 turns a produce
        // of 100 into 50. The payment is then cleared so that it cannot count for the next cycle.
        const double ratio = cost ? slotsResources.GetResourcesAtSlot(unit.slot) / *cost : 1.0;
        unit.resources.Add(GetWorkingResources(&unit) * ratio);
        slotsResources.ClearSlot(unit.slot);
    }
    unit.SetStatusFinishWorking();
    // The unit has to be off the list before the next call, which does nothing while anyone is
    // still working.
    std::erase(workingUnits, unit.id);
    CheckRemoveWhenEmpty(town);
}

void BuildingData::CheckRemoveWhenEmpty(TownData& town) {
    // Goes on only when nobody works here and the stock is used up; `removed` keeps the removal
    // from running twice.
    if (removed || !workingUnits.empty() || !(resources <= ResourceData::zero)) return;
    const auto config = GetConfig();
    if (!config || !config->removeWhenEmpty) return;
    // A unit coming in has paid for its cycle: the building stands until that batch is worked.
    for (const int unitId : waitingUnits)
        if (const auto unit = town.GetUnitById(unitId);
            unit && unit->status == UnitData::Status::ComeinBuilding)
            return;
    // Set before the line is sent away, so a call that comes back here through OnUnitLeaveBuilding
    // returns at once.
    removed = true;
    const std::vector<int> queue = waitingUnits;  // leaving changes the line
    for (const int unitId : queue) {
        const auto unit = town.GetUnitById(unitId);
        if (!unit) {
            // The town no longer knows this id, so there is no unit to send off and only the entry
            // goes.
            std::erase(waitingUnits, unitId);
            continue;
        }
        unit->LeaveBuilding();
        // A unit whose own building this is has nowhere to queue any more.
        const auto home = town.GetBuildingBySlot(unit->fromBd);
        if (!home || home.get() == this || home->removed)
            unit->SetStatusIdle();
        else
            unit->SetStatusMoveToBuilding(home);
    }
    waitingUnits.clear();
    lastWaitingPlace = -1;
    if (town.CountBuilding("ElixirMine", 0) == 0 && MapData::current) MapData::current->CreateElixirOffer();
    // Raised last, when the line is empty and its units have been sent on.
    OnRemoved.Raise();
}

void BuildingData::AddOwnerUnits(const UnitData& unit) {
    // Does not look for duplicates. A unit added twice would be counted twice by
    // GetTotalWorkingResources.
    ownerUnits.push_back(unit.id);
}

// Has to run while the unit still carries its old status and slot, since the refund is decided
// from them. A unit on neither list is left alone.
void BuildingData::OnUnitLeaveBuilding(const UnitData& unit) {
    if (Contains(waitingUnits, unit.id)) {
        const auto town = TownData::Current();
        // A unit turned away while coming in has paid for a cycle it will not work: the stock gets it back.
        if (unit.status == UnitData::Status::ComeinBuilding && unit.slot >= 0) {
            const ResourceData paid = slotsResources.GetResourcesAtSlot(unit.slot);
            if (paid != ResourceData::zero) {
                if (IsResourcesBuilding())
                    resources.Add(paid);
                else if (town)
                    town->AddResource(paid);
                // Without this the next unit in the slot would inherit a payment that has been
                // given back.
                slotsResources.ClearSlot(unit.slot);
            }
        }
        if (town) town->RemoveWaitingUnitFromBuilding(*this, unit.id);
        // Also takes the id out when there is no current town to do it.
        std::erase(waitingUnits, unit.id);
    }
    if (Contains(workingUnits, unit.id)) {
        std::erase(workingUnits, unit.id);
        // The last payer pulled out early must not leave an exhausted building standing for ever.
        if (workingUnits.empty())
            if (const auto town = TownData::Current()) CheckRemoveWhenEmpty(*town);
    }
}

}  // namespace thornvale
