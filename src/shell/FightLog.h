#pragma once
// The fights of a headless run, for the per-minute report and the summary: each fighting area from its
// opening to its closing, who took part, who won, who died, and the loot the player took.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceData.h"

namespace thornvale {

class FightingAreaData;
class TownData;
class UnitData;

class FightLog {
  public:
    // Called after every frame: notes new fights and new fighters, and closes the fights that ended.
    void Observe(const TownData& town, double gameSeconds);
    void AddLoot(const ResourceData& loot);

    int fights = 0;     // fights opened
    int won = 0;        // ended with a living fighter of the player's and no living enemy
    int lost = 0;       // ended with a living enemy and no living fighter of the player's
    int unitsDied = 0;  // fighters of either side killed in fights that ended
    std::int64_t lootGold = 0, lootFood = 0;
    // The enemy warriors in the town now, not leaving.
    static int CountEnemies(const TownData& town);
    // One line per ended fight, in the order they ended.
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    struct Fight {
        double start = 0;
        std::vector<std::shared_ptr<UnitData>> ours, theirs;
    };
    void Close(const Fight& fight, double gameSeconds);

    std::map<std::shared_ptr<FightingAreaData>, Fight> open_;
    std::vector<std::string> lines_;
};

}  // namespace thornvale
