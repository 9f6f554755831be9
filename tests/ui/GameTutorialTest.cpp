// The tutorial in the window's composition: it starts on the first map of a new game, its message
// takes the tap, and under its mask the map camera stays where it is.
#include <gtest/gtest.h>

#include "platform/RecordingCanvas.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "tutorial/TutorialConfig.h"
#include "ui/GameTutorial.h"
#include "ui/GameWindow.h"
#include "ui/PopupLoading.h"
#include "ui/PopupUnitInfo.h"
#include "ui/PopupUnitsManager.h"

namespace thornvale {
namespace {

class GameTutorialTest : public GameFixture {
  protected:
    void Step() {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void Tap(Vector2 at) {
        input.Press(at);
        Step();
        input.Release(at);
        Step();
    }
    void Drag(Vector2 from, Vector2 to) {
        input.Press(from);
        Step();
        input.Move(to);
        Step();
        input.Release(to);
        Step();
    }

    ScriptedInput input;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FrameLoop loop{input, canvas};
};

TEST_F(GameTutorialTest, ANewGameStartsTheTutorialAndItsMaskHoldsTheCamera) {
    GameWindow window(loop, audio, false);
    GameTutorial tutorial(window, loop);
    window.Start();
    for (int i = 0; i < 300 && window.Loading(); ++i) Step();
    ASSERT_FALSE(window.Loading());
    Frames(2);
    ASSERT_TRUE(tutorial.Driver());
    auto* message = window.Root().Find<PopupTutorial>("GUIManager/Popups/PopupTutorial");
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->ActiveInHierarchy());
    // The slots the tutorial holds back show no unlock button; the farm's does.
    const TownView* slots = window.Session().View()->Town();
    ASSERT_TRUE(slots);
    EXPECT_TRUE(slots->GetBuildingBySlot(1)->UnlockButtonShown());
    EXPECT_FALSE(slots->GetBuildingBySlot(7)->UnlockButtonShown());

    // A reload shows its loading popup during a message: the message leaves it open.
    auto* loading = window.Manager().CreatePopup<PopupLoading>();
    Frames(2);
    EXPECT_FALSE(loading->destroyed);
    loading->Dismiss();

    Frames(120);  // typed out
    EXPECT_FALSE(message->Typing());
    Tap(message->btnNext->WorldPosition());
    Frames(2);
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("tap_farm"));
    EXPECT_TRUE(window.Session().cameraLocked);  // the farm's step darkens the map around the farm
    Frames(15);                                  // the camera's glide to the farm
    const WorldCamera before = window.Session().Rig().camera;
    Drag({40, 900}, {300, 500});
    // The tutorial keeps the camera on the farm; the drag itself moves nothing.
    EXPECT_NEAR(window.Session().Rig().camera.focus.x, before.focus.x, 0.5);
    EXPECT_NEAR(window.Session().Rig().camera.focus.z, before.focus.z, 0.5);

    // A tap in the mask's hole reaches the farm's slot below: its popup opens and the step moves on.
    Frames(15);
    const Node* hole = window.Root().Find("Tutorial/Driver");
    ASSERT_TRUE(hole);
    Tap(hole->WorldPosition());
    Frames(2);
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("build_farm"));
}

TEST_F(GameTutorialTest, ThePairThatCanMergeHeadsTheUnitList) {
    GameData::Instance = std::make_shared<GameData>();
    GameData::Instance->Init();
    GameData::Instance->tutorial = ConfigsManager::tutorial->GetIndex("can_merge");
    PopupUnitsManager::sortingUnitIDs.reset();
    GameWindow window(loop, audio, false);
    GameTutorial tutorial(window, loop);
    window.Start();
    for (int i = 0; i < 300 && window.Loading(); ++i) Step();
    ASSERT_FALSE(window.Loading());
    Frames(2);
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("can_merge"));
    const auto town = TownData::Current();
    const auto a = town->AddUnit("Warrior", 0, 0, {}, false);
    const auto b = town->AddUnit("Warrior", 0, 0, {}, false);
    Frames(2);
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("open_warriors"));
    ASSERT_TRUE(PopupUnitsManager::sortingUnitIDs);
    EXPECT_EQ(*PopupUnitsManager::sortingUnitIDs, (std::vector<int>{a->id, b->id}));
    PopupUnitsManager::sortingUnitIDs.reset();
}

// Under the mask the tap lands in the hole on the barracks; a warrior standing in front of them would
// take it and open its own popup, whose close button the mask covers. The barracks' popup opens.
TEST_F(GameTutorialTest, AUnitInFrontOfTheBuildingTheHandPointsAtDoesNotTakeTheTap) {
    GameData::Instance = std::make_shared<GameData>();
    GameData::Instance->Init();
    GameData::Instance->tutorial = ConfigsManager::tutorial->GetIndex("tap_barracks_again");
    GameWindow window(loop, audio, false);
    GameTutorial tutorial(window, loop);
    window.Start();
    for (int i = 0; i < 300 && window.Loading(); ++i) Step();
    ASSERT_FALSE(window.Loading());
    const auto town = TownData::Current();
    constexpr int kBarracks = 8;
    town->UnlockBuilding(kBarracks, true);
    clock.Advance(TimeSpan::FromMinutes(1));  // built
    Frames(30);                               // and the camera's glide to them
    // A warrior stands just in front of the barracks, its body over the hole.
    const Vector2 hole = window.Root().Find("Tutorial/Driver")->WorldPosition();
    const WorldCamera& camera = window.Session().Rig().camera;
    const auto warrior = town->AddUnit("Warrior", kBarracks, 0, {}, false);
    warrior->locked = true;
    warrior->path.movePoints.clear();
    warrior->SetPosition(camera.Unproject(hole + Vector2{0, 20}));
    Frames(2);
    const auto wanted = window.Session().View()->Tap(hole, camera);
    ASSERT_TRUE(wanted);
    ASSERT_EQ(wanted->name, "PopupUnitInfo") << "the warrior stands over the hole";

    Tap(hole);
    Frames(2);
    EXPECT_FALSE(window.Root().Find("GUIManager/Popups/PopupUnitInfo"));
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("hire_second"));
}

