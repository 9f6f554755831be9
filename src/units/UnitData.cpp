/*
 * Runs a unit as a state machine on one due time. Entering a status normally sets nextUpdateDate,
 * and Update, called through updateAction, ends the status that is due and starts the next; a
 * sleeping status waits for another call to change it. A walk is a path plus a start and due time,
 * and position is only a snapshot, so code refreshes it before laying a new path. Fights, jobs and
 * merges share workingBd, slot, fightingAreaId and targetUnit, and the last job is cached before a
 * fight so that the unit can resume it. Combat values are recomputed from the kind's config, the
 * level and the town's bonuses.
 */
#include "units/UnitData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/Numeric.h"
#include "core/TownCommonConfig.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

// These statuses count as having left town although the unit still exists: it is removed only when
// its GoOutMap walk is due in Update.
bool IsGone(UnitData::Status s) {
    return s == UnitData::Status::LostFight || s == UnitData::Status::LeaveFight ||
           s == UnitData::Status::GoOutMap;
}

// Waiting for, moving into, in or just out of a fight, until the fight lets the unit go.
bool IsFightStatus(UnitData::Status s) {
    using S = UnitData::Status;
    // LostFight is also in IsGone, so a beaten unit is both fighting and gone. MoveToFightingArea
    // is not listed here; code that must catch a unit on its way to a seat tests fightingAreaId as
    // well.
    return s == S::WaitToFight || s == S::PrepareFight || s == S::Fighting || s == S::FightCooldown ||
           s == S::LostFight;
}

// A unit in one of these cannot start a merge: it is fighting, leaving, merging or occupying.
bool BlocksMerging(UnitData::Status s) {
    using S = UnitData::Status;
    return IsFightStatus(s) || s == S::LeaveFight || s == S::GoOutMap || s == S::GoToMerge ||
           s == S::Merging || s == S::GoToOccupy || s == S::Occupying;
}

// The steps of the working cycle, which all take place at the unit's work building.
bool WorksAtBuilding(UnitData::Status s) {
    using S = UnitData::Status;
    // Update uses the building without a null check in these branches, so a new status that
    // touches the building there has to be added to this list.
    return s == S::Working || s == S::MoveToBuilding || s == S::MoveToWaitingSlot || s == S::InWaitingSlot ||
           s == S::MoveToWorkingSlot || s == S::ComeinBuilding || s == S::GoPickupItem ||
           s == S::PickingItem || s == S::FinishWorking || s == S::MoveOutBuilding;
}

bool CarriesAnything(const ResourceData& r) {
    return r.food > 0 || r.gold > 0 || r.elixir > 0 || r.cargo > 0;
}

// Clamps instead of wrapping: with a 32-bit int, 3000000000 becomes 2147483647.
int SaturatingInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Without a loaded town config the callers read a default-constructed one, so they need no null
// check.
const TownCommonConfig& TownConfig() {
    static const TownCommonConfig none;
    return ConfigsManager::town ? *ConfigsManager::town : none;
}

}  // namespace

UnitData::UnitData(int id_, std::string name_, int townId_, int level_)
    : id(id_), name(std::move(name_)), level(level_), townId(townId_) {
    // The lookup goes by name, and InitCombatData reads id, level and townId, so all four have to
    // be set before this body runs.
    const auto unitConfig = config();
    if (unitConfig && unitConfig->combat) InitCombatData(level);
    stress.Fill();
}

// ---- registration ----

void UnitData::CheckRead(const std::string& path) const {
    // Zero is valid for both: levels count from 0, and townId 0 is the side that pays upkeep in
    // OnNewDay.
    RequireJsonRange(level, JsonChildPath(path, "level"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(townId, JsonChildPath(path, "townId"), 0, std::numeric_limits<int>::max());
}

void UnitData::ResearchSubscription::Attach(const std::shared_ptr<TownData>& town, std::uint64_t token) {
    // Gives up an earlier subscription first; otherwise its token would be overwritten and its
    // handler could no longer be removed.
    Drop();
    town_ = town;
    token_ = token;
}

// The town is held weakly, so a town that is already gone needs no removal. Clearing both fields
// makes a second call do nothing, which matters because Update can call this more than once.
void UnitData::ResearchSubscription::Drop() {
    if (const auto town = town_.lock()) town->OnItemResearched.Remove(token_);
    town_.reset();
    token_ = 0;
}

// This can't be done in the constructor, because shared_from_this needs a shared_ptr that already
// owns the unit. If AddData returns false, neither the update action nor the research handler is
// set.
void UnitData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    // The unit stores this closure itself, so capturing a shared_ptr would form a cycle and keep
    // the unit alive for good.
    std::weak_ptr<UnitData> self = std::static_pointer_cast<UnitData>(shared_from_this());
    updateAction = [self] {
        if (const auto unit = self.lock()) unit->Update();
    };
    if (const auto town = TownData::Current()) {
        // The town's event holds the handler, and the weak pointer keeps that from extending the
        // unit's life.
        const auto token = town->OnItemResearched.Add([self](const std::string& item) {
            if (const auto unit = self.lock()) unit->OnResearched(item);
        });
        research_.Attach(town, token);
    }
}

std::shared_ptr<UnitData> UnitData::Self() {
    return std::static_pointer_cast<UnitData>(shared_from_this());
}

// Looked up again at each call and possibly null, so callers keep the result in a local and test
// it.
std::shared_ptr<UnitConfig> UnitData::config() const {
    return ConfigsManager::GetUnitConfig(name);
}

std::shared_ptr<BuildingData> UnitData::GetBuilding(int buildingId) const {
    const auto town = TownData::Current();
    return town ? town->GetBuildingBySlot(buildingId) : nullptr;
}

// ---- combat values ----

int UnitData::GetCombatPointMax() const {
    // Kinds without a combat section get 0. A negative level reads as level 0, and without a
    // current town the bonus is 0.
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->combat) return 0;
    const auto town = TownData::Current();
    const std::int64_t bonus = town ? town->GetBonusPointPercent(townId) : 0;
    return SaturatingInt(ApplyPercentTruncating(unitConfig->combat->GetHealth(std::max(level, 0)), bonus));
}

