#include "units/UnitData.h"

#include <utility>

#include "core/MapData.h"

namespace thornvale {

UnitData::UnitData(int id_, std::string name_, int townId_, int level_)
    : id(id_), name(std::move(name_)), level(level_), townId(townId_) {
    stress.Fill();
}

UnitData::UnitData(const UnitData& other) = default;
UnitData& UnitData::operator=(const UnitData& other) = default;
UnitData::~UnitData() = default;

void UnitData::InitUpdateAction() {
    if (!MapData::AddData(shared_from_this())) return;
    std::weak_ptr<UnitData> self = std::static_pointer_cast<UnitData>(shared_from_this());
    updateAction = [self] {
        if (const auto unit = self.lock()) unit->Update();
    };
}

void UnitData::Update() {}
std::shared_ptr<UnitConfig> UnitData::config() const { return nullptr; }
void UnitData::InitCombatData(int) {}
void UnitData::SetStatusIdle() {}
void UnitData::SetStatusWorking(const std::shared_ptr<BuildingData>&, int) {}
void UnitData::SetStatusInBuilding(const std::shared_ptr<BuildingData>&, int) {}
void UnitData::SetStatusGoPickItem(const std::shared_ptr<BuildingData>&) {}
void UnitData::SetStatusPickingItem() {}
void UnitData::SetStatusMoveToWorkingSlot(const std::shared_ptr<BuildingData>&, int) {}
void UnitData::SetStatusMoveToBuilding(const std::shared_ptr<BuildingData>&) {}
void UnitData::SetStatusFinishWorking() {}
void UnitData::SetStatusMoveOutBuilding(const std::shared_ptr<BuildingData>&) {}
void UnitData::SetStatusGoDrop() {}
void UnitData::SetStatusGoHome() {}
void UnitData::MoveToWaitingSlot(const std::shared_ptr<BuildingData>&, int) {}
void UnitData::SetStatusMoveToFightingArea(const std::shared_ptr<FightingAreaData>&) {}
void UnitData::SetStatusWaitToFight() {}
void UnitData::SetStatusPrepareFight() {}
void UnitData::SetStatusFighting() {}
void UnitData::SetStatusFightCooldown(bool) {}
void UnitData::SetGoToMerge(const std::shared_ptr<UnitData>&) {}
void UnitData::SetMerging() {}
void UnitData::SetGoToOccupy(const std::shared_ptr<BuildingData>&, int) {}
void UnitData::GoOutMap(LeaveTownReason, int) {}
void UnitData::LeaveBuilding() {}
void UnitData::LeaveFightingArea() {}
void UnitData::CacheLastTask() {}
void UnitData::ContinueLastTask() {}
bool UnitData::CheckChargeStress() { return false; }
void UnitData::FinishCurrentAction() {}
void UnitData::MoveTo(DateTime, const std::vector<Vector3>&, float) {}
void UnitData::MoveTo(Vector3, Vector3, bool, float) {}
void UnitData::MoveTo(Vector3, Vector3, float) {}
void UnitData::SetPosition(Vector3) {}
Vector3 UnitData::GetCurrentPosition(DateTime) const { return position; }
void UnitData::UpdatePosition(DateTime) {}
float UnitData::GetMoveSpeed() const { return 0; }
void UnitData::AddStress(const StressData&) {}
void UnitData::ReduceStress(const StressData&) {}
bool UnitData::IsEmptyStress() const { return false; }
bool UnitData::IsLowStress() const { return false; }
int UnitData::GetStressOverallLevel() const { return 0; }
std::optional<StressData> UnitData::GetStressPerDay() const { return std::nullopt; }
ResourceData UnitData::GetResourcesPerDay() const { return {}; }
void UnitData::UpdateContactingUnits(const std::vector<int>&) {}
void UnitData::OnContactOtherUnit(int) {}
void UnitData::OnNewDay() {}
bool UnitData::IsWarrior() const { return false; }
bool UnitData::IsMelee() const { return false; }
bool UnitData::IsInFighting() const { return false; }
bool UnitData::IsInMerging() const { return false; }
bool UnitData::IsLeavedTown() const { return false; }
bool UnitData::IsLastStatusOccupying() const { return false; }
bool UnitData::IsMaxLevel() const { return false; }
bool UnitData::CanMerge() const { return false; }
bool UnitData::CanMergeWithUnit(const UnitData&) const { return false; }
bool UnitData::CanFire() const { return false; }
bool UnitData::CanBeAttacked() const { return false; }
bool UnitData::CanAssignJob(const BuildingData&) const { return false; }
UnitData::WorkingStatus UnitData::GetWorkingStatus() const { return WorkingStatus::Free; }
void UnitData::OnResearched(const std::string&) {}
void UnitData::UnsubscribeResearch() {}

}  // namespace thornvale
