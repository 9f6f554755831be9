/*
 * Holds the player's profile: coins, owned locations, the location played and tutorial progress.
 * Load reads the stored document or generates a new profile, then Init fills in what is absent.
 * Locations are appended as they are reached, so the last entry is the newest, and its place in
 * the list is matched against the world map to find the next one. The world map and common tables
 * should be loaded before Load, since new profiles draw on them.
 */
#include "core/GameData.h"

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "core/WorldMapConfig.h"
#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"
#include "town/TownData.h"

namespace thornvale {

// Null until Load has run; Load replaces the object, so a pointer kept from before refers to the
// old profile.
std::shared_ptr<GameData> GameData::Instance;
bool GameData::modified = false;

// Throws when the text is not JSON, its root is not an object or a value does not fit; Load
// catches this.
std::shared_ptr<GameData> GameData::ParseDocument(std::string_view text) {
    auto data = std::make_shared<GameData>();
    const JsonDocument document = ParseJsonText(text, SaveDocuments::kProfileKey);
    if (!document.Root().is_object()) ThrowJsonError(SaveDocuments::kProfileKey, "expected an object");
    ReadJsonValue(document.Root(), *data, SaveDocuments::kProfileKey);
    return data;
}

std::string GameData::ToDocument() const {
    return ToJsonText(*this);
}

void GameData::Load() {
    Instance.reset();
    const auto store = Preferences::Current();
    const std::optional<std::string> text =
        store ? store->GetString(SaveDocuments::kProfileKey) : std::nullopt;
    // Empty text counts as no profile. When parsing throws, Instance is still null, so the raw
    // text is put aside first and a new profile is generated below.
    if (text && !text->empty()) {
        try {
            Instance = ParseDocument(*text);
        } catch (const std::exception& e) {  // unreadable for whatever reason: kept, never lost
            SaveDocuments::KeepUnreadable(*store, SaveDocuments::kProfileKey, *text, e.what());
        }
    }
    if (!Instance) GenerateNewData();
    Instance->Init();
}

void GameData::Save() {
    SaveDocuments::Write(Instance.get(), nullptr, false);
}

// Lowers the profile's and the map's change flags together; it writes nothing itself.
void GameData::CheckAndSaveData() {
    modified = false;
    MapData::modified = false;
}

void GameData::GenerateNewData() {
    auto data = std::make_shared<GameData>();
    // Without the common table the coins keep their default value.
    if (ConfigsManager::commonConfig) data->coin = ConfigsManager::commonConfig->startCoin;
    data->level = std::make_shared<LevelData>();
    Instance = data;
    const auto& locations = ConfigsManager::worldMap.locations;
    if (!locations.empty() && locations.front()) {
        data->UnlockLocation(locations.front()->name, false);
        data->location = locations.front()->name;
    }
}

// Creates only the parts that are null, so everything read from a document is kept. Runs for read
// and generated profiles alike, and the new timed records share one start time.
void GameData::Init() {
    const DateTime now = Now();
    // New timed-bonus records start from now; their default form is only for reading documents.
    if (!dailyReward) dailyReward = std::make_shared<DailyRewardData>(now);
    if (!luckySpin) luckySpin = std::make_shared<LuckySpinData>(now);
    if (!balloon) balloon = std::make_shared<BalloonData>(now);
    if (!settings) settings = std::make_shared<SettingsData>();
    if (!level) level = std::make_shared<LevelData>();
    if (!flyingReward) flyingReward = std::make_shared<FlyingRewardData>(now);
    if (!eventData) eventData = std::make_shared<EventData>();
    // Every ordinary tick asks for the newest location: a profile that owns none would fail each frame.
    const auto& world = ConfigsManager::worldMap.locations;
    if (locations.empty() && !world.empty() && world.front()) {
        DebugLog::LogWarning("profile owns no location; giving it the first one");
        locations.emplace_back(world.front()->name, false);
    }
}

// All or nothing: when coins are short, nothing is taken. Spending exactly what is there is
// allowed and leaves 0.
bool GameData::CheckAndSpendCoin(std::int64_t cost) {
    if (coin < cost) return false;
    coin -= cost;
    modified = true;
    return true;
}

void GameData::AddCoin(std::int64_t add) {
    // Saturate: a coin count never wraps around.
    if (__builtin_add_overflow(coin, add, &coin)) coin = add > 0 ? INT64_MAX : INT64_MIN;
    modified = true;
}

// The pointer goes into `locations`, so use it only until that list changes.
const LocationData* GameData::GetLocationByName(const std::string& name) const {
    for (const auto& l : locations)
        if (l.name == name) return &l;
    return nullptr;
}

// May rewrite `location`: an empty one becomes the first on the world map, and one without a map
// is replaced by the first that has one. Answers an empty name when no location has a map.
std::string GameData::GetCurrentFactoryName() {
    const auto& world = ConfigsManager::worldMap;
    if (location.empty() && !world.locations.empty() && world.locations.front())
        location = world.locations.front()->name;
    if (const auto factory = world.GetFactoryName(location); factory && !factory->empty()) return *factory;
    // The stored location has no map (or is no longer on the world map): play the first one that has.
    for (const auto& candidate : world.locations) {
        if (!candidate || candidate->factory.empty()) continue;
        DebugLog::LogWarning("location '" + location + "' has no map; playing '" + candidate->name + "'");
        location = candidate->name;
        return candidate->factory;
    }
    return {};
}

std::string GameData::GetLastLocationName() const {
    return locations.empty() ? std::string() : locations.back().name;
}

std::string GameData::GetLastFactoryName() const {
    if (locations.empty()) return {};
    return ConfigsManager::worldMap.GetFactoryName(locations.back().name).value_or("");
}

// Gives the same answer as comparing with GetLastFactoryName, where no location, or one unknown to
// the world map, counts as an empty name.
bool GameData::IsLastFactory(const std::string& factory) const {
    // Asked by the tick every frame, so it compares in place rather than building the name.
    if (locations.empty()) return factory.empty();
    const auto config = ConfigsManager::worldMap.GetLocationConfigByName(locations.back().name);
    return config ? config->factory == factory : factory.empty();
}

// Works in two stages: the first call for a name appends it, and a later call opens it if it is
// still Locked. Answers false only when the location is owned and not Locked, so nothing changed.
bool GameData::UnlockLocation(const std::string& name, bool locking) {
    for (auto& l : locations) {
        if (l.name != name) continue;
        if (l.status != LocationStatus::Locked) return false;
        l.status = LocationStatus::Unlocked;
        return true;
    }
    locations.emplace_back(name, locking);
    modified = true;
    return true;
}

void GameData::UnlockNextLocation() {
    const auto& world = ConfigsManager::worldMap.locations;
    const std::size_t owned = locations.size();
    // The number owned serves as the index of the next location: with 2 owned, world[2] is the
    // third. This relies on locations being gained in world map order.
    if (world.size() > owned && world[owned]) UnlockLocation(world[owned]->name, true);
}

void GameData::CheckUnlockNextLocation() {
    const auto& world = ConfigsManager::worldMap.locations;
    const std::size_t owned = locations.size();
    if (world.size() <= owned || !world[owned]) return;
    // The buildings counted below belong to the current town, so the test only makes sense while
    // the newest location's map is being played.
    if (!MapData::current || MapData::current->name != GetLastFactoryName()) return;
    if (!level || level->level < world[owned]->levelRequire) return;
    const auto town = TownData::Current();
    if (!town) return;
    std::size_t built = 0;
    // Buildings still under construction do not count, so with 8 slots and one of 8 buildings
    // unfinished the count is 7 and nothing is unlocked.
    for (const auto& building : town->buildings)
        if (building && !building->IsInBuilding()) ++built;
    if (built != ConfigsManager::buildingSlots.size()) return;
    UnlockNextLocation();
}

bool GameData::HasUnlockableLocation() const {
    // Looking at the last entry is enough to find a newly reached location, because new ones are
    // appended.
    return !locations.empty() && locations.back().status == LocationStatus::Locked;
}

Check GameData::CanGoToLocation(const std::string& name) const {
    const auto config = ConfigsManager::worldMap.GetLocationConfigByName(name);
    if (!config || config->factory.empty())
        return Refuse(Refusal::Code::NoSuchLocation, "no location '" + name + "' with a map");
    if (!GetLocationByName(name)) return Refuse(Refusal::Code::NotOwned, name + " is not reached yet");
    const auto& world = ConfigsManager::worldMap.locations;
    // An empty `location` stands for the first one on the world map, just as GetCurrentFactoryName
    // resolves it.
    const bool playing =
        location.empty() ? !world.empty() && world.front() && world.front()->name == name : location == name;
    if (playing) return Refuse(Refusal::Code::AlreadyThere, name + " is the location played");
    return std::nullopt;
}

void GameData::GoToLocation(const std::string& name) {
    // A filled Check is a refusal, so the profile stays untouched. Otherwise only the stored name
    // changes here; no tables or map are loaded.
    if (CanGoToLocation(name)) return;
    location = name;
    modified = true;
}

// Answers true only when the step passes the highest one reached so far. With tutorial 3 and
// tutorialMax 5, the step becomes 4 and the answer is false. A sub-step advances both counters in
// the same way but does not raise the change flag.
bool GameData::IncreaseTutIndex(bool subStep) {
    tutorial += 1;
    const bool reached = tutorial > tutorialMax;
    if (reached) tutorialMax = tutorial;
    if (!subStep) modified = true;
    return reached;
}

}  // namespace thornvale
