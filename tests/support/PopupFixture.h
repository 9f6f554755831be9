#pragma once
// A loaded game (the shipped configuration, `pellet` loaded by a real shell on the headless scene) under
// a popup manager with every window popup registered, and a stand-in ad service whose breaks the test
// finishes by hand. Frames step the UI and the clock together.
#include <functional>
#include <string>
#include <vector>

#include "shell/GameShell.h"
#include "shell/SceneMapHost.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "ui/GUIManager.h"
#include "ui/GameServices.h"
#include "ui/GameUiRegistry.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {

// Every break asked for waits in `pending` until the test watches it to the end (or drops it).
class HeldAds final : public AdService {
  public:
    void ShowInterstitial() override {}
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo(std::function<void()> onWatched) override {
        pending.push_back(std::move(onWatched));
    }
    // Watches the oldest break to the end.
    void FinishOne() {
        ASSERT_FALSE(pending.empty());
        auto watched = std::move(pending.front());
        pending.erase(pending.begin());
        if (watched) watched();
    }
    bool ready = true;
    std::vector<std::function<void()>> pending;
};

inline ResourceData Plus(ResourceData a, const ResourceData& b) {
    a.Add(b);
    return a;
}

class PopupFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Localization::Reset();
        Localization::LoadFromResources("English");
        manager = &root.Add<GUIManager>();
        RegisterGameUi(*manager);
        GameServices::Reset();
        Ads::Install(std::shared_ptr<AdService>(std::shared_ptr<void>(), &ads));  // not owned
        GameServices::shell = &shell;
        LoadMap();
        GiveIncome();
    }
    void TearDown() override {
        GameServices::Reset();
        Localization::Reset();
        GameFixture::TearDown();
    }
    // Runs the shell until the current location's map is loaded.
    void LoadMap() {
        shell.InitFactory();
        for (int i = 0; i < 200 && shell.IsLoading(); ++i) {
            clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
            shell.Frame();
            shell.AfterFrame();
        }
        ASSERT_FALSE(shell.IsLoading());
        ASSERT_TRUE(TownData::Current());
    }
    // UI frames (the clock moves with them); the map is not ticked, so stocks change only by popups.
    void Frames(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            clock.Advance(TimeSpan::FromSeconds(dt));
            root.Step(dt);
            root.StepTweens(dt);
            GameData::modified = false;
            MapData::modified = false;
        }
    }
    template <class T>
    T* Open(PopupArgs args = {}) {
        T* popup = manager->CreatePopup<T>(std::move(args));
        EXPECT_TRUE(popup);
        Frames(0.3f);
        return popup;
    }
    // Clicks the button at `path` below `popup` as a tap would; fails when it is hidden or disabled.
    void Click(Node& popup, const std::string& path) {
        auto* button = popup.Find<Button>(path);
        ASSERT_TRUE(button) << path;
        ASSERT_TRUE(button->ActiveInHierarchy()) << path << " is hidden";
        ASSERT_TRUE(button->Click()) << path << " is disabled";
        Frames(0.3f);
    }
    void TapBackdrop() {
        root.PointerDown({10, 10});
        root.PointerUp({10, 10});
        Frames(0.3f);
    }
    bool Shown(Node& popup, const std::string& path) {
        Node* node = popup.Find(path);
        return node && node->ActiveInHierarchy();
    }
    ResourceData Stock() { return TownData::Current()->resources; }
    // Builds the farm of slot 1 and gives it a farmer, so the town earns offline income and treasure.
    void GiveIncome() {
        const auto town = TownData::Current();
        if (!town->GetBuildingBySlot(1)) town->UnlockBuilding(1, true);
        const auto farm = town->GetBuildingBySlot(1);
        ASSERT_TRUE(farm);
        town->AddUnit("Farmer", 1, 1, farm->position(), false);
        ASSERT_TRUE(town->GetTotalResourcePerHour() > 0);
    }

    UIRoot root;
    GUIManager* manager = nullptr;
    HeldAds ads;
    SceneMapHost scenes;
    GameShell shell{scenes, {}};
};

}  // namespace thornvale
