// The working cycle of a unit: queue, working slot and payment, come in, pick up, work, pay-out, walk
// out, drop, and the next job or a stress charge.
#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

DateTime MapTime() {
    return MapData::current ? MapData::current->crTime : GameData::Now();
}

float InsideSpeedScale(const BuildingData& building) {
    const auto config = building.GetConfig();
    return config ? config->unitSpeedScale : 1.0f;
}

bool AnyAboveZero(const ResourceData& r) {
    return r.food > 0 || r.gold > 0 || r.elixir > 0 || r.cargo > 0;
}

}  // namespace

void UnitData::SetStatusMoveToBuilding(const std::shared_ptr<BuildingData>& building) {
    if (!building) return;
    workingBd = building->id;
    MoveTo(position, building->GetWaitingStartPoint(), true, 0);
    slot = -1;
    status = Status::MoveToBuilding;
    building->waitingUnits.push_back(id);
}

void UnitData::OnArriveAtBuilding(const std::shared_ptr<BuildingData>& building) {
    const auto town = TownData::Current();
    const int last = town ? town->GetLastWaitingPlace(*building, id) : -1;
    MoveToWaitingSlot(building, last + 1);
}

void UnitData::MoveToWaitingSlot(const std::shared_ptr<BuildingData>& building, int waitingSlot) {
    if (!building) return;
    const DateTime now = GameData::Now();
    float covered = 0;
    // A unit already in the line walks on from where it is along the line, never back to its start.
    if (status == Status::MoveToWaitingSlot || status == Status::InWaitingSlot) {
        if (path.movePoints.size() <= 1)
            covered = building->GetDistanceInWaitingPath(slot);
        else  // the current walk ends at its slot's place: what is left of it is still ahead
            covered = std::max(0.0f, building->GetDistanceInWaitingPath(slot) -
                                         (1.0f - GetCurrentProgress(now)) * path.distance);
    }
    // Built in the walk's own storage: a line moves up by hundreds of units at once.
    path.Clear();
    path.AddPoint(position);
    building->AddWaitingPath(path, waitingSlot, covered);
    WalkFor(now, path.distance, GetMoveSpeed());

    auto& last = building->lastWaitingPlace;
    const int from = PlaceInLine();
    if (last && waitingSlot > *last)
        last = waitingSlot;
    else if (last && from == *last && waitingSlot < from)
        last.reset();  // who holds the last place now is not known here
    slot = waitingSlot;
    status = Status::MoveToWaitingSlot;
}

void UnitData::TryEnterBuilding(TownData& town, const std::shared_ptr<BuildingData>& building) {
    const int workingSlot = building->IsFarm() ? fromSlot : town.GetFreeWorkingSlot(*building);
    if (workingSlot < 0) return;  // the head waits, looking again at every step
    if (const std::optional<ResourceData> cost = building->GetWorkingCost(this)) {
        ResourceData& stock = building->IsResourcesBuilding() ? building->resources : town.resources;
        // A stock in deficit pays nothing: only its positive part can be taken.
        ResourceData payment{.food = std::min(cost->food, std::max<std::int64_t>(stock.food, 0)),
                             .gold = std::min(cost->gold, std::max<std::int64_t>(stock.gold, 0)),
                             .elixir = std::min(cost->elixir, std::max<std::int64_t>(stock.elixir, 0)),
                             .cargo = std::min(cost->cargo, std::max<std::int64_t>(stock.cargo, 0))};
        if (!AnyAboveZero(payment)) return;
        stock.Remove(payment);
        building->slotsResources.SetResourcesSlot(workingSlot, payment);
    }
    SetStatusInBuilding(building, workingSlot);
}

void UnitData::SetStatusInBuilding(const std::shared_ptr<BuildingData>& /*building*/, int workingSlot) {
    status = Status::ComeinBuilding;
    startTime = GameData::Now();
    nextUpdateDate = startTime.AddSeconds(1);
    slot = workingSlot;
}

void UnitData::OnComeIn(TownData& town, const std::shared_ptr<BuildingData>& building) {
    town.RemoveWaitingUnitFromBuilding(*building, id);
    std::erase(building->waitingUnits, id);
    if (building->HasPickupItemPath())
        SetStatusGoPickItem(building);
    else
        SetStatusMoveToWorkingSlot(building, slot);
}

void UnitData::SetStatusGoPickItem(const std::shared_ptr<BuildingData>& building) {
    if (!building) return;
    // Past the list of pick-item paths there is nothing to fetch: the walk is due at once.
    const SimplePath* route = building->GetPickItemPath(slot);
    MoveTo(GameData::Now(), route ? route->movePoints : std::vector<Vector3>{}, InsideSpeedScale(*building));
    status = Status::GoPickupItem;
    building->BeginWorking(*this, slot);
}

