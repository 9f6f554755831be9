#include "shell/GreedyPolicy.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "core/WorldMapConfig.h"
#include "meta/EventConfig.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

std::int64_t Total(const ResourceData& r) {
    return r.food + r.gold + r.elixir + r.cargo;
}

// What the next dawn costs: every unit of the player's pays its day's upkeep then, and a town that cannot
// pay sends units away. A careful player keeps that much in stock.
ResourceData DawnUpkeep(const TownData& town) {
    ResourceData upkeep;
    for (const auto& unit : town.units)
        if (unit && unit->townId == 0 && !unit->IsLeavedTown()) upkeep.Add(unit->GetResourcesPerDay());
    return upkeep;
}

// Whether paying `cost` (and taking on `extraUpkeep`) leaves the next dawn's upkeep in stock of every
// resource the move spends.
bool KeepsReserve(const TownData& town, const std::optional<ResourceData>& cost,
                  const ResourceData& extraUpkeep = {}) {
    ResourceData reserve = DawnUpkeep(town);
    reserve.Add(extraUpkeep);
    const ResourceData spent = cost.value_or(ResourceData{});
    // Only what the move spends is held back: with food short, gold may still buy more farming.
    const auto keeps = [](std::int64_t stock, std::int64_t spend, std::int64_t keep) {
        return spend <= 0 || stock - spend >= keep;
    };
    return keeps(town.resources.food, spent.food, reserve.food) &&
           keeps(town.resources.gold, spent.gold, reserve.gold) &&
           keeps(town.resources.elixir, spent.elixir, reserve.elixir);
}

std::string Build(TownData& town) {
    const auto& slots = ConfigsManager::buildingSlots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (town.CanUnlockBuilding(static_cast<int>(i))) continue;
        if (!KeepsReserve(town, town.GetUnlockCost(static_cast<int>(i)))) continue;
        town.UnlockBuilding(static_cast<int>(i), false);
        return "build " + slots[i]->name;
    }
    return {};
}

// Upgrades longer than this pay nothing back until long after they are paid for: a player makes one only
// with the gold the shorter moves still open do not need.
constexpr std::int64_t kLongUpgradeSeconds = 3600;

// What the moves that pay back sooner than a long upgrade still cost: each slot the town may build and
// each item whose next level is short and not running now (affordable now or later).
ResourceData ShortMovesCost(const TownData& town) {
    ResourceData total;
    for (std::size_t i = 0; i < ConfigsManager::buildingSlots.size(); ++i) {
        const auto refused = town.CanUnlockBuilding(static_cast<int>(i));
        if (refused && refused->code != Refusal::Code::NotEnoughResources) continue;
        if (const auto cost = town.GetUnlockCost(static_cast<int>(i))) total.Add(*cost);
    }
    for (const auto& building : town.buildings) {
        const auto config = building ? building->GetConfig() : nullptr;
        if (!config || building->townId != 0 || building->IsInBuilding()) continue;
        for (const auto& [item, itemConfig] : config->items) {
            const auto cost = building->GetUpgradeItemCost(item);
            if (!cost || !building->IsItemAvailableToUnlock(item) || building->GetUpgradingItem(item))
                continue;
            if (building->GetUpgradeItemTime(item) <= kLongUpgradeSeconds) total.Add(*cost);
        }
    }
    return total;
}

std::string UpgradeCheapest(TownData& town) {
    const ResourceData shortMoves = ShortMovesCost(town);
    std::shared_ptr<BuildingData> best;
    std::string bestItem;
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    for (const auto& building : town.buildings) {
        const auto config = building ? building->GetConfig() : nullptr;
        if (!config) continue;
        for (const auto& [item, itemConfig] : config->items) {
            if (town.CanUpgradeBuildingItem(building, item)) continue;
            const auto cost = building->GetUpgradeItemCost(item);
            const bool isLong = building->GetUpgradeItemTime(item) > kLongUpgradeSeconds;
            if (!KeepsReserve(town, cost, isLong ? shortMoves : ResourceData{})) continue;
            if (Total(*cost) >= bestCost) continue;
            best = building;
            bestItem = item;
            bestCost = Total(*cost);
        }
    }
    if (!best) return {};
    town.UpgradeBuildingItem(best, bestItem);
    return "upgrade " + best->name + " " + bestItem;
}

// A rough strength: how long a side lasts times how hard it hits. A fight of a few against one is won
// when this is clearly larger on our side.
double Strength(const std::vector<std::shared_ptr<UnitData>>& side) {
    double health = 0, attack = 0;
    for (const auto& unit : side) {
        health += std::max(unit->combat->health, 0);
        attack += unit->combat->attackBase;
    }
    return health * attack;
}

