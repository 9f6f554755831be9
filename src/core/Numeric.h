#pragma once
// Conversions that the rules of the game round in one fixed way, with no undefined behaviour.
#include <cstdint>

namespace thornvale {

// Nearest whole number, halves to the even neighbour, then saturated to 64 bits; NaN gives 0.
std::int64_t RoundToInt64(double value);

// Truncation towards zero, saturated to 64 bits; NaN gives 0.
std::int64_t TruncateToInt64(double value);

// Truncation towards zero, saturated to 32 bits; NaN gives 0.
std::int32_t TruncateToInt32(double value);

// x * (p + 100) / 100 for a percentage bonus p, in 64 bits, truncating; saturates instead of overflowing.
std::int64_t ApplyPercentTruncating(std::int64_t x, std::int64_t p);

}  // namespace thornvale