int UnitData::GetCombatAttack() const {
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->combat) return 0;
    const auto town = TownData::Current();
    const std::int64_t bonus = town ? town->GetBonusAttackPercent(townId) : 0;
    return SaturatingInt(
        ApplyPercentTruncating(unitConfig->combat->GetAttackBase(std::max(level, 0)), bonus));
}

int UnitData::GetCombatAttackFinish() const {
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->combat) return 0;
    const auto town = TownData::Current();
    const std::int64_t bonus = town ? town->GetBonusAttackPercent(townId) : 0;
    return SaturatingInt(
        ApplyPercentTruncating(unitConfig->combat->GetAttackFinish(std::max(level, 0)), bonus));
}

// Builds a fresh record with full health, so calling it on a wounded unit discards the wounds. id,
// level and townId must already be set.
void UnitData::InitCombatData(int /*level: the unit's own level is used*/) {
    combat = std::make_shared<UnitCombatData>();
    combat->unitId = id;
    combat->health = combat->healthMax = GetCombatPointMax();
    combat->attackBase = GetCombatAttack();
}

// Values are recomputed from the config rather than added to, so hearing about the same item twice
// does not stack the bonus.
void UnitData::OnResearched(const std::string& item) {
    if (!combat || removed) return;
    if (item == "point") {
        combat->UpdateHealthMax(GetCombatPointMax());
    } else if (item == "attack") {
        combat->attackBase = GetCombatAttack();
        combat->attackFinish = GetCombatAttackFinish();
    }
}

// Level 0 is the floor. The level drops first because GetCombatPointMax reads it, and listeners
// are told last so that they see the new health limit.
void UnitData::DowngradeLevel() {
    if (level <= 0) return;
    --level;
    if (combat) combat->UpdateHealthMax(GetCombatPointMax());
    OnLevelChanged.Raise();
}

// Unlike the combat values, a negative level gives null here instead of reading level 0. The list
// belongs to the config, so the caller must not free it.
const std::vector<UnitSkillType>* UnitData::GetSkills() const {
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->combat || level < 0) return nullptr;
    return unitConfig->combat->GetSkills(level);
}

bool UnitData::HasSkill(UnitSkillType skill) const {
    const auto* skills = GetSkills();
    return skills && std::find(skills->begin(), skills->end(), skill) != skills->end();
}

// ---- the update step ----

void UnitData::Sleep() {
    // MaxValue means no due time at all; GetCurrentPosition tests for the same value to recognise
    // a unit that is not walking.
    nextUpdateDate = DateTime::MaxValue();
}

