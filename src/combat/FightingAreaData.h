#pragma once
// A fight in progress: the arena at one of the scene's fighting-area points and who sits where.
// Team t owns slots 3t .. 3t + 2, so slots 0-2 are team 0 and 3-5 team 1.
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

    // The fight itself arrives with the fighting-area rules; until then a seated unit waits and nobody
    // is ever ready to fight.
    Vector3 GetSeatPosition(int /*slot*/) const { return position; }
    int GetUnitSlot(int unitId) const;
    bool HasReadyOpponent(const UnitData& /*unit*/) const { return false; }
    void RunFightTurn(UnitData& /*unit*/) {}
    void OnUnitLeaveArea(UnitData& unit);

    template <class Io>
    void Fields(Io& io) {
        io("id", id);
        io("position", position);
        io("direction", direction);
        io("units", units);
    }
};

}  // namespace thornvale
