#pragma once
// The player level: experience gathered from play time, the level it unlocks and the rewards collected.
// The level is capped by the number of locations the player owns.
#include "core/LevelConfig.h"
#include "core/Refusal.h"

namespace thornvale {

class LevelData {
  public:
    int level = 1;
    int rewared = 1;  // highest level whose reward was collected; a reward is pending below `level`
    double time = 0;  // seconds of play not yet turned into experience
    int exp = 0;      // experience towards the next level

    // Adds experience up to what the current level needs. At the level cap experience is held at 0 and
    // the level is pinned to the cap. Marks the profile modified.
    void AddExp(int add);
    // The cap for the locations the loaded profile owns.
    int GetLevelMax() const;
    bool CanUpgradeLevel() const { return !CanUpLevel(); }
    // Why the level-up button would be refused: at the cap, or too little experience.
    Check CanUpLevel() const;
    // Raises the level by one when the experience and the cap allow it.
    void UpLevel();
    bool HasReward() const { return rewared < level; }

    // Levels start at 1; experience and collected rewards are never negative.
    void CheckRead(const std::string& path) const;

    template <class Io>
    void Fields(Io& io) {
        io("level", level);
        io("rewared", rewared);
        io("time", time);
        io("exp", exp);
    }

  private:
    // The level table of the common configuration; a game without it loaded cannot level up, so its
    // absence is a start-up error and throws std::logic_error.
    static const LevelConfig& Config();
};

}  // namespace thornvale
