// The building popups driven by clicks, headless: each test finds the named button, clicks it, steps
// the frames and looks at the town.
#include <gtest/gtest.h>

#include "support/PopupTown.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/BuildingUpgradeGroup.h"
#include "ui/GameServices.h"
#include "ui/PopupBuildBuilding.h"
#include "ui/PopupBuildingInfo.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/PopupUpgradeBuilding.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

// Adds nothing to PopupTown; it only gives these tests a suite name of their own.
class BuildingPopups : public PopupTown {};

// Node paths begin with the popup's class name and go down by child name. They are plain strings,
// so renaming a node in a popup still compiles and shows up only as a failed lookup here.
constexpr const char* kBuild = "PopupBuildBuilding/Background/BtnBuild";
constexpr const char* kBuildSkip = "PopupBuildBuilding/Background/UpgradingBar/BtnSkip";
constexpr const char* kUpgrade = "PopupUpgradeBuilding/Background/ItemInfo/BtnUpgrade";
constexpr const char* kUpgradeSkip = "PopupUpgradeBuilding/Background/ItemInfo/UpgradingBar/BtnSkip";

TEST_F(BuildingPopups, BuildPaysOnceThenSkipFinishesOnceAndTheUpgradePopupTakesOver) {
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    ASSERT_TRUE(OpenBuildingSlotPopup(*manager, kFarm));
    Frames(0.3f);
    ASSERT_TRUE(IsOpen("PopupBuildBuilding"));
    EXPECT_EQ(At<Label>("PopupBuildBuilding/Background/BtnBuild/CostText")->Text(), "Gold: 15, Food: 30");
    EXPECT_EQ(At<Label>("PopupBuildBuilding/Background/BtnBuild/TimeText")->Text(), "10s");

    // Two taps before any refresh: one building, paid once.
    EXPECT_TRUE(Click(kBuild));
    EXPECT_FALSE(Click(kBuild));
    // One payment of 30 food and 15 gold: 1000 - 30 = 970 and 1000 - 15 = 985. A second charge
    // would leave 940 and 970.
    EXPECT_EQ(town->resources, (ResourceData{.food = 970, .gold = 985}));
    const auto farm = town->GetBuildingBySlot(kFarm);
    ASSERT_TRUE(farm && farm->IsInBuilding());
    Frames(0.1f);
    ASSERT_TRUE(At("PopupBuildBuilding/Background/UpgradingBar")->ActiveInHierarchy());

    const std::int64_t coins = GameData::Instance->coin;
    // The price is read while the construction is still running, because the skip ends it and the
    // coin checks below need the amount from before.
    const std::int64_t cost = TownData::GetSkipCost(*farm->GetUpgradingItem("Farm", -1));
    // With a price of zero the coin checks would hold however often the skip was paid.
    ASSERT_GT(cost, 0);
    EXPECT_TRUE(Click(kBuildSkip));
    EXPECT_FALSE(Click(kBuildSkip));  // nothing left to skip: never paid twice
    EXPECT_EQ(GameData::Instance->coin, coins - cost);
    EXPECT_FALSE(farm->IsInBuilding());
    Frames(0.1f);
    EXPECT_FALSE(IsOpen("PopupBuildBuilding"));
    EXPECT_TRUE(IsOpen("PopupUpgradeBuilding"));
    // Checked again after the frames, so that the change from one popup to the other cannot charge
    // a second time.
    EXPECT_EQ(GameData::Instance->coin, coins - cost);
}

TEST_F(BuildingPopups, AFreeBuildingCostsAnEmptyBundleAndNoTime) {
    // A null cost is how the config says free. It is set before the popup opens, since the popup's
    // labels are filled from it.
    ConfigsManager::GetBuildingConfig("Tavern")->unlockCost = nullptr;
    // The town owns nothing, so the build can succeed only if the empty bundle counts as
    // affordable.
    town->resources = ResourceData{};
    ASSERT_TRUE(OpenBuildingSlotPopup(*manager, kTavern));
    Frames(0.3f);
    EXPECT_EQ(At<Label>("PopupBuildBuilding/Background/BtnBuild/CostText")->Text(), "");
    // With no time to wait the label is hidden, not shown as zero seconds.
    EXPECT_FALSE(At("PopupBuildBuilding/Background/BtnBuild/TimeText")->ActiveSelf());
    EXPECT_TRUE(Click(kBuild));
    const auto tavern = town->GetBuildingBySlot(kTavern);
    ASSERT_TRUE(tavern);
    EXPECT_EQ(town->resources, ResourceData{});
    // No skip is clicked here: a few frames are enough for the building to stand and for the
    // popups to change over.
    Frames(0.2f);
    EXPECT_FALSE(tavern->IsInBuilding());
    EXPECT_FALSE(IsOpen("PopupBuildBuilding"));
    EXPECT_TRUE(IsOpen("PopupUpgradeBuilding"));
}

