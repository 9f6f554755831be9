/*
 * Gathers figures on a running game's economy and prints them as a report. Attach subscribes to a
 * town's units; every drop they make adds to the income total and, on the first map, to the
 * account of the building that earned it. EndMinute closes each minute by turning running totals
 * into per-minute entries, and the number of those entries serves as the clock for everything
 * else. Write reads the collected figures and changes nothing.
 */
#include "shell/BalanceLog.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ostream>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

// Averages the half-open range from..to, cut to what exists. With 4 values, the range 2 to 10
// averages the last two, and a range wholly past the end gives 0.
double Mean(const std::vector<double>& values, std::size_t from, std::size_t to) {
    to = std::min(to, values.size());
    if (from >= to) return 0;
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from),
                           values.begin() + static_cast<std::ptrdiff_t>(to), 0.0) /
           static_cast<double>(to - from);
}

}  // namespace

// Units already in the town are followed here, later ones through OnUnitAdded. The callbacks hold
// this, so the log must stay where it is while they can still fire.
void BalanceLog::Attach(TownData& town) {
    // Set once, at the first Attach that finds a current map; attaching to a later town does not
    // change which map the paybacks belong to.
    if (firstMap_.empty() && MapData::current) firstMap_ = MapData::current->name;
    for (const auto& unit : town.units)
        if (unit) Follow(unit);
    subscriptions_.push_back(
        town.OnUnitAdded.Subscribe([this](const std::shared_ptr<UnitData>& unit, bool) { Follow(unit); }));
    subscriptions_.push_back(town.OnUnitRemoved.Subscribe(
        [this](const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason why) {
            if (unit && unit->townId == 0 && why == UnitData::LeaveTownReason::EmptyResources) {
                ++unpaidLeft;
                // The size counts closed minutes, so below 60 means the first hour is still
                // running.
                if (incomeByMinute_.size() < 60) ++unpaidInFirstHour_;
            }
        }));
}

void BalanceLog::Follow(const std::shared_ptr<UnitData>& unit) {
    // A strong pointer in the callback would keep the unit alive for as long as the subscription
    // lasts.
    const std::weak_ptr<UnitData> weak = unit;
    subscriptions_.push_back(unit->OnDropResource.Subscribe([this, weak](const ResourceData& r) {
        // Income counts the drops of all followed units, whatever the map; the filters in Credit
        // affect only the paybacks.
        income.Add(r);
        if (const auto dropped = weak.lock()) Credit(*dropped, r);
    }));
}

void BalanceLog::Credit(const UnitData& unit, const ResourceData& r) {
    const auto town = TownData::Current();
    if (!town || !MapData::current || MapData::current->name != firstMap_) return;
    // Cargo is worth the gold the market turns it into, and is its maker's earning; the market's workers
    // and its customers only turn it into that gold, so what they hand in is not counted again.
    const auto market = town->GetBuildingMarket();
    if (unit.townId != 0 || (market && unit.fromBd == market->id)) return;
    // The price is gold per piece of cargo: a market that turns 5 cargo into 20 gold gives 4, so a
    // drop of 3 cargo adds 12 to Sum(r). Without a market, or with one that takes no cargo, it is
    // 0.
    const auto cost = market ? market->GetWorkingCost(nullptr) : std::nullopt;
    const double price = cost && cost->cargo > 0
                             ? static_cast<double>(market->GetWorkingResources(nullptr).gold) / cost->cargo
                             : 0;
    const int slot = unit.IsWarrior() ? unit.workingBd : unit.fromBd;  // a warrior earns for its mine
    const auto source = paybacks_.find(slot);
    // Accounts are opened by TrackBuildings alone, so a drop from a building it has not entered is
    // credited to nobody.
    if (source == paybacks_.end()) return;
    source->second.earned += Sum(r) + price * static_cast<double>(r.cargo);
}

