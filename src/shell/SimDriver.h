#pragma once
// The headless game: runs the shell frame by frame on a manual clock, applies scripted or greedy player
// moves, answers popups by policy, and reports.
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Clock.h"
#include "shell/BalanceLog.h"
#include "shell/FightLog.h"
#include "shell/GameShell.h"
#include "shell/SimReport.h"
#include "shell/SimScript.h"

namespace thornvale {

struct SimOptions {
    double seconds = 3600;            // game time played
    DateTime start;                   // the clock at the start of the run
    int fps = 30;                     // frames per game second
    std::optional<double> awayHours;  // halfway through, the player closes the game for this long
    std::vector<ScriptOperation> script;
    bool greedy = false;
    std::string map;      // the map played (a world-map factory name); empty: the profile's current location
    bool bonuses = true;  // the greedy player also takes quests, events, gifts, spins and flying rewards
    std::ostream* csv = nullptr;                     // one row per game minute
    std::function<void(double fraction)> progress;   // called now and then while the run goes on
    double autosaveSeconds = 60;                     // game seconds between autosaves
    std::function<void(double played)> everySecond;  // called after each whole game second played
    std::ostream* slotList = nullptr;  // set: load the map, list its slots and units here, and play nothing
};

// The factory names of the world map, in its order, for messages that list the playable maps.
std::vector<std::string> KnownMaps();

// A script line the game refused.
struct ScriptRefusal {
    double at = 0;  // game seconds when it was tried
    int line = 0;
    std::string op;
    Refusal refusal;
};

class SimDriver {
  public:
    SimDriver(MapSceneHost& scenes, SimOptions options) : scenes_(scenes), options_(std::move(options)) {}

    // Plays the run to its end and quits as a player would, so the store holds the result. The clock
    // and the random source are the caller's (a ManualClock and a seeded GlobalRandom). A map no
    // location plays is a caller error (std::invalid_argument).
    void Run(ManualClock& clock);
    // Why these options cannot run, or nothing: the clock of a run must stay well inside the calendar,
    // or every timer saturates at its last day and fires at every frame.
    static std::optional<std::string> Problem(const SimOptions& options);
    // The map was lost during the run, which then stopped.
    bool MapLost() const { return mapLost_; }
    const GameShell::SaveStats& AutosaveStats() const { return autosaveStats_; }
    // What happened, for the summary: one line per popup answered and move made.
    const std::vector<std::string>& Journal() const { return journal_; }
    // The run's fights, for the summary.
    const FightLog& Fights() const { return fights_; }
    // The balance measures of the run, for `--report balance`.
    const BalanceLog& Balance() const { return balance_; }
    const SimCounters& Counters() const { return counters_; }
    // The script lines the game refused, in the order they were tried.
    const std::vector<ScriptRefusal>& Refusals() const { return refusals_; }

  private:
    ShellPopups Popups();
    void Note(double gameSeconds, const std::string& what);
    bool TakesBonuses() const { return options_.greedy && options_.bonuses; }
    // The flying object's part, played for the view: a flight starts whenever one is due.
    void FlyRewards();

    MapSceneHost& scenes_;
    SimOptions options_;
    std::vector<std::string> journal_;
    FightLog fights_;
    BalanceLog balance_;
    std::vector<ScriptRefusal> refusals_;
    double playedSeconds_ = 0;
    SimCounters counters_;
    bool mapLost_ = false;
    std::set<int> announcedEvents_;  // events offered to a run without a policy
    GameShell::SaveStats autosaveStats_;
};

}  // namespace thornvale
