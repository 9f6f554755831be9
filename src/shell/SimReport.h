#pragma once
// What a designer reads after a headless run: one row per game minute, and a summary at the end.
#include <ostream>
#include <string>
#include <vector>

#include "shell/FightLog.h"

namespace thornvale {

// What the headless player did with the bonuses, counted by the driver.
struct SimCounters {
    int questsClaimed = 0;
    int eventsOffered = 0;
    int eventsChosen = 0;
    int dailyClaimed = 0;
    int spins = 0;
    int flyingClaimed = 0;
    int medalsActivated = 0;
};

class BalanceLog;

class SimReport {
  public:
    // The columns: time, day and phase, level, money, the four resources, buildings, units by status
    // group and units by kind (one column per unit kind the map knows), then coins, the bonus counters,
    // the customers in town and the market's stock of cargo.
    explicit SimReport(std::vector<std::string> unitKinds) : unitKinds_(std::move(unitKinds)) {}

    std::string Header() const;
    // The current map's state as one row; `minute` is game time since the start of the run.
    std::string Row(double minute, const SimCounters& counters = {}) const;
    // A short human-readable summary of the current map, its quests, events and bonuses.
    void WriteSummary(std::ostream& out) const;
    // Adds the fight columns to every row and the fights to the summary.
    void SetFightLog(const FightLog* fights) { fights_ = fights; }
    // Adds the balance columns to every row: the income of the minute (food, gold and elixir handed in
    // from work) and the same by resource, the player's moves, the units sent away unpaid and the medals
    // used so far, and the doubles running ("none" when none is).
    void SetBalanceLog(const BalanceLog* balance) { balance_ = balance; }

  private:
    std::vector<std::string> unitKinds_;
    const FightLog* fights_ = nullptr;
    const BalanceLog* balance_ = nullptr;
};

}  // namespace thornvale