TEST_F(BuildingPopups, TooPoorDisablesTheBuildButtonWithTheReason) {
    // 10 food is short of the 30 needed and gold is left at its default, so the reason has to name
    // both.
    town->resources = ResourceData{.food = 10};
    OpenBuildingSlotPopup(*manager, kFarm);
    Frames(0.3f);
    EXPECT_FALSE(Click(kBuild));
    EXPECT_FALSE(town->GetBuildingBySlot(kFarm));
    EXPECT_EQ(At<Label>("PopupBuildBuilding/Background/BtnBuild/ReasonText")->Text(),
              "not enough food and gold");
}

TEST_F(BuildingPopups, HourlyRateIsPerHourAndHiddenWithoutACycleLength) {
    struct Case {
        int workingTime;
        const char* text;  // null: hidden
    };
    // The rate is inverse to the cycle length: 20000 / 500 = 40, and 2.88K x 40 = 115.2K. A length
    // of 0 has no rate, as it would mean dividing by zero, so the label must be hidden.
    const Case cases[] = {{20000, "Food: 2.88K/H"}, {500, "Food: 115.2K/H"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workingTime);
        ConfigsManager::GetBuildingConfig("Farm")->workingTime = c.workingTime;
        // Created after the config change so that it shows the new value. The manager reuses
        // closed popups, so the last case also proves that a label shown before gets hidden again.
        auto* popup = manager->CreatePopup<PopupBuildBuilding>({kFarm});
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->resourceText->ActiveSelf(), c.text != nullptr);
        if (c.text) {
            EXPECT_EQ(popup->resourceText->Text(), c.text);
        }
        popup->Dismiss();
        // Lets the fade end before the next case asks for the same popup class.
        Frames(0.3f);
    }
}

TEST_F(BuildingPopups, UpgradeStartsOnceAndItsSkipFinishesTheLevelOnce) {
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    const auto farm = Build(kFarm);
    OpenBuildingSlotPopup(*manager, kFarm);
    Frames(0.3f);
    ASSERT_TRUE(IsOpen("PopupUpgradeBuilding"));
    // Lanterns need two levels of fields, so only fields and plough are offered.
    EXPECT_TRUE(At("PopupUpgradeBuilding/Background/Items/Content/Grid/fields")->ActiveSelf());
    EXPECT_TRUE(At("PopupUpgradeBuilding/Background/Items/Content/Grid/plough")->ActiveSelf());
    EXPECT_FALSE(At("PopupUpgradeBuilding/Background/Items/Content/Grid/lanterns"));

    // Calls the tile's click callback directly, with the tile itself as the argument, to move the
    // selection to the plough.
    At<BuildingUpgradeItem>("PopupUpgradeBuilding/Background/Items/Content/Grid/plough")
        ->OnItemClicked(
            *At<BuildingUpgradeItem>("PopupUpgradeBuilding/Background/Items/Content/Grid/plough"));
    EXPECT_EQ(At<Label>("PopupUpgradeBuilding/Background/ItemInfo/UpgradeInfoText")->Text(),
              "capacity: +20%");
    EXPECT_TRUE(Click(kUpgrade));
    EXPECT_FALSE(Click(kUpgrade));
    // The plough costs 10 gold: 1000 - 10 = 990 after two clicks, where paying twice would give
    // 980.
    EXPECT_EQ(town->resources.gold, 990);
    EXPECT_EQ(farm->upgrades.size(), 1u);
    Frames(0.1f);
    // Read after the upgrade has started, so the difference below is the price of the skip alone.
    const std::int64_t coins = GameData::Instance->coin;
    EXPECT_TRUE(Click(kUpgradeSkip));
    EXPECT_FALSE(Click(kUpgradeSkip));
    EXPECT_EQ(farm->GetUpradeItemLevel("plough"), 1);
    EXPECT_LT(GameData::Instance->coin, coins);
    // Kept from before the frames and compared again after them, to catch a late second payment.
    const std::int64_t paid = coins - GameData::Instance->coin;
    Frames(0.2f);
    // The details moved on to the next level.
    EXPECT_EQ(At<Label>("PopupUpgradeBuilding/Background/ItemInfo/UpgradeInfoText")->Text(),
              "capacity: +20%");
    EXPECT_TRUE(At("PopupUpgradeBuilding/Background/ItemInfo/BtnUpgrade")->ActiveSelf());
    EXPECT_EQ(coins - GameData::Instance->coin, paid);
}

