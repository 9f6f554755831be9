/*
 * Runs the map being played on one shared list of timed records. Each tick first moves the records
 * past an absence, then runs those that are due, then feeds the player level. The day clock is
 * itself such a record: when it fires, it flips the phase and starts a walk that tells the other
 * records in steps, timed by a second clock. Loading empties the list, so InitAutoUpdateEvents has
 * to register a stored map's records before they can run. Saving first finishes a walk that is
 * still under way.
 */
#include "core/MapData.h"

#include <algorithm>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/SaveDocuments.h"
#include "core/TownCommonConfig.h"
#include "core/WorldMapConfig.h"
#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitContacts.h"

namespace thornvale {
namespace {

constexpr float kSearchRange = 1000.0f;

}  // namespace

std::shared_ptr<MapData> MapData::current;
bool MapData::modified = false;
RecordList MapData::listData;
const MapData* MapData::listWalkOwner_ = nullptr;

MapData::MapData() : lastUpdateTime(GameData::Now()) {}

// ---- storage ----

std::shared_ptr<MapData> MapData::ParseDocument(std::string_view text) {
    auto map = std::make_shared<MapData>();
    const JsonDocument document = ParseJsonText(text, "map");
    if (!document.Root().is_object()) ThrowJsonError("map", "expected an object");
    ReadJsonValue(document.Root(), *map, "map");
    return map;
}

std::string MapData::ToDocument() const {
    return ToJsonText(*this);
}

// Later code relies on these checks: GetDays and InitNewDayClockEvent use the day clock without a
// null test, and InitAutoUpdateEvent does the same with each town.
void MapData::CheckRead(const std::string& path) const {
    if (name.empty()) ThrowJsonError(JsonChildPath(path, "name"), "expected the map's name");
    if (!dayClock) ThrowJsonError(JsonChildPath(path, "dayClock"), "expected the day clock, not null");
    if (towns.empty()) ThrowJsonError(JsonChildPath(path, "towns"), "expected at least one town");
    for (std::size_t i = 0; i < towns.size(); ++i)
        if (!towns[i])
            ThrowJsonError(JsonIndexPath(JsonChildPath(path, "towns"), i), "expected a town, not null");
}

std::shared_ptr<MapData> MapData::LoadData(const std::string& name) {
    // Must come before a map is made, because CreateNewData registers its first town's records in
    // this same list and a later clear would drop them.
    listData.Clear();
    const std::string key = SaveDocuments::MapKey(name);
    const auto store = Preferences::Current();
    const std::optional<std::string> text = store ? store->GetString(key) : std::nullopt;
    std::shared_ptr<MapData> map;
    // Empty text counts as no saved map, so a new one is made without keeping a backup.
    if (text && !text->empty()) {
        try {
            map = ParseDocument(*text);
        } catch (const std::exception& e) {  // unreadable for whatever reason: kept, never lost
            SaveDocuments::KeepUnreadable(*store, key, *text, e.what());
        }
    }
    if (map && map->finished) {
        const int day = map->towns.empty() || !map->towns.front() ? 0 : map->towns.front()->day;
        DebugLog::LogWarning("the map '" + name + "' was lost on day " + std::to_string(day) +
                             "; a new one is started");
    }
    if (!map || map->finished) return CreateNewData(name);
    current = map;
    return map;
}

void MapData::SaveData(MapData& instance) {
    instance.FinishPhaseHooks();
    SaveDocuments::Write(nullptr, &instance, true);
}

bool MapData::TrySaveData(MapData& instance) {
    // Unfinished phase hooks also run inside this try, so an exception from one of them is
    // reported as a failed save too.
    try {
        SaveData(instance);
        return true;
    } catch (const std::exception& e) {
        modified = true;
        DebugLog::LogError("the map '" + instance.name + "' could not be saved: " + e.what());
        return false;
    }
}

std::shared_ptr<MapData> MapData::CreateNewData(const std::string& name) {
    auto map = std::make_shared<MapData>();
    // Made current before the town is unlocked, so that anything UnlockTown runs finds this map
    // when it asks for the current one.
    current = map;
    const DateTime now = GameData::Now();
    map->name = name;
    map->crTime = now;
    map->dayClock = std::make_shared<BaseData>();
    map->dayClock->startTime = now;
    map->dayClock->nextUpdateDate =
        now.AddMinutes(ConfigsManager::town ? ConfigsManager::town->dayInGameMin : 0);
    map->towns.clear();
    // This registers only the town's records; the day clock joins the list through
    // InitAutoUpdateEvents.
    map->UnlockTown(now);
    return map;
}

// ---- the tick ----

double MapData::ProcessFactoryData(DateTime timeNow, bool /*init: the tick behaves the same*/) {
    const double maxHours =
        ConfigsManager::commonConfig ? ConfigsManager::commonConfig->offline.maxTimeHour2 : 0;
    const int minMinutes =
        ConfigsManager::commonConfig ? ConfigsManager::commonConfig->offline.minTimeMin : 0;

    bool reward = false;
    double hours = 0;
    // This must run before the due records, or everything that came due during the absence would
    // fire at once. With crTime at 10:00 and the tick at 12:30, hours is 2.5 and a record due at
    // 10:05 moves to 12:35. If minMinutes is 30, 2.5 exceeds 0.5 and a reward is due; with
    // maxHours at 2 the answer is 2, though the records still move by the full 2.5.
    if (isOffline) {
        hours = (timeNow - crTime).TotalHours();
        isOffline = false;
        modified = true;
        reward = hours > static_cast<float>(minMinutes) / 60.0f;
        AddAllUpdateTime(hours);
    }
    crTime = GameData::Now();

    // The callback lets crTime be refreshed during the run, since StepDayClock and StepPhaseHooks
    // take their start times from it.
    listData.RunDue(timeNow, [this] { crTime = GameData::Now(); });

    if (reward) return hours > maxHours ? maxHours : hours;

    if (GameData::Instance && GameData::Instance->IsLastFactory(name))
        UpdateLevel((timeNow - lastUpdateTime).TotalSeconds());
    lastUpdateTime = timeNow;
    return 0;
}

void MapData::AddAllUpdateTime(double hours) {
    // Records parked at DateTime::MaxValue, as EndPhaseHooks leaves its clock, lie past this
    // limit; moving them later would run off the end of the date range.
    const DateTime limit = GameData::Now().AddDays(10000);
    const TimeSpan shift = TimeSpan::FromHours(hours);
    for (const auto& record : listData.Snapshot()) {
        if (record->ignoreOffline || record->nextUpdateDate >= limit) continue;
        record->nextUpdateDate = record->nextUpdateDate.Get() + shift;
        // Start and due date move by the same shift, which keeps the record's length and the
        // progress it had made.
        record->startTime = record->startTime + shift;
    }
}

void MapData::InitAutoUpdateEvent(int index) {
    const auto& town = towns.at(static_cast<std::size_t>(index));
    for (const auto& unit : town->units)
        if (unit) unit->InitUpdateAction();
    for (const auto& building : town->buildings) {
        if (!building) continue;
        if (building->customerSpawner) building->customerSpawner->InitUpdateAction();
        if (building->combatantSpawner) building->combatantSpawner->InitUpdateAction();
        for (const auto& upgrade : building->upgrades)
            if (upgrade) upgrade->InitUpdateAction(building);
    }
}

void MapData::InitNewDayClockEvent() {
    if (listData.Contains(*dayClock)) return;
    // The action holds a plain pointer to this map, so the record must leave the list before the
    // map is destroyed.
    dayClock->updateAction = [this] { StepDayClock(); };
    listData.Add(dayClock);
}

void MapData::InitAutoUpdateEvents() {
    for (std::size_t i = 0; i < towns.size(); ++i) InitAutoUpdateEvent(static_cast<int>(i));
    InitNewDayClockEvent();
    if (offerElixir) offerElixir->InitUpdateAction();
    // A contact clock that a load has swept out of the list is replaced, while one still
    // registered is kept.
    if (!contactClock || !listData.Contains(*contactClock)) contactClock = UnitContactClock::Install();
}

// The fraction belongs to the current phase, because StepDayClock restarts the clock at each
// switch between day and night.
float MapData::GetDays() const {
    const auto town = TownData::Current();
    return static_cast<float>(town ? town->day : 0) + dayClock->GetCurrentProgress(GameData::Now());
}

void MapData::StepDayClock() {
    // While the day is locked, neither the phase nor the clock's dates change.
    if (lockDay) return;
    FinishPhaseHooks();  // a phase shorter than the spread: the one before is told in full first
    const auto& townConfig = ConfigsManager::town;
    float phaseMinutes;
    if (dayTime == DayTime::Night) {
        // The day number rises when night ends, so a night carries the number of the day before
        // it.
        if (const auto town = TownData::Current()) town->day += 1;
        dayTime = DayTime::Day;
        phaseMinutes = townConfig ? townConfig->dayInGameMin : 0;
    } else {
        dayTime = DayTime::Night;
        phaseMinutes = townConfig ? townConfig->nightInGameMin : 0;
    }
    listData.BeginWalk();
    listWalkOwner_ = this;
    phaseHooksPending_ = true;
    phaseHooksStart_ = crTime;
    phaseHookStep_ = 0;
    // The division rounds up so that 20 steps always suffice: 12345 records give 618 a step, and
    // 20 times 618 is 12360. With 3000 records it gives 150, so the minimum of 500 applies and six
    // steps cover them.
    phaseHooksPerStep_ =
        std::max(kPhaseHooksPerStep, (listData.WalkLength() + kPhaseHookSteps - 1) / kPhaseHookSteps);
    dayClock->startTime = crTime;
    dayClock->nextUpdateDate = crTime.AddMinutes(phaseMinutes);
    // The first step runs at once, after the dates are set, so a hook that reads the day clock
    // sees the new phase.
    StepPhaseHooks();
}

// The phase told is whatever dayTime holds now, which is why StepDayClock finishes an older walk
// before it changes dayTime.
void MapData::StepPhaseHooks() {
    const bool day = dayTime == DayTime::Day;
    const bool more = listData.ContinueWalk(phaseHooksPerStep_, [day](BaseData& record) {
        if (day)
            record.OnNewDay();
        else
            record.OnNewNight();
    });
    if (!more) {
        EndPhaseHooks();
        return;
    }
    // Timed from the switch, not from the frame a step ran in, so the steps fall alike at any frame rate.
    ++phaseHookStep_;
    // The step count has just been raised, so the second step falls 0.05 s after the switch and
    // the third 0.10 s after it.
    phaseHookClock_->startTime = crTime;
    phaseHookClock_->nextUpdateDate =
        phaseHooksStart_.AddSeconds(kPhaseHookStepSeconds * static_cast<double>(phaseHookStep_));
    if (!listData.Contains(*phaseHookClock_)) {
        phaseHookClock_->updateAction = [this] { StepPhaseHooks(); };
        listData.Add(phaseHookClock_);
    }
}

void MapData::EndPhaseHooks() {
    listData.EndWalk();
    phaseHooksPending_ = false;
    // The clock is parked, not removed, so it stays in the list and the next spread only has to
    // give it new dates.
    phaseHookClock_->nextUpdateDate = DateTime::MaxValue();
    if (const auto town = TownData::Current()) {
        if (dayTime == DayTime::Day)
            town->OnNewDay();
        else
            town->OnNewNight();
    }
}

void MapData::FinishPhaseHooks() {
    if (!phaseHooksPending_) return;
    // Loading a map empties the list and ends its walk; a walk begun since is another map's.
    if (!listData.Walking() || listWalkOwner_ != this) {
        phaseHooksPending_ = false;
        return;
    }
    // A step as long as the whole walk covers whatever is left, so the single call below reaches
    // EndPhaseHooks. The next switch works out its own step size again.
    phaseHooksPerStep_ = listData.WalkLength();
    StepPhaseHooks();
}

// ---- money ----

bool MapData::CheckAndSpendMoney(const Money& cost) {
    if (!(money >= cost)) return false;
    money = money - cost;
    modified = true;
    return true;
}

void MapData::AddMoney(const Money& add, const std::string& /*source: for the record only*/) {
    // A zero or negative amount is ignored, so this cannot take money away or mark the map
    // modified for nothing.
    if (add <= 0) return;
    money = money + add;
    modified = true;
}

// ---- towns ----

void MapData::UnlockTown(DateTime /*unlockTime*/) {
    // The size before the push is the new town's position, and InitAutoUpdateEvent later finds the
    // town by it.
    const int index = static_cast<int>(towns.size());
    auto town = std::make_shared<TownData>();
    towns.push_back(town);
    town->index = index;
    if (const auto& config = ConfigsManager::town) {
        town->foeLevels = config->enemyFoeStartStatus;
        // Keeps one rate for each foe level, so the two lists have equal length.
        town->offerElixirRates.assign(town->foeLevels.size(), 0.0);
        // A copy: the town's stock changes, the configuration must not.
        town->resources = config->startResources;
    }
    town->buildings.clear();
    const auto& slots = ConfigsManager::buildingSlots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->unlocked) town->UnlockBuilding(static_cast<int>(i), true);
    // Comes after the starting buildings are unlocked, because it registers the spawners and
    // upgrades of the buildings present at this moment.
    InitAutoUpdateEvent(index);
    modified = true;
}

