#pragma once
// One person in the town: a worker, a warrior, a visiting customer or an enemy. A unit does one thing
// at a time, named by its status; between its timed steps its position is its path sampled at the
// elapsed fraction of the current status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "combat/UnitCombatData.h"
#include "core/BaseData.h"
#include "core/ResourceData.h"
#include "core/Vector3.h"
#include "paths/SimplePath.h"
#include "platform/Event.h"
#include "platform/Json.h"
#include "town/StressData.h"

namespace thornvale {

class BuildingData;
class FightingAreaData;
class TownData;
class UnitConfig;

class UnitData : public BaseData {
  public:
    enum class Status : int {
        Idle = 0,
        Working = 1,
        GoingDrop = 2,
        MoveToBuilding = 3,
        MoveToWaitingSlot = 4,
        InWaitingSlot = 5,
        MoveToWorkingSlot = 6,
        MoveToUnit = 7,
        MoveToFightingArea = 8,
        WaitToFight = 9,
        PrepareFight = 10,
        Fighting = 11,
        FightCooldown = 12,
        LostFight = 13,
        LeaveFight = 14,
        GoOutMap = 15,
        GoToMerge = 16,
        Merging = 17,
        GoToOccupy = 18,
        Occupying = 19,
        MoveAround = 20,
        ComeinBuilding = 21,
        GoPickupItem = 22,
        PickingItem = 23,
        FinishWorking = 24,
        MoveOutBuilding = 25,
        GoHome = 26,
        AtHome = 27,
    };

    // Why a unit left the town; carried by the town's OnUnitRemoved.
    enum class LeaveTownReason : int { Fired = 0, LowStress = 1, EmptyResources = 2, LostFight = 3 };

    // The summary the unit list shows.
    enum class WorkingStatus : int {
        Free = 0,
        Working = 1,
        Mining = 2,
        Charging = 3,
        WaitingForCharge = 4,
        Dancing = 5,
        Merging = 6,
    };

    int id = -1;  // ids handed out by the town start at 1, so 0 means "no unit" everywhere
    std::string name;
    int level = 0;
    int townId = 0;  // 0: the player's side; n: neighbouring town n
    Status status = Status::Idle;
    Status lastStatus = Status::Idle;  // the task to resume after an interruption
    int fromBd = 0;                    // own building
    int fromSlot = 0;                  // index in the own building's ownerUnits
    int slot = 0;                      // place in the current activity (waiting place, working slot, seat)
    int workingBd = 0;                 // building the unit heads for, works at or occupies
    int lastWorikingBd = 0;            // workingBd remembered with lastStatus
    int targetUnit = 0;                // merge partner
    int fightingAreaId = 0;            // 0: in no fight
    int dropBuilding = 0;
    ResourceData resources;  // what the unit carries
    // The six needs. A document's null reads as an empty table.
    StressData stress;
    std::shared_ptr<UnitCombatData> combat;  // present: a warrior
    Vector3 position;                        // last computed position
    std::vector<int> contactingUnits;        // units touching this one, as the unit view reports them
    SimplePath path;
    bool locked = false;  // frozen by the tutorial

    // Observed by the unit view; attached at run time, never saved.
    Event<const StressData&, bool> OnStressChanged;  // (applied change, true for a gain)
    Event<> OnLeaveFight;
    Event<> OnStartFight;
    Event<> OnLevelChanged;
    Event<const ResourceData&> OnDropResource;

    UnitData() = default;
    // A new unit with every need full.
    UnitData(int id_, std::string name_, int townId_, int level_);

    // Enters the unit into the map's record list; the step is installed only on the first entry.
    void InitUpdateAction();
    // The unit's timed step: runs the status machine.
    void Update();

    std::shared_ptr<UnitConfig> config() const;

    // Combat values from level and research (the research bonuses count for the player's side only).
    void InitCombatData(int level);
    int GetCombatPointMax() const;
    int GetCombatAttack() const;
    int GetCombatAttackFinish() const;
    // One level down (none at level 0): health keeps its proportion, the attack stays as it was.
    void DowngradeLevel();
    // The skills of the unit's own level; nullptr for none.
    const std::vector<UnitSkillType>* GetSkills() const;
    bool HasSkill(UnitSkillType skill) const;

