#pragma once
// A neighbouring town's mind, kept by its spawner building: the counters behind its automatic spawns,
// its answers to the player's warriors, and its occupations.
#include <memory>

#include "core/BaseData.h"
#include "core/DateTime.h"
#include "platform/Json.h"

namespace thornvale {

class BuildingData;
class UnitData;

class CombatantSpawnerData : public BaseData {
  public:
    int buildingId = 0;
    int turn = 0;             // the player's warriors added since the spawner exists
    int autoSpawnTurn = -1;   // firings of the automatic timer; the first firing only arms it
    int levelMax = 0;         // highest level among the warriors this building produced
    int levelMaxCount = 0;    // how many of them were of level levelMax
    DateTime lastTimeOccupy;  // the earliest date until the first occupation

    // Enters the record into the map's record list; the spawn step is installed only on the first entry.
    void InitUpdateAction();
    // One automatic spawn. It arrives with the spawner rules.
    // Sending enemy units arrives with the spawner rules; until then the spawner sleeps instead of
    // falling due on every frame.
    void Update() { nextUpdateDate = DateTime::MaxValue(); }

    // The neighbour's answers to its units' life events. They arrive with the spawner rules.
    void OnUnitIdle(UnitData& /*unit*/) {}
    void OnUnitFinishJob(UnitData& /*unit*/) {}
    void OnUnitFinishFight(UnitData& /*unit*/) {}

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
    // The building of buildingId, looked up in the current town on first use; never saved.
    std::weak_ptr<BuildingData> buildingData_;
};

}  // namespace thornvale