void UnitData::Update() {
    // A removed unit may still get a step; it only lets go of its research handler.
    if (removed) {
        research_.Drop();
        return;
    }
    const auto town = TownData::Current();
    const DateTime now = GameData::Now();
    // Must come before nextUpdateDate is overwritten, since the place along the path is worked out
    // from it.
    position = GetCurrentPosition(now);
    startTime = now;
    // The unit stays due by default: a branch below that sets no later time is run again at the
    // next step.
    nextUpdateDate = now;
    SetPosition(position);
    // Tested before the lock, so a locked unit with empty stress leaves too. Units already on
    // their way out are skipped, or their walk would restart.
    if (!IsGone(status) && IsEmptyStress()) {
        GoOutMap(LeaveTownReason::LowStress);
        return;
    }
    // A locked unit keeps its status and stays due, so it carries on at the first step after the
    // lock is lifted.
    if (locked || !town) return;
    const auto building = town->GetBuildingBySlot(workingBd);
    const auto area = fightingAreaId ? town->GetFightingAreaById(fightingAreaId) : nullptr;

    // Work statuses need their building; without one the unit can only wait for a new task.
    if (WorksAtBuilding(status) && !building) {
        // Leaving here also guarantees the work branches below a building that is not null.
        SetStatusIdle();
        return;
    }

    switch (status) {
        // Nothing follows these by itself. If FinishCurrentAction makes such a unit due, it simply
        // goes back to sleep.
        case Status::Idle:
        case Status::MoveToUnit:
        case Status::LeaveFight:
        case Status::Occupying:
        case Status::AtHome:
            Sleep();
            break;
        case Status::Working:
            if (building->IsSlotInOccupying(slot)) break;  // retried at every step until the place is freed
            building->FinishWorking(*town, *this);
            break;
        case Status::GoingDrop:
            HandIn(*town);
            break;
        case Status::MoveToBuilding:
            OnArriveAtBuilding(building);
            break;
        // Slot 0 is the head of the queue and stays due, so it tries to enter at the next step;
        // the others sleep until something wakes them.
        case Status::MoveToWaitingSlot:
            status = Status::InWaitingSlot;
            if (slot != 0) Sleep();
            break;
        case Status::InWaitingSlot:
            if (slot == 0)
                TryEnterBuilding(*town, building);
            else
                Sleep();
            break;
        case Status::MoveToWorkingSlot:
            SetStatusWorking(building, slot);
            break;
        // The call sets no due time of its own, so the WaitToFight branch normally looks for
        // opponents at the next step.
        case Status::MoveToFightingArea:
            SetStatusWaitToFight();
            break;
        case Status::WaitToFight:
            if (!area || area->GetTeam(id) < 0) {
                // The area is gone, or holds no seat for this unit: nobody will call it to fight.
                fightingAreaId = 0;
                ContinueLastTask();
                break;
            }
            // Read again at each check, so slot follows the seat the area currently gives this
            // unit.
            slot = area->GetUnitSlot(id);
            // Teams are numbered 0 and 1, so 1 minus the own team is the opposing one.
            if (area->CountUnitReadyInFight(1 - area->GetTeam(id)) > 0)
                SetStatusPrepareFight();
            else  // an arriving opponent wakes it (WakeWaitingOpponents); the re-check is a safety net
                nextUpdateDate = startTime.AddSeconds(kWaitToFightRecheckSeconds);
            break;
        // Melee units rest once before their first blow, while the others go straight to fighting.
        case Status::PrepareFight:
            if (IsMelee())
                SetStatusFightCooldown(true);
            else
                SetStatusFighting();
            break;
        case Status::Fighting:
            if (area && area->GetTeam(id) >= 0 && !combat) {
                // A unit with nothing to fight with (a worker caught on contact) gives up its seat.
                LeaveFightingArea();
                break;
            }
            // Without an area or a seat there is nothing to give up, so the id is cleared directly
            // instead of through LeaveFightingArea.
            if (!area || !combat || area->GetTeam(id) < 0) {
                fightingAreaId = 0;
                ContinueLastTask();
                break;
            }
            // One is taken off per turn, and turns are a second apart. A danceTime of 3 gives
            // turns after 1, 2 and 3 seconds; the third brings it to 0 and starts the cooldown,
            // provided opponents stay ready.
            combat->danceTime -= 1;
            area->OnUnitFinishFightTurn(*this);
            // A counter-blow may have killed it in its own turn: its dying status stands.
            if (status != Status::Fighting) break;
            if (combat->danceTime <= 0)
                SetStatusFightCooldown(false);
            else if (area->CountUnitReadyInFight(1 - area->GetTeam(id)) > 0)
                nextUpdateDate = startTime.AddSeconds(1);
            else
                SetStatusWaitToFight();
            break;
        // A unit marked as died starts no further turn here.
        case Status::FightCooldown:
            if (!combat || !combat->died) SetStatusFighting();
            break;
        case Status::LostFight:
            GoOutMap(LeaveTownReason::LostFight);
            break;
        case Status::GoOutMap:
            // The walk to the map's edge is over; only now does the unit leave the town's records.
            town->RemoveUnit(Self());
            research_.Drop();
            break;
        case Status::GoToMerge:
            SetMerging();
            break;
        case Status::Merging:
            OnMergeDone(*town);
            break;
        case Status::GoToOccupy:
            status = Status::Occupying;
            Sleep();
            break;
        case Status::MoveAround:
            // Idle and asleep are set before the spawner hears of it, so a new job it gives is not
            // overwritten.
            status = Status::Idle;
            Sleep();
            if (townId != 0) NotifySpawnerFinishJob();
            break;
        case Status::ComeinBuilding:
            OnComeIn(*town, building);
            break;
        case Status::GoPickupItem:
            SetStatusPickingItem();
            break;
        case Status::PickingItem:
            SetStatusMoveToWorkingSlot(building, slot);
            break;
        case Status::FinishWorking:
            SetStatusMoveOutBuilding(building);
            break;
        case Status::MoveOutBuilding:
            OnMoveOut(building);
            break;
        case Status::GoHome:
            status = Status::AtHome;
            Sleep();
            break;
    }
}

