#pragma once
// The world map: the locations in the order in which the player unlocks them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace thornvale {

class LocationConfig {
  public:
    std::string name;      // the key stored in the player's save
    std::string factory;   // the map played here; empty for a location without a map
    int levelRequire = 0;  // player level needed before it can be unlocked

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("factory", factory);
        io("levelRequire", levelRequire);
    }
};

// Every search compares exact text and takes the first match in list order.
class WorldMapConfig {
  public:
    std::vector<std::shared_ptr<LocationConfig>> locations;

    std::shared_ptr<LocationConfig> GetLocationConfigByName(const std::string& name) const;
    std::shared_ptr<LocationConfig> GetLocationConfigByFactory(const std::string& factory) const;
    // The location after the one played on `factory`; nothing when there is none or it is the last.
    std::shared_ptr<LocationConfig> GetNextLocationConfigByFactory(const std::string& factory) const;
    // The location before the one named `name`; nothing when there is none or it is the first.
    std::shared_ptr<LocationConfig> GetPrevLocation(const std::string& name) const;
    std::optional<std::string> GetFactoryName(const std::string& location) const;
    std::optional<std::string> GetLocationByFactory(const std::string& factory) const;
    // Position of the first location played on `factory`, or -1.
    int GetFactoryIndex(const std::string& factory) const;

    template <class Io>
    void Fields(Io& io) {
        io("locations", locations);
    }

  private:
    int IndexOfName(const std::string& name) const;
};

}  // namespace thornvale
