/*
 * Turns the current map and town into text: a comma-separated row for each call, and a readable
 * summary for the end. Both read the live game state when called and keep no running totals of
 * their own. Header and Row must add the same columns in the same order under the same conditions,
 * so a change to one needs the matching change in the other, and the optional logs have to be set
 * before the header is written. Null entries and removed units or buildings are left out of the
 * counts.
 */
#include "shell/SimReport.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/EventConfig.h"
#include "shell/BalanceLog.h"
#include "town/BuffConfig.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

// Statuses folded into the groups a designer watches.
const char* StatusGroup(UnitData::Status status) {
    using S = UnitData::Status;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new status. Until it is given a group, such a status counts as idle through the return
    // below.
    switch (status) {
        case S::Working:
        case S::ComeinBuilding:
        case S::GoPickupItem:
        case S::PickingItem:
        case S::FinishWorking:
        case S::MoveOutBuilding:
            return "working";
        case S::MoveToBuilding:
        case S::MoveToWaitingSlot:
        case S::InWaitingSlot:
        case S::MoveToWorkingSlot:
        case S::GoingDrop:
        case S::MoveToUnit:
        case S::MoveAround:
            return "moving";
        case S::MoveToFightingArea:
        case S::WaitToFight:
        case S::PrepareFight:
        case S::Fighting:
        case S::FightCooldown:
        case S::LostFight:
        case S::LeaveFight:
        case S::GoToOccupy:
        case S::Occupying:
            return "fighting";
        case S::GoHome:
        case S::AtHome:
            return "home";
        case S::GoOutMap:
            return "leaving";
        case S::GoToMerge:
        case S::Merging:
            return "merging";
        case S::Idle:
            return "idle";
    }
    return "idle";
}

// The names must match the strings StatusGroup returns. A group missing here would be counted in
// Row but never printed. The order is that of the units_ columns.
const std::vector<std::string> kGroups = {"working",  "moving",  "idle",   "home",
                                          "fighting", "merging", "leaving"};

// Keeps six significant digits and drops trailing zeros: 60 prints as 60, 0.5 as 0.5 and 1234567
// as 1.23457e+06.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

std::string SimReport::Header() const {
    std::string h = "minute,day,phase,level,money,food,gold,elixir,cargo,buildings,units";
    for (const auto& g : kGroups) h += ",units_" + g;
    for (const auto& k : unitKinds_) h += ",kind_" + k;
    h += ",coins,quests_claimed,events_offered,events_chosen,daily_claimed,spins,flying_claimed,customers,"
         "market_stock";
    // The optional blocks go at the end, fights before balance, so the columns before them keep
    // their positions whichever logs are set.
    if (fights_)
        h += ",fights,fights_won,fights_lost,enemies,units_died,loot_gold,loot_food,occupations,occupied,"
             "enemy_merges,merges_after_fights";
    if (balance_)
        h += ",income,income_food,income_gold,income_elixir,income_cargo,moves,unpaid_left,medals,buffs";
    return h;
}

std::string SimReport::Row(double minute, const SimCounters& counters) const {
    const auto& map = MapData::current;
    const auto town = TownData::Current();
    // With no map or town the row holds just the minute, so it has fewer fields than the header.
    if (!map || !town) return Number(minute);
    std::map<std::string, int> groups, kinds;
    int units = 0;
    for (const auto& u : town->units) {
        // Every unit that passes this test goes into exactly one group, so the units_ columns add
        // up to the units column. The kind_ columns add up to it only if the report was given
        // every kind present.
        if (!u || u->removed) continue;
        ++units;
        ++groups[StatusGroup(u->status)];
        ++kinds[u->name];
    }
    int buildings = 0;
    for (const auto& b : town->buildings)
        if (b && !b->removed) ++buildings;
    std::ostringstream row;
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the row is done.
    const auto& level = GameData::Instance ? GameData::Instance->level : nullptr;
    row << Number(minute) << ',' << town->day << ',' << (map->dayTime == DayTime::Night ? "night" : "day")
        << ',' << (level ? level->level : 0) << ',' << map->money.ToString() << ',' << town->resources.food
        << ',' << town->resources.gold << ',' << town->resources.elixir << ',' << town->resources.cargo << ','
        << buildings << ',' << units;
    // Indexing the map creates a zero for a group or kind nobody is in, so each column gets a
    // value and the row keeps its width.
    for (const auto& g : kGroups) row << ',' << groups[g];
    for (const auto& k : unitKinds_) row << ',' << kinds[k];
    // A town without a market writes 0 for the stock rather than an empty field.
    const auto market = town->GetBuildingMarket();
    row << ',' << (GameData::Instance ? GameData::Instance->coin : 0) << ',' << counters.questsClaimed << ','
        << counters.eventsOffered << ',' << counters.eventsChosen << ',' << counters.dailyClaimed << ','
        << counters.spins << ',' << counters.flyingClaimed << ',' << kinds["Customer"] << ','
        << (market ? market->resources.cargo : 0);
    if (fights_)
        row << ',' << fights_->fights << ',' << fights_->won << ',' << fights_->lost << ','
            << FightLog::CountEnemies(*town) << ',' << fights_->unitsDied << ',' << fights_->lootGold << ','
            << fights_->lootFood << ',' << fights_->occupations << ',' << FightLog::CountOccupied(*town)
            << ',' << fights_->enemyMerges << ',' << fights_->mergesAfterFights;
    if (balance_) {
        // These figures belong to the last minute closed with EndMinute, so the driver closes the
        // minute before it asks for a row. The row for minute 0 is written before any minute has
        // been closed.
        const auto& byResource = balance_->LastMinuteIncomeByResource();
        row << ',' << Number(balance_->LastMinuteIncome()) << ',' << byResource.food << ',' << byResource.gold
            << ',' << byResource.elixir << ',' << byResource.cargo << ',' << balance_->moves << ','
            << balance_->unpaidLeft << ',' << counters.medalsActivated << ',';
        // The doubles running at the end of the minute, by name, so their end explains a fall in income.
        std::string running;
        // Names are joined with spaces because a comma would split the field. Two running buffs
        // share one cell, and buffs that have ended are skipped.
        for (const auto& buff : town->buffs)
            if (buff && buff->IsActived())
                running += std::string(running.empty() ? "" : " ") + BuffTypeName(buff->type);
        row << (running.empty() ? "none" : running);
    }
    return row.str();
}

