#include "core/Money.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <ostream>

namespace thornvale {
namespace {

constexpr std::array<const char*, 12> kSuffixes{"",   "k",  "m",  "b",  "aa", "ab",
                                                "ac", "ad", "ae", "af", "ag", "ah"};

std::int32_t MagnitudeOf(Currency c) {
    return static_cast<std::int32_t>(c);
}

// 10^exponent rounded to single precision, then widened; powers beyond the float range are infinite.
double PowerOfTenInSingle(double exponent) {
    const double power = std::pow(10.0, exponent);
    // Narrowing a finite double above the float range is undefined, so that case is spelled out.
    if (power > std::numeric_limits<float>::max()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(static_cast<float>(power));
}

// `money`'s mantissa expressed in the magnitude `target`, in double precision.
double MantissaIn(const Money& money, Currency target) {
    const double steps = static_cast<double>(MagnitudeOf(target)) - MagnitudeOf(money.c);
    return money.value / std::pow(10.0, 3.0 * steps);
}

// General numeric form: up to 15 significant digits, trailing zeros dropped, an exponent only for very
// large or small numbers.
std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.15G", value);
    return buffer.data();
}

}  // namespace

std::string CurrencySuffix(Currency c) {
    const std::int32_t magnitude = MagnitudeOf(c);
    if (magnitude >= 0 && magnitude < static_cast<std::int32_t>(kSuffixes.size()))
        return kSuffixes[magnitude];
    return std::to_string(magnitude);
}

Money::Money(double val, Currency cur) : value(val), c(cur) {
    Round();
}

void Money::Round() {
    if (!std::isfinite(value)) return;  // no magnitude would make it finite; leave it for the caller to see
    std::int32_t magnitude = MagnitudeOf(c);
    if (magnitude < 0) {
        // Only a damaged value gets here; express it in units before the ordinary steps.
        value *= std::pow(10.0, 3.0 * magnitude);
        magnitude = 0;
    }
    while (value >= 1000 && magnitude < std::numeric_limits<std::int32_t>::max()) {
        value /= 1000;
        ++magnitude;
    }
    while (value < 1 && magnitude > 0) {
        // Zero stays zero, and a deficit past the double range stays infinite, all the way down.
        if (value == 0 || std::isinf(value)) {
            magnitude = 0;
            break;
        }
        value *= 1000;
        --magnitude;
    }
    if (magnitude == 0) {
        value = std::ceil(value);
        if (value == 0) value = 0;  // a small deficit rounds up to -0; zero is plain 0
    }
    c = static_cast<Currency>(magnitude);
}

double Money::GetValue(Currency c, std::int64_t l) {
    return static_cast<double>(l) / PowerOfTenInSingle(3.0 * MagnitudeOf(c));
}

double Money::GetCurrencyRate(Currency c1, Currency c2) {
    return PowerOfTenInSingle(3.0 * (static_cast<double>(MagnitudeOf(c1)) - MagnitudeOf(c2)));
}

std::string Money::ToString() const {
    return FormatGeneral(value) + CurrencySuffix(c);
}

Money Money::ResultOrUnchanged(double mantissa, Currency magnitude) const {
    const Money result(mantissa, magnitude);
    return std::isfinite(result.value) ? result : *this;
}

Money Money::operator+(const Money& other) const {
    const Currency higher = std::max(c, other.c);
    return ResultOrUnchanged(MantissaIn(*this, higher) + MantissaIn(other, higher), higher);
}

Money Money::operator-(const Money& other) const {
    if (other.c <= c) return ResultOrUnchanged(value - MantissaIn(other, c), c);
    // The larger magnitude is the subtrahend's: take other - this, normalise, then negate and normalise
    // again, so the deficit ends in none.
    const Money reversed(other.value - MantissaIn(*this, other.c), other.c);
    return ResultOrUnchanged(-reversed.value, reversed.c);
}

Money Money::operator*(double factor) const {
    return ResultOrUnchanged(value * factor, c);
}

Money Money::operator/(double divisor) const {
    return ResultOrUnchanged(value / divisor, c);
}

double Money::operator/(const Money& other) const {
    if (other.value == 0) return 0;
    const double steps = static_cast<double>(MagnitudeOf(c)) - MagnitudeOf(other.c);
    return value / other.value * std::pow(10.0, 3.0 * steps);
}

bool Money::operator>(const Money& other) const {
    return c > other.c || (c == other.c && value > other.value);
}

bool Money::operator<(const Money& other) const {
    return c < other.c || (c == other.c && value < other.value);
}

bool Money::operator>=(const Money& other) const {
    return GetCurrencyRate(c, other.c) * value >= other.value;
}

bool Money::operator<=(const Money& other) const {
    return GetCurrencyRate(c, other.c) * value <= other.value;
}

std::ostream& operator<<(std::ostream& out, const Money& money) {
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << money.ToString() << " (value " << std::setprecision(17) << money.value << ", c "
        << static_cast<std::int32_t>(money.c) << ")";
    out.flags(flags);
    out.precision(precision);
    return out;
}

}  // namespace thornvale
