#include "town/TownData.h"

namespace thornvale {

void TownData::UnlockBuilding(int /*buildingIndex*/, bool /*ignoreCost*/) {}
void TownData::FinishUnlockBuilding(const std::shared_ptr<BuildingData>& /*building*/) {}
void TownData::ApplyUnlockBuilding(const std::shared_ptr<BuildingData>& /*building*/) {}
void TownData::UpgradeBuildingItem(const std::shared_ptr<BuildingData>& /*building*/, const std::string& /*item*/) {}
void TownData::FinishBuildingItem(const std::shared_ptr<BuildingData>& /*building*/, const std::string& /*item*/) {}
void TownData::ResearchItem(const std::string& /*item*/) {}
int TownData::GetResearchLevel(const std::string& /*research*/) const { return 0; }
bool TownData::CheckRequireResearch(const OrderedMap<int>& /*config*/) const { return true; }

void TownData::HireUnit(const std::string& /*unit*/, int /*level*/, const std::shared_ptr<BuildingData>& /*building*/) {}
void TownData::FinishHireUnit(const std::string& /*unit*/, int /*level*/,
                              const std::shared_ptr<BuildingData>& /*building*/) {}
std::shared_ptr<UnitData> TownData::AddUnit(const std::string& /*name*/, int /*building*/, int /*level*/,
                                            Vector3 /*position*/, bool /*merged*/) {
    return nullptr;
}
void TownData::RemoveUnit(const std::shared_ptr<UnitData>& /*unit*/) {}
void TownData::NoticeUnitRemoved(const std::shared_ptr<UnitData>& /*unit*/, UnitData::LeaveTownReason /*reason*/) {}
void TownData::OnUnitDied(int /*unitId*/) {}
int TownData::GetUnitMaxLevel(const std::string& /*unit*/, int /*townId*/) const { return 0; }
void TownData::SetUnitLevel(const std::string& /*unit*/, int /*level*/) {}

std::shared_ptr<BuildingData> TownData::GetBuildingBySlot(int /*slot*/) const { return nullptr; }
std::shared_ptr<BuildingData> TownData::GetBuildingHome() const { return nullptr; }
std::shared_ptr<BuildingData> TownData::GetBuildingMarket() const { return nullptr; }
std::shared_ptr<BuildingData> TownData::GetBuildingByName(const std::string& /*name*/, int /*townId*/) const {
    return nullptr;
}
int TownData::CountBuilding(const std::string& /*name*/, int /*townId*/) const { return 0; }
std::shared_ptr<UnitData> TownData::GetUnitById(int /*farmerId*/) const { return nullptr; }
std::shared_ptr<UnitData> TownData::GetUnitByName(const std::string& /*name*/) const { return nullptr; }
std::vector<std::shared_ptr<UnitData>> TownData::GetUnitsByName(const std::string& /*name*/, int /*townId*/) const {
    return {};
}
int TownData::CountWarriors(int /*townId*/) const { return 0; }
int TownData::CountWorkers(int /*townId*/) const { return 0; }
std::vector<std::shared_ptr<UnitData>> TownData::GetListCombatantUnits(int /*townId*/) const { return {}; }
std::vector<std::shared_ptr<UnitData>> TownData::GetListStaffUnits(int /*townId*/) const { return {}; }

std::shared_ptr<FightingAreaData> TownData::GetFightingAreaById(int id) const {
    for (const auto& area : fightingAreas)
        if (area && area->id == id) return area;
    return nullptr;
}

}  // namespace thornvale
