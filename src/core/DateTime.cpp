/*
 * Turns calendar fields and text into a tick count and back. FromParts checks the fields and
 * counts days with DaysFromCivil; the getters and WriteText split the ticks again, through
 * CivilFromDays for the date and by plain division for the time of day. Parse hands its fields to
 * FromParts, so text and direct calls share one range check. Date sums pass through SaturatingAdd
 * and then FromTicks, which clamps to the calendar's range.
 */
#include "core/DateTime.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace thornvale {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// A sum can only overflow when both operands have the same sign, so the sign of b alone tells
// which end was passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kInt64Max : kInt64Min;
    return r;
}

// Days since 0001-01-01 of a proleptic Gregorian date (civil-from-days arithmetic on 400-year eras).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // The year is counted from March, which puts the leap day last; January and February therefore
    // belong to the year before. 0001-01-01 becomes year 0, day 306, and the final subtraction
    // makes it 0.
    y -= m <= 2;
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    // Gives the days before each month counted from March: March 0, April 155 / 5 = 31, May 308 /
    // 5 = 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day 0 of the era count; 0001-01-01 lies 306 days later.
    return era * 146097 + doe - 306;
}

struct Civil {
    int year, month, day;
};

// The inverse of DaysFromCivil. Days must not be negative, because the era division truncates
// toward zero.
Civil CivilFromDays(std::int64_t days) {
    days += 306;
    const std::int64_t era = days / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year of the era. The last term
    // matters only on the era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where
    // 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February, months 10 and 11 of the March-based year, move back into the following
    // calendar year.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

// The month must already be within 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Takes digits only, so a sign or a space fails. On failure `out` may hold a partial value.
// Callers ask for at most 7 digits, which fits an int.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) {
    const double ticks = ms * static_cast<double>(kTicksPerMillisecond);
    if (std::isnan(ticks)) return TimeSpan(0);
    // The limit lies a little below 2^63 (about 9.223e18), so llround only gets values that fit;
    // infinities end here too.
    if (ticks >= 9.2e18) return TimeSpan(kInt64Max);
    if (ticks <= -9.2e18) return TimeSpan(kInt64Min);
    return TimeSpan(static_cast<std::int64_t>(std::llround(ticks)));
}

TimeSpan TimeSpan::operator-() const {
    // The smallest value has no positive counterpart, so it becomes the largest.
    return TimeSpan(ticks == kInt64Min ? kInt64Max : -ticks);
}
TimeSpan TimeSpan::operator+(TimeSpan o) const {
    return TimeSpan(SaturatingAdd(ticks, o.ticks));
}
TimeSpan TimeSpan::operator-(TimeSpan o) const {
    return *this + -o;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // The month is tested before the day, since DaysInMonth would otherwise read outside its
    // table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::invalid_argument("date or time out of range");
    const std::int64_t days = DaysFromCivil(year, month, day);
    return FromTicks(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                     minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                     millisecond * TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Clamped twice: the sum to 64 bits, then to the calendar. MaxValue plus an hour stays
    // MaxValue.
    return FromTicks(SaturatingAdd(ticks_, span.ticks));
}

int DateTime::Year() const {
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
}

std::string DateTime::ToString() const {
    char text[kTextLength];
    WriteText(text);
    return std::string(text, kTextLength);
}

void DateTime::WriteText(char* text) const {
    const Civil c = CivilFromDays(ticks_ / TimeSpan::kTicksPerDay);
    // Digit by digit rather than through a format: a save writes two dates for every record. The year is
    // always 1 to 9999.
    std::memcpy(text, "0000-00-00T00:00:00.0000000", kTextLength);
    // Fills from the last digit backwards, so short values keep leading zeros: 7 in two digits
    // gives "07".
    const auto put = [text](std::size_t at, std::int64_t value, std::size_t digits) {
        for (std::size_t i = digits; i-- > 0; value /= 10) text[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, c.year, 4);
    put(5, c.month, 2);
    put(8, c.day, 2);
    put(11, Hour(), 2);
    put(14, Minute(), 2);
    put(17, Second(), 2);
    put(20, ticks_ % TimeSpan::kTicksPerSecond, 7);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int y, mo, d, h, mi, s;
    // The length test comes first, so the fixed positions after it exist.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        int value = 0;
        if (text[19] != '.' || digits == 0 || digits > 7 || !ReadDigits(text, 20, digits, value))
            return std::nullopt;
        fraction = value;
        // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5,000,000, half a second.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
    }
    // Well-formed text can still name an impossible date, such as 2023-02-29; FromParts throws for
    // it and the caller gets nothing.
    try {
        return FromParts(y, mo, d, h, mi, s) + TimeSpan(fraction);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace thornvale