std::shared_ptr<TownData> MapData::GetWorkshopByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= towns.size()) return nullptr;
    return towns[static_cast<std::size_t>(index)];
}

// ---- searches ----

Vector3 MapData::GetNearestOutMapPoint(Vector3 point) const {
    // A default point is the answer when no candidate lies nearer than 1000. The comparison is
    // strict, so the first of equally near points wins.
    Vector3 best;
    float bestDistance = kSearchRange;
    for (const auto& candidate : outMapPoints) {
        const float d = Vector3::Distance(candidate, point);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

// Null entries are passed over, and the answer is null when no building lies within range.
std::shared_ptr<BuildingData> MapData::FindNearestBuilding(
    const std::vector<std::shared_ptr<BuildingData>>& buildings, Vector3 from) {
    std::shared_ptr<BuildingData> best;
    float bestDistance = kSearchRange;
    for (const auto& building : buildings) {
        if (!building) continue;
        const float d = Vector3::Distance(building->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = building;
        }
    }
    return best;
}

int MapData::GetNearestFightingArea(Vector3 pos) const {
    const auto town = TownData::Current();
    const auto& positions = ConfigsManager::fightingAreaPos;
    int best = 0;
    float bestDistance = kSearchRange;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Area ids start at 1, leaving 0 to mean that no area was found. An id the current town
        // already has is skipped: if area 1 is taken, the search starts with positions[1] as id 2.
        const int id = static_cast<int>(i) + 1;
        if (town && town->GetFightingAreaById(id)) continue;
        const float d = Vector3::Distance(positions[i], pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

bool MapData::IsShowInterstinialAds() const {
    const auto& world = ConfigsManager::worldMap.locations;
    const bool firstMap = !world.empty() && world.front() && world.front()->factory == name;
    // Only the world's first map waits for enough towns: with workshopCount at 2, it answers false
    // with one town and true with two. Other maps answer true whatever their town count.
    if (!firstMap) return true;
    const int needed = ConfigsManager::commonConfig ? ConfigsManager::commonConfig->ads.workshopCount : 0;
    return static_cast<int>(towns.size()) >= needed;
}

void MapData::CreateElixirOffer() {
    // The old record may still be in the list, so it is marked before the pointer to it is
    // replaced; otherwise it could still fire beside the new offer.
    if (offerElixir) offerElixir->removed = true;
    auto offer = std::make_shared<ElixirOfferData>();
    const DateTime now = GameData::Now();
    offer->startTime = now;
    offer->nextUpdateDate =
        now.AddMinutes(ConfigsManager::town ? ConfigsManager::town->offerShowDelayMins : 0);
    offerElixir = offer;
    // The record is registered last, once its dates are set and it is the map's offer.
    offer->InitUpdateAction();
}

}  // namespace thornvale