TEST_F(BuildingPopups, AnUnmetNextLevelRequirementDisablesTheUpgradeEvenWhenAffordable) {
    // The config is handed out as const; the cast lets the test edit the requirement in the table
    // that the popup reads.
    auto& plough =
        const_cast<BuildingItemConfig&>(*ConfigsManager::GetBuildingConfig("Farm")->GetItemConfig("plough"));
    // The list is indexed by the level the item already has. With the plough at level 1, entry 1
    // guards the step to level 2 and asks for fields at 3; entry 0 stays empty.
    plough.requireItem = {{}, {}};
    plough.requireItem[1].Set("fields", 3);
    // Plenty of both resources, so the requirement is the only thing left that can block the
    // upgrade.
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    const auto farm = Build(kFarm);
    farm->items.Set("plough", 1);
    auto* popup = manager->CreatePopup<PopupUpgradeBuilding>({farm});
    Frames(0.3f);
    popup->SelectItem(*At<BuildingUpgradeItem>("PopupUpgradeBuilding/Background/Items/Content/Grid/plough"));
    EXPECT_EQ(At<Label>("PopupUpgradeBuilding/Background/ItemInfo/UpgradeRequireText")->Text(),
              "require_descrequire_item");
    EXPECT_FALSE(Click(kUpgrade));
    EXPECT_TRUE(farm->upgrades.empty());

    // Exactly the required level, which shows that the minimum is inclusive. Selecting the tile
    // again makes the popup judge the requirement anew.
    farm->items.Set("fields", 3);
    popup->SelectItem(*At<BuildingUpgradeItem>("PopupUpgradeBuilding/Background/Items/Content/Grid/plough"));
    EXPECT_FALSE(At("PopupUpgradeBuilding/Background/ItemInfo/UpgradeRequireText")->ActiveSelf());
    EXPECT_TRUE(Click(kUpgrade));
    EXPECT_EQ(farm->upgrades.size(), 1u);
}

TEST_F(BuildingPopups, SlotTapsOpenThePopupOfTheSlotsState) {
    const auto mine = Build(kMine);
    Build(kHome);
    struct Case {
        int slot;
        const char* popup;
    };
    // The farm's slot is left empty, while the mine and the home are built. A standing mine gets a
    // popup of its own instead of the upgrade popup.
    const Case cases[] = {
        {kFarm, "PopupBuildBuilding"}, {kMine, "PopupMineInfo"}, {kHome, "PopupUpgradeBuilding"}};
    for (const Case& c : cases) {
        PopupBase* popup = OpenBuildingSlotPopup(*manager, c.slot);
        ASSERT_TRUE(popup);
        EXPECT_STREQ(popup->ClassName(), c.popup);
        popup->Dismiss();
        Frames(0.3f);
    }
    auto* info = manager->CreatePopup<PopupMineInfo>({mine});
    Frames(0.3f);
    EXPECT_TRUE(info->mineBtn->isEnabled);
    mine->resources = ResourceData{};
    // Popups refresh on frames where this flag is set. Without it the emptied mine would not reach
    // the button.
    MapData::modified = true;
    Frames(0.05f);
    EXPECT_FALSE(info->mineBtn->isEnabled);
}

// Stands in for the camera and keeps each target point, so the number of glides can be counted.
// The duration is ignored.
class RecordingFocus : public CameraFocus {
  public:
    void TweenCameraFocusToPoint(Vector3 position, float) override { points.push_back(position); }
    std::vector<Vector3> points;
};