bool IsIdleWarrior(const UnitData& unit) {
    return unit.townId == 0 && unit.IsWarrior() && unit.fightingAreaId == 0 && !unit.IsLeavedTown() &&
           !unit.IsInMerging() &&
           (unit.status == UnitData::Status::Idle || unit.status == UnitData::Status::AtHome);
}

// Sends the fewest idle warriors that clearly beat a raider against it, keeping one at home for
// defence once the player has three or more.
std::string Defend(TownData& town) {
    std::vector<std::shared_ptr<UnitData>> idle;
    int warriors = 0;
    for (const auto& unit : town.units) {
        if (!unit || unit->townId != 0 || !unit->IsWarrior() || unit->IsLeavedTown()) continue;
        ++warriors;
        if (IsIdleWarrior(*unit)) idle.push_back(unit);
    }
    const std::size_t reserve = warriors >= 3 ? 1 : 0;
    if (idle.size() <= reserve) return {};
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return Strength({a}) > Strength({b}); });
    for (const auto& enemy : town.units) {
        if (!enemy || enemy->townId == 0 || !enemy->IsWarrior() || enemy->fightingAreaId != 0) continue;
        if (town.CanSetupFighting(*idle.front(), *enemy)) continue;
        const double theirs = Strength({enemy});
        std::vector<std::shared_ptr<UnitData>> team;
        for (const auto& unit : idle) {
            if (team.size() >= std::min<std::size_t>(FightingAreaData::unitPerTeam, idle.size() - reserve))
                break;
            team.push_back(unit);
            if (Strength(team) > 1.5 * theirs) break;
        }
        if (!(Strength(team) > 1.5 * theirs)) continue;
        for (const auto& unit : team) {
            unit->UpdatePosition(GameData::Now());
            town.SetupFighting(unit, enemy, true);
        }
        return "send " + std::to_string(team.size()) + " " + team.front()->name + " against " + enemy->name +
               " " + std::to_string(enemy->level);
    }
    return {};
}

std::string Hire(TownData& town) {
    for (const auto& building : town.buildings) {
        const auto config = building ? building->GetConfig() : nullptr;
        if (!config || config->units.empty()) continue;
        const std::string& kind = config->units.front();
        if (town.CanHireUnit(kind, 0, building)) continue;
        const auto unitConfig = ConfigsManager::GetUnitConfig(kind);
        if (unitConfig && !KeepsReserve(town, unitConfig->cost.GetCost(0),
                                        unitConfig->resourcesPerDay ? unitConfig->resourcesPerDay->GetCost(0)
                                                                    : ResourceData{}))
            continue;
        town.HireUnit(kind, 0, building);
        return "hire " + kind;
    }
    return {};
}

// At the warrior cap two idle warriors of a kind and level merge into one of the next level: it costs
// less upkeep than the two, meets the neighbour's merged raiders, and frees a place to hire into.
std::string Merge(TownData& town) {
    const int cap = ConfigsManager::town ? ConfigsManager::town->unitCountMax : 0;
    if (town.CountWarriors(0) < cap) return {};
    std::vector<std::shared_ptr<UnitData>> idle;
    for (const auto& unit : town.units)
        if (unit && IsIdleWarrior(*unit)) idle.push_back(unit);
    for (std::size_t i = 0; i < idle.size(); ++i)
        for (std::size_t k = i + 1; k < idle.size(); ++k) {
            if (town.CanMergeUnits(idle[i], idle[k])) continue;
            town.MergeUnits(idle[i], idle[k]);
            return "merge 2 " + idle[i]->name + " " + std::to_string(idle[i]->level);
        }
    return {};
}

// The next location is gained when the player, at its level, completes the map's last construction at
// once (a construction finished on its own timer gains nothing), so the last one is skipped with coins.
std::string FinishLastConstruction(TownData& town) {
    const auto& profile = GameData::Instance;
    const auto& world = ConfigsManager::worldMap.locations;
    if (!profile || !profile->level || profile->locations.size() >= world.size()) return {};
    const auto& next = world[profile->locations.size()];
    if (!next || profile->level->level < next->levelRequire) return {};
    if (!MapData::current || !profile->IsLastFactory(MapData::current->name)) return {};
    std::shared_ptr<BuildingData> last;
    std::size_t built = 0;
    for (const auto& building : town.buildings) {
        if (!building) continue;
        if (!building->IsInBuilding()) {
            ++built;
        } else if (last) {
            return {};  // more than one still being built
        } else {
            last = building;
        }
    }
    if (!last || built + 1 != ConfigsManager::buildingSlots.size()) return {};
    for (const auto& record : last->upgrades) {
        if (!record || record->removed || record->type != BuildingUpgradeData::UpgradeType::Build) continue;
        if (town.CanSkipUpgrade(last, record)) return {};
        town.SkipUpgrade(last, record);
        return "skip the construction of " + last->name;
    }
    return {};
}