// Sections whose data is absent are left out, and without a map or town a single line says so. It
// only reads the game, so it can be called more than once.
void SimReport::WriteSummary(std::ostream& out) const {
    const auto& map = MapData::current;
    const auto town = TownData::Current();
    if (!map || !town) {
        out << "no map is loaded\n";
        return;
    }
    const auto& r = town->resources;
    out << "map " << map->name << (map->finished ? ", LOST on day " : ", day ") << town->day << " ("
        << (map->dayTime == DayTime::Night ? "night" : "day") << ")\n";
    if (GameData::Instance && GameData::Instance->level)
        out << "level " << GameData::Instance->level->level << ", coins " << GameData::Instance->coin << "\n";
    out << "money " << map->money.ToString() << "; food " << r.food << ", gold " << r.gold << ", elixir "
        << r.elixir << ", cargo " << r.cargo << "\n";
    out << "buildings:";
    for (const auto& b : town->buildings)
        if (b && !b->removed) out << ' ' << b->name << (b->IsInBuilding() ? "(building)" : "");
    out << "\nunits:";
    // An ordered map, so kinds print in alphabetical order. Unlike the row, the summary names just
    // the kinds present, whether or not the report was given them.
    std::map<std::string, int> kinds;
    for (const auto& u : town->units)
        if (u && !u->removed) ++kinds[u->name];
    for (const auto& [kind, count] : kinds) out << ' ' << kind << " x" << count;
    out << "\n";
    if (fights_) {
        out << "fights: " << fights_->fights << " (won " << fights_->won << ", lost " << fights_->lost
            << "), " << fights_->unitsDied << " died, loot food " << fights_->lootFood << ", gold "
            << fights_->lootGold << "\n";
        // The log's own lines are indented by two spaces under their total; the occupation and
        // merge lines follow the same layout.
        for (const auto& line : fights_->Lines()) out << "  " << line << "\n";
        out << "occupations: " << fights_->occupations << " (" << FightLog::CountOccupied(*town)
            << " places held now)\n";
        for (const auto& line : fights_->OccupationLines()) out << "  " << line << "\n";
        out << "enemy merges: " << fights_->enemyMerges << " (" << fights_->mergesAfterFights
            << " after a fight)\n";
        for (const auto& line : fights_->MergeLines()) out << "  " << line << "\n";
    }

    out << "quests:";
    for (const auto& quest : town->quests)
        if (quest)
            out << ' ' << quest->name << " (" << quest->level << " claimed, " << quest->progress
                << " counted)";
    out << "\n";
    const auto& profile = GameData::Instance;
    // Without a profile the summary ends after the quests.
    if (!profile) return;
    if (profile->eventData) {
        out << "events offered:";
        for (const int issue : profile->eventData->activedIssues) {
            const auto it = ConfigsManager::events.find(map->name);
            // The sign is tested before the cast, since a negative issue would turn into a huge
            // index, and the size before the element is read. An issue that fails any test still
            // gets its line: issue 7 on a map with five events prints "7: ?".
            const bool known = it != ConfigsManager::events.end() && issue >= 0 &&
                               static_cast<std::size_t>(issue) < it->second.size() && it->second[issue];
            out << "\n  " << issue << ": "
                << (known ? it->second[static_cast<std::size_t>(issue)]->text : "?");
        }
        out << "\n";
    }
    if (profile->dailyReward) out << "daily rewards taken: " << profile->dailyReward->day << "\n";
    if (profile->luckySpin) out << "spin turns held: " << profile->luckySpin->turn << "\n";
    out << "buffs:";
    // Buffs appear here by the number of their type, while the row uses names. Ended ones still in
    // the list are shown as over.
    for (const auto& buff : town->buffs)
        if (buff) out << ' ' << static_cast<int>(buff->type) << (buff->IsActived() ? "(running)" : "(over)");
    out << "\nmedals:";
    for (const auto& medal : profile->medals) out << ' ' << medal.name << " x" << medal.quantity;
    out << "\n";
}

}  // namespace thornvale
