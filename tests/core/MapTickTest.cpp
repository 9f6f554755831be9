/*
 * Drives the map's timed records through ProcessFactoryData with a clock moved by hand. Records
 * sit in a static list ordered by due time, and each pass acts on those that have come due, the
 * day clock among them. When the day clock switches phase, the other records hear of it first, in
 * steps if there are many, and the town hears last; a shared journal of strings captures that
 * order. Time away is handled apart, by shifting due times and returning the hours to reward. The
 * last test covers the progress arithmetic of a single record.
 */
#include <gtest/gtest.h>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "units/UnitContacts.h"

namespace thornvale {
namespace {

const DateTime kStart = DateTime::FromParts(2026, 6, 1, 12);

// A record and a town that note when the day hooks reach them.
struct HookRecord : BaseData {
    // Not owned, and it must be set before the first phase switch, since the hooks use it
    // unchecked.
    std::vector<std::string>* journal = nullptr;
    // Writes down the town's day at the moment of the call, so the journal shows whether the
    // counter had already moved on.
    void OnNewDay() override { journal->push_back("record day " + std::to_string(TownData::Current()->day)); }
    void OnNewNight() override { journal->push_back("record night"); }
};
struct HookTown : TownData {
    std::vector<std::string>* journal = nullptr;
    void OnNewDay() override { journal->push_back("town day"); }
    void OnNewNight() override { journal->push_back("town night"); }
};

// Builds a fresh map, town and configuration for each test, with a ten-minute day and a
// five-minute night starting at kStart. The configuration, record list and current map are static,
// so both SetUp and TearDown clear them to keep one test's records out of the next.
class MapTick : public ::testing::Test {
  protected:
    void SetUp() override {
        ConfigsManager::Reset();
        ConfigsManager::commonConfig = std::make_shared<GameCommonConfig>();
        ConfigsManager::commonConfig->offline.minTimeMin = 1;
        ConfigsManager::commonConfig->offline.maxTimeHour2 = 24;
        ConfigsManager::town = std::make_shared<TownCommonConfig>();
        ConfigsManager::town->dayInGameMin = 10;
        ConfigsManager::town->nightInGameMin = 5;
        MapData::Records().Clear();
        map = std::make_shared<MapData>();
        MapData::current = map;
        town = std::make_shared<HookTown>();
        town->journal = &journal;
        map->towns.push_back(town);
        map->crTime = kStart;
        map->dayClock->startTime = kStart;
        // Agrees with dayInGameMin above, so the first dusk falls ten minutes after kStart.
        map->dayClock->nextUpdateDate = kStart.AddMinutes(10);
    }
    void TearDown() override {
        MapData::Records().Clear();
        MapData::current.reset();
        ConfigsManager::Reset();
    }
    // Enters a record that started ten seconds before `due`, and hands it back so that a test can
    // watch its times change.
    std::shared_ptr<BaseData> Record(DateTime due, bool ignoreOffline = false) {
        auto r = std::make_shared<BaseData>();
        r->startTime = due.AddSeconds(-10);
        r->nextUpdateDate = due;
        r->ignoreOffline = ignoreOffline;
        MapData::AddData(r);
        return r;
    }

