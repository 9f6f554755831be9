#pragma once
// A reward bundle: coins, town resources and medals granted together.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/ResourceData.h"
#include "meta/MedalData.h"

namespace thornvale {

class RewardData {
  public:
    std::int64_t coin = 0;
    std::optional<ResourceData> resources;  // absent: the bundle grants no resources
    std::vector<MedalData> medals;

    template <class Io>
    void Fields(Io& io) {
        io("coin", coin);
        io("resources", resources);
        io("medals", medals);
    }
};

}  // namespace thornvale
