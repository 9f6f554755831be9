#pragma once
// The small shipped town of TownFixture shown through the game's popups, headless: the manager with
// every registered popup under a UI root, frames that step the nodes and their tweens, and clicks on
// buttons found by their path below "GUIManager/Popups". No language is loaded, so texts read as their keys.
#include <string>

#include "support/TownFixture.h"
#include "ui/GUIManager.h"
#include "ui/GameUiRegistry.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {

class PopupTown : public TownFixture {
  protected:
    void SetUp() override {
        TownFixture::SetUp();
        // Texts read as their keys here, whatever an earlier test in this process loaded.
        Localization::Reset();
        manager = &root.Add<GUIManager>();
        RegisterGameUi(*manager);
        GameData::Instance->coin = 1000;
    }

    // Steps the UI for `seconds` of frames, and the town's tick and clock with them.
    void Frames(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            clock.Advance(TimeSpan::FromSeconds(dt));
            map->ProcessFactoryData(GameData::Now(), false);
            root.Step(dt);
            root.StepTweens(dt);
            MapData::modified = false;
            GameData::modified = false;
        }
    }

    // The node at `path` below the popups ("PopupBuildBuilding/Background/BtnBuild"), or null.
    template <class T = Node>
    T* At(const std::string& path) const {
        return manager->popUpContainer->Find<T>(path);
    }

    // Clicks the button at `path` as a tap would; false when it is missing, hidden or disabled.
    bool Click(const std::string& path) {
        auto* button = At<Button>(path);
        return button && button->ActiveInHierarchy() && button->Click();
    }

    // Whether the popup of that class is open (active and not closing).
    bool IsOpen(const std::string& className) const {
        auto* popup = At<PopupBase>(className);
        return popup && popup->ActiveSelf() && !popup->destroyed;
    }

    UIRoot root;
    GUIManager* manager = nullptr;
};

}  // namespace thornvale
