#pragma once
// A fight in progress: the arena at one of the scene's fighting-area points, who sits where, one
// fighter's turn, and the per-hit damage rules with the warriors' skills.
// Team t owns slots 3t .. 3t + 2, so slots 0-2 are team 0 and 3-5 team 1.
#include "combat/CombatConfig.h"
#include "core/OrderedMap.h"
#include "core/Vector3.h"
#include "platform/Json.h"

namespace thornvale {

class UnitData;

class FightingAreaData {
  public:
    static constexpr int unitPerTeam = 3;

    int id = 0;  // 1-based index of the scene point the area stands on, so one area per point
    Vector3 position;
    Vector3 direction;      // team 1 faces along it, team 0 against it
    OrderedMap<int> units;  // slot number in decimal -> unit id

    FightingAreaData() = default;
    // Stands half a place spacing (CombatConfig::fightingAreaSize.z / 2) from `pos` along `dir`.
    FightingAreaData(int id_, Vector3 pos, Vector3 dir);

    // Seating.
    bool AddUnit(int unitId, int team);  // the team's lowest free slot; false when the team is full
    void RemoveUnit(int unitId);
    int GetFreeSlot(int team) const;    // -1 when full
    int GetUnitId(int slot) const;      // 0 for an empty slot
    int GetUnitSlot(int unitId) const;  // -1 when not seated
    int GetTeam(int unitId) const;      // -1 when not seated
    static int GetTeamBySlot(int slot) { return slot / unitPerTeam; }
    int GetUnitCount(int team) const;
    int CountAllUnit(int team) const { return GetUnitCount(team); }
    // Waiting, preparing, dancing or resting; a unit that is gone is never ready.
    bool IsUnitReadyInFight(int unitId) const;
    int CountUnitReadyInFight(int team) const;
    // The side opposite the target's team has room for one more.
    bool CheckCanJointFight(int targetId) const;

    // Geometry.
    Vector3 GetSlotPosition(int slot) const;
    Vector3 GetTeamDirection(int team) const;

    // One dance step of `unit`: its attack shared among the ready opponents (or whole on each with
    // damageAOE), hits on those dancing or resting, and the skills' side effects.
    void OnUnitFinishFightTurn(UnitData& unit);
    // The unit has left: its seat is freed; an emptied team ends the fight for everyone, and an empty
    // area closes.
    void OnUnitLeaveArea(UnitData& unit);
    // `unit` has taken its place and is ready: opponents waiting for one look again at this step rather
    // than at their next re-check, so a waiting fighter need not look at every step.
    void WakeWaitingOpponents(const UnitData& unit) const;

    // Per-hit rules. A skill whose entry in "unitSkills" is missing, or lists fewer numbers than the
    // skill reads, is inactive.
    static bool CheckSkillChanceActive(UnitSkillType skill);
    static int GetModifyValueFromConfig(int baseDamage, UnitSkillType skill);
    // Never negative: a reduction past 100% leaves no damage rather than healing.
    static int GetDMGOnTarget(int baseDamage, const UnitData& attacker, const UnitData& victim);
    static int GetStealStress(const UnitData& unit, const UnitData& target, UnitSkillType skill,
                              float fightTime);
    // The unit has the skill and the skill's numbers are configured.
    static bool HasActiveSkill(const UnitData& unit, UnitSkillType skill);

    template <class Io>
    void Fields(Io& io) {
        io("id", id);
        io("position", position);
        io("direction", direction);
        io("units", units);
    }

  private:
    void EndFightIfTeamEmpty(int team);
};

}  // namespace thornvale