// ---- movement ----

void UnitData::WalkFor(DateTime start, float length, float speed) {
    startTime = start;
    // A walk of no length, or at no speed, is due at once rather than never.
    if (!(length > 0) || !(speed > 0) || !std::isfinite(speed)) {
        // The negated comparisons also catch a length or speed that is not a number.
        nextUpdateDate = start;
        return;
    }
    // Length 6 at speed 1.5 gives 6 * 1000 / 1.5 = 4000 ms.
    const double ms = static_cast<double>(length) * 1000.0 / static_cast<double>(speed);
    // An infinite length passes the test above, which checks only speed for that, and ends up due
    // at once here.
    nextUpdateDate = std::isfinite(ms) ? start.AddMilliseconds(ms) : start;
}

// The path starts at the stored position, not at the place reached on the old path, so callers
// refresh position first.
void UnitData::MoveTo(DateTime crTime, const std::vector<Vector3>& points, float speedScale) {
    path.Clear();
    path.AddPoint(position);
    path.AddPoints(points);
    WalkFor(crTime, path.distance, GetMoveSpeed() * speedScale);
}

// Sets only the path and its times; the caller sets the status that decides what happens on
// arrival. A route is searched for on request or when the straight line is blocked, and an empty
// result falls back to the straight line.
void UnitData::MoveTo(Vector3 fromPos, Vector3 toPos, bool usePathFinding, float speed) {
    path.Clear();
    const auto map = MapData::current;
    std::vector<Vector3> points;
    if (map && (usePathFinding || map->blockPath.CheckLineIntersection(fromPos, toPos)))
        points = map->path.FindPath(fromPos, toPos, &map->blockPath);
    else
        points = {fromPos, toPos};
    if (points.empty()) points = {fromPos, toPos};
    path.AddPoints(points);
    // A speed of 0 stands for the unit's own speed.
    WalkFor(GameData::Now(), path.distance, speed == 0 ? GetMoveSpeed() : speed);
}

void UnitData::MoveTo(Vector3 fromPos, Vector3 toPos, float speedScale) {
    MoveTo(fromPos, toPos, false, GetMoveSpeed() * speedScale);
}

// Leaves a path of one point, so the old route can no longer move the unit whatever its times say.
void UnitData::SetPosition(Vector3 pos) {
    path.Clear();
    path.AddPoint(pos);
    position = pos;
}

Vector3 UnitData::GetCurrentPosition(DateTime crTime) const {
    if (path.movePoints.empty()) return position;
    // A sleeping unit has no end time to measure progress against, so it stands at the start of
    // its path. SetPosition before Sleep makes that start the place it has reached.
    if (nextUpdateDate >= DateTime::MaxValue()) return path.GetPositionByDistance(0, 0);
    return path.GetPositionByDistance(GetCurrentProgress(crTime), 0);
}

void UnitData::UpdatePosition(DateTime crTime) {
    position = GetCurrentPosition(crTime);
}

float UnitData::GetMoveSpeed() const {
    const auto unitConfig = config();
    return unitConfig ? unitConfig->GetSpeed(std::max(level, 0)) : 0.0f;
}

// Only brings the due time forward, which also wakes a sleeping unit; an action already overdue
// keeps its time.
void UnitData::FinishCurrentAction() {
    const DateTime now = GameData::Now();
    if (nextUpdateDate > now) nextUpdateDate = now;
}

// ---- statuses outside the work cycle ----

void UnitData::SetStatusIdle() {
    status = Status::Idle;
    Sleep();
}

void UnitData::SetStatusGoHome() {
    const DateTime now = GameData::Now();
    position = GetCurrentPosition(now);
    SetPosition(position);
    status = Status::GoHome;
    const auto home = GetBuilding(fromBd);
    const auto slotConfig = home ? home->GetSlotConfig() : nullptr;
    // Without a home the target is the unit's own position, a walk of no length, so it counts as
    // at home at the next step.
    MoveTo(position, slotConfig ? slotConfig->restPoint : position, true, 0);
}

void UnitData::GoOutMap(LeaveTownReason reason, int /*townId: not used*/) {
    const DateTime now = GameData::Now();
    // The place is fixed while the old path and times still stand, because the exit is chosen from
    // it and the walk starts there.
    position = GetCurrentPosition(now);
    SetPosition(position);
    LeaveBuilding();
    // A seated fighter leaves without resuming its task: it is leaving the town, not going back to work.
    ExitFightingArea(false);
    const Vector3 exit = MapData::current ? MapData::current->GetNearestOutMapPoint(position) : position;
    MoveTo(position, exit, true, 0);
    // Set after the building and the area have let go and before the town is told, so IsLeavedTown
    // already holds when the notice arrives.
    status = Status::GoOutMap;
    if (const auto town = TownData::Current()) town->NoticeUnitRemoved(Self(), reason);
}

