#pragma once
// The fights of a headless run, for the per-minute report and the summary: each fighting area from its
// opening to its closing, who took part, who won, who died, and the loot the player took; and what the
// neighbours did around the fights: the buildings' places they occupied and the merges of their warriors.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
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
    int occupations = 0;        // places of the player's buildings an enemy was sent to occupy
    int enemyMerges = 0;        // merges of the neighbours' warriors
    int mergesAfterFights = 0;  // of those, merges of a warrior that had come out of a fight alive
    // The enemy warriors in the town now, not leaving.
    static int CountEnemies(const TownData& town);
    // Places of the player's buildings held by an enemy now (on its way there or sitting on it).
    static int CountOccupied(const TownData& town);
    // One line per ended fight, in the order they ended.
    const std::vector<std::string>& Lines() const { return lines_; }
    // One line per occupation, in the order they started, with when it was held and freed.
    std::vector<std::string> OccupationLines() const;
    // One line per enemy merge, in the order they started.
    const std::vector<std::string>& MergeLines() const { return mergeLines_; }

  private:
    struct Fight {
        double start = 0;
        std::vector<std::shared_ptr<UnitData>> ours, theirs;
    };
    struct Occupation {
        std::string text;  // who, where
        double start = 0, held = -1, freed = -1;
    };
    void Close(const Fight& fight, double gameSeconds);
    void ObserveOccupations(const TownData& town, double gameSeconds);
    void ObserveMerges(const TownData& town, double gameSeconds);

    std::map<std::shared_ptr<FightingAreaData>, Fight> open_;
    std::vector<std::string> lines_;
    std::vector<Occupation> occupationLog_;
    // (building id, place) -> (occupier id, its entry in occupationLog_)
    std::map<std::pair<int, int>, std::pair<int, std::size_t>> occupied_;
    std::set<int> survivors_;  // enemy warriors that came out of a fight alive
    std::set<int> merging_;    // enemy warriors whose merge has been counted
    std::vector<std::string> mergeLines_;
};

}  // namespace thornvale
