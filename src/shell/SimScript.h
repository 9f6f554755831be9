#pragma once
// Player operations at given game times, for headless runs: one JSON object a line, such as
//     {"at": 120, "do": "UnlockBuilding", "slot": 3}
// Every line is checked before anything runs; a bad line is an error naming the line and the field.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Refusal.h"

namespace thornvale {

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScriptOperation {
    double at = 0;   // game seconds from the start of the run
    std::string op;  // UnlockBuilding, FinishUnlockBuilding, UpgradeBuildingItem, Research, HireUnit,
                     // FireUnit, MergeUnits, SkipUpgrade, UpLevel, ElixirOffer, ClaimQuest,
                     // ReceiveDailyReward, StartLuckySpin, CatchFlyingReward, ChooseEventOption,
                     // ActiveMedal
    int slot = -1;
    std::string item;  // an item of the building, or a research of the home building
    std::string unit;  // a unit kind to hire
    int level = 0;
    int unitId = 0;       // the unit fired, or the first of two to merge
    int otherId = 0;      // the second unit to merge
    bool accept = false;  // the answer to the elixir offer
    std::string name;     // a quest or a medal
    int issue = -1;       // an offered random event
    int option = -1;      // its chosen option; -1 closes it
    int line = 0;         // where it came from, for messages
};

class SimScript {
  public:
    // Parses and checks every line; throws ScriptError("line N: field: problem").
    static std::vector<ScriptOperation> Parse(const std::string& text);
    // Applies one operation to the current town through the game's own check and act: an operation the
    // game refuses does nothing and answers why.
    static Check Apply(const ScriptOperation& operation);
};

}  // namespace thornvale
