/*
 * Pins how doubles become integers: rounding takes halves to the even neighbour, truncation drops
 * the fraction, NaN gives 0 and values out of range stop at the limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Numeric.h"

namespace thornvale {
namespace {

TEST(Numeric, RoundsHalvesToEvenAndSaturates) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // As a double the last literal is 2^63, one above kMax, so it must saturate too.
    const std::pair<double, std::int64_t> cases[] = {
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {0.49, 0},
        {-0.5, 0},
        {1e300, kMax},
        {-1e300, kMin},
        {std::nan(""), 0},
        {INFINITY, kMax},
        {-INFINITY, kMin},
        {9223372036854775807.0, kMax},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RoundToInt64(in), out) << in;
    EXPECT_EQ(TruncateToInt64(-2.9), -2);
    EXPECT_EQ(TruncateToInt32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

}  // namespace
}  // namespace thornvale
