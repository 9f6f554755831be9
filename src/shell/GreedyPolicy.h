#pragma once
// Plays like an attentive player, for headless runs: builds what it can afford, upgrades the cheapest
// item it can afford, hires up to the warrior cap, collects rewards and goes to the next location once
// it is reached. One decision per call; after a move that changes the location played, the caller loads
// its map (`GameShell::InitFactory`).
#include <string>
#include <vector>

#include "shell/SimReport.h"

namespace thornvale {

class EventConfig;
class TownData;

class GreedyPolicy {
  public:
    // Makes at most one move in the current town; answers what it did, or empty for nothing.
    static std::string Act();
    // Takes what the bonuses offer now: claimable quests, the daily gift, spins, a flying reward in the
    // air. Answers one line per thing taken and counts them.
    static std::vector<std::string> CollectBonuses(SimCounters& counters);
    // The option of `event` whose result is worth most in resources, or -1 (close) when none is worth
    // more than nothing.
    static int ChooseEventOption(const EventConfig& event);
    // Whether the town holds less elixir than its open moves ask for. Only then is the elixir offer, which
    // pays customers' gold as a share of it in elixir, worth accepting.
    static bool WantsElixir(const TownData& town);
};

}  // namespace thornvale
