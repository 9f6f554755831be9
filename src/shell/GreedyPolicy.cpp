#include "shell/GreedyPolicy.h"

#include <limits>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

std::int64_t Total(const ResourceData& r) { return r.food + r.gold + r.elixir + r.cargo; }

std::string Build(TownData& town) {
    const auto& slots = ConfigsManager::buildingSlots;
    const std::vector<double> none;
    const auto& scale = ConfigsManager::town ? ConfigsManager::town->buildingUnlockCostScale : none;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] || slots[i]->townId != 0 || town.GetBuildingBySlot(static_cast<int>(i))) continue;
        const auto config = ConfigsManager::GetBuildingConfig(slots[i]->name);
        if (!config) continue;
        if (!town.CheckEnoughResource(config->GetUnlockCost(town.CountBuilding(slots[i]->name, 0), scale))) continue;
        town.UnlockBuilding(static_cast<int>(i), false);
        return "build " + slots[i]->name;
    }
    return {};
}

std::string UpgradeCheapest(TownData& town) {
    std::shared_ptr<BuildingData> best;
    std::string bestItem;
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    for (const auto& building : town.buildings) {
        if (!building || building->removed || building->townId != 0 || building->IsInBuilding()) continue;
        const auto config = building->GetConfig();
        if (!config) continue;
        for (const auto& [item, itemConfig] : config->items) {
            if (!building->IsItemAvailableToUnlock(item) || building->GetUpgradingItem(item)) continue;
            const auto cost = building->GetUpgradeItemCost(item);
            if (!cost || !town.CheckEnoughResource(*cost) || Total(*cost) >= bestCost) continue;
            best = building;
            bestItem = item;
            bestCost = Total(*cost);
        }
    }
    if (!best) return {};
    town.UpgradeBuildingItem(best, bestItem);
    return "upgrade " + best->name + " " + bestItem;
}

std::string Hire(TownData& town) {
    const int cap = ConfigsManager::town ? ConfigsManager::town->unitCountMax : 0;
    if (town.CountWarriors(0) >= cap) return {};
    for (const auto& building : town.buildings) {
        if (!building || building->removed || building->townId != 0 || building->IsInBuilding()) continue;
        const auto config = building->GetConfig();
        if (!config || config->units.empty()) continue;
        const std::string& kind = config->units.front();
        const auto unitConfig = ConfigsManager::GetUnitConfig(kind);
        if (!unitConfig || building->GetUpgradingItem(kind)) continue;
        if (!town.CheckEnoughResource(unitConfig->cost.GetCost(0))) continue;
        town.HireUnit(kind, 0, building);
        return "hire " + kind;
    }
    return {};
}

}  // namespace

std::string GreedyPolicy::Act() {
    const auto town = TownData::Current();
    if (!town) return {};
    if (const auto& profile = GameData::Instance; profile && profile->level && profile->level->CanUpgradeLevel()) {
        profile->level->UpLevel();
        return "level up";
    }
    for (const auto move : {Build, UpgradeCheapest, Hire})
        if (auto done = move(*town); !done.empty()) return done;
    return {};
}

}  // namespace thornvale