    // Must stay above `scoped`, which is built from it: members are built in this order and
    // destroyed in reverse.
    ManualClock clock{kStart};
    ScopedClock scoped{clock};
    std::shared_ptr<MapData> map;
    std::shared_ptr<HookTown> town;
    std::vector<std::string> journal;
};

TEST_F(MapTick, TimeAwayShiftsRecordsAndRewardsOnlyLongAbsences) {
    const auto normal = Record(kStart.AddMinutes(5));
    const auto realTime = Record(kStart.AddMinutes(5), true);
    const auto parked = Record(DateTime::MaxValue());
    struct Case {
        TimeSpan away;
        double reward;
    };
    // With a minimum of one minute and a cap of 24 hours, 30 seconds earn nothing, 50 hours earn
    // 24 and 3 hours earn 3.
    for (const Case c : {Case{TimeSpan::FromSeconds(30), 0.0}, Case{TimeSpan::FromHours(50), 24.0},
                         Case{TimeSpan::FromHours(3), 3.0}}) {
        // Read anew in each round, because the shifts add up on the same record.
        const DateTime before = normal->nextUpdateDate;
        const DateTime lastUpdate = map->lastUpdateTime;
        map->isOffline = true;
        map->crTime = clock.Now();
        clock.Advance(c.away);
        EXPECT_DOUBLE_EQ(map->ProcessFactoryData(clock.Now(), false), c.reward);
        // The shift is the whole absence even where the reward is capped: 50 hours away move the
        // record by 50 hours, not 24.
        EXPECT_EQ(normal->nextUpdateDate.Get() - before, c.away);
        EXPECT_FALSE(map->isOffline);
        // A rewarded absence leaves lastUpdateTime alone; a short one brings it up to now.
        EXPECT_EQ(map->lastUpdateTime, c.reward > 0 ? lastUpdate : clock.Now());
    }
    // A record with ignoreOffline keeps its real due time, and one parked at MaxValue has nowhere
    // to move.
    EXPECT_EQ(realTime->nextUpdateDate, kStart.AddMinutes(5));
    EXPECT_EQ(parked->nextUpdateDate, DateTime::MaxValue());
}

TEST_F(MapTick, ActionsSeeTheInstantTheyStartAt) {
    std::vector<DateTime> seen;
    const auto r = Record(kStart);
    r->updateAction = [&] {
        seen.push_back(map->crTime);
        // Parks the record so that it is no longer due and the action runs once.
        r->nextUpdateDate = DateTime::MaxValue();
    };
    clock.Advance(TimeSpan::FromSeconds(1));
    EXPECT_EQ(map->ProcessFactoryData(clock.Now(), true), 0.0);
    // The action sees the time of the pass, one second after kStart, and not the time the record
    // was due.
    EXPECT_EQ(seen, std::vector<DateTime>{clock.Now()});
}

TEST_F(MapTick, DayClockAlternatesTellsRecordsFirstAndTheTownLast) {
    auto hook = std::make_shared<HookRecord>();
    hook->journal = &journal;
    // Never due by itself, yet still in the list, so only the phase hooks reach it.
    hook->nextUpdateDate = DateTime::MaxValue();
    MapData::AddData(hook);
    map->InitAutoUpdateEvents();
    map->InitAutoUpdateEvents();                // registering twice enters the clock once
    EXPECT_EQ(MapData::Records().Count(), 3u);  // the hook, the day clock, the contact clock
    map->contactClock->removed = true;          // so that each pass below starts with the day clock

    clock.Advance(TimeSpan::FromMinutes(10));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(map->dayTime, DayTime::Night);
    // The night's five minutes count from the switch.
    EXPECT_EQ(map->dayClock->nextUpdateDate, clock.Now().AddMinutes(5));

    clock.Advance(TimeSpan::FromMinutes(5));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(map->dayTime, DayTime::Day);
    EXPECT_EQ(town->day, 1);
    // "record day 1" shows that the day counter had gone up before the first record was told.
    EXPECT_EQ(journal, (std::vector<std::string>{"record night", "town night", "record day 1", "town day"}));
    EXPECT_FLOAT_EQ(map->GetDays(), 1.0f);
}

// A record that notes its number when it hears of the night.
struct NumberedHook : BaseData {
    std::vector<std::string>* journal = nullptr;
    int number = 0;
    void OnNewNight() override { journal->push_back(std::to_string(number)); }
};

TEST_F(MapTick, ABigListHearsOfThePhaseInTimedStepsInItsOrderAndTheTownLast) {
    // 1200 records, entered in an order unlike their due order; each step tells 500 of them.
    const auto enter = [&] {
        for (int i = 0; i < 1200; ++i) {
            auto hook = std::make_shared<NumberedHook>();
            hook->journal = &journal;
            // 7 and 1200 share no factor, so each number from 0 to 1199 comes up once but out of
            // order: 0, 7, 14 and so on, with i = 172 giving 4.
            hook->number = (i * 7) % 1200;
            // Two hours ahead keeps these records from coming due during the test, and the added
            // seconds make due order the same as number order.
            hook->nextUpdateDate = kStart.AddHours(2).AddSeconds(hook->number);
            MapData::AddData(hook);
        }
        map->InitNewDayClockEvent();
    };
    const DateTime dusk = kStart.AddMinutes(10);
    std::vector<std::string> inDueOrder;
    for (int i = 0; i < 1200; ++i) inDueOrder.push_back(std::to_string(i));
    inDueOrder.push_back("town night");

    enter();
    clock.Set(dusk);
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(map->dayTime, DayTime::Night);
    EXPECT_EQ(journal.size(), 499u);  // the first step at the switch: the day clock and 499
    // Frames of a live run: the later steps fall 0.05 s and 0.1 s after the switch.
    clock.Advance(TimeSpan::FromSeconds(0.04));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal.size(), 499u);
    clock.Advance(TimeSpan::FromSeconds(0.02));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal.size(), 999u);
    clock.Advance(TimeSpan::FromSeconds(0.05));
    map->ProcessFactoryData(clock.Now(), false);
    // The last step tells the remaining 201 records and then the town, which makes 1201 entries.
    EXPECT_EQ(journal, inDueOrder);
    const std::vector<std::string> live = journal;