    // Status changes.
    void SetStatusIdle();
    void SetStatusWorking(const std::shared_ptr<BuildingData>& building, int slot);
    void SetStatusInBuilding(const std::shared_ptr<BuildingData>& building, int workingSlot);
    void SetStatusGoPickItem(const std::shared_ptr<BuildingData>& building);
    void SetStatusPickingItem();
    void SetStatusMoveToWorkingSlot(const std::shared_ptr<BuildingData>& building, int workingSlot);
    void SetStatusMoveToBuilding(const std::shared_ptr<BuildingData>& building);
    void SetStatusFinishWorking();
    void SetStatusMoveOutBuilding(const std::shared_ptr<BuildingData>& building);
    void SetStatusGoDrop();
    void SetStatusGoHome();
    void MoveToWaitingSlot(const std::shared_ptr<BuildingData>& building, int waitingSlot);
    // The place held in the line of the building whose queue the unit is in: the unit coming in holds
    // the head, a walker none (-1).
    int PlaceInLine() const { return status == Status::ComeinBuilding ? 0 : slot; }
    void SetStatusMoveToFightingArea(const std::shared_ptr<FightingAreaData>& area);
    // Seated and waiting for a ready opponent; opponents arriving wake it, and it looks again on its own
    // this often in case its seat went another way.
    static constexpr double kWaitToFightRecheckSeconds = 5.0;
    void SetStatusWaitToFight();
    void SetStatusPrepareFight();
    void SetStatusFighting();
    void SetStatusFightCooldown(bool meleeCooldown);
    void SetGoToMerge(const std::shared_ptr<UnitData>& other);
    void SetMerging();
    void SetGoToOccupy(const std::shared_ptr<BuildingData>& building, int place);
    void GoOutMap(LeaveTownReason reason, int townId_ = 0);
    void LeaveBuilding();
    void LeaveFightingArea();
    void CacheLastTask();
    void ContinueLastTask();
    bool CheckChargeStress();
    void FinishCurrentAction();

    // Movement and position.
    void MoveTo(DateTime crTime, const std::vector<Vector3>& points, float speedScale);
    void MoveTo(Vector3 fromPos, Vector3 toPos, bool usePathFinding, float speed);
    void MoveTo(Vector3 fromPos, Vector3 toPos, float speedScale);
    void SetPosition(Vector3 pos);
    Vector3 GetCurrentPosition(DateTime crTime) const;
    void UpdatePosition(DateTime crTime);
    float GetMoveSpeed() const;

    // Stress and contacts.
    void AddStress(const StressData& delta);
    void ReduceStress(const StressData& delta);
    bool IsEmptyStress() const;
    bool IsLowStress() const;
    int GetStressOverallLevel() const;
    std::optional<StressData> GetStressPerDay() const;
    ResourceData GetResourcesPerDay() const;
    void UpdateContactingUnits(const std::vector<int>& ids);
    void OnContactOtherUnit(int otherId);
    void OnNewDay() override;
    // Workers of a building open only at night are resumed at dusk too, or they would never work.
    void OnNewNight() override;

    // Queries.
    bool IsWarrior() const;
    bool IsMelee() const;
    bool IsInFighting() const;
    bool IsInMerging() const;
    bool IsLeavedTown() const;
    bool IsLastStatusOccupying() const;
    bool IsMaxLevel() const;
    bool CanMerge() const;
    bool CanMergeWithUnit(const UnitData& other) const;
    bool CanFire() const;
    bool CanBeAttacked() const;
    bool CanAssignJob(const BuildingData& building) const;
    WorkingStatus GetWorkingStatus() const;

    // Level and side are never negative.
    void CheckRead(const std::string& path) const;

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("id", id);
        io("name", name);
        io("level", level);
        io("townId", townId);
        io("status", status);
        io("lastStatus", lastStatus);
        io("fromBd", fromBd);
        io("fromSlot", fromSlot);
        io("slot", slot);
        io("workingBd", workingBd);
        io("lastWorikingBd", lastWorikingBd);
        io("targetUnit", targetUnit);
        io("fightingAreaId", fightingAreaId);
        io("dropBuilding", dropBuilding);
        io("resources", resources);
        io("stress", stress);
        io("combat", combat);
        io("position", position);
        io("contactingUnits", contactingUnits);
        io("path", path);
        io("locked", locked);
    }

  private:
    // The town's research callback this unit listens to. A copy of the unit is not subscribed, and the
    // subscription ends with the unit or its removal.
    class ResearchSubscription {
      public:
        ResearchSubscription() = default;
        ResearchSubscription(const ResearchSubscription&) {}
        ResearchSubscription& operator=(const ResearchSubscription&) { return *this; }
        ~ResearchSubscription() { Drop(); }
        void Attach(const std::shared_ptr<TownData>& town, std::uint64_t token);
        void Drop();

      private:
        std::weak_ptr<TownData> town_;
        std::uint64_t token_ = 0;
    };

    std::shared_ptr<UnitData> Self();
    void Sleep();
    void WalkFor(DateTime start, float length, float speed);
    void OnResearched(const std::string& item);
    void ExitFightingArea(bool resume);
    // Status steps of the work cycle (one per due status).
    void OnArriveAtBuilding(const std::shared_ptr<BuildingData>& building);
    void TryEnterBuilding(TownData& town, const std::shared_ptr<BuildingData>& building);
    void OnComeIn(TownData& town, const std::shared_ptr<BuildingData>& building);
    void OnMoveOut(const std::shared_ptr<BuildingData>& building);
    void HandIn(TownData& town);
    void OnMergeDone(TownData& town);
    void NotifySpawnerFinishJob();
    void NotifySpawnerIdle();
    std::shared_ptr<BuildingData> GetBuilding(int buildingId) const;

    ResearchSubscription research_;
};

template <>
struct EnumBounds<UnitData::Status> {
    static constexpr int min = 0, max = 27;
};
template <>
struct EnumBounds<UnitData::LeaveTownReason> {
    static constexpr int min = 0, max = 3;
};
template <>
struct EnumBounds<UnitData::WorkingStatus> {
    static constexpr int min = 0, max = 6;
};

}  // namespace thornvale