void UnitData::LeaveBuilding() {
    if (const auto building = GetBuilding(workingBd)) building->OnUnitLeaveBuilding(*this);
}

void UnitData::LeaveFightingArea() {
    ExitFightingArea(true);
}

void UnitData::ExitFightingArea(bool resume) {
    if (fightingAreaId == 0) return;
    const auto town = TownData::Current();
    const auto area = town ? town->GetFightingAreaById(fightingAreaId) : nullptr;
    // Cleared before the area is told, so a call that comes back here from OnUnitLeaveArea returns
    // at the first test.
    fightingAreaId = 0;
    if (area) area->OnUnitLeaveArea(*this);
    // A dead unit or one with another destination stops here: it gets no task, and neither the
    // spawner nor OnLeaveFight is told.
    if (!resume || (combat && combat->died)) return;
    ContinueLastTask();
    if (townId != 0)
        if (const auto home = GetBuilding(fromBd); home && home->combatantSpawner)
            home->combatantSpawner->OnUnitFinishFight(*this);
    OnLeaveFight.Raise();
}

void UnitData::CacheLastTask() {
    const auto building = GetBuilding(workingBd);
    // A visit to a stress-charging building is not remembered, so the earlier cached job stays the
    // one to resume.
    if (!building || building->IsChargingStressBuilding()) return;
    lastStatus = status;
    lastWorikingBd = workingBd;
}

void UnitData::ContinueLastTask() {
    // Goods in hand come first, but only if some are left; otherwise the cached drop is treated
    // like any other job.
    if (lastStatus == Status::GoingDrop && CarriesAnything(resources)) {
        SetStatusGoDrop();
        return;
    }
    auto building = GetBuilding(lastWorikingBd);
    if (building && (lastStatus == Status::GoToOccupy || lastStatus == Status::Occupying) &&
        building->occupyUnits) {
        const auto& places = *building->occupyUnits;
        // The place is found again by unit id: with places 7, 12, 0 and id 12 the result is place
        // 1. If another unit has taken it, the search for a job goes on below.
        const auto it = std::find(places.begin(), places.end(), id);
        if (it != places.end()) {
            SetGoToOccupy(building, static_cast<int>(it - places.begin()));
            return;
        }
    }
    // Falls back from the last workplace to the unit's own building, and to idling if that is gone
    // too.
    if (!building || building->removed) building = GetBuilding(fromBd);
    if (!building || building->removed) {
        SetStatusIdle();
        return;
    }
    if (!building->IsOpenning()) {
        SetStatusGoHome();
        return;
    }
    // A full workplace is swapped for the unit's own building; if that is gone, the unit still
    // heads for the full one.
    if (!building->HasWaitSlot(true))
        if (const auto own = GetBuilding(fromBd); own && !own->removed) building = own;
    SetStatusMoveToBuilding(building);
}

// ---- fights: the unit's own statuses; the turn itself belongs to the fighting area ----

void UnitData::SetStatusMoveToFightingArea(const std::shared_ptr<FightingAreaData>& area) {
    if (!area) return;
    // Has to run before the building is left and the status changes, or the job to resume would be
    // lost.
    CacheLastTask();
    const DateTime now = GameData::Now();
    position = GetCurrentPosition(now);
    SetPosition(position);
    // The area must have seated the unit before this call, as the walk's target is that seat.
    const Vector3 seat = area->GetSlotPosition(area->GetUnitSlot(id));
    LeaveBuilding();
    MoveTo(position, seat, false, 0);
    status = Status::MoveToFightingArea;
    // Reset only after LeaveBuilding, so the building still sees the slot the unit held.
    slot = -1;
    fightingAreaId = area->id;
}

void UnitData::SetStatusWaitToFight() {
    status = Status::WaitToFight;
    const auto town = TownData::Current();
    const auto area = town ? town->GetFightingAreaById(fightingAreaId) : nullptr;
    // The status stays WaitToFight even without an area; Update then finds none and sends the unit
    // back to its last task.
    if (!area) return;
    SetPosition(area->GetSlotPosition(area->GetUnitSlot(id)));
    area->WakeWaitingOpponents(*this);
}

void UnitData::SetStatusPrepareFight() {
    status = Status::PrepareFight;
    const float wait = ConfigsManager::combat ? ConfigsManager::combat->prepareFightTime : 0;
    // Counted from startTime, which Update has just set to the current time; a missing combat
    // config means no wait.
    nextUpdateDate = startTime.AddSeconds(wait);
    OnStartFight.Raise();
}

