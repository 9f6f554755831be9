#pragma once
// A town on the map: the player's own (index 0) or a neighbour. It owns every building, unit, fighting
// area, buff and quest record of its side, its stock of resources and its relations with enemy towns.
// Lists indexed by enemy town (foeLevels, offerElixirRates) use entry townId - 1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/FightingAreaData.h"
#include "core/BaseData.h"
#include "core/Money.h"
#include "core/OrderedMap.h"
#include "core/Refusal.h"
#include "core/ResourceData.h"
#include "core/Vector3.h"
#include "platform/Event.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "town/BuffConfig.h"
#include "town/BuffData.h"
#include "town/BuildingList.h"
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
    // Every unit of the map that belongs to or visits this town, enemies included, in increasing id order:
    // AddUnit appends a fresh id, removal keeps the order and reading a document restores it.
    std::vector<std::shared_ptr<UnitData>> units;
    BuildingList buildings;  // at most one per building slot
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

    TownData() = default;

    // The first town of the current map, or nothing when no map is loaded.
    static std::shared_ptr<TownData> Current();

    // Day and night, called by the day clock after every record's own hook.
    void OnNewDay() override;
    void OnNewNight() override;
    // Sends home the units queued at buildings that are closed in the current phase.
    void OnWorkingDayTimeChanged();

    // Resources.
    void AddResource(const ResourceData& delta);
    bool CheckEnoughResource(const ResourceData& res) const;
    void CheckX2ResourcesFromBuff(ResourceData& res) const;
    ResourceData GetTotalResourcePerHour() const;
    ResourceData GetOneTypeResourcePerHour(Random& random) const;
    ResourceData GetOfflineResources(double offlineHour) const;
    ResourceData GetHidenTreasureResources() const;
    void ReceiveHidenTreasureResource();

    // Enemy towns.
    void UpdateFoeStatus(int townId);
    bool CheckFoeStatus(int townId, int type) const;
    std::vector<std::shared_ptr<UnitData>> GetListWarriorNotEnoughResources(int townId) const;

    // Buildings.
    void UnlockBuilding(int buildingIndex, bool ignoreCost);
    void FinishUnlockBuilding(const std::shared_ptr<BuildingData>& building);
    void ApplyUnlockBuilding(const std::shared_ptr<BuildingData>& building);
    void UpgradeBuildingItem(const std::shared_ptr<BuildingData>& building, const std::string& item);
    void FinishBuildingItem(const std::shared_ptr<BuildingData>& building, const std::string& item);
    void ResearchItem(const std::string& item);
    int GetResearchLevel(const std::string& research) const;
    bool CheckRequireResearch(const OrderedMap<int>& config) const;

    // Units.
    void HireUnit(const std::string& unit, int level, const std::shared_ptr<BuildingData>& building);
    void FinishHireUnit(const std::string& unit, int level, const std::shared_ptr<BuildingData>& building);
    std::shared_ptr<UnitData> AddUnit(const std::string& name, int building, int level, Vector3 position,
                                      bool merged);
    void RemoveUnit(const std::shared_ptr<UnitData>& unit);
    void NoticeUnitRemoved(const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason);
    void OnUnitDied(int unitId);
    int GetUnitMaxLevel(const std::string& unit, int townId = 0) const;
    void SetUnitLevel(const std::string& unit, int level);

    // Player operations. Each query answers why its act would be refused (nothing when it may go ahead);
    // the act does nothing unless its query passes. Buttons, the script and the policy all ask the query.
    Check CanUnlockBuilding(int buildingIndex) const;
    // The construction cost of the building slot `buildingIndex` for the player now; nothing when free
    // or when the slot is unknown.
    std::optional<ResourceData> GetUnlockCost(int buildingIndex) const;
    Check CanFinishUnlockBuilding(const std::shared_ptr<BuildingData>& building) const;
    Check CanUpgradeBuildingItem(const std::shared_ptr<BuildingData>& building,
                                 const std::string& item) const;
    // Research is an item upgrade of the home building.
    Check CanResearch(const std::string& item) const;
    void Research(const std::string& item);
    Check CanHireUnit(const std::string& unit, int level,
                      const std::shared_ptr<BuildingData>& building) const;
    Check CanFireUnit(const std::shared_ptr<UnitData>& unit) const;
    void FireUnit(const std::shared_ptr<UnitData>& unit);
    Check CanMergeUnits(const std::shared_ptr<UnitData>& unit1, const std::shared_ptr<UnitData>& unit2) const;
    void MergeUnits(const std::shared_ptr<UnitData>& unit1, const std::shared_ptr<UnitData>& unit2);
    // Finishing a running construction, upgrade or hire at once for coins.
    static std::int64_t GetSkipCost(const BuildingUpgradeData& upgrade);
    Check CanSkipUpgrade(const std::shared_ptr<BuildingData>& building,
                         const std::shared_ptr<BuildingUpgradeData>& upgrade) const;
    void SkipUpgrade(const std::shared_ptr<BuildingData>& building,
                     const std::shared_ptr<BuildingUpgradeData>& upgrade);
    // Nothing when the stock covers `cost`, else a refusal naming what is short.
    Check CanAfford(const ResourceData& cost) const;

    // Look-ups: the first match in list order, or nothing.
    std::shared_ptr<BuildingData> GetBuildingBySlot(int slot) const;
    std::shared_ptr<BuildingData> GetBuildingHome() const;
    std::shared_ptr<BuildingData> GetBuildingMarket() const;
    std::shared_ptr<BuildingData> GetBuildingByName(const std::string& name, int townId) const;
    int CountBuilding(const std::string& name, int townId) const;
    std::shared_ptr<UnitData> GetUnitById(int farmerId) const;
    // The same unit without a share of it, for loops that only visit the units a building lists.
    UnitData* FindUnit(int farmerId) const;
    std::shared_ptr<UnitData> GetUnitByName(const std::string& name) const;
    std::vector<std::shared_ptr<UnitData>> GetUnitsByName(const std::string& name, int townId) const;
    int CountWarriors(int townId) const;
    // Every side's warriors still in town, in list order, found without a pass over every unit.
    std::vector<std::shared_ptr<UnitData>> GetWarriorsInTown() const;
    int CountWorkers(int townId) const;
    std::vector<std::shared_ptr<UnitData>> GetListCombatantUnits(int townId) const;
    std::vector<std::shared_ptr<UnitData>> GetListStaffUnits(int townId) const;
    std::shared_ptr<FightingAreaData> GetFightingAreaById(int id) const;
    int CountFightingArea() const { return static_cast<int>(fightingAreas.size()); }

    // Buffs and research bonuses.
    std::shared_ptr<BuffData> GetBuff(BuffType type) const;
    bool IsBuffActived(BuffType type) const;
    std::shared_ptr<BuffData> AddBuff(BuffType type, int duration);
    std::shared_ptr<BuffData> AddBuff(const BuffConfig& buffConfig);
    int GetBonusElixirPercent(int townId) const;
    int GetBonusAttackPercent(int townId) const;
    int GetBonusPointPercent(int townId) const;
    int GetBonusHPRegenPercent(int townId) const;

    // Placement and fight set-up.
    int GetFreeWorkingSlot(const BuildingData& building) const;
    std::shared_ptr<BuildingData> GetStressChargeBuilding(const UnitData& farmer) const;
    void RemoveWaitingUnitFromBuilding(BuildingData& chargeBuilding, int farmer);
    // The highest place taken in the building's line by a unit other than `arriving`; -1 for none.
    int GetLastWaitingPlace(BuildingData& building, int arriving) const;
    std::shared_ptr<BuildingData> GetBuildingDropTarget(const UnitData& farmer) const;
    bool ContainUnitCanMergeWith(int& u1, int& u2) const;
    std::shared_ptr<UnitData> FindUnitCanMergeWithUnit(const UnitData& unit) const;
    void SetUpMerge(const std::shared_ptr<UnitData>& unit1, const std::shared_ptr<UnitData>& unit2);
    bool CheckCanOpenFightWith(const UnitData& target) const;
    // Why `fromUnit` may not fight `targetUnit` now, or nothing when it may; SetupFighting does nothing
    // unless this passes.
    Check CanSetupFighting(const UnitData& fromUnit, const UnitData& targetUnit) const;
    void SetupFighting(const std::shared_ptr<UnitData>& fromUnit, const std::shared_ptr<UnitData>& targetUnit,
                       bool isManual);
    std::shared_ptr<FightingAreaData> AddFightingArea(Vector3 position, Vector3 dir);
    void RemoveFightingArea(const std::shared_ptr<FightingAreaData>& area);

    // Quests. Each quest key counts one kind of event; an event counts only for a quest of its own kind,
    // so a building and an item of the same name never count for each other.
    std::shared_ptr<QuestData> GetQuestByName(const std::string& name) const;
    std::shared_ptr<QuestData> AddQuest(const std::string& name);
    std::shared_ptr<QuestData> GetOrAddQuest(const std::string& name);
    void UpdateQuestProgress(const std::string& name);
    void CheckUnlockBuildingQuest(const std::string& name);
    void CheckUpgradeBuildingQuest(const std::string& item);
    void CheckHireUnitQuest(const UnitData& unit);
    // Records whose current stage can be claimed: the quest button's badge.
    int CountFinishedQuests() const;
    // Whether the current stage of quest `name` can be claimed now.
    Check CanClaimQuest(const std::string& name) const;
    // Pays the current stage's reward and moves to the next stage, once per finished stage.
    void ClaimQuest(const std::string& name);
    // The quest list: every configured quest not yet done (with a fresh, unstored record where the town
    // has none), claimable ones first, then by sorting order.
    std::vector<std::shared_ptr<QuestData>> GetQuestList() const;
    // The value at a "/"-separated path in the town's saved form: field names, list indexes, and "Count"
    // for a list's size ("units/Count", "buildings/0/id"). A path that leads nowhere answers nothing and
    // is logged once.
    std::optional<Json> GetValueByField(const std::string& fieldPath) const;

    // Counts and indices in range, no null building (a null unit is skipped wherever units are walked).
    void CheckRead(const std::string& path) const;

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("index", index);
        io("day", day);
        io("resources", resources);
        io("rdSeed", rdSeed);
        io("units", units);
        if constexpr (std::is_same_v<Io, JsonReader>) KeepUnitsInIdOrder();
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
    // Sorts a list read from a document by id, nulls first, and drops the columns read from the old list;
    // AddUnit lifts a stale generateUnitId.
    void KeepUnitsInIdOrder();
    static int UnitOrderId(const std::shared_ptr<UnitData>& unit);
    void RebuildUnitIds() const;
    void DropUnitColumns();
    // Where the unit with this id stands in `units`, or units.size() when none does.
    std::size_t UnitIndex(int farmerId) const;

    // Most town rules read the first town of the map; a town outside a loaded map stands for itself.
    const TownData& CurrentOr() const;

    int fightCount = 0;  // fights the player ordered since the town was loaded; not saved
    // The ids of `units` side by side, so a look-up halves over packed numbers instead of visiting a
    // unit at every step, and beside them the units they were read from. Anyone may change `units`, so a
    // hit is checked against the list (the same object there still has its id: ids are never
    // reassigned, and the check reads the list, not the unit) and a stale column is rebuilt.
    mutable std::vector<int> unitIds_;
    mutable std::vector<const UnitData*> unitPtrs_;
    // The places in `units` of the warriors, kept with the columns above. A unit is a warrior from the
    // moment it is made or read (its kind's combat table), never later, so only a changed list can make
    // this stale, and a listed warrior's place is checked against the column at each use.
    mutable std::vector<std::uint32_t> warriorPlaces_;
};

}  // namespace thornvale
