/*
 * Plays a neighbour's side of the game from two triggers: its own timer, which runs Update, and
 * the town's OnUnitAdded event, which runs OnUnitSpawned. Both can create warriors through
 * AddUnitAtBuilding. New warriors that come from this building are counted by level, offered a
 * merge and otherwise sent to a mine. When a unit finishes a fight or a job, the same choices are
 * made again, with occupying a player's building tried before the mines. The building is the key
 * to it all: its townId selects the entry read from each per-neighbour list.
 */
#include "combat/CombatantSpawnerData.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/LevelList.h"
#include "core/MapData.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitConfig.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

// Timer and occupation dates use this time, while walks use GameData::Now().
DateTime MapNow() {
    return MapData::current ? MapData::current->crTime : GameData::Now();
}

template <class T>
T EntryOr(const std::vector<T>& list, int index, T fallback) {
    const T* entry = EntryAt(list, index);
    return entry ? *entry : fallback;
}

// The list must not be empty, so callers test that first. The returned reference points into the
// caller's list.
const std::string& PickName(const std::vector<std::string>& names) {
    return names[static_cast<std::size_t>(GlobalRandom::Range(0, static_cast<int>(names.size())))];
}

}  // namespace

std::shared_ptr<BuildingData> CombatantSpawnerData::buildingData() const {
    // The cached building serves until it is destroyed or marked removed; then the slot is looked
    // up again, so a replacement in the same slot is found.
    auto building = buildingData_.lock();
    if (building && !building->removed) return building;
    const auto town = TownData::Current();
    building = town ? town->GetBuildingBySlot(buildingId) : nullptr;
    buildingData_ = building;
    return building;
}

// The pointer belongs to the building's config and is not to be kept. It is null as soon as the
// building, its config or the spawner section is absent.
const CombatantSpawnerConfig* CombatantSpawnerData::Config() const {
    const auto building = buildingData();
    const auto config = building ? building->GetConfig() : nullptr;
    return config ? config->combatantSpawner.get() : nullptr;
}

int CombatantSpawnerData::Neighbour() const {
    const auto building = buildingData();
    // Town 1 reads entry 0, town 2 entry 1; without a building the index is -1.
    return building ? building->townId - 1 : -1;
}

void CombatantSpawnerData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    // The action is stored in this very object, so a shared pointer inside it would keep the
    // object alive for good. The town's handler uses the same weak pointer and does nothing once
    // the spawner is gone.
    std::weak_ptr<CombatantSpawnerData> self =
        std::static_pointer_cast<CombatantSpawnerData>(shared_from_this());
    updateAction = [self] {
        if (const auto spawner = self.lock()) spawner->Update();
    };
    const auto town = TownData::Current();
    // A second subscription to the same town would count every warrior twice. After a change of
    // town the old handler is taken off first, if that town still exists.
    if (!town || listening_.lock() == town) return;
    if (const auto old = listening_.lock()) old->OnUnitAdded.Remove(addedToken_);
    addedToken_ = town->OnUnitAdded.Add([self](const std::shared_ptr<UnitData>& unit, bool merged) {
        if (const auto spawner = self.lock()) spawner->OnUnitSpawned(unit, merged);
    });
    listening_ = town;
}

void CombatantSpawnerData::Update() {
    const auto town = TownData::Current();
    const CombatantSpawnerConfig* config = Config();
    const int n = Neighbour();
    const auto* delays = config ? EntryAt(config->autoSpawnDelay, n) : nullptr;
    if (!town || !delays || delays->empty()) {
        nextUpdateDate = DateTime::MaxValue();
        return;
    }
    // The turn starts at -1. With delays {60, 30} the first firing makes it 0 and waits 60
    // seconds, the second makes it 1, waits 30 and may spawn, and all later ones stay on 30.
    ++autoSpawnTurn;
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(autoSpawnTurn, 0)), delays->size() - 1);
    // The next date is set before the checks below, so a firing that spawns nothing still leaves
    // the timer running.
    nextUpdateDate = MapNow().AddSeconds((*delays)[index]);
    if (autoSpawnTurn <= 0) return;  // the first firing only arms the timer
    // The town number is n + 1 again here. A neighbour without an entry has a limit of 0 and gets
    // no automatic spawns.
    if (town->CountWarriors(n + 1) >= EntryOr(config->aiUnitCountMax, n, 0)) return;
    int level = levelMax;
    // Until enough warriors of the best level exist, spawns come one level lower. With levelMax 3
    // and a requirement of 2, one such warrior gives level 2, two give level 3.
    if (levelMax > 0 && levelMaxCount < EntryOr(config->maxLevelRequire, n, 0)) --level;
    const auto* names = EntryAt(config->autoSpawnUnits, n);
    if (!names || names->empty()) return;
    AddUnitAtBuilding(PickName(*names), level);
}

