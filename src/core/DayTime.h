#pragma once
// The phase of the map's day clock. A map is always in Day or Night; All means "at any time".
#include "platform/Json.h"

namespace thornvale {

enum class DayTime : int { All = 0, Day = 1, Night = 2 };

template <>
struct EnumBounds<DayTime> {
    static constexpr int min = 0, max = 2;
};

}  // namespace thornvale
