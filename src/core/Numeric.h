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

}  // namespace thornvale
