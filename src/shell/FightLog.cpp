/*
 * Compares the town with what earlier calls saw, so that fights, occupations and merges are
 * recorded as they begin and end. An Observe pass opens and fills fights, closes those whose area
 * has gone, and only then looks at occupations and merges. That order matters: closing a fight
 * fills survivors_, which a merge seen in the same pass is checked against. Whatever starts and
 * ends between two passes leaves no trace. Fight and merge lines are written once, while
 * occupation lines are built on request because their entries still change.
 */
#include "shell/FightLog.h"

#include <algorithm>
#include <cstdio>

#include "combat/FightingAreaData.h"
#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

// A unit without combat data counts as alive.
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

// Takes game seconds and gives minutes with one decimal: 90 becomes "1.5 min".
std::string Minutes(double gameSeconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f min", gameSeconds / 60);
    return text;
}

bool IsEnemyWarrior(const UnitData& unit) {
    return unit.townId != 0 && unit.IsWarrior() && !unit.removed;
}

}  // namespace

void FightLog::Observe(const TownData& town, double gameSeconds) {
    for (const auto& area : town.fightingAreas) {
        // An area already known keeps its entry, so the count and the start time are set on its
        // first sighting alone.
        auto [it, opened] = open_.try_emplace(area);
        if (opened) {
            ++fights;
            it->second.start = gameSeconds;
        }
        for (const auto& [slot, unitId] : area->units) {
            const auto unit = town.GetUnitById(unitId);
            if (!unit) continue;
            auto& side = unit->townId == 0 ? it->second.ours : it->second.theirs;
            // Fighters are added but not dropped while the fight is open: one that dies and leaves
            // the area must still be there when Close counts the dead. The shared pointer keeps
            // its data readable after the town lets go of it.
            if (std::find(side.begin(), side.end(), unit) == side.end()) side.push_back(unit);
        }
    }
    for (auto it = open_.begin(); it != open_.end();) {
        if (std::find(town.fightingAreas.begin(), town.fightingAreas.end(), it->first) !=
            town.fightingAreas.end()) {
            ++it;
            continue;
        }
        // Close reads the fight by reference, so it has to run before the erase.
        Close(it->second, gameSeconds);
        it = open_.erase(it);
    }
    ObserveOccupations(town, gameSeconds);
    ObserveMerges(town, gameSeconds);
}

void FightLog::ObserveOccupations(const TownData& town, double gameSeconds) {
    std::set<std::pair<int, int>> seen;
    for (const auto& building : town.buildings) {
        if (!building || building->removed || !building->occupyUnits) continue;
        const auto& places = *building->occupyUnits;
        for (std::size_t place = 0; place < places.size(); ++place) {
            const int unitId = places[place];
            if (unitId == 0) continue;
            const std::pair<int, int> key{building->id, static_cast<int>(place)};
            // Places not noted here are taken as freed by the sweep at the end.
            seen.insert(key);
            auto it = occupied_.find(key);
            // Another unit has taken the place since the last pass: the old entry ends now and a
            // new one starts below, so one place can give several entries.
            if (it != occupied_.end() && it->second.first != unitId) {
                occupationLog_[it->second.second].freed = gameSeconds;
                occupied_.erase(it);
                it = occupied_.end();
            }
            const auto unit = town.GetUnitById(unitId);
            if (it == occupied_.end()) {
                ++occupations;
                occupationLog_.push_back({(unit ? unit->name + " " + std::to_string(unit->level)
                                                : "unit " + std::to_string(unitId)) +
                                              " occupies " + building->name + " place " +
                                              std::to_string(place),
                                          gameSeconds});
                // The entry is remembered by index, because a later push_back may move the log's
                // elements in memory.
                it = occupied_.emplace(key, std::make_pair(unitId, occupationLog_.size() - 1)).first;
            }
            Occupation& entry = occupationLog_[it->second.second];
            // Only the first moment the unit is seen occupying counts; -1 means not yet.
            if (entry.held < 0 && unit && unit->status == UnitData::Status::Occupying)
                entry.held = gameSeconds;
        }
    }
    for (auto it = occupied_.begin(); it != occupied_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        occupationLog_[it->second.second].freed = gameSeconds;
        it = occupied_.erase(it);
    }
}

void FightLog::ObserveMerges(const TownData& town, double gameSeconds) {
    for (const auto& unit : town.units) {
        if (!unit || !IsEnemyWarrior(*unit) || unit->status != UnitData::Status::GoToMerge) continue;
        if (merging_.count(unit->id)) continue;
        merging_.insert(unit->id);
        // Marking both partners makes the pair count once, even when the partner is also on its
        // way to merge. Ids stay in the set, so a marked warrior does not start another counted
        // merge.
        merging_.insert(unit->targetUnit);
        const auto partner = town.GetUnitById(unit->targetUnit);
        const bool afterFight = survivors_.count(unit->id) || survivors_.count(unit->targetUnit);
        ++enemyMerges;
        // Adds 1 per merge, even when both partners came out of a fight.
        mergesAfterFights += afterFight;
        mergeLines_.push_back(Minutes(gameSeconds) + ": " + unit->name + " " + std::to_string(unit->level) +
                              " + " + (partner ? partner->name + " " + std::to_string(partner->level) : "?") +
                              " merge into level " + std::to_string(unit->level + 1) +
                              (afterFight ? ", after a fight" : ""));
    }
}

std::vector<std::string> FightLog::OccupationLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : occupationLog_) {
        std::string line = Minutes(entry.start) + ": " + entry.text;
        line += entry.held >= 0 ? ", held from " + Minutes(entry.held) : ", never reached";
        line += entry.freed >= 0 ? ", freed at " + Minutes(entry.freed) : ", still held";
        lines.push_back(line);
    }
    return lines;
}

int FightLog::CountOccupied(const TownData& town) {
    int count = 0;
    // Counts places, not buildings: occupiers 0, 7 and 9 in one building give 2.
    for (const auto& building : town.buildings)
        if (building && !building->removed && building->townId == 0 && building->occupyUnits)
            count +=
                static_cast<int>(std::count_if(building->occupyUnits->begin(), building->occupyUnits->end(),
                                               [](int id) { return id != 0; }));
    return count;
}

void FightLog::Close(const Fight& fight, double gameSeconds) {
    const auto alive = [](const std::vector<std::shared_ptr<UnitData>>& side) {
        return std::any_of(side.begin(), side.end(), [](const auto& u) { return !Dead(*u); });
    };
    const bool oursAlive = alive(fight.ours), theirsAlive = alive(fight.theirs);
    // Stands when both sides have someone alive or neither has. A side with no fighters noted
    // counts as having nobody alive.
    const char* outcome = "broken off";
    if (oursAlive && !theirsAlive) {
        ++won;
        outcome = "won";
    } else if (!oursAlive && theirsAlive) {
        ++lost;
        outcome = "lost";
    }
    // Recorded whatever the outcome, so enemies from a fight broken off count as survivors too.
    for (const auto& unit : fight.theirs)
        if (!Dead(*unit)) survivors_.insert(unit->id);
    for (const auto* side : {&fight.ours, &fight.theirs})
        unitsDied += static_cast<int>(
            std::count_if(side->begin(), side->end(), [](const auto& u) { return Dead(*u); }));
    char when[64];
    // Fixed widths line the times up: a fight from 90 to 150 seconds starts with "   1.5-   2.5
    // min: ".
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