void UnitData::SetStatusFighting() {
    status = Status::Fighting;
    const auto unitConfig = config();
    if (combat && unitConfig && unitConfig->combat && ConfigsManager::combat) {
        // If no dance is drawn, the previous dance and its remaining time stay in force.
        if (const std::optional<int> dance = unitConfig->combat->GetRandomDance(std::max(level, 0))) {
            combat->dance = *dance;
            if (const DanceConfig* danceConfig = ConfigsManager::combat->GetDance(*dance))
                combat->danceTime = danceConfig->time;
        }
    }
    nextUpdateDate = startTime.AddSeconds(1);
}

// There are two rests: the shared pause before a melee unit's first blow and the kind's own pause
// after a dance. Both lead back to Fighting.
void UnitData::SetStatusFightCooldown(bool meleeCooldown) {
    status = Status::FightCooldown;
    float rest = 0;
    if (meleeCooldown)
        rest = ConfigsManager::combat ? ConfigsManager::combat->meleeStartCooldown : 0;
    else if (const auto unitConfig = config(); unitConfig && unitConfig->combat)
        rest = unitConfig->combat->fightCooldown;
    nextUpdateDate = startTime.AddSeconds(rest);
}

void UnitData::SetGoToOccupy(const std::shared_ptr<BuildingData>& building, int place) {
    if (!building) return;
    LeaveBuilding();
    // Leaves without resuming, because ContinueLastTask would set a rival destination.
    ExitFightingArea(false);
    status = Status::GoToOccupy;
    workingBd = building->id;
    // Writing the id into the place lets ContinueLastTask find it after a fight. A place out of
    // range writes nothing, but the unit still walks.
    if (building->occupyUnits && place >= 0 &&
        static_cast<std::size_t>(place) < building->occupyUnits->size())
        (*building->occupyUnits)[static_cast<std::size_t>(place)] = id;
    MoveTo(position, building->GetOccupyingPosition(place), false, 0);
}

// ---- merging ----

void UnitData::SetGoToMerge(const std::shared_ptr<UnitData>& other) {
    if (!other) return;
    // Laid only to measure the route; the shortened walk below replaces it.
    MoveTo(position, other->position, false, 0);
    const float own = GetMoveSpeed();
    const float sum = own + other->GetMoveSpeed();
    const float share = sum > 0 ? own / sum : 0.5f;
    const float mergeDistance = ConfigsManager::combat ? ConfigsManager::combat->mergeDistance : 0;
    // Each partner walks its share by speed, less half the gap. With speeds 3 and 1, distance 10
    // and mergeDistance 1, one walks 7.5 - 0.5 = 7 and the other 2.5 - 0.5 = 2, leaving a gap of
    // 1. Partners already closer than that stay put.
    const float d = std::max(share * path.distance - mergeDistance / 2, 0.0f);
    const std::vector<Vector3> points = path.GetListPointsToDistance(0, d);
    MoveTo(GameData::Now(), points, 1);
    // OnMergeDone lets only a unit with a positive slot finish the merge, so whoever picks the
    // finishing partner must set its slot after this call.
    slot = 0;
    status = Status::GoToMerge;
    targetUnit = other->id;
}

void UnitData::SetMerging() {
    const DateTime now = GameData::Now();
    position = GetCurrentPosition(now);
    SetPosition(position);
    status = Status::Merging;
    const auto town = TownData::Current();
    const auto partner = town ? town->GetUnitById(targetUnit) : nullptr;
    // Both partners head for the midpoint between them; without a partner the unit stays where it
    // is.
    const Vector3 meeting = partner ? (position + partner->GetCurrentPosition(now)) / 2 : position;
    // A missing combat config passes 0, which MoveTo takes as the unit's own speed.
    MoveTo(position, meeting, false, ConfigsManager::combat ? ConfigsManager::combat->mergeSpeed : 0);
}

void UnitData::OnMergeDone(TownData& town) {
    const auto partner = town.GetUnitById(targetUnit);
    // The partner must also be merging and must target this unit, so a one-sided merge cannot
    // consume a third unit.
    const bool partnerReady = partner && partner.get() != this && !partner->removed &&
                              partner->IsInMerging() && partner->targetUnit == id;
    if (!partnerReady) {
        // The partner left mid-merge: this unit goes on alone rather than vanishing.
        targetUnit = 0;
        SetStatusIdle();
        return;
    }
    // The creating partner finishes the merge for both, so the pair can neither duplicate nor vanish.
    if (slot <= 0) return;
    // Holds a reference while the town drops its own, since name, level, fromBd and position are
    // still read afterwards.
    const auto self = Self();
    town.RemoveUnit(partner);
    town.RemoveUnit(self);
    research_.Drop();
    // The two units are replaced by one of the next level, which takes this unit's home and place.
    town.AddUnit(name, fromBd, level + 1, position, true);
}

// ---- stress ----