// Opens an account for each bought building and moves it through its stages: built, paid off, and
// the 15 minute mark. It runs once per closed minute, so these times are whole minutes.
void BalanceLog::TrackBuildings() {
    const auto town = TownData::Current();
    if (!town || !MapData::current || MapData::current->name != firstMap_) return;
    const int minute = static_cast<int>(incomeByMinute_.size());
    const std::vector<double> none;
    const auto& scale = ConfigsManager::town ? ConfigsManager::town->buildingUnlockCostScale : none;
    for (const auto& building : town->buildings) {
        if (!building || building->townId != 0) continue;
        const auto config = building->GetConfig();
        if (!config || !config->unlockCost) continue;  // placed at start: nothing to earn back
        // try_emplace leaves an existing account as it is, so name, cost and purpose are settled
        // only the first time a building is seen.
        auto [entry, added] = paybacks_.try_emplace(building->id);
        Payback& p = entry->second;
        if (added) {
            // Only copies that already have an account count: with two entered, before is 2 and
            // the third copy is priced accordingly.
            int before = 0;  // the same building's earlier copies made this one dearer
            for (const auto& [slot, other] : paybacks_)
                if (slot != building->id && other.name == building->name) ++before;
            p.name = building->name;
            p.cost = Sum(config->GetUnlockCost(before, scale));
            // The first match wins, so a building with units is "defence" even if it also takes
            // cargo. An empty purpose marks one expected to earn its cost back; any other text is
            // printed in place of a payback time.
            if (!config->units.empty())
                p.purpose = "defence";
            else if (config->workingCost && config->workingCost->cargo > 0)
                p.purpose = "trade";
            else if (config->stress)
                p.purpose = "needs";
            else if (!config->workingResources && !config->workingCost)
                p.purpose = "none";
        }
        // A building under construction has its account already but no start minute, so the steps
        // below wait for it.
        if (p.builtMinute < 0 && !building->IsInBuilding()) p.builtMinute = minute;
        if (p.builtMinute < 0) continue;
        if (p.paidMinute < 0 && p.earned >= p.cost) p.paidMinute = minute;
        // A snapshot for the "never" percentage: a building finished at minute 12 is measured at
        // minute 27, and what it earns later does not alter the figure.
        if (minute == p.builtMinute + 15) p.earnedBy15 = p.earned;
    }
}

void BalanceLog::Travel(double gameSeconds, const std::string& map) {
    travels_.push_back({gameSeconds / 60, map});
}

void BalanceLog::Move(double gameSeconds) {
    ++moves;
    // A gap is charged in full to the minute its closing move falls in: moves at 10 and 70 seconds
    // put a wait of 60 into the second minute.
    longestWait_ = std::max(longestWait_, gameSeconds - lastMove_);
    lastMove_ = gameSeconds;
}

// Uses the last ten closed minutes, or as many as there are; income of the minute still running is
// left out.
double BalanceLog::RecentIncomePerMinute() const {
    const std::size_t now = incomeByMinute_.size();
    return Mean(incomeByMinute_, now < 10 ? 0 : now - 10, now);
}

// Expresses the reward as minutes of recent play: 600 at 50 a minute is 12. Without recent income
// it is 0.
void BalanceLog::OfflineReward(const ResourceData& reward) {
    const double perMinute = RecentIncomePerMinute();
    offlineMinutes = perMinute > 0 ? Sum(reward) / perMinute : 0;
}

BalanceLog::RewardSizes BalanceLog::MeasureRewards() const {
    RewardSizes sizes;
    const auto town = TownData::Current();
    const double perMinute = RecentIncomePerMinute();
    // Without a recent income there is nothing to divide by, so the sizes are returned as they
    // were constructed.
    if (!town || !(perMinute > 0) || !ConfigsManager::commonConfig) return sizes;
    const auto minutes = [perMinute](const ResourceData& r) { return Sum(r) / perMinute; };
    sizes.productionHour = minutes(town->GetTotalResourcePerHour());
    const auto& points = ConfigsManager::commonConfig->luckySpin.points;
    // Takes the highest point value on offer, so the figure stands for the best spin and not an
    // average one.
    const int top = points.empty() ? 0 : *std::max_element(points.begin(), points.end());
    double largest = 0;
    // The resource type of a segment depends on its seed; the largest over a spread of seeds.
    for (int seed = 0; seed < 8; ++seed)
        largest = std::max(largest, minutes(GameData::GetLuckySpinResources(seed, top)));
    sizes.topSpin = largest;
    sizes.offline2h = minutes(town->GetOfflineResources(2));
    sizes.offline8h = minutes(town->GetOfflineResources(8));
    return sizes;
}

// The order matters: the finished minute is appended first, because TrackBuildings and the checks
// after it read the number of entries as the current minute.
void BalanceLog::EndMinute() {
    ResourceData minute = income;
    // Subtracting the total at the start leaves this minute's share: 130 now against 100 then is
    // 30.
    minute.Add(-incomeAtMinuteStart_);
    incomeByMinute_.push_back(Sum(minute));
    lastMinute_ = minute;
    incomeAtMinuteStart_ = income;
    movesByMinute_.push_back(moves - movesAtMinuteStart_);
    movesAtMinuteStart_ = moves;
    longestWaitByMinute_.push_back(longestWait_);
    longestWait_ = 0;
    TrackBuildings();
    // The thirtieth minute is already in the list, so the income it is measured against covers
    // minutes 21 to 30.
    if (incomeByMinute_.size() == 30) rewardsAt30 = MeasureRewards();
    if (incomeByMinute_.size() == 60 && GameData::Instance && GameData::Instance->level)
        levelAt60_ = GameData::Instance->level->level;
}

