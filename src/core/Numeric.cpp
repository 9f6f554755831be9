#include "core/Numeric.h"

#include <cmath>
#include <limits>

namespace thornvale {
namespace {

// 2^63 is exactly representable; anything at or above it does not fit.
constexpr double kTwo63 = 9223372036854775808.0;

template <class Int>
Int Saturate(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(std::numeric_limits<Int>::max()) + 1.0)
        return std::numeric_limits<Int>::max();
    if (whole < static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(whole);
}

}  // namespace

std::int64_t RoundToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    // nearbyint uses the current rounding mode, which is round-to-nearest-even unless changed.
    return Saturate<std::int64_t>(std::nearbyint(value));
}

std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return Saturate<std::int64_t>(std::trunc(value));
}

std::int32_t TruncateToInt32(double value) {
    return Saturate<std::int32_t>(std::trunc(value));
}

std::int64_t ApplyPercentTruncating(std::int64_t x, std::int64_t p) {
    std::int64_t factor = 0, product = 0;
    // p + 100 overflows only for a huge positive p, and then the factor is positive whatever it wrapped to.
    const bool factorOverflows = __builtin_add_overflow(p, 100, &factor);
    if (factorOverflows || __builtin_mul_overflow(x, factor, &product)) {
        if (x == 0) return 0;
        const bool negative = (x < 0) != (!factorOverflows && factor < 0);
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return product / 100;
}

}  // namespace thornvale
