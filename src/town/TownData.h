#pragma once
// A town on the map: the player's own (index 0) or a neighbour. It owns every building, unit, fighting
// area, buff and quest record of its side, its stock of resources and its relations with enemy towns.
// Lists indexed by enemy town (foeLevels, offerElixirRates) use entry townId - 1.
#include <memory>
#include <string>
#include <vector>

#include "combat/FightingAreaData.h"
#include "core/BaseData.h"
#include "core/Money.h"
#include "core/OrderedMap.h"
#include "core/ResourceData.h"
#include "platform/Event.h"
#include "platform/Json.h"
#include "town/BuffData.h"
#include "town/QuestData.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {

// Derives from the timed record for its day and night hooks only; it never enters the record list, so
// its dates mean nothing.
class TownData : public BaseData {
  public:
    int index = 0;           // position in MapData::towns
    int day = 0;             // the day clock adds 1 to the first town's counter at every dawn
    ResourceData resources;  // the stock; amounts may go negative (a deficit)
    int rdSeed = 0;          // seed of the hidden-treasure draw, so shown and granted amounts agree
    // Every unit of the map that belongs to or visits this town, enemies included.
    std::vector<std::shared_ptr<UnitData>> units;
    std::vector<std::shared_ptr<BuildingData>> buildings;  // at most one per building slot
    std::vector<std::shared_ptr<FightingAreaData>> fightingAreas;
    std::vector<int> foeLevels;            // per enemy town: 0 not hostile, 1 foe
    std::vector<double> offerElixirRates;  // per enemy town: elixir share accepted from an offer, 0 none
    std::vector<std::shared_ptr<BuffData>> buffs;  // at most one per type; expired ones are reused
    OrderedMap<int> unitLevels;                    // unit kind -> highest level unlocked
    std::vector<std::shared_ptr<QuestData>> quests;
    std::vector<int> lockingBuildings;  // slots the tutorial keeps locked
    int loseDay = 0;                    // the day the current deficit began; 0 while none is counted
    int generateUnitId = 1;             // next unit id; ids are never reused within a map
    int generateFightingAreaId = 1;

    // Attached at run time by views and records, never saved.
    Event<const Money&> OnProductSold;  // nothing in the game raises it
    Event<> OnNewDayPassed;
    Event<> OnNewNightPassed;
    Event<int> OnBuildingUnlocked;                              // slot index
    Event<int> OnBuildingStartBuild;                            // slot index
    Event<const std::shared_ptr<UnitData>&, bool> OnUnitAdded;  // (unit, merged)
    Event<const std::shared_ptr<UnitData>&, UnitData::LeaveTownReason> OnUnitRemoved;
    Event<const std::string&> OnItemResearched;
    Event<const std::shared_ptr<FightingAreaData>&> OnFightingAreaCreated;
    Event<const std::shared_ptr<FightingAreaData>&> OnFightingAreaRemoved;
    Event<int> OnEnemyFoeStatusChanged;  // enemy town id
    Event<> OnGameLosed;

    // The first town of the current map, or nothing when no map is loaded.
    static std::shared_ptr<TownData> Current();

    // Starts (or, ignoring the cost, completes at once) the building of a slot.
    void UnlockBuilding(int buildingIndex, bool ignoreCost);
    // The fighting area with that id, or nothing.
    std::shared_ptr<FightingAreaData> GetFightingAreaById(int id) const;

    void OnNewDay() override {}
    void OnNewNight() override {}

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("index", index);
        io("day", day);
        io("resources", resources);
        io("rdSeed", rdSeed);
        io("units", units);
        io("buildings", buildings);
        io("fightingAreas", fightingAreas);
        io("foeLevels", foeLevels);
        io("offerElixirRates", offerElixirRates);
        io("buffs", buffs);
        io("unitLevels", unitLevels);
        io("quests", quests);
        io("lockingBuildings", lockingBuildings);
        io("loseDay", loseDay);
        io("generateUnitId", generateUnitId);
        io("generateFightingAreaId", generateFightingAreaId);
    }

  private:
    int fightCount = 0;  // fights the player ordered since the town was loaded; not saved
};

}  // namespace thornvale
