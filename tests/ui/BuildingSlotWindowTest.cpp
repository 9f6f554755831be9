// The building slots in the window, on recording stand-ins: the upgrade popup highlights the selected
// item on the map's building, a construction that finishes hands over through the slot's own tap (its
// popup and the camera's move), and a tap on the market opens the upgrade panel on the market.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/RecordingCanvas.h"
#include "shell/BuildingSlotView.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "ui/BuildingUpgradeGroup.h"
#include "ui/GameWindow.h"
#include "ui/PopupBuildBuilding.h"
#include "ui/PopupUpgradeBuilding.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

constexpr int kFarm = 1, kMarket = 2;

class BuildingSlotWindowTest : public GameFixture {
  protected:
    void Step() {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void Load() {
        // Made once the fixture has installed the game's resources and tables.
        window = std::make_unique<GameWindow>(loop, audio, false);
        window->Start();
        for (int i = 0; i < 300 && window->Loading(); ++i) Step();
        ASSERT_FALSE(window->Loading());
        Frames(10);  // the loading popup fades out
        town = MapData::current->towns.front();
        town->resources = ResourceData{.food = 5000, .gold = 5000};
    }
    BuildingSlotView& Slot(int slot) { return *window->Session().View()->Town()->GetBuildingBySlot(slot); }
    std::shared_ptr<BuildingData> Build(int slot) {
        town->UnlockBuilding(slot, true);
        if (const auto building = town->GetBuildingBySlot(slot); building && building->IsInBuilding())
            town->FinishUnlockBuilding(building);
        return town->GetBuildingBySlot(slot);
    }
    // The slot's pictures that pulse green.
    std::vector<std::string> Highlighted(int slot) {
        std::vector<std::string> lit;
        for (const auto& layer : Slot(slot).Layers())
            if (layer.highlighted) lit.push_back(layer.picture);
        return lit;
    }
    bool Shows(int slot, const std::string& picture) {
        const auto& layers = Slot(slot).Layers();
        return std::any_of(layers.begin(), layers.end(), [&](const auto& l) { return l.picture == picture; });
    }
    // The screen point of the slot is the centre of the window->
    void ExpectCentred(int slot) {
        const WorldCamera& camera = window->Session().Rig().camera;
        const Vector2 at = camera.Project(Slot(slot).Position());
        EXPECT_NEAR(at.x, camera.viewport.x / 2, 2);
        EXPECT_NEAR(at.y, camera.viewport.y / 2, 2);
    }

    ScriptedInput input;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FrameLoop loop{input, canvas};
    std::unique_ptr<GameWindow> window;
    std::shared_ptr<TownData> town;
};

TEST_F(BuildingSlotWindowTest, TheUpgradePopupHighlightsTheSelectedItemsNextLevelUntilItCloses) {
    Load();
    const auto farm = Build(kFarm);
    ASSERT_TRUE(farm);
    auto* popup = dynamic_cast<PopupUpgradeBuilding*>(window->OpenPopup("PopupUpgradeBuilding", {farm}));
    ASSERT_TRUE(popup);
    Frames(3);
    // The first tile is selected: the second field shows, lit, instead of the one bought.
    EXPECT_EQ(Highlighted(kFarm), std::vector<std::string>{"buildings/Farm_item_fields_2"});
    EXPECT_FALSE(Shows(kFarm, "buildings/Farm_item_fields_1"));

    // Another tile: the fields return to their bought look, the plough's first level lights.
    auto* plough = popup->grid->Find<BuildingUpgradeItem>("plough");
    ASSERT_TRUE(plough);
    popup->SelectItem(*plough);
    EXPECT_EQ(Highlighted(kFarm), std::vector<std::string>{"buildings/Farm_item_plough_1"});
    EXPECT_TRUE(Shows(kFarm, "buildings/Farm_item_fields_1"));

    // The selected item is upgraded: the highlight moves on to its new next level.
    farm->items.Set("plough", 1);
    farm->OnItemUpgraded.Raise("plough");
    EXPECT_EQ(Highlighted(kFarm), std::vector<std::string>{"buildings/Farm_item_plough_2"});

    // At its last level an item has nothing further to show: its bought look stays, unlit.
    farm->items.Set("fields", 4);
    farm->OnItemUpgraded.Raise("fields");
    popup->SelectItem(*popup->grid->Find<BuildingUpgradeItem>("fields"));
    EXPECT_TRUE(Highlighted(kFarm).empty());
    EXPECT_TRUE(Shows(kFarm, "buildings/Farm_item_fields_4"));
    EXPECT_TRUE(Shows(kFarm, "buildings/Farm_item_plough_1"));

    // Closing leaves the building as bought.
    popup->SelectItem(*plough);
    ASSERT_FALSE(Highlighted(kFarm).empty());
    popup->Dismiss();
    Frames(10);
    EXPECT_TRUE(Highlighted(kFarm).empty());
    EXPECT_TRUE(Shows(kFarm, "buildings/Farm_item_plough_1"));
    EXPECT_FALSE(Shows(kFarm, "buildings/Farm_item_plough_2"));
}

TEST_F(BuildingSlotWindowTest, AFinishedConstructionHandsOverThroughTheSlotsTapAndTheCameraMoves) {
    Load();
    ASSERT_TRUE(window->OpenPopup("PopupBuildBuilding", {kFarm}));
    Frames(10);
    ASSERT_TRUE(
        window->Root().Find<Button>("GUIManager/Popups/PopupBuildBuilding/Background/BtnBuild")->Click());
    const auto farm = town->GetBuildingBySlot(kFarm);
    ASSERT_TRUE(farm && farm->IsInBuilding());
    town->FinishUnlockBuilding(farm);
    MapData::modified = true;
    Frames(30);
    auto* upgrade = window->Root().Find<PopupBase>("GUIManager/Popups/PopupUpgradeBuilding");
    ASSERT_TRUE(upgrade);
    EXPECT_TRUE(upgrade->ActiveInHierarchy());
    EXPECT_FALSE(window->Root().Find<PopupBase>("GUIManager/Popups/PopupBuildBuilding")->ActiveInHierarchy());
    ExpectCentred(kFarm);
}

TEST_F(BuildingSlotWindowTest, AMarketTapOpensTheUpgradePanelOnTheMarketAndBounces) {
    Load();
    ASSERT_EQ(MarketSlot(), kMarket);
    // A random event's popup would cover the map and take the taps.
    window->Session().ui.eventActive = {};
    Build(kFarm);  // the market waits for the farm
    // Units stand in front of buildings and take taps first; this is about the market's own spot.
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    Frames(2);
    auto* panel = window->Root().Find<BuildingUpgradeGroup>("GUIManager/Screens/Game/BuildingUpgradeGroup");
    ASSERT_TRUE(panel);
    const auto tapMarket = [&] {
        // Near the middle, clear of the game screen's bars, but not at the centre the panel glides to.
        WorldCamera& camera = window->Session().Rig().camera;
        camera.focus = Slot(kMarket).Position() + Vector3{3, 0, 3};
        Step();
        const Vector2 at = camera.Project(Slot(kMarket).Position());
        input.Press(at);
        input.Release(at);
        Step();
    };
    tapMarket();
    EXPECT_GT(Slot(kMarket).ClickScale(), 1);
    Frames(15);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(panel->buildingIndex, kMarket);
    EXPECT_TRUE(panel->buildGrp->ActiveInHierarchy()) << "not built yet: the panel builds it";
    EXPECT_FALSE(window->Root().Find<PopupBase>("GUIManager/Popups/PopupBuildBuilding"));
    ExpectCentred(kMarket);  // the panel glides onto the plot

    panel->Close();
    Frames(15);
    Build(kMarket);
    Frames(2);
    tapMarket();
    Frames(15);
    EXPECT_EQ(panel->buildingIndex, kMarket);
    EXPECT_TRUE(panel->upgradeGrp->ActiveInHierarchy()) << "built: its items";
    EXPECT_FALSE(window->Root().Find<PopupBase>("GUIManager/Popups/PopupUpgradeBuilding"));
}

}  // namespace
}  // namespace thornvale