void CombatantSpawnerData::AddUnitAtBuilding(const std::string& name, int level) {
    const auto town = TownData::Current();
    const auto building = buildingData();
    // A name without a unit config is dropped silently, as is a spawn with no building to start
    // from.
    if (!town || !building || building->removed || !ConfigsManager::GetUnitConfig(name)) return;
    town->AddUnit(name, buildingId, std::max(level, 0), building->position(), false);
}

void CombatantSpawnerData::OnUnitSpawned(const std::shared_ptr<UnitData>& other, bool /*merged*/) {
    const auto building = buildingData();
    if (!other || !other->IsWarrior() || !building || building->removed) return;
    const int n = Neighbour();
    // Town 0 is the player.
    if (other->townId == 0) {
        // Counted before any test, so the first warrior uses up turn 1 and goes unanswered
        // whatever the chances are.
        ++turn;
        const CombatantSpawnerConfig* config = Config();
        // Written as a negated "less than", so that a chance that is not a number also means no
        // answer.
        if (turn < 2 || !config || !(GlobalRandom::Value() < EntryOr(config->spawnChances, n, 0.0))) return;
        const auto otherConfig = other->config();
        // The list comes from the config of the player's unit, not from the spawner's.
        const auto* haters =
            otherConfig && otherConfig->combat ? EntryAt(otherConfig->combat->haters, n) : nullptr;
        if (!haters || haters->empty()) return;
        const std::string& name = PickName(*haters);
        // The answer has the same level or one less: level 3 meets 3 or 2. At level 0 the result
        // may be -1, which AddUnitAtBuilding raises to 0.
        AddUnitAtBuilding(name, other->level - GlobalRandom::Range(0, 2));
        return;
    }
    // Warriors of other towns, and those of this town from another building, are left alone.
    if (other->townId == building->townId && other->fromBd == buildingId) OnOwnerWarriorSpawned(*other);
}

void CombatantSpawnerData::OnOwnerWarriorSpawned(UnitData& unit) {
    // A new best level restarts the count at 1 and a lower one changes nothing: levels 1, 2, 2, 1
    // end with levelMax 2 and levelMaxCount 2.
    if (unit.level > levelMax) {
        levelMax = unit.level;
        levelMaxCount = 1;
    } else if (unit.level == levelMax) {
        ++levelMaxCount;
    }
    TryMerge(unit);
    // The status is read after the merge attempt, so only a unit that is still idle is sent to a
    // mine.
    if (unit.status == Status::Idle) OnUnitIdle(unit);
}

bool CombatantSpawnerData::TryMerge(UnitData& unit) {
    const auto town = TownData::Current();
    const CombatantSpawnerConfig* config = Config();
    // An occupier that has just gone back to its place, or one still seated, is no merge partner.
    if (!town || !config || !unit.CanMerge()) return false;
    // The chance is drawn before the partner search, so a failed draw costs no search.
    if (!(GlobalRandom::Value() < EntryOr(config->mergeChances, Neighbour(), 0.0))) return false;
    // SetUpMerge is given shared pointers, hence the look-up by id for a unit known here only by
    // reference.
    const auto self = town->GetUnitById(unit.id);
    const auto partner = self ? town->FindUnitCanMergeWithUnit(unit) : nullptr;
    if (!partner) return false;
    town->SetUpMerge(self, partner);
    return true;
}

void CombatantSpawnerData::OnUnitFinishFight(UnitData& unit) {
    if (TryMerge(unit)) return;
    OnUnitFinishJob(unit);
}

