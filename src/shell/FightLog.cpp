#include "shell/FightLog.h"

#include <algorithm>
#include <cstdio>

#include "combat/FightingAreaData.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

bool Dead(const UnitData& unit) {
    return unit.combat && unit.combat->died;
}

std::string Side(const std::vector<std::shared_ptr<UnitData>>& units) {
    std::string text;
    for (const auto& unit : units) {
        if (!text.empty()) text += " + ";
        text += unit->name + " " + std::to_string(unit->level) + (Dead(*unit) ? " (died)" : "");
    }
    return text.empty() ? "nobody" : text;
}

}  // namespace

void FightLog::Observe(const TownData& town, double gameSeconds) {
    for (const auto& area : town.fightingAreas) {
        auto [it, opened] = open_.try_emplace(area);
        if (opened) {
            ++fights;
            it->second.start = gameSeconds;
        }
        for (const auto& [slot, unitId] : area->units) {
            const auto unit = town.GetUnitById(unitId);
            if (!unit) continue;
            auto& side = unit->townId == 0 ? it->second.ours : it->second.theirs;
            if (std::find(side.begin(), side.end(), unit) == side.end()) side.push_back(unit);
        }
    }
    for (auto it = open_.begin(); it != open_.end();) {
        if (std::find(town.fightingAreas.begin(), town.fightingAreas.end(), it->first) !=
            town.fightingAreas.end()) {
            ++it;
            continue;
        }
        Close(it->second, gameSeconds);
        it = open_.erase(it);
    }
}

void FightLog::Close(const Fight& fight, double gameSeconds) {
    const auto alive = [](const std::vector<std::shared_ptr<UnitData>>& side) {
        return std::any_of(side.begin(), side.end(), [](const auto& u) { return !Dead(*u); });
    };
    const bool oursAlive = alive(fight.ours), theirsAlive = alive(fight.theirs);
    const char* outcome = "broken off";
    if (oursAlive && !theirsAlive) {
        ++won;
        outcome = "won";
    } else if (!oursAlive && theirsAlive) {
        ++lost;
        outcome = "lost";
    }
    for (const auto* side : {&fight.ours, &fight.theirs})
        unitsDied += static_cast<int>(
            std::count_if(side->begin(), side->end(), [](const auto& u) { return Dead(*u); }));
    char when[64];
    std::snprintf(when, sizeof when, "%6.1f-%6.1f min: ", fight.start / 60, gameSeconds / 60);
    lines_.push_back(when + Side(fight.ours) + " vs " + Side(fight.theirs) + ": " + outcome);
}

void FightLog::AddLoot(const ResourceData& loot) {
    lootGold += loot.gold;
    lootFood += loot.food;
}

int FightLog::CountEnemies(const TownData& town) {
    return static_cast<int>(std::count_if(town.units.begin(), town.units.end(), [](const auto& u) {
        return u && u->townId != 0 && u->IsWarrior() && !u->IsLeavedTown();
    }));
}

}  // namespace thornvale
