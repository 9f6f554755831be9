#pragma once
// Local calendar date-times and spans, counted in 100 ns ticks from 0001-01-01 00:00.
// All arithmetic saturates at the ends of the range; nothing overflows.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thornvale {

struct TimeSpan {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    std::int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t t) : ticks(t) {}

    // Fractional amounts are rounded to the nearest tick; non-finite or huge amounts saturate, NaN is zero.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s) { return FromMilliseconds(s * 1000.0); }
    static TimeSpan FromMinutes(double m) { return FromMilliseconds(m * 60'000.0); }
    static TimeSpan FromHours(double h) { return FromMilliseconds(h * 3'600'000.0); }
    static TimeSpan FromDays(double d) { return FromMilliseconds(d * 86'400'000.0); }

    double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
  public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        DateTime d;
        d.ticks_ = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
        return d;
    }
    // Out-of-range parts are a caller error and throw std::invalid_argument.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static constexpr DateTime MinValue() { return FromTicks(0); }
    // The largest date: a record parked here sleeps until something wakes it.
    static constexpr DateTime MaxValue() { return FromTicks(kMaxTicks); }

    constexpr std::int64_t Ticks() const { return ticks_; }

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }

    DateTime AddMilliseconds(double ms) const { return *this + TimeSpan::FromMilliseconds(ms); }
    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    DateTime Date() const { return FromTicks(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }

    // "yyyy-MM-ddTHH:mm:ss.fffffff", exact to the tick.
    std::string ToString() const;
    // The same text, its kTextLength characters written at `text` (no terminating zero).
    static constexpr std::size_t kTextLength = 27;
    void WriteText(char* text) const;
    // Reads the text above; the fraction may have 0 to 7 digits. Anything else answers nothing.
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr auto operator<=>(const DateTime&) const = default;

  private:
    std::int64_t ticks_ = 0;
};

}  // namespace thornvale