// Goes to the newest location the player owns once it is reached, as the location list's button does.
std::string Travel() {
    const auto& profile = GameData::Instance;
    if (!profile || profile->locations.empty()) return {};
    const std::string& newest = profile->locations.back().name;
    if (profile->CanGoToLocation(newest)) return {};
    profile->GoToLocation(newest);
    return "travel to " + newest;
}

}  // namespace

std::vector<std::string> GreedyPolicy::CollectBonuses(SimCounters& counters) {
    std::vector<std::string> moves;
    const auto town = TownData::Current();
    const auto& profile = GameData::Instance;
    if (!town || !profile) return moves;
    for (const auto& quest : town->GetQuestList()) {
        while (!town->CanClaimQuest(quest->name)) {
            const int level = quest->level;
            town->ClaimQuest(quest->name);
            ++counters.questsClaimed;
            moves.push_back("quest " + quest->name + " stage " + std::to_string(level + 1) + " claimed");
        }
    }
    if (!profile->CanReceiveDailyReward()) {
        const int day = profile->dailyReward->day;
        profile->ReceiveDailyReward();
        ++counters.dailyClaimed;
        moves.push_back("daily reward " + std::to_string(day + 1) + " taken");
    }
    if (profile->luckySpin) profile->luckySpin->UpdateTurn();
    while (!profile->CanStartLuckySpin()) {
        const int points = profile->StartLuckySpin();
        ++counters.spins;
        moves.push_back("spin: " + std::to_string(points) + " points");
    }
    if (profile->flyingReward && profile->flyingReward->SetActive() && !profile->CanReceiveFlyingReward()) {
        profile->ReceiveFlyingReward(false);
        ++counters.flyingClaimed;
        moves.push_back("flying reward caught: buff " +
                        std::to_string(static_cast<int>(profile->flyingReward->GetBuffType())));
    }
    for (auto& medal : profile->medals) {
        if (medal.CanActive()) continue;
        medal.Active();
        ++counters.medalsActivated;
        moves.push_back("medal " + medal.name + " activated");
    }
    return moves;
}

bool GreedyPolicy::WantsElixir(const TownData& town) {
    // The elixir the next step of everything still open asks for: each item's next level, each slot
    // not built yet and a warrior's hire. Below that the offer is worth its gold.
    std::int64_t wanted = 0;
    for (const auto& building : town.buildings) {
        const auto config = building ? building->GetConfig() : nullptr;
        if (!config || building->townId != 0) continue;
        for (const auto& [item, itemConfig] : config->items)
            if (const auto cost = building->GetUpgradeItemCost(item))
                wanted += std::max<std::int64_t>(cost->elixir, 0);
        for (const auto& kind : config->units)
            if (const auto unitConfig = ConfigsManager::GetUnitConfig(kind))
                wanted += std::max<std::int64_t>(unitConfig->cost.GetCost(0).elixir, 0);
    }
    for (std::size_t i = 0; i < ConfigsManager::buildingSlots.size(); ++i)
        if (!town.GetBuildingBySlot(static_cast<int>(i)))
            if (const auto cost = town.GetUnlockCost(static_cast<int>(i)))
                wanted += std::max<std::int64_t>(cost->elixir, 0);
    return town.resources.elixir < wanted;
}

int GreedyPolicy::ChooseEventOption(const EventConfig& event) {
    int best = -1;
    std::int64_t bestValue = 0;  // closing is worth nothing
    for (std::size_t k = 0; k < event.options.size() && k < event.results.size(); ++k) {
        const std::int64_t value = Total(event.results[k].rewards);
        if (value > bestValue) {
            best = static_cast<int>(k);
            bestValue = value;
        }
    }
    return best;
}

std::string GreedyPolicy::Act() {
    const auto town = TownData::Current();
    if (!town) return {};
    if (const auto& profile = GameData::Instance;
        profile && profile->level && !profile->level->CanUpLevel()) {
        profile->level->UpLevel();
        return "level up";
    }
    if (auto done = Travel(); !done.empty()) return done;
    for (const auto move : {FinishLastConstruction, Defend, Build, UpgradeCheapest, Hire, Merge})
        if (auto done = move(*town); !done.empty()) return done;
    return {};
}

}  // namespace thornvale
