#pragma once
// The measures a designer balances a map by, taken during a headless run: what the town earns from work
// each minute, how often the player can make a move and the longest wait for one, the units that leave
// unpaid, and the size of an offline reward in minutes of the play before it.
#include <iosfwd>
#include <memory>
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
    // The `balance:` block of the summary.
    void Write(std::ostream& out) const;

  private:
    void Follow(const std::shared_ptr<UnitData>& unit);
    double RecentIncomePerMinute() const;
    RewardSizes MeasureRewards() const;
    static double Sum(const ResourceData& r) { return static_cast<double>(r.food + r.gold + r.elixir); }

    std::vector<Subscription> subscriptions_;
    std::vector<double> incomeByMinute_;  // food + gold + elixir handed in during each minute
    std::vector<int> movesByMinute_;
    std::vector<double> longestWaitByMinute_;  // the longest wait for a move that ended in each minute
    ResourceData incomeAtMinuteStart_;
    int movesAtMinuteStart_ = 0;
    double lastMove_ = 0;
    double longestWait_ = 0;
    int unpaidInFirstHour_ = 0;
    int levelAt60_ = -1;  // the player's level at the end of minute 60
};

}  // namespace thornvale
