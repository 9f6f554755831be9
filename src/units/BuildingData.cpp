#include "units/BuildingData.h"

#include "core/ConfigsManager.h"

namespace thornvale {

ResourceData BuildingSlotResourcesData::GetResourcesAtSlot(int slot) const {
    const ResourceData* paid = slots_.Find(GetKey(slot));
    return paid ? *paid : ResourceData::zero;
}

void BuildingSlotResourcesData::ClearSlot(int slot) {
    if (ResourceData* paid = slots_.Find(GetKey(slot))) paid->Clear();
}

}  // namespace thornvale

namespace thornvale {

Vector3 BuildingData::position() const {
    const auto& slots = ConfigsManager::buildingSlots;
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size() || !slots[static_cast<std::size_t>(id)]) return {};
    return slots[static_cast<std::size_t>(id)]->position;
}

bool BuildingData::IsInBuilding() const {
    for (const auto& upgrade : upgrades)
        if (upgrade && upgrade->type == BuildingUpgradeData::UpgradeType::Build) return !upgrade->removed;
    return false;
}

}  // namespace thornvale

namespace thornvale {

std::shared_ptr<BuildingConfig> BuildingData::GetConfig() const { return nullptr; }
std::shared_ptr<BuildingSlotConfig> BuildingData::GetSlotConfig() const { return nullptr; }
const BuildingItemConfig* BuildingData::GetItemConfig(const std::string&) const { return nullptr; }
int BuildingData::GetUpradeItemLevel(const std::string&) const { return 0; }
bool BuildingData::IsOpenning() const { return false; }
bool BuildingData::HasWaitSlot(bool) const { return false; }
std::int64_t BuildingData::GetWaitingSlotMax() const { return 0; }
int BuildingData::GetNumWorkingSlot() const { return 0; }
int BuildingData::GetNumFreeWorkingSlot() const { return 0; }
bool BuildingData::IsChargingStressBuilding() const { return false; }
bool BuildingData::IsElixirMine() const { return false; }
bool BuildingData::IsFarm() const { return false; }
bool BuildingData::IsResourcesBuilding() const { return false; }
bool BuildingData::HasWorkingResources() const { return false; }
bool BuildingData::HasPickupItemPath() const { return false; }
double BuildingData::GetWorkTime(const UnitData*) const { return 0; }
ResourceData BuildingData::GetWorkingResources(const UnitData*) const { return {}; }
std::optional<ResourceData> BuildingData::GetWorkingCost(const UnitData*) const { return std::nullopt; }
StressData BuildingData::GetWorkingStress(const UnitData*) const { return {}; }
ResourceData BuildingData::GetWorkingResourcesPerH(const UnitData*) const { return {}; }
ResourceData BuildingData::GetTotalWorkingResources() const { return {}; }
float BuildingData::GetPrice() const { return 0; }
double BuildingData::GetUnitWaitTimeForWorking(const UnitData*) const { return 0; }
std::optional<ResourceData> BuildingData::GetUpgradeItemCost(const std::string&) const { return std::nullopt; }
std::int64_t BuildingData::GetUpgradeItemTime(const std::string&) const { return 0; }
bool BuildingData::IsItemAvailableToUnlock(const std::string&) const { return false; }
std::shared_ptr<BuildingUpgradeData> BuildingData::GetUpgradingItem(const std::string&, int) const { return nullptr; }
Vector3 BuildingData::GetWaitingStartPoint() const { return {}; }
const SimplePath* BuildingData::GetWaitSimplePath() { return nullptr; }
float BuildingData::GetDistanceInWaitingPath(int) { return 0; }
std::vector<Vector3> BuildingData::GetWaitingPath(int, float) { return {}; }
Vector3 BuildingData::GetWorkingPosition(int) const { return {}; }
Vector3 BuildingData::GetOccupyingPosition(int) const { return {}; }
const SimplePath* BuildingData::GetPickItemPath(int) const { return nullptr; }
const SimplePath* BuildingData::GetWorkingPath(int) const { return nullptr; }
const SimplePath* BuildingData::GetMoveOutPath(int) const { return nullptr; }
int BuildingData::GetOccupiableSlot() const { return -1; }
bool BuildingData::IsSlotInOccupying(int) const { return false; }
void BuildingData::BeginBuild(double) {}
void BuildingData::FinishBuild() {}
void BuildingData::BeginUpgradeItem(const std::string&) {}
void BuildingData::FinishUpgradeItem(const std::string&) {}
void BuildingData::BeginHireUnit(const std::string&, int) {}
void BuildingData::FinishHireItem(const std::string&, int) {}
void BuildingData::UpgradeItem(const std::string&) {}
void BuildingData::IncreaseBuildingStaff(BuildingData&, const BuildingItemConfig&, int) {}
void BuildingData::BeginWorking(const UnitData&, int) {}
void BuildingData::FinishWorking(TownData&, UnitData&) {}
void BuildingData::AddOwnerUnits(const UnitData&) {}
void BuildingData::OnUnitLeaveBuilding(const UnitData&) {}

}  // namespace thornvale
