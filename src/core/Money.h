#pragma once
// The map's cash: a mantissa with a magnitude suffix, each suffix a factor of 1000.
#include <cstdint>

namespace thornvale {

enum class Currency : std::int32_t { none = 0, k, m, b, aa, ab, ac, ad, ae, af, ag, ah };

class Money {
public:
    double value = 0;
    Currency c = Currency::none;

    template <class Io>
    void Fields(Io& io) {
        io("value", value);
        io("c", c);
    }
};

}  // namespace thornvale
