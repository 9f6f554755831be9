/*
 * Drives one map at a time through loading, ticking and saving. InitFactory only starts a load;
 * later Frame calls step the scene until it is done, and FinishLoad then builds the map and
 * catches up on the time away. While loading_ is set, neither the tick nor the autosave runs.
 * AfterFrame belongs after each Frame, since it saves what the frame changed. Popups are optional
 * callbacks, tested before each call.
 */
#include "shell/GameShell.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "platform/AdService.h"
#include "platform/DebugLog.h"
#include "town/TownData.h"
#include "units/UnitConfig.h"

namespace thornvale {

void GameShell::InitFactory() {
    if (!GameData::Instance) GameData::Load();
    const std::string factoryName = GameData::Instance->GetCurrentFactoryName();
    const auto& current = MapData::current;
    if (current && current->name == factoryName && !current->finished) {
        // A new shell over a map that is still running (a window re-entering the location) takes it over.
        if (!elixirOffered_.Active()) Attach(*current);
        return;
    }
    if (current) {
        // Keep what the player did on the old map since the last pause: the new load replaces it.
        if (!current->finished) ConfigsManager::OnApplicationPause();
        scenes_.Unload(current->name);
    }
    // An incomplete configuration is logged and the load still goes on.
    if (const auto loaded = ConfigsManager::LoadMapConfig(factoryName); !loaded.complete)
        DebugLog::LogError("the configuration of map '" + factoryName +
                           "' is incomplete: " + ConfigsManager::Describe(loaded));
    loading_ = true;
    loadingMap_ = factoryName;
    if (popups_.loading) popups_.loading(0);
    // A scene that is already open skips the stepping, and the next Frame goes straight to
    // FinishLoad.
    sceneLoading_ = !scenes_.IsLoaded(factoryName);
    if (sceneLoading_) scenes_.BeginLoad(factoryName);
}

void GameShell::Frame() {
    if (loading_) {
        // The old map stops ticking as soon as a switch starts.
        if (sceneLoading_ && !scenes_.LoadDone()) {
            scenes_.StepLoad();
            // The loader reports 0.9 when the scene is ready to activate: show that as 100.
            if (popups_.loading)
                popups_.loading(static_cast<int>(std::lround(scenes_.LoadProgress() / 0.9 * 100.0)));
            return;
        }
        FinishLoad();
        return;
    }
    // A copy of the pointer, so the map outlives the tick even if a handler replaces the current
    // one.
    const auto map = MapData::current;
    if (!map) return;
    // A throw in the tick also skips the event popups of this frame.
    try {
        OfferOfflineReward(map->ProcessFactoryData(GameData::Now(), false));
        UpdateEvents();
    } catch (const std::exception& e) {
        DebugLog::LogError(std::string("a timed action failed this frame: ") + e.what());
    }
}

void GameShell::UpdateEvents() {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->eventData || (popups_.anyPopupOpen && popups_.anyPopupOpen())) return;
    EventData& events = *profile->eventData;
    if (const int issue = events.GetActivedIssue(); issue >= 0 && popups_.eventActive)
        popups_.eventActive(issue);
    if (const int issue = events.CheckResults(); issue >= 0 && popups_.eventResult)
        popups_.eventResult(issue);
}

void GameShell::InitShowAdsTime() {
    // Without a configuration the cooldown is zero minutes.
    const int minutes = ConfigsManager::commonConfig ? ConfigsManager::commonConfig->ads.cooldownMin : 0;
    nextTimeShowInterAds = GameData::Now().AddMinutes(minutes);
}

void GameShell::CheckAndShowAds() {
    if (!MapData::current || !MapData::current->IsShowInterstinialAds()) return;
    if (!(GameData::Now() > nextTimeShowInterAds)) return;
    Ads::Get().ShowInterstitial();
    // The cooldown restarts with the request, whether or not an ad was shown.
    InitShowAdsTime();
}

// The order matters: the scene's slots and positions must be in place before the map is built from
// them, and the path graphs and popup handlers before the catch-up tick, which may already move
// units, remove enemies or offer elixir.
void GameShell::FinishLoad() {
    loading_ = false;
    // Makes AutosaveIfDue take a new starting point from the new map.
    lastSaveDay_ = -1;
    MapData::current.reset();
    scenes_.UpdateMapConfig(loadingMap_);
    const auto map = MapData::LoadData(loadingMap_);
    map->InitAutoUpdateEvents();
    scenes_.SetFactoryData(*map);
    Attach(*map);
    try {
        OfferOfflineReward(map->ProcessFactoryData(GameData::Now(), true));
    } catch (const std::exception& e) {
        DebugLog::LogError(std::string("a timed action failed while catching up: ") + e.what());
    }
    if (popups_.loading) popups_.loading(100);
    CheckDailyRewards();
    CheckLevelUpReward();
    MapData::modified = true;
}