    // Coarse, late ticks tell the same records in the same order.
    TearDown();
    // SetUp leaves the journal and the clock alone, so the journal is emptied here and the clock
    // is set again once the records are in.
    journal.clear();
    SetUp();
    enter();
    clock.Set(dusk.AddSeconds(3));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal.size(), 499u);
    // The steps are timed from the switch; both are overdue here, and one runs a pass, as any record
    // the pass re-enters below its position waits for the next.
    clock.Advance(TimeSpan::FromSeconds(0.5));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal.size(), 999u);
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal, live);

    // A walk cut short (the map is being saved) is told in full at once.
    TearDown();
    journal.clear();
    SetUp();
    enter();
    clock.Set(dusk);
    map->ProcessFactoryData(clock.Now(), false);
    map->FinishPhaseHooks();
    EXPECT_EQ(journal, live);
    // Well past the 0.05 s and 0.1 s steps, so a step left behind by the early finish would show
    // up in the journal.
    clock.Advance(TimeSpan::FromSeconds(1));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(journal, live);  // nobody is told twice
}

TEST_F(MapTick, LockedDayClockStaysDueUntilUnlocked) {
    map->InitAutoUpdateEvents();
    map->lockDay = true;
    clock.Advance(TimeSpan::FromMinutes(30));
    for (int i = 0; i < 3; ++i) map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(map->dayTime, DayTime::Day);
    // Still overdue, the locked clock keeps its place at the head of the list, ready for the first
    // pass after the unlock.
    EXPECT_EQ(MapData::Records().Snapshot().front(), map->dayClock);
    map->lockDay = false;
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(map->dayTime, DayTime::Night);
}

TEST(BaseDataTiming, ProgressAndRetimingKeepProgress) {
    BaseData r;
    r.startTime = kStart;
    r.nextUpdateDate = kStart.AddSeconds(10);
    EXPECT_FLOAT_EQ(r.GetCurrentProgress(kStart.AddSeconds(5)), 0.5f);
    // Progress is not clamped: it falls below 0 before the start and rises above 1 after the due
    // time.
    EXPECT_LT(r.GetCurrentProgress(kStart.AddSeconds(-1)), 0.0f);
    EXPECT_GT(r.GetCurrentProgress(kStart.AddSeconds(11)), 1.0f);
    EXPECT_DOUBLE_EQ(r.GetRemainingTimeInSec(kStart.AddSeconds(4)), 6.0);
    EXPECT_FLOAT_EQ(r.GetTotalTime(), 10000.0f);

    const DateTime at = kStart.AddSeconds(4);
    BaseData buffed(r);
    buffed.ApplyBuffSpeed(at, 100);  // twice as fast from here on
    // Of the 6 seconds left 3 remain, and the total halves to 5. Progress stays at 0.4 only if the
    // start moves too, to 2 seconds after kStart: (4 - 2) / 5.
    EXPECT_NEAR(buffed.GetRemainingTimeInSec(at), 3.0, 1e-6);
    EXPECT_NEAR(buffed.GetTotalTime(), 5000.0f, 1e-3);
    EXPECT_NEAR(buffed.GetCurrentProgress(at), 0.4f, 1e-6);
    BaseData unchanged(r);
    unchanged.ApplyBuffSpeed(at, 0);
    EXPECT_EQ(unchanged.nextUpdateDate, r.nextUpdateDate.Get());
    EXPECT_EQ(unchanged.startTime, r.startTime);

    BaseData retimed(r);
    // The new total is in milliseconds. At 0.4 done, 8 of the 20 seconds lie behind `at` and 12
    // ahead.
    retimed.OnSpeedChanged(at, 20000);
    EXPECT_NEAR(retimed.GetTotalTime(), 20000.0f, 1e-3);
    EXPECT_NEAR(retimed.GetCurrentProgress(at), 0.4f, 1e-6);

    BaseData instant;
    instant.startTime = instant.nextUpdateDate = kStart;
    // A record of no length counts as finished, where a plain division would be by zero.
    EXPECT_EQ(instant.GetCurrentProgress(kStart.AddHours(1)), 1.0f);
}

}  // namespace
}  // namespace thornvale