void UnitData::AddStress(const StressData& delta) {
    // Added in 64 bits and then clamped, so a large change cannot wrap around.
    for (const auto& [need, amount] : delta)
        stress.SetValue(need, SaturatingInt(static_cast<std::int64_t>(stress.GetValue(need)) + amount));
    stress.ClaimValue();
    OnStressChanged.Raise(delta, true);
}

void UnitData::ReduceStress(const StressData& delta) {
    for (const auto& [need, amount] : delta)
        stress.SetValue(need, SaturatingInt(static_cast<std::int64_t>(stress.GetValue(need)) - amount));
    stress.ClaimValue();
    OnStressChanged.Raise(delta, false);
}

bool UnitData::IsEmptyStress() const {
    // The lowest need decides, and equality counts: with a threshold of 5, a lowest need of 5
    // makes a warrior leave. Other units never count as empty.
    return IsWarrior() && TownConfig().staffStressSureLeave >= static_cast<float>(stress.GetMinValue());
}

// Either a low single need or a low average is enough, and unlike IsEmptyStress this is not
// limited to warriors.
bool UnitData::IsLowStress() const {
    const auto& config = TownConfig();
    return config.staffStressBeginLeave >= static_cast<float>(stress.GetMinValue()) ||
           config.staffStressAvengeBeginLeave >= static_cast<float>(stress.GetAvengeValue());
}

// Returns 2 when stress is low enough to leave over, 1 when some need is under the charging
// threshold, and 0 otherwise.
int UnitData::GetStressOverallLevel() const {
    if (IsLowStress()) return 2;
    const float start = TownConfig().staffChargeStartPercent;
    for (const auto& [need, value] : stress)
        if (static_cast<float>(value) < start) return 1;
    return 0;
}

std::optional<StressData> UnitData::GetStressPerDay() const {
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->stressPerDay) return std::nullopt;
    const StressData perLevel = unitConfig->stressPerDay->GetStressData(std::max(level, 0));
    const auto town = TownData::Current();
    const auto& townConfig = TownConfig();
    StressData result;
    for (const auto& [need, value] : perLevel) {
        const int research = town ? town->GetResearchLevel(std::string(need)) : 0;
        // Each need is eased by the research item of the same name. A loss of 10, eased by 2 per
        // level, is 4 at research level 3; at level 5 it would be 0 and is raised to
        // stressPerDayMinValue.
        const std::int64_t reduced =
            static_cast<std::int64_t>(value) -
            static_cast<std::int64_t>(townConfig.stressReduceFromResearch) * research;
        result.SetValue(need,
                        SaturatingInt(std::max<std::int64_t>(reduced, townConfig.stressPerDayMinValue)));
    }
    return result;
}

ResourceData UnitData::GetResourcesPerDay() const {
    const auto unitConfig = config();
    if (!unitConfig || !unitConfig->resourcesPerDay) return ResourceData::zero;
    return unitConfig->resourcesPerDay->GetCost(std::max(level, 0));
}

// ---- contacts ----

void UnitData::UpdateContactingUnits(const std::vector<int>& ids) {
    // Only ids missing from the previous list cause a reaction: going from 4, 7 to 7, 9 reacts to
    // 9 alone. Units that part and meet again react again.
    const std::vector<int> current = ids;  // a contact may change this unit's own list
    const std::vector<int> previous = contactingUnits;
    for (const int other : current)
        if (std::find(previous.begin(), previous.end(), other) == previous.end()) OnContactOtherUnit(other);
    contactingUnits = current;
}

void UnitData::OnContactOtherUnit(int otherId) {
    if (IsLeavedTown()) return;
    // The rate is a percentage: at 30, a unit with low stress leaves when the draw is below 0.3.
    // It is drawn once per new contact.
    if (IsLowStress() && TownConfig().leaveRateWhenContactEnemy > GlobalRandom::Value() * 100) {
        GoOutMap(LeaveTownReason::LowStress);
        return;
    }
    // Both units of a pair hear of the contact, but only the one from another side than 0 goes on,
    // so the fight is set up from one end.
    if (townId == 0) return;
    const auto town = TownData::Current();
    const auto other = town ? town->GetUnitById(otherId) : nullptr;
    // The opponent must belong to side 0, so two units of other sides start no fight here.
    if (!other || other->townId != 0 || other->IsLeavedTown()) return;
    if (!town->CheckFoeStatus(townId, 2)) return;
    if (IsInMerging() || other->IsInMerging() || fightingAreaId != 0) return;
    if (town->CheckCanOpenFightWith(*other)) town->SetupFighting(Self(), other, false);
}

// ---- the day ----