// Assigning a subscription replaces the one held for the previous map. The handlers capture this,
// which is one reason the shell cannot be copied.
void GameShell::Attach(MapData& map) {
    if (const auto town = TownData::Current())
        unitRemoved_ = town->OnUnitRemoved.Subscribe(
            [this](const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason) {
                if (unit) OfferLoot(*unit, reason);
            });
    elixirOffered_ = map.OnElixirOffered.Subscribe([this](float) {
        if (popups_.elixirOffer && MapData::current && MapData::current->offerElixir)
            popups_.elixirOffer(*MapData::current->offerElixir);
    });
}

void GameShell::OfferOfflineReward(double hours) {
    if (hours > 0 && popups_.offlineReward) popups_.offlineReward(hours);
}

void GameShell::OfferLoot(const UnitData& unit, UnitData::LeaveTownReason reason) {
    // Only enemies that lost a fight give loot; the player's own units have town 0.
    if (unit.townId == 0 || reason != UnitData::LeaveTownReason::LostFight || unit.name == "SingerTutorial")
        return;
    const auto config = unit.config();
    if (!config || !config->resourcesWhenDefeated || !popups_.winningCombat) return;
    // Nothing is added to the town here, the popup only receives the amount. A negative level is
    // priced as level 0.
    popups_.winningCombat(config->resourcesWhenDefeated->GetCost(std::max(unit.level, 0)));
}

void GameShell::CheckLevelUpReward() {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->level || !profile->level->HasReward() || levelUpPopupOpen_) return;
    if (!popups_.levelUpReward) return;
    // Set before the callback, because a handler may answer at once and call LevelUpPopupClosed;
    // set afterwards, the flag would stay on and block later rewards.
    levelUpPopupOpen_ = true;
    popups_.levelUpReward(profile->level->rewared);
}

void GameShell::CheckDailyRewards() {
    const auto& profile = GameData::Instance;
    if (!profile) return;
    // The Can... check returns a refusal, so an empty result means the reward may be taken.
    if (profile->dailyReward && !profile->CanReceiveDailyReward() && popups_.dailyReward)
        popups_.dailyReward();
    if (profile->luckySpin) profile->luckySpin->SetOnline();
}

void GameShell::AfterFrame() {
    AutosaveIfDue();
    GameData::CheckAndSaveData();
}

void GameShell::AutosaveIfDue() {
    const auto& map = MapData::current;
    const auto town = TownData::Current();
    if (loading_ || !map || !town) return;
    const DateTime now = GameData::Now();
    if (lastSaveDay_ < 0) {  // the first frame of a map: what was loaded is what is stored
        lastSave_ = now;
        lastSaveDay_ = town->day;
        return;
    }
    // With a 60-second interval and a save at 10:00:00, 10:00:59 is too early and 10:01:00 is due;
    // a new game day is due at once.
    if (town->day == lastSaveDay_ && now - lastSave_ < autosaveInterval_) return;
    Autosave();
}

void GameShell::Autosave() {
    const auto started = std::chrono::steady_clock::now();
    try {
        ConfigsManager::Autosave();
    } catch (const std::exception& e) {
        ++autosaveStats_.failed;
        DebugLog::LogError(std::string("the autosave failed: ") + e.what());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Failed attempts are included in the count and the times.
    ++autosaveStats_.count;
    autosaveStats_.totalMs += ms;
    autosaveStats_.longestMs = std::max(autosaveStats_.longestMs, ms);
    // Moved on after a failure too, so the next try waits for the interval or a new day instead of
    // coming every frame.
    lastSave_ = GameData::Now();
    if (const auto town = TownData::Current()) lastSaveDay_ = town->day;
}

void GameShell::Pause() {
    ConfigsManager::OnApplicationPause();
    lastSaveDay_ = -1;  // saved; the clock starts again after the time away
}
void GameShell::Resume() {
    ConfigsManager::OnApplicationResume();
}
void GameShell::Quit() {
    ConfigsManager::OnApplicationQuit();
}

}  // namespace thornvale