void CombatantSpawnerData::OnUnitFinishJob(UnitData& unit) {
    const auto town = TownData::Current();
    const CombatantSpawnerConfig* config = Config();
    if (!town || !config || unit.IsLeavedTown()) return;
    const int n = Neighbour();
    const DateTime now = MapNow();
    // An occupier on its way back to its place keeps that place rather than taking a second one.
    const bool occupying = unit.status == Status::GoToOccupy || unit.status == Status::Occupying;
    // The wait must be exceeded, not just reached: with 60 seconds, a unit finishing exactly 60
    // seconds after the last occupation does not go.
    if (!occupying && (now - lastTimeOccupy).TotalSeconds() > EntryOr(config->occupyCheckTime, n, 0.0) &&
        town->CheckFoeStatus(n + 1, 3)) {
        // The first player building with a free place wins, in the town's order, and at most one
        // is taken per call.
        for (const auto& building : town->buildings) {
            if (!building || building->removed || building->townId != 0 || !building->occupyUnits) continue;
            const int place = building->GetOccupiableSlot();
            if (place < 0) continue;
            unit.UpdatePosition(GameData::Now());
            unit.SetGoToOccupy(building, place);
            // Stamped only when a unit really sets off, so a search that finds no place does not
            // start the wait anew.
            lastTimeOccupy = now;
            break;
        }
    }
    if (unit.status == Status::Idle) OnUnitIdle(unit);
}

void CombatantSpawnerData::OnUnitIdle(UnitData& unit) {
    const auto town = TownData::Current();
    if (!town || unit.IsLeavedTown()) return;
    const DateTime now = GameData::Now();
    // First choice is a mine that has both stock and a waiting slot.
    if (const auto mine = GetNearestElixirMine(unit)) {
        unit.LeaveBuilding();
        unit.UpdatePosition(now);
        unit.SetStatusMoveToBuilding(mine);
        return;
    }
    // Second choice is a plain walk towards any mine, even an empty or full one. Without any mine
    // the unit stays where it is, still in its building.
    std::vector<std::shared_ptr<BuildingData>> mines;
    for (const auto& building : town->buildings)
        if (building && !building->removed && building->name == "ElixirMine") mines.push_back(building);
    if (mines.empty()) return;
    unit.LeaveBuilding();
    const auto target =
        mines[static_cast<std::size_t>(GlobalRandom::Range(0, static_cast<int>(mines.size())))];
    // The position is brought up to date first, because it serves as the start of the walk below.
    unit.UpdatePosition(now);
    unit.SetPosition(unit.position);
    unit.status = Status::MoveAround;
    unit.MoveTo(unit.position, target->position(), false, 0);
    // Already standing on the only mine: a walk of no length would come round again at every tick.
    if (unit.nextUpdateDate <= unit.startTime) unit.nextUpdateDate = unit.startTime.AddSeconds(1);
}

std::shared_ptr<BuildingData> CombatantSpawnerData::GetNearestElixirMine(const UnitData& unit) const {
    const auto town = TownData::Current();
    if (!town) return nullptr;
    std::vector<std::pair<std::shared_ptr<BuildingData>, double>> candidates;
    double sum = 0;
    for (const auto& building : town->buildings) {
        if (!building || building->removed || building->name != "ElixirMine" || building->IsInBuilding())
            continue;
        if (!building->HasWaitSlot(true) || !(building->resources.elixir > 0)) continue;
        const double d = Vector3::Distance(building->position(), unit.position);
        candidates.emplace_back(building, d);
        sum += d;
    }
    if (candidates.empty()) return nullptr;
    // A draw weighted by distance, so farther mines are likelier. With distances 10 and 30 the sum
    // is 40; r = 25 is not below 10, drops to 15, and 15 < 30 picks the second mine. Their chances
    // are 1/4 and 3/4.
    double r = GlobalRandom::Value() * sum;
    for (const auto& [building, d] : candidates) {
        if (r < d) return building;
        r -= d;
    }
    // Every candidate at distance 0 (or rounding at the end): the last one.
    return candidates.back().first;
}

}  // namespace thornvale