void UnitData::SetStatusPickingItem() {
    status = Status::PickingItem;
    nextUpdateDate = startTime.AddMilliseconds(500);
}

void UnitData::SetStatusMoveToWorkingSlot(const std::shared_ptr<BuildingData>& building, int workingSlot) {
    if (!building) return;
    const float scale = InsideSpeedScale(*building);
    if (const SimplePath* route = building->GetWorkingPath(workingSlot))
        MoveTo(GameData::Now(), route->movePoints, scale);
    else
        MoveTo(position, building->GetWorkingPosition(workingSlot), scale);
    status = Status::MoveToWorkingSlot;
    slot = workingSlot;
    building->BeginWorking(*this, workingSlot);
}

void UnitData::SetStatusWorking(const std::shared_ptr<BuildingData>& building, int workingSlot) {
    if (!building) {
        SetStatusIdle();
        return;
    }
    status = Status::Working;
    slot = workingSlot;
    workingBd = building->id;
    const DateTime now = MapTime();
    SetPosition(building->GetWorkingPosition(workingSlot));
    startTime = now;
    nextUpdateDate = now.AddMilliseconds(building->GetWorkTime(this));
    building->BeginWorking(*this, workingSlot);
    const auto config = building->GetConfig();
    if (!config || (!config->stress && !config->workingResources)) {
        // A post where the unit merely stays, such as its home building.
        status = Status::Idle;
        if (townId != 0 && combat) NotifySpawnerIdle();
    }
}

void UnitData::SetStatusFinishWorking() {
    status = Status::FinishWorking;
    nextUpdateDate = startTime.AddSeconds(1);
    if (const auto building = GetBuilding(workingBd)) std::erase(building->workingUnits, id);
}

void UnitData::SetStatusMoveOutBuilding(const std::shared_ptr<BuildingData>& building) {
    status = Status::MoveOutBuilding;
    const SimplePath* route = building ? building->GetMoveOutPath(slot) : nullptr;
    MoveTo(GameData::Now(), route ? route->movePoints : std::vector<Vector3>{},
           building ? InsideSpeedScale(*building) : 1.0f);
}

void UnitData::OnMoveOut(const std::shared_ptr<BuildingData>& building) {
    if (!building->IsChargingStressBuilding()) {
        SetStatusGoDrop();
        const auto config = building->GetConfig();
        if (config && config->workOnceTime) workingBd = fromBd;
        return;
    }
    if (!CheckChargeStress()) ContinueLastTask();
}

void UnitData::SetStatusGoDrop() {
    status = Status::GoingDrop;
    const auto town = TownData::Current();
    const auto target = town ? town->GetBuildingDropTarget(*this) : nullptr;
    if (target) {
        const auto slotConfig = target->GetSlotConfig();
        MoveTo(position, slotConfig ? slotConfig->dropResPoint : target->position(), target->id != fromBd, 0);
        dropBuilding = target->id;
        return;
    }
    // No drop point (gold, for one): the unit hands in where it stands, at its next step.
    startTime = GameData::Now();
    nextUpdateDate = startTime;
    const auto market = town ? town->GetBuildingMarket() : nullptr;
    dropBuilding = market ? market->id : 0;
}

void UnitData::HandIn(TownData& town) {
    ResourceData carried = resources;
    if (townId == 0 || name == "Customer") {
        if (carried.cargo <= 0) {
            town.CheckX2ResourcesFromBuff(carried);
            town.AddResource(carried);
            OnDropResource.Raise(carried);
            resources.Clear();
        } else if (const auto market = town.GetBuildingMarket()) {
            market->resources.Add(carried);
            resources.Clear();
            OnDropResource.Raise(carried);
        }
        // Without a market, cargo has no buyer and stays with the unit.
    } else {
        resources.Clear();
    }

    if (CheckChargeStress()) return;
    auto next = town.GetBuildingBySlot(workingBd);
    if (next && (next->removed || (next->IsResourcesBuilding() && !next->HasWorkingResources())))
        next = town.GetBuildingBySlot(fromBd);
    if (!next || next->removed) {
        SetStatusIdle();
    } else if (next->IsOpenning()) {
        SetStatusMoveToBuilding(next);
    } else {
        CacheLastTask();
        SetStatusGoHome();
    }
    if (townId != 0 && combat) NotifySpawnerFinishJob();
}

bool UnitData::CheckChargeStress() {
    const auto town = TownData::Current();
    const auto building = town ? town->GetStressChargeBuilding(*this) : nullptr;
    if (!building) return false;
    LeaveBuilding();
    CacheLastTask();
    workingBd = building->id;
    SetStatusMoveToBuilding(building);
    return true;
}

}  // namespace thornvale
