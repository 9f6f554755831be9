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