// The hand points at the raider the tutorial added and holds still, not at a newer one the camp sent,
// which walks on and may merge or leave before the warrior's order reaches it; a tap beside the raider,
// on its camp, still opens the raider's popup.
TEST_F(GameTutorialTest, TheHandPointsAtTheRaiderTheTutorialHoldsNotANewerOne) {
    GameData::Instance = std::make_shared<GameData>();
    GameData::Instance->Init();
    GameData::Instance->tutorial = ConfigsManager::tutorial->GetIndex("raid");
    GameWindow window(loop, audio, false);
    GameTutorial tutorial(window, loop);
    window.Start();
    for (int i = 0; i < 300 && window.Loading(); ++i) Step();
    ASSERT_FALSE(window.Loading());
    Frames(2);
    const auto town = TownData::Current();
    ASSERT_TRUE(town->GetUnitByName("Raider"));
    const auto held = town->units.back();
    ASSERT_TRUE(held->locked);
    const auto newer = town->AddUnit("Raider", held->fromBd, 0, {}, false);
    ASSERT_GT(newer->id, held->id);
    newer->path.movePoints.clear();
    newer->SetPosition(held->GetCurrentPosition(GameData::Now()) + Vector3{8, 0, 0});

    auto* message = window.Root().Find<PopupTutorial>("GUIManager/Popups/PopupTutorial");
    ASSERT_TRUE(message);
    Frames(120);  // typed out
    Tap(message->btnNext->WorldPosition());
    Frames(30);  // the camera's glide
    ASSERT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("tap_raider"));
    const Vector2 hand = window.Root().Find("Tutorial/Driver")->WorldPosition();
    const Vector2 at = window.Session().Rig().camera.Project(held->GetCurrentPosition(GameData::Now()));
    EXPECT_NEAR(hand.x, at.x, 1);
    EXPECT_NEAR(hand.y, at.y, 1);

    // A tap a little off the raider lands on its camp behind it, whose popup the mask would leave no way
    // to close: the held raider's own popup opens, and the tutorial goes on to the attack.
    window.Session().openPopup("PopupHireUnits", {town->GetBuildingBySlot(held->fromBd)});
    Frames(10);
    EXPECT_FALSE(window.Root().Find("GUIManager/Popups/PopupHireUnits"));
    const auto* info = window.Root().Find<PopupUnitInfo>("GUIManager/Popups/PopupUnitInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->unit, held);
    EXPECT_EQ(GameData::Instance->tutorial, ConfigsManager::tutorial->GetIndex("attack"));
}

// The whole tutorial in the window, played as a player would: tap the message once it is typed out, tap
// where the hand rests, and otherwise wait. It reaches its end: no random event covers what the hand
// points at while the tutorial runs.
TEST_F(GameTutorialTest, APlayerTappingWhereTheTutorialPointsPlaysItToItsEnd) {
    GameWindow window(loop, audio, false);
    GameTutorial tutorial(window, loop);
    window.Start();
    for (int i = 0; i < 300 && window.Loading(); ++i) Step();
    ASSERT_FALSE(window.Loading());
    const int steps = static_cast<int>(ConfigsManager::tutorial->steps.size());
    int lastStep = -1, framesOnStep = 0;
    for (int i = 0; i < 60000 && GameData::Instance->tutorial < steps; ++i) {
        const int step = GameData::Instance->tutorial;
        framesOnStep = step == lastStep ? framesOnStep + 1 : 0;
        lastStep = step;
        ASSERT_LT(framesOnStep, 6000) << "stuck at " << ConfigsManager::tutorial->steps[step].id;
        auto* message = window.Root().Find<PopupTutorial>("GUIManager/Popups/PopupTutorial");
        const Node* hand = window.Root().Find("Tutorial/Driver/Hand");
        if (framesOnStep % 20 != 19) {
            Step();
        } else if (message && message->ActiveInHierarchy() && !message->destroyed && !message->Typing() &&
                   message->nextObj->ActiveSelf()) {
            Tap(message->btnNext->WorldPosition());
        } else if (hand && hand->ActiveInHierarchy()) {
            Tap(window.Root().Find("Tutorial/Driver")->WorldPosition());
        } else {
            Step();
        }
    }
    EXPECT_GE(GameData::Instance->tutorial, steps);
    EXPECT_GE(TownData::Current()->GetUnitMaxLevel("Warrior"), 1);  // the merge happened
}

}  // namespace
}  // namespace thornvale
