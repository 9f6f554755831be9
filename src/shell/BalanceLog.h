#pragma once
// The measures a designer balances a map by, taken during a headless run: what the town earns from work
// each minute, how often the player can make a move and the longest wait for one, the units that leave
// unpaid, the size of an offline reward in minutes of the play before it, how soon each building of the
// first map earns back what it cost, and when the player reached another map.
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceData.h"
#include "platform/Event.h"

namespace thornvale {

class TownData;
class UnitData;

class BalanceLog {
  public:
    // Follows the town's units from now on: their hand-ins count as income, and unpaid leavers are counted.
    void Attach(TownData& town);
    // A move of the player's (a build, an upgrade, a hire, a level-up) at `gameSeconds`.
    void Move(double gameSeconds);
    // An offline reward, measured against the income of the ten minutes before it.
    void OfflineReward(const ResourceData& reward);
    // The player arrived on `map` at `gameSeconds`; its town is attached next.
    void Travel(double gameSeconds, const std::string& map);
    // Called at the end of every game minute of play.
    void EndMinute();

    ResourceData income;  // everything handed in from work so far (rewards and loot are not income)
    int moves = 0;
    int unpaidLeft = 0;          // units of the player's sent away because the town could not pay them
    double offlineMinutes = -1;  // the last offline reward in minutes of play; -1 before any

    // The rewards sized by the town's hourly production, each in minutes of the play before it, as
    // they stood at the end of minute 30.
    struct RewardSizes {
        double productionHour = -1;  // the hourly production the rewards are counted in
        double topSpin = -1;         // the wheel's largest resource segment
        double offline2h = -1, offline8h = -1;
    };
    RewardSizes rewardsAt30;

    // Food, gold and elixir handed in during the last whole minute.
    double LastMinuteIncome() const { return incomeByMinute_.empty() ? 0 : incomeByMinute_.back(); }
    // The same minute's hand-ins by resource, so a designer sees which one moved the total.
    const ResourceData& LastMinuteIncomeByResource() const { return lastMinute_; }
    // The `balance:` block of the summary.
    void Write(std::ostream& out) const;

    // One building of the first map's: what it cost and what its workers have brought in since.
    struct Payback {
        std::string name;
        double cost = 0;        // food + gold + elixir of its construction
        int builtMinute = -1;   // the minute its construction finished; -1 while it is being built
        double earned = 0;      // food + gold + elixir handed in by its workers, cargo at the market's price
        int paidMinute = -1;    // the minute `earned` reached `cost`; -1 before
        double earnedBy15 = 0;  // what it had earned 15 minutes after it was built
        std::string purpose;    // for a building that produces nothing: what it is for
    };
    const std::map<int, Payback>& Paybacks() const { return paybacks_; }

  private:
    void Follow(const std::shared_ptr<UnitData>& unit);
    void Credit(const UnitData& unit, const ResourceData& r);
    void TrackBuildings();
    double RecentIncomePerMinute() const;
    RewardSizes MeasureRewards() const;
    static double Sum(const ResourceData& r) { return static_cast<double>(r.food + r.gold + r.elixir); }

    std::vector<Subscription> subscriptions_;
    std::vector<double> incomeByMinute_;  // food + gold + elixir handed in during each minute
    std::vector<int> movesByMinute_;
    std::vector<double> longestWaitByMinute_;  // the longest wait for a move that ended in each minute
    ResourceData incomeAtMinuteStart_;
    ResourceData lastMinute_;
    int movesAtMinuteStart_ = 0;
    double lastMove_ = 0;
    double longestWait_ = 0;
    int unpaidInFirstHour_ = 0;
    int levelAt60_ = -1;               // the player's level at the end of minute 60
    std::string firstMap_;             // the map whose buildings' paybacks are measured
    std::map<int, Payback> paybacks_;  // by slot
    struct Arrival {
        double minute;
        std::string map;
    };
    std::vector<Arrival> travels_;
};

}  // namespace thornvale
