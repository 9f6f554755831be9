#include "core/MapData.h"

#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "town/TownData.h"

namespace thornvale {

std::shared_ptr<MapData> MapData::current;
bool MapData::modified = false;
RecordList MapData::listData;

MapData::MapData() : lastUpdateTime(GameData::Now()) {}

double MapData::ProcessFactoryData(DateTime timeNow, bool /*init: the tick behaves the same*/) {
    const double maxHours = ConfigsManager::commonConfig ? ConfigsManager::commonConfig->offline.maxTimeHour2 : 0;
    const int minMinutes = ConfigsManager::commonConfig ? ConfigsManager::commonConfig->offline.minTimeMin : 0;

    bool reward = false;
    double hours = 0;
    if (isOffline) {
        hours = (timeNow - crTime).TotalHours();
        isOffline = false;
        modified = true;
        reward = hours > static_cast<float>(minMinutes) / 60.0f;
        AddAllUpdateTime(hours);
    }
    crTime = GameData::Now();

    listData.RunDue(timeNow, [this] { crTime = GameData::Now(); });

    if (reward) return hours > maxHours ? maxHours : hours;

    if (GameData::Instance && GameData::Instance->GetLastFactoryName() == name)
        UpdateLevel((timeNow - lastUpdateTime).TotalSeconds());
    lastUpdateTime = timeNow;
    return 0;
}

void MapData::AddAllUpdateTime(double hours) {
    const DateTime limit = GameData::Now().AddDays(10000);
    const TimeSpan shift = TimeSpan::FromHours(hours);
    for (const auto& record : listData.Snapshot()) {
        if (record->ignoreOffline || record->nextUpdateDate >= limit) continue;
        record->nextUpdateDate = record->nextUpdateDate.Get() + shift;
        record->startTime = record->startTime + shift;
    }
}

void MapData::InitAutoUpdateEvent(int index) {
    towns.at(static_cast<std::size_t>(index))->InitUpdateActions();
}

void MapData::InitNewDayClockEvent() {
    if (listData.Contains(*dayClock)) return;
    dayClock->updateAction = [this] { StepDayClock(); };
    listData.Add(dayClock);
}

void MapData::InitAutoUpdateEvents() {
    for (std::size_t i = 0; i < towns.size(); ++i) InitAutoUpdateEvent(static_cast<int>(i));
    InitNewDayClockEvent();
}

float MapData::GetDays() const {
    const auto town = TownData::Current();
    return static_cast<float>(town ? town->day : 0) + dayClock->GetCurrentProgress(GameData::Now());
}

void MapData::UpdateLevel(double /*addTimeSec*/) {}

void MapData::StepDayClock() {
    if (lockDay) return;
    const auto town = TownData::Current();
    const auto& townConfig = ConfigsManager::town;
    float phaseMinutes;
    if (dayTime == DayTime::Night) {
        if (town) town->day += 1;
        dayTime = DayTime::Day;
        for (const auto& record : listData.Snapshot()) record->OnNewDay();
        phaseMinutes = townConfig ? townConfig->dayInGameMin : 0;
    } else {
        dayTime = DayTime::Night;
        for (const auto& record : listData.Snapshot()) record->OnNewNight();
        phaseMinutes = townConfig ? townConfig->nightInGameMin : 0;
    }
    dayClock->startTime = crTime;
    dayClock->nextUpdateDate = crTime.AddMinutes(phaseMinutes);
    if (town) {
        if (dayTime == DayTime::Day) town->OnNewDay();
        else town->OnNewNight();
    }
}

}  // namespace thornvale
