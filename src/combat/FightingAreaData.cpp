#include "combat/FightingAreaData.h"

#include <string>

#include "core/ConfigsManager.h"

namespace thornvale {

FightingAreaData::FightingAreaData(int id_, Vector3 pos, Vector3 dir)
    : id(id_), position(pos), direction(dir) {
    // A zero direction has no axis to step along, so the area stays on the point itself.
    const float length = dir.Magnitude();
    const float spacing = ConfigsManager::combat ? ConfigsManager::combat->fightingAreaSize.z : 0;
    if (length > 0) position = pos + dir / length * (spacing / 2);
}

}  // namespace thornvale

namespace thornvale {

int FightingAreaData::GetUnitSlot(int unitId) const {
    for (const auto& [key, seated] : units)
        if (seated == unitId) return std::stoi(key);
    return -1;
}

void FightingAreaData::OnUnitLeaveArea(UnitData& /*unit*/) {}

}  // namespace thornvale
