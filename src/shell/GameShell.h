#pragma once
// The game shell: loads the current location's map, runs the tick once per frame, and raises the popups
// the tick and the profile call for. The windowed game and the headless driver share this one code path;
// each answers the popups in its own way.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/MapData.h"
#include "platform/Event.h"
#include "town/TownData.h"

namespace thornvale {

// What the shell needs of a map's scene: loading it by name in the background, and handing over the
// geometry the map is built from.
class MapSceneHost {
  public:
    virtual ~MapSceneHost() = default;
    virtual bool IsLoaded(const std::string& scene) const = 0;
    // Starts loading `scene`; throws std::runtime_error naming it when there is no such scene.
    virtual void BeginLoad(const std::string& scene) = 0;
    // Advances the load by one frame's worth of work.
    virtual void StepLoad() = 0;
    virtual float LoadProgress() const = 0;
    virtual bool LoadDone() const = 0;
    virtual void Unload(const std::string& scene) = 0;
    // Rebuilds the building slots and fighting-area positions from the loaded scene.
    virtual void UpdateMapConfig(const std::string& map) = 0;
    // Hands the scene's path graphs and exit points to the map.
    virtual void SetFactoryData(MapData& map) = 0;
};

// Where the windowed game opens a popup; the headless driver answers by a policy. Unset ones are ignored.
struct ShellPopups {
    std::function<void(int percent)> loading;
    std::function<void(double hours)> offlineReward;
    std::function<void(int level)> levelUpReward;
    std::function<void()> dailyReward;
    std::function<void(ElixirOfferData& offer)> elixirOffer;
    // A random event offered (its issue index) and a chosen event's result ready to show. The answer
    // calls EventData::ChooseOption and EventData::ApplyResult.
    std::function<void(int issue)> eventActive;
    std::function<void(int issue)> eventResult;
    // Whether some popup is open now; event popups wait for none. Unset: none ever stays open.
    std::function<bool()> anyPopupOpen;
    // A defeated enemy left the town: the victory popup offers its loot; confirming adds it to the town.
    std::function<void(const ResourceData& loot)> winningCombat;
};

class GameShell {
  public:
    GameShell(MapSceneHost& scenes, ShellPopups popups) : scenes_(scenes), popups_(std::move(popups)) {}
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    // Picks the current location's map and starts loading it, unless it is already running.
    void InitFactory();
    bool IsLoading() const { return loading_; }
    // One frame: advances a load in progress, or runs the tick. An action that fails is logged and the
    // game goes on with the next frame.
    void Frame();
    // After every frame: the views have seen this frame's changes. Autosaves when one is due.
    void AfterFrame();

    // Autosave: the pause's one-transaction write at every new game day and whenever `interval` of the
    // game clock has passed since the last save (real time in the windowed game, game time headless),
    // so a crash loses at most that much play. A failed autosave is logged and tried at the next one.
    void SetAutosaveInterval(TimeSpan interval) { autosaveInterval_ = interval; }
    struct SaveStats {
        int count = 0;
        int failed = 0;
        double totalMs = 0;  // wall time spent writing, for the frame's budget
        double longestMs = 0;
    };
    const SaveStats& AutosaveStats() const { return autosaveStats_; }

    void Pause();
    void Resume();
    void Quit();

    // Open a level-up popup again only after the previous one was answered.
    void LevelUpPopupClosed() { levelUpPopupOpen_ = false; }
    void CheckLevelUpReward();
    void CheckDailyRewards();
    // After the tick: opens the first offered event, then the first result ready to show.
    void UpdateEvents();

    // Interstitials: none within the configured cooldown of start-up or of the last one asked for, and
    // only on maps that allow them; the ad service decides whether it has one to show.
    void InitShowAdsTime();
    // When a town is unlocked.
    void CheckAndShowAds();
    DateTime nextTimeShowInterAds;

  private:
    void FinishLoad();
    // Subscribes the shell's popups to the map's events.
    void Attach(MapData& map);
    void OfferOfflineReward(double hours);
    void OfferLoot(const UnitData& unit, UnitData::LeaveTownReason reason);
    void AutosaveIfDue();
    void Autosave();

    MapSceneHost& scenes_;
    ShellPopups popups_;
    bool loading_ = false;
    std::string loadingMap_;
    bool sceneLoading_ = false;  // the map's scene was not open yet when the load began
    bool levelUpPopupOpen_ = false;
    // The shell's handlers on the running map; they go with the shell or with the next map's load.
    Subscription elixirOffered_;
    Subscription unitRemoved_;  // defeated enemies are offered as loot
    TimeSpan autosaveInterval_ = TimeSpan::FromSeconds(60);
    DateTime lastSave_;
    int lastSaveDay_ = -1;
    SaveStats autosaveStats_;
};

}  // namespace thornvale
