#pragma once
// Medals the player holds in stock. Each name maps to a buff in the common configuration; activating
// a medal spends one and grants that buff.
#include <string>

#include "core/Refusal.h"

namespace thornvale {

class MedalData {
  public:
    std::string name;
    int quantity = 0;

    Check CanActive() const;
    // Spends one medal and grants its buff to the current town; nothing without a medal in stock.
    // Answers whether one was spent.
    bool Active();

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("quantity", quantity);
    }
};

}  // namespace thornvale
