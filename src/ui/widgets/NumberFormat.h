#pragma once
// The number patterns the game's texts use, in the invariant locale (comma groups, point decimals).
//
// Real numbers are first taken to 15 significant digits and then rounded half away from zero at the
// last shown place, so 1.005 shows as 1.01 and 2.5 as 3: what a player reading the number expects.
#include <cstdint>
#include <string>

namespace thornvale {

// "#,0": digits grouped by thousands. -5000 gives "-5,000".
std::string FormatGrouped(std::int64_t value);
std::string FormatGrouped(double value);

// "0.##" (maxDecimals 2), "0.#" (1) and "0." (0): up to that many decimals, trailing zeros and a
// trailing point dropped. 1.5 with 2 gives "1.5"; 99.96 with 1 gives "100".
std::string FormatDecimals(double value, int maxDecimals);

// Fixed decimals ("F2"): exactly that many, grouped when `grouped` ("N2").
std::string FormatFixed(double value, int decimals, bool grouped = false);

// The general form of the above: between minDecimals and maxDecimals decimals, optionally grouped.
std::string FormatNumber(double value, int minDecimals, int maxDecimals, bool grouped);

// "D2": at least that many digits, zero-padded after the sign. -5 with 2 gives "-05".
std::string FormatZeroPadded(std::int64_t value, int minDigits);

}  // namespace thornvale
