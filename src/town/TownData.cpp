#include "town/TownData.h"

#include "core/MapData.h"

namespace thornvale {

std::shared_ptr<TownData> TownData::Current() {
    const auto& map = MapData::current;
    if (!map || map->towns.empty()) return nullptr;
    return map->towns.front();
}

void TownData::OnNewDay() {}
void TownData::OnNewNight() {}
void TownData::OnWorkingDayTimeChanged() {}

void TownData::AddResource(const ResourceData& /*delta*/) {}
bool TownData::CheckEnoughResource(const ResourceData& /*res*/) const { return false; }
void TownData::CheckX2ResourcesFromBuff(ResourceData& /*res*/) const {}
ResourceData TownData::GetTotalResourcePerHour() const { return {}; }
ResourceData TownData::GetOneTypeResourcePerHour(Random& /*random*/) const { return {}; }
ResourceData TownData::GetOfflineResources(double /*offlineHour*/) const { return {}; }
ResourceData TownData::GetHidenTreasureResources() const { return {}; }
void TownData::ReceiveHidenTreasureResource() {}

void TownData::UpdateFoeStatus(int /*townId*/) {}
bool TownData::CheckFoeStatus(int /*townId*/, int /*type*/) const { return false; }
std::vector<std::shared_ptr<UnitData>> TownData::GetListWarriorNotEnoughResources(int /*townId*/) const {
    return {};
}

std::shared_ptr<BuffData> TownData::GetBuff(BuffType /*type*/) const { return nullptr; }
bool TownData::IsBuffActived(BuffType /*type*/) const { return false; }
std::shared_ptr<BuffData> TownData::AddBuff(BuffType /*type*/, int /*duration*/) { return nullptr; }
std::shared_ptr<BuffData> TownData::AddBuff(const BuffConfig& /*buffConfig*/) { return nullptr; }
int TownData::GetBonusElixirPercent(int /*townId*/) const { return 0; }
int TownData::GetBonusAttackPercent(int /*townId*/) const { return 0; }
int TownData::GetBonusPointPercent(int /*townId*/) const { return 0; }
int TownData::GetBonusHPRegenPercent(int /*townId*/) const { return 0; }

void TownData::CheckUnlockBuildingQuest(const std::string& /*name*/) {}
void TownData::CheckUpgradeBuildingQuest(const std::string& /*item*/) {}
void TownData::CheckHireUnitQuest(const UnitData& /*unit*/) {}

}  // namespace thornvale
