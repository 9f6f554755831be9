#pragma once
// Plays like an attentive player, for headless runs: builds what it can afford, upgrades the cheapest
// item it can afford, hires up to the warrior cap and collects rewards. One decision per call.
#include <string>

namespace thornvale {

class TownData;

class GreedyPolicy {
public:
    // Makes at most one move in the current town; answers what it did, or empty for nothing.
    static std::string Act();
};

}  // namespace thornvale
