#pragma once
// The player profile: what outlives a map (coins, level, locations, tutorial, settings, timed bonuses,
// random events). Also the game clock every timed decision reads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/LevelData.h"
#include "core/Refusal.h"
#include "core/ResourceData.h"
#include "core/RewardData.h"
#include "core/SettingsData.h"
#include "meta/EventData.h"
#include "meta/MedalData.h"
#include "meta/TimedBonusData.h"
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

    std::shared_ptr<DailyRewardData> dailyReward;
    std::shared_ptr<LuckySpinData> luckySpin;
    std::shared_ptr<BalloonData> balloon;
    std::shared_ptr<FlyingRewardData> flyingReward;
    std::shared_ptr<SettingsData> settings;
    std::shared_ptr<EventData> eventData;
    std::vector<MedalData> medals;
    int version = 1;
    int tutorial = 0;
    int tutorialMax = 0;
    int tutorialEventIndex = 0;
    std::int64_t coin = 0;
    std::string location;  // empty means the first location of the world map
    std::vector<LocationData> locations;
    std::shared_ptr<LevelData> level;

    // Storage. Load reads the profile under "data"; a profile that does not parse is kept under a backup
    // key and a new one is made, so nothing the player had is ever lost.
    static void Load();
    static void Save();
    static void CheckAndSaveData();
    static void GenerateNewData();
    // The profile document of `text`, read with the real reader; throws JsonError naming the field.
    static std::shared_ptr<GameData> ParseDocument(std::string_view text);
    std::string ToDocument() const;
    // Gives every missing sub-record a new one, and repairs what would break the game every frame.
    void Init();

    // Coins.
    bool CheckEnoughCoin(std::int64_t cost) const { return coin >= cost; }
    bool CheckAndSpendCoin(std::int64_t cost);
    void AddCoin(std::int64_t add);

    // Locations.
    const LocationData* GetLocationByName(const std::string& name) const;
    std::string GetCurrentFactoryName();
    // The map of the newest location owned; empty when the player owns none.
    std::string GetLastFactoryName() const;
    // Whether `factory` is GetLastFactoryName(), without building it.
    bool IsLastFactory(const std::string& factory) const;
    std::string GetLastLocationName() const;
    bool UnlockLocation(const std::string& name, bool locking);
    void UnlockNextLocation();
    void CheckUnlockNextLocation();
    bool HasUnlockableLocation() const;
    // Travel to an owned location with a map other than the one played (its status aside: an owned
    // location that still shows locked is entered all the same). The act only makes it the location
    // played; the shell's InitFactory then saves the old map and loads the new one.
    Check CanGoToLocation(const std::string& name) const;
    void GoToLocation(const std::string& name);

    // Tutorial.
    bool IncreaseTutIndex(bool subStep);

    // Timed bonuses and medals (the player's side of them; the records hold their own timers).
    // The next daily gift: coins, once per calendar day, in list order, nothing past the list.
    Check CanReceiveDailyReward() const;
    void ReceiveDailyReward();
    bool IsDailyRewardClaimable() const { return !CanReceiveDailyReward(); }
    // What the wheel's segment would pay now for `points` when the spin's seed is `rdIndex`: the same
    // draw for the label and the grant.
    static ResourceData GetLuckySpinResources(int rdIndex, int points);
    // The wheel stopped: spends a turn and pays the drawn segment, resources for positive points, coins
    // for negative ones. Answers the points paid (0 without a turn).
    Check CanStartLuckySpin() const;
    int StartLuckySpin();
    void ReceiveLuckySpinTurnFromAds();
    // The buff of a flight the player caught; nothing when no tap caught one.
    Check CanReceiveFlyingReward() const;
    void ReceiveFlyingReward(bool withAds);
    void AddMedal(const MedalData& medal);
    bool HasMedals() const;
    MedalData* GetMedal(const std::string& name);
    void AddReward(const RewardData& reward);

    template <class Io>
    void Fields(Io& io) {
        io("dailyReward", dailyReward);
        io("luckySpin", luckySpin);
        io("balloon", balloon);
        io("flyingReward", flyingReward);
        io("settings", settings);
        io("eventData", eventData);
        io("medals", medals);
        io("version", version);
        io("tutorial", tutorial);
        io("tutorialMax", tutorialMax);
        io("tutorialEventIndex", tutorialEventIndex);
        io("coin", coin);
        io("location", location);
        io("locations", locations);
        io("level", level);
    }
};

}  // namespace thornvale
