#pragma once
// A per-level price list: food, gold and elixir to pay and a duration in seconds, one entry per level.
//
// Used for construction, item upgrades, hiring, a unit's daily upkeep and an enemy's defeat reward.
// Look-ups at or past the end of a list read its last entry; an empty (or absent) list reads 0.
#include <cstdint>
#include <vector>

#include "core/LevelList.h"
#include "core/ResourceData.h"

namespace thornvale {

class ResourceCostConfig {
  public:
    std::vector<std::int64_t> food;
    std::vector<std::int64_t> gold;
    std::vector<std::int64_t> elixir;
    std::vector<std::int64_t> time;  // seconds

    template <class Io>
    void Fields(Io& io) {
        io("food", food);
        io("gold", gold);
        io("elixir", elixir);
        io("time", time);
    }

    // Food, gold and elixir of `level`; cargo is never a cost.
    ResourceData GetCost(int level) const {
        return ResourceData{.food = AtLevelOr<std::int64_t>(food, level, 0),
                            .gold = AtLevelOr<std::int64_t>(gold, level, 0),
                            .elixir = AtLevelOr<std::int64_t>(elixir, level, 0)};
    }
    std::int64_t GetTime(int level) const { return AtLevelOr<std::int64_t>(time, level, 0); }
    // Number of levels: the length of the first non-empty list among food, gold and elixir.
    int Count() const {
        for (const auto* list : {&food, &gold, &elixir})
            if (!list->empty()) return static_cast<int>(list->size());
        return 0;
    }
};

}  // namespace thornvale
