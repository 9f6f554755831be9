#pragma once
// The state of the map being played: its towns, its timed records and the day clock that drives them.
#include <memory>
#include <string>
#include <vector>

#include "core/BaseData.h"
#include "core/DayTime.h"
#include "core/RecordList.h"

namespace thornvale {

class TownData;

class MapData {
public:
    // The map being played, and its dirty flag (views refresh while it is set).
    static std::shared_ptr<MapData> current;
    static bool modified;

    std::string name;
    std::shared_ptr<BaseData> dayClock = std::make_shared<BaseData>();
    std::vector<std::shared_ptr<TownData>> towns;
    bool isOffline = false;
    DateTime lastUpdateTime;
    DateTime crTime;
    DayTime dayTime = DayTime::Day;
    bool lockDay = false;

    MapData();

    // The records the tick runs: one list for the process, emptied whenever a map is loaded.
    static RecordList& Records() { return listData; }

    // Enters `data` into the record list unless it is already there; answers whether it was entered.
    static bool AddData(const std::shared_ptr<BaseData>& data) { return listData.Add(data); }

    // The main tick, run once per frame. Answers the offline hours to reward, or 0.
    double ProcessFactoryData(DateTime timeNow, bool init);
    // Pushes every record later by `hours`, except those that keep real time or are parked far ahead.
    void AddAllUpdateTime(double hours);
    // Registers the records of the town at `index` (a caller error when out of range).
    void InitAutoUpdateEvent(int index);
    void InitNewDayClockEvent();
    void InitAutoUpdateEvents();
    float GetDays() const;

    // The player-level timer, fed by ordinary ticks while this map is the newest location owned.
    void UpdateLevel(double addTimeSec);

private:
    void StepDayClock();

    static RecordList listData;
};

}  // namespace thornvale
