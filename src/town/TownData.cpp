#include "town/TownData.h"

#include "core/MapData.h"

namespace thornvale {

std::shared_ptr<TownData> TownData::Current() {
    const auto& map = MapData::current;
    if (!map || map->towns.empty()) return nullptr;
    return map->towns.front();
}

}  // namespace thornvale
