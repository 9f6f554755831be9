#pragma once
// A timed production boost as configured: what it doubles and for how long. Medals and flying rewards
// grant buffs of this form.
#include "platform/Json.h"

namespace thornvale {

// What a buff doubles. BuffData uses this as its type.
enum class BuffType : int {
    None = 0,
    X2Food = 1,
    X2Gold = 2,
    X2Elixir = 3,
    X2Offline = 4,
};

template <>
struct EnumBounds<BuffType> {
    static constexpr int min = 0, max = 4;
};

// "X2Food": the name pictures, texts and reports use.
inline const char* BuffTypeName(BuffType type) {
    switch (type) {
        case BuffType::X2Food:
            return "X2Food";
        case BuffType::X2Gold:
            return "X2Gold";
        case BuffType::X2Elixir:
            return "X2Elixir";
        case BuffType::X2Offline:
            return "X2Offline";
        case BuffType::None:
            break;
    }
    return "None";
}

class BuffConfig {
  public:
    BuffType type = BuffType::None;
    int duration = 0;  // seconds

    template <class Io>
    void Fields(Io& io) {
        io("type", type);
        io("duration", duration);
    }
};

}  // namespace thornvale
