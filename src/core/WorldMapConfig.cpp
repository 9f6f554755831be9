/*
 * Finds a location by name or by factory with a linear scan, and steps to its neighbour in list
 * order. Two index searches do the scanning; the other methods turn the index into the shared
 * config or one of its strings, and -1 into a null pointer or an empty optional.
 */
#include "core/WorldMapConfig.h"

namespace thornvale {

// Null entries (a "null" in the file) never match.
int WorldMapConfig::IndexOfName(const std::string& name) const {
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (locations[i] && locations[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

int WorldMapConfig::GetFactoryIndex(const std::string& factory) const {
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (locations[i] && locations[i]->factory == factory) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<LocationConfig> WorldMapConfig::GetLocationConfigByName(const std::string& name) const {
    const int index = IndexOfName(name);
    return index < 0 ? nullptr : locations[static_cast<std::size_t>(index)];
}

std::shared_ptr<LocationConfig> WorldMapConfig::GetLocationConfigByFactory(const std::string& factory) const {
    const int index = GetFactoryIndex(factory);
    return index < 0 ? nullptr : locations[static_cast<std::size_t>(index)];
}

std::shared_ptr<LocationConfig> WorldMapConfig::GetNextLocationConfigByFactory(
    const std::string& factory) const {
    const int index = GetFactoryIndex(factory);
    // Widened before the 1 is added: with 3 locations, index 2 gives 3 >= 3, so there is no next
    // one. A null neighbour is returned as it stands, not skipped.
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= locations.size()) return nullptr;
    return locations[static_cast<std::size_t>(index) + 1];
}

std::shared_ptr<LocationConfig> WorldMapConfig::GetPrevLocation(const std::string& name) const {
    const int index = IndexOfName(name);
    // Covers -1 for no match and also 0, where index - 1 would wrap round to a huge position.
    if (index <= 0) return nullptr;
    return locations[static_cast<std::size_t>(index) - 1];
}

std::optional<std::string> WorldMapConfig::GetFactoryName(const std::string& location) const {
    const auto config = GetLocationConfigByName(location);
    if (!config) return std::nullopt;
    return config->factory;
}

std::optional<std::string> WorldMapConfig::GetLocationByFactory(const std::string& factory) const {
    const auto config = GetLocationConfigByFactory(factory);
    if (!config) return std::nullopt;
    return config->name;
}

}  // namespace thornvale
