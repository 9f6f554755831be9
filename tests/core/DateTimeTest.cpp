/*
 * Pins down DateTime by converting calendar parts, text and time spans into it and back, then
 * reading the result. Values out of the calendar's range are refused on construction and in
 * parsing, while arithmetic that leaves the range stops at its ends. ScaledClock is driven by a
 * ManualClock moved by hand, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "platform/Clock.h"

namespace thornvale {
namespace {

TEST(DateTime, CalendarPartsRoundTrip) {
    for (const auto& [y, m, d] :
         {std::tuple{1, 1, 1}, {2024, 2, 29}, {1999, 12, 31}, {9999, 12, 31}, {2000, 3, 1}}) {
        const DateTime t = DateTime::FromParts(y, m, d, 13, 14, 15, 16);
        EXPECT_EQ(t.Year(), y);
        EXPECT_EQ(t.Month(), m);
        EXPECT_EQ(t.Day(), d);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 14);
        EXPECT_EQ(t.Second(), 15);
        EXPECT_EQ(t.Millisecond(), 16);
    }
    EXPECT_EQ(DateTime::FromParts(1, 1, 1).Ticks(), 0);
    // 730485 days of 864,000,000,000 ticks each, counted from year 1.
    EXPECT_EQ(DateTime::FromParts(2001, 1, 1).Ticks(), 631139040000000000);  // a known count
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::invalid_argument);
}

TEST(DateTime, TextIsExactToTheTick) {
    // One tick is a ten-millionth of a second, so 1234567 ticks are the .1234567 in the text, all
    // seven digits.
    const DateTime t = DateTime::FromParts(2026, 12, 23, 10, 7, 11) + TimeSpan(1234567);
    EXPECT_EQ(t.ToString(), "2026-12-23T10:07:11.1234567");
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(DateTime::Parse("2026-12-23T10:07:11"), DateTime::FromParts(2026, 12, 23, 10, 7, 11));
    EXPECT_EQ(DateTime::Parse("2026-12-23T10:07:11.5")->Millisecond(), 500);
    EXPECT_EQ(DateTime::Parse(DateTime::MaxValue().ToString()), DateTime::MaxValue());
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-12-23 10:07:11", "2026-12-23T10:07:11.", "x"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTime, ArithmeticSaturates) {
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddHours(-1), DateTime::MinValue());
    // Far more than the whole range holds, so the sum must stop at the top without overflowing the
    // tick count.
    EXPECT_EQ(DateTime::MinValue().AddMilliseconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddMilliseconds(std::numeric_limits<double>::infinity()),
              DateTime::MaxValue());
    const DateTime t = DateTime::FromParts(2026, 1, 1);
    // NaN has no direction to saturate in, so the time stays as it was.
    EXPECT_EQ(t.AddMilliseconds(std::numeric_limits<double>::quiet_NaN()), t);
    EXPECT_DOUBLE_EQ((t.AddMinutes(1.5) - t).TotalSeconds(), 90.0);
    // The range spans 3652059 days less one tick, and a day has 864000000000 ticks, hence the
    // small fraction added back.
    EXPECT_DOUBLE_EQ((DateTime::MinValue() - DateTime::MaxValue()).TotalDays(),
                     -3652059.0 + 1.0 / 864000000000.0);
}

// The fast clock starts where its base stands and runs `speed` times as fast from there.
TEST(ScaledClock, RunsSpeedTimesItsBaseFromWhereItStarted) {
    const DateTime start = DateTime::FromParts(2026, 3, 1, 9);
    ManualClock base(start);
    const ScaledClock fast(base, 10);
    EXPECT_EQ(fast.Now(), start);
    base.Advance(TimeSpan::FromSeconds(3));
    EXPECT_EQ(fast.Now(), start + TimeSpan::FromSeconds(30));
    base.Advance(TimeSpan::FromSeconds(-1));  // a clock set back goes back, just as fast
    EXPECT_EQ(fast.Now(), start + TimeSpan::FromSeconds(20));
}

}  // namespace
}  // namespace thornvale
