/*
 * Follows events from LogEvent to the sink and the debug log. Without a current map an event
 * reaches neither; with one, the map's name and the day are added behind the caller's parameters.
 * The clock, both sinks and the current map are shared by the whole process, so the test puts its
 * own in place and takes them out at the end.
 */
#include <gtest/gtest.h>

#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

TEST(AnalyticsManager, LogsTheEventWithMapAndDayAfterTheCallersParameters) {
    const DateTime start = DateTime::FromParts(2026, 2, 2, 8);
    ManualClock clock(start.AddMinutes(5));
    ScopedClock scoped(clock);
    std::vector<std::string> debugLines;
    auto previous =
        DebugLog::SetSink([&](LogLevel, std::string_view line) { debugLines.emplace_back(line); });
    auto sink = std::make_shared<MemoryEventLogSink>();
    AnalyticsManager::InstallSink(sink);

    AnalyticsManager::LogEvent("unlock_building", {{"building", std::string("Farm")}});  // no map: nothing
    EXPECT_TRUE(sink->Lines().empty());

    auto map = std::make_shared<MapData>();
    map->name = "pellet";
    // Five of the day's ten minutes have passed, so day 3 is logged as 3.5.
    map->dayClock->startTime = start;
    map->dayClock->nextUpdateDate = start.AddMinutes(10);
    auto town = std::make_shared<TownData>();
    town->day = 3;
    map->towns.push_back(town);
    MapData::current = map;

    AnalyticsManager::LogEvent("hire_unit",
                               {{"unit_name", std::string("Worker")}, {"level", std::int64_t{2}}});
    AnalyticsManager::LogEvent("level_up");
    ASSERT_EQ(sink->Lines().size(), 2u);
    const Json first = Json::parse(sink->Lines()[0]);
    EXPECT_EQ(first["name"], "hire_unit");
    EXPECT_EQ(first["parameters"].dump(), R"({"unit_name":"Worker","level":2,"map":"pellet","day":3.5})");
    EXPECT_EQ(first["time"], clock.Now().ToString());
    // This event brings no parameters, so the two are map and day.
    EXPECT_EQ(Json::parse(sink->Lines()[1])["parameters"].size(), 2u);
    EXPECT_EQ(debugLines, (std::vector<std::string>{"event: hire_unit", "event: level_up"}));

    MapData::current.reset();
    AnalyticsManager::InstallSink(nullptr);
    // The test's sink writes to the local `debugLines`, so it must not stay installed after the
    // test returns.
    DebugLog::SetSink(previous);
}

}  // namespace
}  // namespace thornvale