void BalanceLog::Write(std::ostream& out) const {
    // Four significant digits: 12.3456 prints as 12.35.
    const auto number = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", v);
        return std::string(buf);
    };
    // Income "at minute m" is the mean of minutes m-1 to m+1 (minute 1: minutes 1 and 2; minute 60: 55 to
    // 60), so one late hand-in does not make or break a ratio.
    const double first = Mean(incomeByMinute_, 0, 2);
    // Indexes start at 0, so 8 up to 11 picks minutes 9, 10 and 11.
    const double tenth = Mean(incomeByMinute_, 8, 11);
    const double sixtieth = Mean(incomeByMinute_, 54, 60);
    double movesEarly = 0;
    for (std::size_t m = 0; m < std::min<std::size_t>(10, movesByMinute_.size()); ++m)
        movesEarly += movesByMinute_[m];
    double waitEarly = 0;
    for (std::size_t m = 0; m < std::min<std::size_t>(10, longestWaitByMinute_.size()); ++m)
        waitEarly = std::max(waitEarly, longestWaitByMinute_[m]);
    out << "balance:\n";
    out << "  moves_per_minute_1_10: " << number(movesEarly / 10) << "\n";
    out << "  longest_wait_1_10: " << number(waitEarly) << " s\n";
    out << "  income_1: " << number(first) << "\n";
    out << "  income_10: " << number(tenth) << "\n";
    out << "  income_60: " << number(sixtieth) << "\n";
    // Without income in the first two minutes the ratios print as 0 instead of dividing by zero.
    out << "  income_x_10: " << number(first > 0 ? tenth / first : 0) << "\n";
    out << "  income_x_60: " << number(first > 0 ? sixtieth / first : 0) << "\n";
    out << "  unpaid_left_hour_1: " << unpaidInFirstHour_ << "\n";
    out << "  unpaid_left: " << unpaidLeft << "\n";
    // A negative value means the figure was not taken, and its line is left out.
    if (levelAt60_ >= 0) out << "  level_60: " << levelAt60_ << "\n";
    if (offlineMinutes >= 0) out << "  offline_minutes: " << number(offlineMinutes) << "\n";
    if (rewardsAt30.productionHour >= 0) {
        out << "  production_hour_minutes_30: " << number(rewardsAt30.productionHour) << "\n";
        out << "  top_spin_minutes_30: " << number(rewardsAt30.topSpin) << "\n";
        out << "  offline_2h_minutes_30: " << number(rewardsAt30.offline2h) << "\n";
        out << "  offline_8h_minutes_30: " << number(rewardsAt30.offline8h) << "\n";
    }
    // Payback of each building kind, the slowest of its copies: minutes from the end of its construction
    // to the minute its earnings covered its cost. A copy still short 15 minutes after it was built
    // shows how much of its cost it had then ("never 62%"); one built too late to tell shows "open".
    std::map<std::string, std::string> payback;
    // Holds the rank of the text kept for each name, so copies can be compared across the
    // different kinds of text.
    std::map<std::string, double> slowest;
    const int minutes = static_cast<int>(incomeByMinute_.size());
    for (const auto& [slot, p] : paybacks_) {
        if (p.builtMinute < 0) continue;
        std::string text;
        // Higher ranks are slower: 0 for a building with a purpose, 0 to 15 for one paid in time,
        // 15.5 for "open", and close to 1000 for "never".
        double rank = 0;
        if (!p.purpose.empty()) {
            text = p.purpose;
        } else if (p.paidMinute >= 0 && p.paidMinute - p.builtMinute <= 15) {
            rank = p.paidMinute - p.builtMinute;
            text = std::to_string(p.paidMinute - p.builtMinute) + " min";
        } else if (minutes - p.builtMinute < 15) {
            rank = 15.5;
            text = "open";
        } else {
            // The less a copy had earned, the higher it ranks: 62 percent gives 999.38 and 30
            // percent 999.7, so the 30 percent copy is shown. A copy that paid off after more than
            // 15 minutes also lands here.
            rank = 1000 - (p.cost > 0 ? p.earnedBy15 / p.cost : 0);
            text = "never " + number(p.cost > 0 ? 100 * p.earnedBy15 / p.cost : 0) + "%";
        }
        // The count check lets the first copy in even at rank 0; on equal ranks the earlier copy
        // stays.
        if (!payback.count(p.name) || rank > slowest[p.name]) {
            payback[p.name] = text;
            slowest[p.name] = rank;
        }
    }
    for (const auto& [name, text] : payback) out << "  payback_" << name << ": " << text << "\n";
    for (const auto& arrival : travels_)
        out << "  travel: " << arrival.map << " at minute " << number(arrival.minute) << "\n";
    out << "  income_by_minute:";
    for (std::size_t m = 0; m < std::min<std::size_t>(60, incomeByMinute_.size()); ++m)
        out << ' ' << number(incomeByMinute_[m]);
    out << "\n";
}

}  // namespace thornvale
