#include "town/TownData.h"

namespace thornvale {

int TownData::GetFreeWorkingSlot(const BuildingData& /*building*/) const { return -1; }
std::shared_ptr<BuildingData> TownData::GetStressChargeBuilding(const UnitData& /*farmer*/) const { return nullptr; }
void TownData::RemoveWaitingUnitFromBuilding(BuildingData& /*chargeBuilding*/, int /*farmer*/) {}
std::shared_ptr<BuildingData> TownData::GetBuildingDropTarget(const UnitData& /*farmer*/) const { return nullptr; }
bool TownData::ContainUnitCanMergeWith(int& u1, int& u2) const {
    u1 = 0;
    u2 = 0;
    return false;
}
std::shared_ptr<UnitData> TownData::FindUnitCanMergeWithUnit(const UnitData& /*unit*/) const { return nullptr; }
void TownData::SetUpMerge(const std::shared_ptr<UnitData>& /*unit1*/, const std::shared_ptr<UnitData>& /*unit2*/) {}
bool TownData::CheckCanOpenFightWith(const UnitData& /*target*/) const { return false; }
void TownData::SetupFighting(const std::shared_ptr<UnitData>& /*fromUnit*/,
                             const std::shared_ptr<UnitData>& /*targetUnit*/, bool /*isManual*/) {}
std::shared_ptr<FightingAreaData> TownData::AddFightingArea(Vector3 /*position*/, Vector3 /*dir*/) {
    return nullptr;
}
void TownData::RemoveFightingArea(const std::shared_ptr<FightingAreaData>& /*area*/) {}

}  // namespace thornvale