void UnitData::OnNewDay() {
    if (IsLeavedTown()) return;
    const auto town = TownData::Current();
    // Only side 0 loses stress and pays upkeep. Stress comes first, so a unit that leaves over it
    // is not charged for the day.
    if (townId == 0) {
        const auto unitConfig = config();
        if (unitConfig && unitConfig->stressPerDay) {
            if (const auto loss = GetStressPerDay()) ReduceStress(*loss);
            if (IsEmptyStress()) {
                GoOutMap(LeaveTownReason::LowStress);
                return;
            }
        }
        if (unitConfig && unitConfig->resourcesPerDay && town) town->AddResource(-GetResourcesPerDay());
        // A unit that goes off to recharge skips the rest of the day's start, healing included.
        if ((status == Status::Idle || status == Status::GoHome || status == Status::AtHome) &&
            CheckChargeStress())
            return;
    }
    if (IsWarrior()) {
        const auto unitConfig = config();
        const int regen =
            unitConfig && unitConfig->combat ? unitConfig->combat->GetHealthRegen(std::max(level, 0)) : 0;
        if (regen > 0) {
            const std::int64_t bonus = town ? town->GetBonusHPRegenPercent(townId) : 0;
            combat->Heal(SaturatingInt(ApplyPercentTruncating(regen, bonus)));
        }
    }
    // Units resting at home go back to their last task at dawn. The position is refreshed first
    // because the new walk starts from it.
    if (status == Status::GoHome || status == Status::AtHome) {
        position = GetCurrentPosition(GameData::Now());
        ContinueLastTask();
    }
}

void UnitData::OnNewNight() {
    if (IsLeavedTown() || (status != Status::GoHome && status != Status::AtHome)) return;
    const auto building = GetBuilding(lastWorikingBd);
    // Only an open last workplace calls the unit out at night; without this test ContinueLastTask
    // could send it elsewhere or start its walk home again.
    if (!building || building->removed || !building->IsOpenning()) return;
    position = GetCurrentPosition(GameData::Now());
    ContinueLastTask();
}

// ---- queries ----

bool UnitData::IsWarrior() const {
    // A combat record whose unitId is 0 does not make a warrior.
    return combat && combat->unitId != 0;
}

bool UnitData::IsMelee() const {
    const auto unitConfig = config();
    return unitConfig && unitConfig->combat && unitConfig->combat->attackType == AttackType::Melee;
}

bool UnitData::IsInFighting() const {
    return IsFightStatus(status);
}

bool UnitData::IsInMerging() const {
    return status == Status::GoToMerge || status == Status::Merging;
}

bool UnitData::IsLeavedTown() const {
    return removed || IsGone(status);
}

bool UnitData::IsLastStatusOccupying() const {
    return lastStatus == Status::GoToOccupy || lastStatus == Status::Occupying;
}

bool UnitData::IsMaxLevel() const {
    const auto unitConfig = config();
    // A kind without a config or combat section counts as fully levelled, which keeps it from
    // merging.
    return !unitConfig || !unitConfig->combat || level >= unitConfig->combat->levelMax;
}

bool UnitData::CanMerge() const {
    // A unit still seated in a fighting area is refused too: merging would leave its seat pointing at
    // nothing.
    return !removed && !IsMaxLevel() && !BlocksMerging(status) && fightingAreaId == 0;
}

// Asks CanMerge of the other unit only, so the caller has to check this one itself.
bool UnitData::CanMergeWithUnit(const UnitData& other) const {
    return other.CanMerge() && other.townId == townId && other.name == name && other.level == level &&
           other.id != id;
}

bool UnitData::CanFire() const {
    return !removed && !IsGone(status) && IsWarrior();
}

bool UnitData::CanBeAttacked() const {
    return !removed && !IsGone(status);
}

bool UnitData::CanAssignJob(const BuildingData& building) const {
    return workingBd != building.id;
}

UnitData::WorkingStatus UnitData::GetWorkingStatus() const {
    // Fighting and merging are tested before the building, because workingBd may still name a
    // workplace during either.
    if (IsFightStatus(status)) return WorkingStatus::Dancing;
    if (IsInMerging()) return WorkingStatus::Merging;
    const auto building = workingBd >= 0 ? GetBuilding(workingBd) : nullptr;
    if (!building) return WorkingStatus::Free;
    if (building->IsChargingStressBuilding())
        return status == Status::Working ? WorkingStatus::Charging : WorkingStatus::WaitingForCharge;
    if (building->IsElixirMine()) return WorkingStatus::Mining;
    if (building->IsFarm()) return WorkingStatus::Working;
    // Work at a building of another kind is reported as Free.
    return WorkingStatus::Free;
}

// Tells the spawner of the unit's home building; without a home or a spawner nothing happens.
void UnitData::NotifySpawnerFinishJob() {
    if (const auto home = GetBuilding(fromBd); home && home->combatantSpawner)
        home->combatantSpawner->OnUnitFinishJob(*this);
}

void UnitData::NotifySpawnerIdle() {
    if (const auto home = GetBuilding(fromBd); home && home->combatantSpawner)
        home->combatantSpawner->OnUnitIdle(*this);
}

}  // namespace thornvale
