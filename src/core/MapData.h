#pragma once
// The state of the map being played: its money, its towns, its timed records and the day clock that
// drives them, and the geometry its scene supplies.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BaseData.h"
#include "core/DayTime.h"
#include "core/ElixirOfferData.h"
#include "core/Money.h"
#include "core/RecordList.h"
#include "core/ResourceData.h"
#include "core/Vector3.h"
#include "paths/PathData.h"
#include "platform/Event.h"

namespace thornvale {

class BuildingData;
class TownData;
class UnitContactClock;
class UnitData;

class MapData {
  public:
    // The map being played, and its dirty flag (views refresh while it is set).
    static std::shared_ptr<MapData> current;
    static bool modified;

    std::string name;
    bool finished = false;  // the map was lost; its next load starts a new one
    Money money;
    std::optional<ResourceData> resouces;  // never set; kept so documents keep their shape
    std::shared_ptr<BaseData> dayClock = std::make_shared<BaseData>();
    std::shared_ptr<ElixirOfferData> offerElixir;
    std::vector<std::shared_ptr<TownData>> towns;
    bool isOffline = false;
    DateTime lastUpdateTime;
    DateTime crTime;
    DayTime dayTime = DayTime::Day;
    bool lockDay = false;
    PathData path;       // walking graph, set from the scene after each load
    PathData blockPath;  // obstacle outlines, set from the scene after each load
    std::vector<Vector3> outMapPoints;
    std::shared_ptr<UnitContactClock> contactClock;  // not stored: made again at each load

    // Raised with the offered share when the elixir offer comes round; the shell opens its popup.
    Event<float> OnElixirOffered;

    MapData();

    // The records the tick runs: one list for the process, emptied whenever a map is loaded.
    static RecordList& Records() { return listData; }
    // Enters `data` into the record list unless it is already there; answers whether it was entered.
    static bool AddData(const std::shared_ptr<BaseData>& data) { return listData.Add(data); }

    // Storage.
    // Empties the record list and makes the stored map current, or a new one when there is none, it is
    // lost, or it cannot be read (its text is then kept under a backup key).
    static std::shared_ptr<MapData> LoadData(const std::string& name);
    // Marks the map offline and writes it.
    static void SaveData(MapData& instance);
    // SaveData for moments the game cannot stop at: a failure is logged, the map stays dirty for the
    // next save, and the answer is false.
    static bool TrySaveData(MapData& instance);
    static std::shared_ptr<MapData> CreateNewData(const std::string& name);
    // A map document read with the real reader, without making it current or touching the record list.
    static std::shared_ptr<MapData> ParseDocument(std::string_view text);
    std::string ToDocument() const;

    // The main tick, run once per frame. Answers the offline hours to reward, or 0.
    double ProcessFactoryData(DateTime timeNow, bool init);
    // Pushes every record later by `hours`, except those that keep real time or are parked far ahead.
    void AddAllUpdateTime(double hours);
    // Registers the records of the town at `index` (a caller error when out of range).
    void InitAutoUpdateEvent(int index);
    void InitNewDayClockEvent();
    // Registers every automatic record: each town's, the day clock, the elixir offer and the clock of
    // contacts between units (so headless runs see the same fights as the window). Registering twice
    // enters each once.
    void InitAutoUpdateEvents();
    float GetDays() const;

    // The player-level timer, fed by ordinary ticks while this map is the newest location owned.
    void UpdateLevel(double addTimeSec);
    // Pays the pending level-up reward of the first uncollected level; nothing when none is pending.
    void ReceiveLevelUpReward(bool withAds);
    // What the reward of `level` pays without a video, in the current town.
    static ResourceData GetLevelUpReward(int level);

    // Money.
    bool CheckEnoughMoney(const Money& cost) const { return money >= cost; }
    bool CheckAndSpendMoney(const Money& cost);
    void AddMoney(const Money& add, const std::string& source);

    // Towns.
    void UnlockTown(DateTime unlockTime);
    std::shared_ptr<TownData> GetWorkshopByIndex(int index) const;

    // Searches, within a distance of 1000.
    Vector3 GetNearestOutMapPoint(Vector3 point) const;
    static std::shared_ptr<BuildingData> FindNearestBuilding(
        const std::vector<std::shared_ptr<BuildingData>>& buildings, Vector3 from);
    int GetNearestFightingArea(Vector3 pos) const;
    // Of buildings paired with how much each serves the unit, the one with the lowest (walk time + wait
    // time) / amount below 100000, the first of equals winning; nothing when none scores below that.
    std::shared_ptr<BuildingData> FindFastestBuildingForWorking(
        const std::vector<std::pair<std::shared_ptr<BuildingData>, int>>& buildings,
        const UnitData& unit) const;

    bool IsShowInterstinialAds() const;

    // Replaces the elixir offer by a new one; the old record is retired so it stops firing.
    void CreateElixirOffer();

    // A read document must name its map and hold its day clock and at least one town.
    void CheckRead(const std::string& path) const;

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("finished", finished);
        io("money", money);
        io("resouces", resouces);
        io("dayClock", dayClock);
        io("offerElixir", offerElixir);
        io("towns", towns);
        io("isOffline", isOffline);
        io("lastUpdateTime", lastUpdateTime);
        io("crTime", crTime);
        io("dayTime", dayTime);
        io("lockDay", lockDay);
        io("path", path);
        io("blockPath", blockPath);
        io("outMapPoints", outMapPoints);
    }

    // When the phase switches, every record hears of it in the order the records stood in at the switch,
    // 500 a step (a twentieth of the list in a list of more than 10000), one step at the switch and then
    // one every 0.05 s of game time, so a big town's dawn is spread over at most a second of game time
    // instead of landing in one frame; the town hears last. A small town hears all at once.
    static constexpr std::size_t kPhaseHooksPerStep = 500;
    static constexpr std::size_t kPhaseHookSteps = 20;
    static constexpr double kPhaseHookStepSeconds = 0.05;
    // Tells every record and then the town of the phase at once, if a switch is still being told; saving
    // the map does so, since the walk is not stored.
    void FinishPhaseHooks();

  private:
    void StepDayClock();
    void StepPhaseHooks();
    void EndPhaseHooks();

    std::shared_ptr<BaseData> phaseHookClock_ = std::make_shared<BaseData>();  // the spread's later steps
    bool phaseHooksPending_ = false;
    DateTime phaseHooksStart_;
    std::size_t phaseHookStep_ = 0;
    std::size_t phaseHooksPerStep_ = kPhaseHooksPerStep;

    static RecordList listData;
    static const MapData* listWalkOwner_;  // the map whose phase the list's walk tells
};

}  // namespace thornvale
