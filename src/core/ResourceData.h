#pragma once
// A bundle of the four whole-number amounts: a stock, a cost, a rate, a reward.
#include <cstdint>

namespace thornvale {

class ResourceData {
public:
    std::int64_t food = 0;
    std::int64_t gold = 0;
    std::int64_t elixir = 0;
    std::int64_t cargo = 0;

    template <class Io>
    void Fields(Io& io) {
        io("food", food);
        io("gold", gold);
        io("elixir", elixir);
        io("cargo", cargo);
    }
};

}  // namespace thornvale