TEST_F(BuildingPopups, TheUpgradePanelSwitchesSlotsIgnoresRepeatsAndLocksAndGlidesTheCamera) {
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    const auto farm = Build(kFarm);
    const auto market = Build(kMarket);
    RecordingFocus camera;
    GameServices::camera = &camera;
    auto& panel = root.Add<BuildingUpgradeGroup>();
    Frames(0.1f);

    panel.Show(true, kFarm);
    Frames(0.5f);
    EXPECT_EQ(panel.Building(), farm);
    ASSERT_TRUE(panel.SelectedItem());
    // Nothing was clicked: the panel selects the first item by itself when it opens.
    EXPECT_EQ(panel.SelectedItem()->item, "fields");
    EXPECT_EQ(camera.points.size(), 1u);
    // y runs downwards, so once the slide has ended the panel's origin lies kEndHeight above y =
    // 960.
    EXPECT_EQ(panel.slide->localPosition.y, 960 - BuildingUpgradeGroup::kEndHeight);
    panel.Show(true, kFarm);  // the slot it already shows
    EXPECT_EQ(camera.points.size(), 1u);

    ASSERT_TRUE(panel.Find<Button>("Slide/UpgradeGrp/ItemInfo/BtnUpgrade")->Click());
    EXPECT_EQ(farm->upgrades.size(), 1u);

    panel.Show(true, kMarket);  // switches at once
    EXPECT_EQ(panel.Building(), market);
    panel.Close();
    Frames(0.5f);
    EXPECT_FALSE(panel.slide->ActiveSelf());
    // -1 means that no slot is shown. Show() compares against the current slot, so the reset also
    // lets the same slot be opened again.
    EXPECT_EQ(panel.buildingIndex, -1);

    // While locked, Show() changes nothing and the index stays at -1.
    panel.locked = true;
    panel.Show(true, kFarm);
    EXPECT_EQ(panel.buildingIndex, -1);
    // The camera is a local of this test, so the global pointer is cleared before the object goes
    // out of scope.
    GameServices::camera = nullptr;
    EXPECT_FALSE(panel.ActiveSelf());  // gone with its backdrop once it slid out
}

// An empty slot shows the build section; the build pays once, its bar follows the construction, and
// when the building stands the panel reopens on its items.
TEST_F(BuildingPopups, ThePanelBuildsAnEmptySlotAndReopensOnTheNewBuilding) {
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    auto& panel = root.Add<BuildingUpgradeGroup>();
    Frames(0.1f);
    panel.Show(true, kFarm);
    Frames(0.5f);
    ASSERT_TRUE(panel.buildGrp->ActiveInHierarchy());
    EXPECT_FALSE(panel.upgradeGrp->ActiveSelf());
    EXPECT_EQ(panel.Find<Label>("Slide/BuildGrp/BtnBuild/CostText")->Text(), "Gold: 15, Food: 30");
    // The bar is hidden until a construction is running.
    EXPECT_FALSE(panel.buildGrp->buildProgressBar->ActiveSelf());

    auto* build = panel.Find<Button>("Slide/BuildGrp/BtnBuild");
    ASSERT_TRUE(build->Click());
    // Holds whether the button has been hidden or is still visible but refuses the click; the
    // resources below prove that only one build was paid.
    EXPECT_FALSE(build->ActiveSelf() && build->Click());  // a second tap builds nothing more
    EXPECT_EQ(town->resources, (ResourceData{.food = 970, .gold = 985}));
    const auto farm = town->GetBuildingBySlot(kFarm);
    ASSERT_TRUE(farm && farm->IsInBuilding());
    Frames(5);
    EXPECT_TRUE(panel.buildGrp->buildProgressBar->ActiveInHierarchy());
    // 5 / 10 = 0.5. The tolerance of 0.05 is half a second of construction, room for the frame
    // steps.
    EXPECT_NEAR(panel.buildGrp->buildProgressBar->value, 0.5f, 0.05f);  // 5 s of the farm's 10
    EXPECT_EQ(panel.buildGrp->buildTimeText->Text(), "00:00:05");

    // 5 + 5.5 = 10.5 s, past the 10 s of construction, so it finishes by itself and the rest is
    // left for the panel to reopen.
    Frames(5.5f);
    EXPECT_FALSE(farm->IsInBuilding());
    EXPECT_EQ(panel.buildingIndex, kFarm);
    EXPECT_EQ(panel.Building(), farm);
    EXPECT_FALSE(panel.buildGrp->ActiveSelf());
    EXPECT_TRUE(panel.upgradeGrp->ActiveInHierarchy());
    ASSERT_TRUE(panel.SelectedItem());
    // Unchanged since the click: finishing the building costs nothing more.
    EXPECT_EQ(town->resources, (ResourceData{.food = 970, .gold = 985}));
}

}  // namespace
}  // namespace thornvale
