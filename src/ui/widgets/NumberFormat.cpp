/*
 * Turns doubles and 64-bit integers into text by working on decimal digits as characters. A double
 * goes through FormatNumber, which sorts out NaN and infinities, has ToDecimal round the digits,
 * trims optional zeros and lets Join add sign, commas and point. The integer functions take their
 * digits from Magnitude instead, so these stay exact beyond what a double can hold. Nothing is
 * kept between calls.
 */
#include "ui/widgets/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace thornvale {
namespace {

// A rounded magnitude: whole digits (no leading zeros, at least one) and exactly the asked decimals.
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

Decimal ToDecimal(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // Fifteen significant digits first: the precision at which a double's decimal form is trustworthy.
    char text[40];
    // The value must be finite, since the text of NaN or infinity has no 'e' to find below. 1.005
    // prints as 1.00500000000000e+00, which gives the digits 100500000000000 and exponent 0.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::string digits(1, text[0]);
    digits.append(text + 2, 14);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // Digit i of `digits` stands at the place 10^(exponent - i).
    auto digitAt = [&](int place) {
        // Places outside the fifteen digits read as 0, so very large numbers end in zeros and
        // small ones start with them.
        const int i = exponent - place;
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0;
    };
    // Starting at the units place or higher gives small values their leading zeros: 0.05 with two
    // decimals yields "005".
    const int top = exponent > 0 ? exponent : 0;
    std::string out;
    for (int place = top; place >= -decimals; --place) out += static_cast<char>('0' + digitAt(place));
    // Only the first dropped digit decides. 9.96 with one decimal has "99" and drops a 6; the
    // carry turns both nines to zeros and puts a 1 in front, giving "100".
    if (digitAt(-decimals - 1) >= 5) {
        int i = static_cast<int>(out.size()) - 1;
        while (i >= 0 && out[i] == '9') out[i--] = '0';
        if (i >= 0)
            ++out[i];
        else
            out.insert(out.begin(), '1');
    }
    Decimal d;
    // Measured after the carry, so an added digit falls to the whole part: "100" splits into "10"
    // and "0".
    const std::size_t wholeLength = out.size() - static_cast<std::size_t>(decimals);
    d.whole = out.substr(0, wholeLength);
    d.fraction = out.substr(wholeLength);
    const std::size_t firstNonZero = d.whole.find_first_not_of('0');
    d.whole = firstNonZero == std::string::npos ? "0" : d.whole.substr(firstNonZero);
    const bool zero = d.whole == "0" && d.fraction.find_first_not_of('0') == std::string::npos;
    // The sign is settled after rounding, so -0.4 without decimals shows "0" and not "-0".
    d.negative = value < 0 && !zero;
    return d;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string Group(const std::string& whole) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three; the test on i
        // keeps "500" from becoming ",500".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string Join(const Decimal& d, bool grouped) {
    std::string out = d.negative ? "-" : "";
    out += grouped ? Group(d.whole) : d.whole;
    if (!d.fraction.empty()) out += '.' + d.fraction;
    return out;
}

// The magnitude of a 64-bit integer, safe for the most negative one.
std::string Magnitude(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}

}  // namespace

std::string FormatGrouped(std::int64_t value) {
    // Appending, not "const char* + string": g++ 12 warns falsely on the latter at -O2 (-Wrestrict).
    std::string out = value < 0 ? "-" : "";
    out += Group(Magnitude(value));
    return out;
}

std::string FormatNumber(double value, int minDecimals, int maxDecimals, bool grouped) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (maxDecimals < minDecimals) maxDecimals = minDecimals;
    Decimal d = ToDecimal(value, maxDecimals);
    // Trailing zeros go, but never below minDecimals: the fraction "50" becomes "5" with a minimum
    // of 0 and stays "50" with 2.
    std::size_t keep = d.fraction.find_last_not_of('0');
    keep = keep == std::string::npos ? 0 : keep + 1;
    d.fraction.resize(std::max(keep, static_cast<std::size_t>(std::max(minDecimals, 0))));
    return Join(d, grouped);
}

std::string FormatGrouped(double value) {
    return FormatNumber(value, 0, 0, true);
}

std::string FormatDecimals(double value, int maxDecimals) {
    return FormatNumber(value, 0, maxDecimals, false);
}

std::string FormatFixed(double value, int decimals, bool grouped) {
    return FormatNumber(value, decimals, decimals, grouped);
}

std::string FormatZeroPadded(std::int64_t value, int minDigits) {
    std::string digits = Magnitude(value);
    // The comparison is signed, so a minDigits of zero or less adds nothing; longer numbers are
    // not cut.
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}

}  // namespace thornvale
