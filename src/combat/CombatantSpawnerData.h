#pragma once
// A neighbouring town's mind, kept by its spawner building: the counters behind its automatic spawns,
// its answers to the player's warriors, merges of its own warriors, raids on the player's elixir mines
// and occupations of the player's buildings.
#include <cstdint>
#include <memory>

#include "core/BaseData.h"
#include "core/DateTime.h"
#include "platform/Json.h"

namespace thornvale {

class BuildingData;
class CombatantSpawnerConfig;
class TownData;
class UnitData;

class CombatantSpawnerData : public BaseData {
  public:
    int buildingId = 0;
    int turn = 0;             // the player's warriors added since the spawner exists
    int autoSpawnTurn = -1;   // firings of the automatic timer; the first firing only arms it
    int levelMax = 0;         // highest level among the warriors this building produced
    int levelMaxCount = 0;    // how many of them were of level levelMax
    DateTime lastTimeOccupy;  // the earliest date until the first occupation

    // Enters the record into the map's record list; only on the first entry it also listens to the
    // town's new units.
    void InitUpdateAction();
    // The automatic spawn; without a delay list for this neighbour the spawner sleeps.
    void Update();

    // Every unit added to the town: the player's warriors are answered (from the second on), the
    // building's own ones counted, merged and put to work.
    void OnUnitSpawned(const std::shared_ptr<UnitData>& other, bool merged);
    void OnOwnerWarriorSpawned(UnitData& unit);
    // The neighbour's answers to its units' life events.
    void OnUnitIdle(UnitData& unit);
    void OnUnitFinishJob(UnitData& unit);
    void OnUnitFinishFight(UnitData& unit);
    // A player's elixir mine with room and stock, drawn with a chance proportional to its distance.
    std::shared_ptr<BuildingData> GetNearestElixirMine(const UnitData& unit) const;

    // The building of buildingId in the current town, cached on first use.
    std::shared_ptr<BuildingData> buildingData() const;

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("buildingId", buildingId);
        io("turn", turn);
        io("autoSpawnTurn", autoSpawnTurn);
        io("levelMax", levelMax);
        io("levelMaxCount", levelMaxCount);
        io("lastTimeOccupy", lastTimeOccupy);
    }

  private:
    const CombatantSpawnerConfig* Config() const;
    int Neighbour() const;  // the index into the per-neighbour lists, townId - 1
    // The merge attempt; true when the unit went off to merge.
    bool TryMerge(UnitData& unit);
    void AddUnitAtBuilding(const std::string& name, int level);

    mutable std::weak_ptr<BuildingData> buildingData_;
    std::weak_ptr<TownData> listening_;
    std::uint64_t addedToken_ = 0;
};

}  // namespace thornvale
