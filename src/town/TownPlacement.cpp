#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "meta/AnalyticsManager.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {

namespace {

// A line closing up moves every unit behind the leaver, and each unit and its walk sit apart in memory.
// Looked up this many turns ahead, with their memory asked for then, the waits overlap instead of adding
// up: at ten thousand units they were most of the pass.
constexpr std::size_t kLineLookAhead = 8;

void PrefetchUnit(const UnitData& unit) {
    const char* bytes = reinterpret_cast<const char*>(&unit);
    for (std::size_t offset = 0; offset < sizeof(UnitData); offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

int TownData::GetFreeWorkingSlot(const BuildingData& building) const {
    const int n = building.GetNumWorkingSlot();
    if (static_cast<int>(building.workingUnits.size()) >= n) return -1;
    // One pass over the working units marks the taken slots; the free ones are then read in order.
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    for (const int id : building.workingUnits) {
        const UnitData* unit = FindUnit(id);
        if (unit && unit->slot >= 0 && unit->slot < n) taken[static_cast<std::size_t>(unit->slot)] = true;
    }
    std::vector<int> free;
    for (int i = 0; i < n; ++i)
        if (!taken[static_cast<std::size_t>(i)]) free.push_back(i);
    if (free.empty()) return -1;
    return free[static_cast<std::size_t>(GlobalRandom::Range(0, static_cast<int>(free.size())))];
}

std::shared_ptr<BuildingData> TownData::GetStressChargeBuilding(const UnitData& farmer) const {
    if (farmer.stress.Empty() || !MapData::current) return nullptr;
    std::array<std::string_view, StressData::TYPES.size()> needs = StressData::TYPES;
    std::stable_sort(needs.begin(), needs.end(), [&](std::string_view a, std::string_view b) {
        return farmer.stress.GetValue(a) < farmer.stress.GetValue(b);
    });
    const float start = ConfigsManager::town ? ConfigsManager::town->staffChargeStartPercent : 0;
    for (const std::string_view need : needs) {
        if (!(start > static_cast<float>(farmer.stress.GetValue(need)))) continue;
        // The kinds that serve this need, then their buildings in list order, as a pass over the list
        // would meet them (the fastest is the first of equals).
        std::vector<std::pair<std::uint32_t, int>> serving;
        for (const auto& [name, places] : buildings.ByName()) {
            const auto config = ConfigsManager::GetBuildingConfig(name);
            if (!config || !config->stress) continue;
            const int amount = config->stress->GetValue(need);
            if (amount > 0)
                for (const std::uint32_t place : places) serving.emplace_back(place, amount);
        }
        std::sort(serving.begin(), serving.end());
        std::vector<std::pair<std::shared_ptr<BuildingData>, int>> candidates;
        for (const auto& [place, amount] : serving) {
            const auto& building = buildings[place];
            if (!building->removed && building->HasWaitSlot(true)) candidates.emplace_back(building, amount);
        }
        if (!candidates.empty()) return MapData::current->FindFastestBuildingForWorking(candidates, farmer);
    }
    return nullptr;
}

void TownData::RemoveWaitingUnitFromBuilding(BuildingData& chargeBuilding, int farmer) {
    auto& queue = chargeBuilding.waitingUnits;
    const UnitData* leaver = FindUnit(farmer);
    const int leftPlace = leaver ? leaver->PlaceInLine() : -1;
    std::erase(queue, farmer);
    // Only those behind the leaver close up; a walker that was not yet in line frees no place (and so
    // leaves the last place as it was).
    if (leftPlace < 0) return;

    auto& last = chargeBuilding.lastWaitingPlace;
    const auto config = chargeBuilding.GetConfig();
    if (config && config->removeWhenEmpty && !chargeBuilding.HasWorkingResources()) {
        if (last && leftPlace >= *last) last.reset();
        return;
    }
    std::shared_ptr<BuildingData> building = chargeBuilding.weak_from_this().lock();
    if (!building) building = GetBuildingBySlot(chargeBuilding.id);
    if (!building) {
        last.reset();
        return;
    }

    const DateTime now = GameData::Now();
    int lastPlace = -1;
    // Moving a unit up touches no queue and no list of units, so the loop walks the queue itself and may
    // look units up ahead of their turn; it also reads every place.
    const std::size_t count = queue.size();
    std::array<UnitData*, kLineLookAhead> ahead{};
    const auto lookUp = [&](std::size_t k) {
        UnitData* unit = k < count ? FindUnit(queue[k]) : nullptr;
        if (unit) PrefetchUnit(*unit);
        ahead[k % kLineLookAhead] = unit;
    };
    for (std::size_t k = 0; k < kLineLookAhead; ++k) lookUp(k);
    for (std::size_t i = 0; i < count; ++i) {
        UnitData* unit = ahead[i % kLineLookAhead];
        lookUp(i + kLineLookAhead);
        // Half way to its turn a unit's own memory is in, so its walk's can be asked for.
        if (const UnitData* next = ahead[(i + kLineLookAhead / 2) % kLineLookAhead]) next->path.Prefetch();
        if (!unit) continue;
        if (unit->slot > leftPlace && unit->status != UnitData::Status::ComeinBuilding) {
            unit->UpdatePosition(now);
            unit->MoveToWaitingSlot(building, unit->slot - 1);
        }
        lastPlace = std::max(lastPlace, unit->PlaceInLine());
    }
    last = lastPlace;
}

int TownData::GetLastWaitingPlace(BuildingData& building, int arriving) const {
    const UnitData* self = FindUnit(arriving);
    const int own = self ? self->PlaceInLine() : -1;
    // The kept figure counts every unit: it answers unless the arriving unit may be the one holding it.
    const auto& kept = building.lastWaitingPlace;
    if (kept && (own < 0 || own < *kept)) return *kept;
    int last = -1;
    for (const int id : building.waitingUnits) {
        if (id == arriving) continue;
        if (const UnitData* unit = FindUnit(id)) last = std::max(last, unit->PlaceInLine());
    }
    building.lastWaitingPlace = std::max(last, own);
    return last;
}

std::shared_ptr<BuildingData> TownData::GetBuildingDropTarget(const UnitData& farmer) const {
    if (farmer.resources.gold > 0) return nullptr;
    if (farmer.townId != 0)
        return farmer.resources.cargo >= 1 ? GetBuildingMarket() : GetBuildingBySlot(farmer.fromBd);
    const auto working = GetBuildingBySlot(farmer.workingBd);
    const auto config = working ? working->GetConfig() : nullptr;
    if (!config || config->resourcesDropTargets.empty()) return nullptr;
    const auto& targets = config->resourcesDropTargets;
    // The buildings of the target kinds in list order, each once, as a pass over the list would meet them.
    std::vector<std::uint32_t> places;
    for (const auto& target : targets) {
        const auto named = buildings.Named(target);
        places.insert(places.end(), named.begin(), named.end());
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    std::vector<std::shared_ptr<BuildingData>> candidates;
    for (const std::uint32_t place : places) {
        const auto& building = buildings[place];
        if (!building->removed && !building->IsInBuilding()) candidates.push_back(building);
    }
    return MapData::FindNearestBuilding(candidates, farmer.position);
}

bool TownData::ContainUnitCanMergeWith(int& u1, int& u2) const {
    u1 = 0;
    u2 = 0;
    for (const auto& a : units) {
        if (!a || a->townId != 0 || !a->CanMerge()) continue;
        for (const auto& b : units) {
            if (!b || b->townId != 0 || !a->CanMergeWithUnit(*b)) continue;
            u1 = a->id;
            u2 = b->id;
            return true;
        }
    }
    return false;
}

std::shared_ptr<UnitData> TownData::FindUnitCanMergeWithUnit(const UnitData& unit) const {
    for (const auto& other : units)
        if (other && unit.CanMergeWithUnit(*other)) return other;
    return nullptr;
}

void TownData::SetUpMerge(const std::shared_ptr<UnitData>& unit1, const std::shared_ptr<UnitData>& unit2) {
    const DateTime now = GameData::Now();
    unit1->LeaveBuilding();
    unit2->LeaveBuilding();
    unit1->position = unit1->GetCurrentPosition(now);
    unit2->position = unit2->GetCurrentPosition(now);
    unit1->SetGoToMerge(unit2);
    unit2->SetGoToMerge(unit1);
    unit1->slot = 1;
    MapData::modified = true;
}

bool TownData::CheckCanOpenFightWith(const UnitData& target) const {
    const auto first = Current();
    const int areaCount = first ? first->CountFightingArea() : CountFightingArea();
    const int maxAreas = ConfigsManager::combat ? ConfigsManager::combat->maxNumOfFighingArea : 0;
    if (areaCount >= maxAreas) return false;
    if (target.fightingAreaId == 0) return true;
    const auto area = GetFightingAreaById(target.fightingAreaId);
    return area && area->CheckCanJointFight(target.id);
}

Check TownData::CanSetupFighting(const UnitData& fromUnit, const UnitData& targetUnit) const {
    using Code = Refusal::Code;
    const std::string attacker = "unit " + std::to_string(fromUnit.id);
    if (!fromUnit.IsWarrior()) return Refuse(Code::NotAWarrior, "only warriors fight");
    if (fromUnit.townId == targetUnit.townId)
        return Refuse(Code::SameSide, "both units are on the same side");
    if (fromUnit.IsLeavedTown()) return Refuse(Code::Leaving, attacker + " is leaving the town");
    if (fromUnit.IsInMerging()) return Refuse(Code::Busy, attacker + " is merging");
    if (fromUnit.fightingAreaId != 0) return Refuse(Code::Busy, attacker + " is already in a fight");
    if (!targetUnit.CanBeAttacked() || targetUnit.IsInMerging())
        return Refuse(Code::TargetUnavailable,
                      "unit " + std::to_string(targetUnit.id) + " cannot be attacked now");
    if (!CheckCanOpenFightWith(targetUnit))
        return Refuse(Code::NoFightingPlace, "no fighting place is free for this fight");
    return std::nullopt;
}

void TownData::SetupFighting(const std::shared_ptr<UnitData>& fromUnit,
                             const std::shared_ptr<UnitData>& targetUnit, bool isManual) {
    if (!fromUnit || !targetUnit || CanSetupFighting(*fromUnit, *targetUnit)) return;
    std::shared_ptr<FightingAreaData> area;
    // A joiner sits opposite its target, whichever team the target holds.
    int attackerTeam = 0;
    if (targetUnit->fightingAreaId != 0) {
        area = GetFightingAreaById(targetUnit->fightingAreaId);
        if (!area) throw std::logic_error("the target's fighting area does not exist");
        const int targetTeam = area->GetTeam(targetUnit->id);
        if (targetTeam < 0) return;
        attackerTeam = 1 - targetTeam;
    } else {
        const DateTime now = GameData::Now();
        const Vector3 t = targetUnit->GetCurrentPosition(now);
        const Vector3 f = fromUnit->GetCurrentPosition(now);
        area = AddFightingArea(t, f - t);
        // No free fighting-area point within reach: no fight.
        if (!area) return;
        if (area->AddUnit(targetUnit->id, 1)) targetUnit->SetStatusMoveToFightingArea(area);
    }
    if (area->AddUnit(fromUnit->id, attackerTeam)) fromUnit->SetStatusMoveToFightingArea(area);
    if (fromUnit->townId == 0 && targetUnit->townId > 0) UpdateFoeStatus(targetUnit->townId);
    if (isManual) {
        ++fightCount;
        AnalyticsManager::LogEvent("unit_fight",
                                   {{"unit", fromUnit->name},
                                    {"level", static_cast<std::int64_t>(fromUnit->level)},
                                    {"enemy_unit", targetUnit->name},
                                    {"enemy_level", static_cast<std::int64_t>(targetUnit->level)},
                                    {"count", static_cast<std::int64_t>(fightCount)}});
    }
    MapData::modified = true;
}

std::shared_ptr<FightingAreaData> TownData::AddFightingArea(Vector3 position, Vector3 dir) {
    if (!MapData::current) return nullptr;
    const int id = MapData::current->GetNearestFightingArea(position);
    const auto& points = ConfigsManager::fightingAreaPos;
    if (id < 1 || static_cast<std::size_t>(id) > points.size()) return nullptr;
    const Vector3 direction = dir.x >= 0 ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
    auto area = std::make_shared<FightingAreaData>(id, points[static_cast<std::size_t>(id) - 1], direction);
    fightingAreas.push_back(area);
    OnFightingAreaCreated.Raise(area);
    return area;
}

void TownData::RemoveFightingArea(const std::shared_ptr<FightingAreaData>& area) {
    const auto it = std::find(fightingAreas.begin(), fightingAreas.end(), area);
    if (it == fightingAreas.end()) return;
    fightingAreas.erase(it);
    OnFightingAreaRemoved.Raise(area);
}

}  // namespace thornvale
