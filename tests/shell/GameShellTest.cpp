/*
 * Drives a GameShell by hand through loading, ticking, map switches, autosaves and ads. The tests
 * advance the fixture's clock, call Frame and AfterFrame, then read what reached the popups, the
 * in-memory store, the error list and the counters. The running map, the config, the profile and
 * the ad service are statics shared with the shell, so tests change them directly to set up a
 * case. InitFactory starts a load, and frames must run until IsLoading turns false before the map
 * can be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "platform/AdService.h"
#include "platform/Resources.h"
#include "shell/GameShell.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;

// A scene host whose loads take a fixed number of frames and whose scenes hold no geometry.
class FakeScenes final : public MapSceneHost {
  public:
    // LoadProgress divides by this, so it must stay above zero.
    int framesPerLoad = 4;
    std::vector<std::string> unloaded;

    bool IsLoaded(const std::string& scene) const override { return scene == loaded_; }
    void BeginLoad(const std::string& scene) override {
        loading_ = scene;
        // Without the reset a second load would inherit the finished count and complete on its
        // first step.
        steps_ = 0;
    }
    void StepLoad() override {
        if (++steps_ >= framesPerLoad) loaded_ = loading_;
    }
    // Tops out at 0.9 rather than 1: with four frames per load the steps give 0, 0.225, 0.45,
    // 0.675 and 0.9.
    float LoadProgress() const override { return 0.9f * static_cast<float>(steps_) / framesPerLoad; }
    // Also true before the first BeginLoad, when both names are empty.
    bool LoadDone() const override { return loaded_ == loading_; }
    void Unload(const std::string& scene) override {
        unloaded.push_back(scene);
        if (loaded_ == scene) loaded_.clear();
    }
    void UpdateMapConfig(const std::string&) override { ConfigsManager::buildingSlots.clear(); }
    void SetFactoryData(MapData&) override {}

  private:
    std::string loading_, loaded_;
    int steps_ = 0;
};

// The scene host belongs to the fixture while shells are locals of the test bodies, so it outlives
// every shell that uses it.
class Shell : public GameFixture {
  protected:
    void Frame(GameShell& shell) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        shell.Frame();
        shell.AfterFrame();
    }
    FakeScenes scenes;
    std::vector<int> progress;
};

TEST_F(Shell, LoadsShowingProgressAndLeavesARunningMapAlone) {
    ShellPopups popups;
    popups.loading = [&](int percent) { progress.push_back(percent); };
    GameShell shell(scenes, popups);
    shell.InitFactory();
    while (shell.IsLoading()) Frame(shell);
    // Progress is reported as a share of 0.9, so 0.225 shows as 25 and 0.9 as 100; one more 100
    // ends the load.
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75, 100, 100}));
    ASSERT_TRUE(MapData::current);
    const auto map = MapData::current;
    shell.InitFactory();  // the same map, still running: nothing happens
    EXPECT_FALSE(shell.IsLoading());
    EXPECT_EQ(MapData::current, map);
}

TEST_F(Shell, AFailingActionIsLoggedAndTheGameGoesOn) {
    GameShell shell(scenes, {});
    shell.InitFactory();
    while (shell.IsLoading()) Frame(shell);
    auto failing = std::make_shared<BaseData>();
    // Due at once, so the very next frame runs into the exception.
    failing->nextUpdateDate = clock.Now();
    failing->updateAction = [] { throw std::runtime_error("a broken step"); };
    int runs = 0;
    auto healthy = std::make_shared<BaseData>();
    healthy->nextUpdateDate = clock.Now().AddSeconds(1);
    healthy->updateAction = [&] {
        ++runs;
        // Pushes the next due date out of reach; otherwise the record would be due again on the
        // following frames and the count would pass 1.
        healthy->nextUpdateDate = DateTime::MaxValue();
    };
    MapData::AddData(failing);
    MapData::AddData(healthy);
    Frame(shell);
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), HasSubstr("a broken step"));
    failing->removed = true;
    // Forty frames of 1/30 s make about 1.33 s, enough to pass the healthy record's due time of
    // one second.
    for (int i = 0; i < 40; ++i) Frame(shell);
    EXPECT_EQ(runs, 1);
}

TEST_F(Shell, SwitchingMapsSavesTheOldMapAndStopsTickingIt) {
    GameShell shell(scenes, {});
    shell.InitFactory();
    while (shell.IsLoading()) Frame(shell);
    const auto old = MapData::current;
    old->money = Money(77, Currency::none);
    int oldTicks = 0;
    auto record = std::make_shared<BaseData>();
    record->updateAction = [&] { ++oldTicks; };  // due on every frame
    MapData::AddData(record);
    Frame(shell);
    // Proves the record was ticking on the old map, so an unchanged count after the switch means
    // something.
    ASSERT_EQ(oldTicks, 1);

    GameData::Instance->UnlockLocation("Quarry Ridge", false);
    GameData::Instance->location = "Quarry Ridge";
    shell.InitFactory();
    // Read before any further frame runs: the old map must already be stored when InitFactory
    // returns.
    EXPECT_EQ(MapData::ParseDocument(*store->GetString("factory_data_pellet"))->money,
              Money(77, Currency::none));
    EXPECT_EQ(scenes.unloaded, std::vector<std::string>{"pellet"});
    while (shell.IsLoading()) Frame(shell);
    EXPECT_EQ(oldTicks, 1);
    EXPECT_EQ(MapData::current->name, "quarry");
}

TEST_F(Shell, AShellDestroyedWhileItsMapRunsLeavesNothingAttached) {
    int offers = 0;
    ShellPopups popups;
    popups.elixirOffer = [&](ElixirOfferData&) { ++offers; };
    {
        GameShell shell(scenes, popups);
        shell.InitFactory();
        while (shell.IsLoading()) Frame(shell);
        ASSERT_FALSE(MapData::current->OnElixirOffered.Empty());
    }
    const auto map = MapData::current;
    ASSERT_TRUE(map);
    // The map outlives the shell, so a handler left behind would call into a destroyed object.
    EXPECT_TRUE(map->OnElixirOffered.Empty());

    // A second shell over the same running map answers its offers, once.
    GameShell second(scenes, popups);
    second.InitFactory();
    EXPECT_FALSE(second.IsLoading());
    // The event carries only a number while the popup receives the offer's data, so the offer is
    // placed on the map first.
    map->offerElixir = std::make_shared<ElixirOfferData>();
    map->OnElixirOffered.Raise(0.3f);
    // A count of 2 would mean the first shell's subscription had survived.
    EXPECT_EQ(offers, 1);
}

// The stored map, as the game would read it after a crash.
std::shared_ptr<MapData> StoredMap(const MemoryPreferenceStore& store) {
    // Null when no map has been saved yet, which callers check before reading from it.
    const auto text = store.GetString(SaveDocuments::MapKey("pellet"));
    return text ? MapData::ParseDocument(*text) : nullptr;
}

TEST_F(Shell, AutosavesEveryMinuteOfPlayAndAtEachNewDayWithoutStoppingTheGame) {
    GameShell shell(scenes, {});
    shell.InitFactory();
    while (shell.IsLoading()) Frame(shell);
    const DateTime loaded = clock.Now();
    const auto step = [&](double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        shell.Frame();
        shell.AfterFrame();
    };
    // Stops one second short of the minute, so the next single step must trigger the first
    // autosave.
    for (int i = 0; i < 59; ++i) step(1);
    EXPECT_EQ(shell.AutosaveStats().count, 0);
    step(1);
    ASSERT_EQ(shell.AutosaveStats().count, 1);
    auto stored = StoredMap(*store);
    ASSERT_TRUE(stored);
    EXPECT_GE(stored->crTime, loaded.AddSeconds(59));
    EXPECT_TRUE(stored->isOffline) << "a restart after a crash counts the gap as time away";
    EXPECT_FALSE(MapData::current->isOffline) << "the running map is not paused";
    EXPECT_TRUE(store->GetString("data")) << "the profile in the same write";

    // Takes the timed autosave out of play, so the next save can only come from the change of day.
    shell.SetAutosaveInterval(TimeSpan::FromHours(5));
    step(1);
    EXPECT_EQ(shell.AutosaveStats().count, 1);
    TownData::Current()->day += 1;  // a new game day
    step(1);
    EXPECT_EQ(shell.AutosaveStats().count, 2);
    EXPECT_EQ(StoredMap(*store)->towns.front()->day, TownData::Current()->day);

    shell.SetAutosaveInterval(TimeSpan::FromSeconds(60));
    store->SetFailWrites(true);
    // One failure in 61 steps shows that a failed attempt is not retried on the next frame but
    // waits out the interval again.
    for (int i = 0; i < 61; ++i) step(1);
    EXPECT_EQ(shell.AutosaveStats().failed, 1) << "a failed autosave waits for the next one";
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), HasSubstr("the autosave failed"));
    store->SetFailWrites(false);
    for (int i = 0; i < 60; ++i) step(1);
    // The four are the first minute, the new day, the failed attempt, which counts too, and the
    // one that succeeds after writes work again.
    EXPECT_EQ(shell.AutosaveStats().count, 4);
    EXPECT_GE(StoredMap(*store)->crTime, clock.Now().AddSeconds(-1));
}

// Counts the interstitials asked for.
class CountingAds final : public AdService {
  public:
    void ShowInterstitial() override { ++interstitials; }
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void()>) override {}
    int interstitials = 0;
};

TEST_F(Shell, InterstitialsWaitOutTheCooldownAndOnlyWhereTheMapAllowsThem) {
    auto ads = std::make_shared<CountingAds>();
    Ads::Install(ads);
    GameShell shell(scenes, {});
    shell.InitFactory();
    while (shell.IsLoading()) Frame(shell);
    // The minutes used below are worked out for a cooldown of five.
    ASSERT_EQ(ConfigsManager::commonConfig->ads.cooldownMin, 5);
    const DateTime start = clock.Now();
    shell.InitShowAdsTime();

    // The first map allows them only from its second town on; here it has one.
    shell.CheckAndShowAds();
    // Six minutes is past the cooldown, so only the town count can hold the ad back.
    clock.Set(start.AddMinutes(6));
    shell.CheckAndShowAds();
    EXPECT_EQ(ads->interstitials, 0) << "the first map with one town";

    // Lowers the required number of towns to the one this map has, leaving the cooldown as the
    // only limit.
    ConfigsManager::commonConfig->ads.workshopCount = 1;
    shell.InitShowAdsTime();  // at 6 min
    struct Step {
        double minutes;  // after start
        int shown;       // interstitials asked for by then
    };
    // The cooldown restarted at minute 6 ends at 11, and exactly 11 is still too early. The ad
    // shown at 11.1 starts another five minutes, so 15 is refused and 16.2, just past 16.1, is
    // allowed.
    for (const Step& s : {Step{9, 0}, Step{11, 0}, Step{11.1, 1}, Step{15, 1}, Step{16.2, 2}}) {
        clock.Set(start.AddMinutes(s.minutes));
        shell.CheckAndShowAds();
        EXPECT_EQ(ads->interstitials, s.shown) << s.minutes << " min";
    }
    // The installed service is static and would otherwise carry over into later tests.
    Ads::Install(nullptr);
}

}  // namespace
}  // namespace thornvale
