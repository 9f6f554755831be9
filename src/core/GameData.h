#pragma once
// The player profile: what outlives a map. Also the game clock every timed decision reads.
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Clock.h"
#include "platform/Json.h"

namespace thornvale {

enum class LocationStatus : int { Locked = 0, Unlocked = 1, Finished = 2 };

template <>
struct EnumBounds<LocationStatus> {
    static constexpr int min = 0, max = 2;
};

class LocationData {
public:
    std::string name;
    LocationStatus status = LocationStatus::Unlocked;

    LocationData() = default;
    LocationData(std::string name_, bool locking)
        : name(std::move(name_)), status(locking ? LocationStatus::Locked : LocationStatus::Unlocked) {}

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("status", status);
    }
};

class GameData {
public:
    // The loaded profile, and its dirty flag.
    static std::shared_ptr<GameData> Instance;
    static bool modified;

    // The game clock: the device's local time, through the installed clock.
    static DateTime Now() { return Clock::Current().Now(); }

    std::vector<LocationData> locations;

    // The map of the newest location owned; empty when the player owns none.
    std::string GetLastFactoryName() const;
    std::string GetLastLocationName() const;
};

}  // namespace thornvale
