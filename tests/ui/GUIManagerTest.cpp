/*
 * Runs GUIManager on a UIRoot with two small popup classes and a logging screen, and checks
 * stacking, pooling, fades, tap routing, the back key, screen changes, refreshes and drawing
 * order. The fixture registers the classes; the tests then open popups or set a screen, advance
 * time by hand and read counters, the shared log or the manager's own counts. Fades progress only
 * when frames are stepped, so the tests step past a fade before they reuse a popup. The modified
 * flags are static and outlive a test, so the fixture resets them before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/RecordingCanvas.h"
#include "ui/GUIManager.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

// A popup with a backdrop, a sliding panel with a close button and an inner panel of its own.
class TestPopupA : public PopupBase {
  public:
    static constexpr const char* kClassName = "TestPopupA";
    const char* ClassName() const override { return kClassName; }
    TestPopupA() : PopupBase(kClassName) {
        layout::AddBlackSprite(*this);
        Sprite& bg = layout::AddBackground(*this, {400, 300});
        layout::AddCloseButton(bg, bg.size).onClick.Add([this](Button&) { Dismiss(); });
        // A depth of its own shows that the manager adds the popup's stacking level to inner
        // panels: 100 + 5 = 105.
        bg.Add<Panel>("Inner").depth = 5;
    }
    // Runs on every opening, also when a pooled popup is reused, so the counters add up over the
    // object's life. lastArg keeps its old value when no string is passed.
    void OnCreate(const PopupArgs& args) override {
        ++creates;
        if (const auto* text = Arg<std::string>(args, 0)) lastArg = *text;
    }
    void SyncGameData() override { ++syncs; }
    int creates = 0;
    int dismisses = 0;
    int syncs = 0;
    std::string lastArg;

  protected:
    void OnDismiss() override { ++dismisses; }
};

// The same contents under another class name, so the pool has to tell the two apart. The static
// name and the virtual one must agree.
class TestPopupB : public TestPopupA {
  public:
    static constexpr const char* kClassName = "TestPopupB";
    const char* ClassName() const override { return kClassName; }
};

// All screens write to one log, so the order of events across two screens can be compared. Name()
// is read at the moment of the event, which is why entries carry the registered name and not the
// one given in the constructor.
class TestScreen : public ScreenBase {
  public:
    explicit TestScreen(std::vector<std::string>& log) : ScreenBase("Screen"), log_(log) {
        auto& button = Add<Button>("BtnPlay");
        button.size = {200, 80};
        button.localPosition = {270, 480};
        button.onClick.Add([this](Button&) { log_.push_back("play " + Name()); });
    }
    // The base call must stay: it is what syncs the screen when it is shown, and the refresh test
    // counts that sync.
    void OnActive() override {
        log_.push_back("active " + Name());
        ScreenBase::OnActive();
    }
    void OnDeactive() override { log_.push_back("deactive " + Name()); }
    void OnBackBtnClick() override { log_.push_back("back " + Name()); }
    void SyncGameData() override { ++syncs; }
    int syncs = 0;

  private:
    std::vector<std::string>& log_;
};

class GUIManagerTest : public ::testing::Test {
  protected:
    GUIManagerTest() {
        manager = &root.Add<GUIManager>(&audio);
        manager->RegisterPopup<TestPopupA>();
        manager->RegisterPopup<TestPopupB>();
        manager->RegisterScreen("Game", [this] { return std::make_unique<TestScreen>(log); });
        manager->RegisterScreen("World", [this] { return std::make_unique<TestScreen>(log); });
        MapData::modified = GameData::modified = false;
    }
    ~GUIManagerTest() override { MapData::modified = GameData::modified = false; }

    // One frame: steps, then tweens.
    void Frame(float dt = 1.0f / 60) {
        root.Step(dt);
        root.StepTweens(dt);
    }
    // Runs whole frames of 1/60 s until their sum reaches the given time, so it may overshoot by
    // up to a frame.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame();
    }
    void Tap(Vector2 at) {
        root.PointerDown(at);
        root.PointerUp(at);
    }
    // The empty path yields the popup itself. The cast is unchecked, so the path must lead to an
    // existing Panel.
    static int Depth(Node& popup, const char* path = "") {
        return static_cast<Panel*>(popup.Find(path))->depth;
    }

    // Declared before root and so destroyed after it, because the manager inside root was given a
    // pointer to it.
    RecordingAudio audio;
    UIRoot root;
    GUIManager* manager = nullptr;
    std::vector<std::string> log;
};

TEST_F(GUIManagerTest, NewerPopupsStackHigherAndNearerUntilTheLastOneCloses) {
    auto* a = manager->CreatePopup<TestPopupA>();
    auto* b = manager->CreatePopup<TestPopupB>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Depth(*a), 100);
    EXPECT_EQ(Depth(*a, "Background/Inner"), 105);
    EXPECT_EQ(Depth(*b), 200);
    EXPECT_EQ(Depth(*b, "Background/Inner"), 205);
    // A smaller z is nearer, so z falls as the depth rises.
    EXPECT_LT(b->z, a->z);
    EXPECT_EQ(manager->activedPopupCount, 2);

    a->Dismiss();
    EXPECT_EQ(manager->activedPopupCount, 1);  // counted off at the start of the fade
    Frames(0.5f);
    auto* c = manager->CreatePopup<TestPopupA>();
    EXPECT_EQ(c, a);            // the closed popup of the class is reused
    EXPECT_EQ(Depth(*c), 300);  // still above B: the stacking level only resets when nothing is open
    // Reuse runs OnCreate again on the same object.
    EXPECT_EQ(c->creates, 2);

    b->Dismiss();
    c->Dismiss();
    // The count reaches zero before any fade has run, and the stacking level resets with it.
    EXPECT_EQ(manager->activedPopupCount, 0);
    EXPECT_EQ(manager->lastActiveCount, 0);
    Frames(0.5f);
    auto* d = manager->CreatePopup<TestPopupB>();
    EXPECT_EQ(d, b);
    // B had 200 and 205 before. A reused popup gets its depths afresh, 100 and 105, instead of
    // having the new level added to the old one.
    EXPECT_EQ(Depth(*d), 100);
    EXPECT_EQ(Depth(*d, "Background/Inner"), 105);
}

TEST_F(GUIManagerTest, PoolingMakesASecondObjectOnlyWhileTheFirstIsOpen) {
    auto* first = manager->CreatePopup<TestPopupA>({std::string("one")});
    auto* second = manager->CreatePopup<TestPopupA>({std::string("two")});
    EXPECT_NE(first, second);
    EXPECT_EQ(second->lastArg, "two");
    first->Dismiss();
    second->Dismiss();
    Frames(0.5f);
    EXPECT_EQ(manager->cachedPopups.size(), 2u);
    // Closed popups are handed out again in the order they were made.
    EXPECT_EQ(manager->CreatePopup<TestPopupA>(), first);
    EXPECT_EQ(manager->CreatePopup<TestPopupA>(), second);
    // Still two children: the last two calls made no new objects.
    EXPECT_EQ(manager->popUpContainer->ChildCount(), 2u);
    // An unregistered name gives null and is not counted as an open popup.
    EXPECT_EQ(manager->CreatePopup("Missing"), nullptr);
    EXPECT_EQ(manager->activedPopupCount, 2);
}

TEST_F(GUIManagerTest, SecondDismissIsIgnoredAndTheFadeEndsInactive) {
    auto* a = manager->CreatePopup<TestPopupA>();
    // Keeps a second popup open, so that a doubled dismissal would show as a count of 0 instead of
    // 1.
    manager->CreatePopup<TestPopupB>();
    a->Dismiss();
    a->Dismiss();
    EXPECT_EQ(a->dismisses, 1);
    EXPECT_EQ(manager->activedPopupCount, 1);
    EXPECT_TRUE(a->ActiveSelf());  // still fading out
    // Buttons are off from the start of the fade, so a tap cannot act on a popup that is already
    // closing.
    for (Button* b : a->Buttons()) EXPECT_FALSE(b->isEnabled);
    Frames(0.3f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FLOAT_EQ(a->alpha, 0.0f);
}

TEST_F(GUIManagerTest, OpeningFadesAndSlidesThenRunsOnShowFinishedOnce) {
    auto* a = manager->CreatePopup<TestPopupA>();
    int shown = 0;
    // Can be set after creation, because it is called only when the opening has ended, some frames
    // later.
    a->OnShowFinished = [&] { ++shown; };
    Node* bg = a->Background();
    EXPECT_FLOAT_EQ(a->alpha, 0.2f);
    EXPECT_EQ(bg->localPosition, (Vector2{0, 300}));  // one panel height below its place
    Frame(0.05f);
    // Half of the 300 is covered after 0.05 s.
    EXPECT_NEAR(bg->localPosition.y, 150, 1);
    Frames(0.2f);
    EXPECT_EQ(bg->localPosition, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(a->alpha, 1.0f);
    EXPECT_EQ(shown, 1);
    // Cleared once it has run, so the callback cannot fire again when the pooled popup is
    // reopened.
    EXPECT_FALSE(a->OnShowFinished);
    a->Dismiss();
    Frame(0.05f);
    EXPECT_GT(bg->localPosition.y, 0);  // sliding back down while fading
}

TEST_F(GUIManagerTest, TapsGoToTheTopPopupAndTheBackdropClosesLikeTheCloseButton) {
    manager->SetScreen("Game");
    Frame();
    auto* a = manager->CreatePopup<TestPopupA>();
    Frames(0.3f);
    // The screen's button lies under the popup's backdrop: the tap closes the popup instead.
    Tap({270, 480 + 200});
    // The panel reaches 150 below the middle, so a tap 200 below it lands on the backdrop. The log
    // may hold the screen's activation, but no play entry.
    EXPECT_TRUE(log.empty() || log.back() != "play Game");
    EXPECT_EQ(a->dismisses, 1);
    EXPECT_EQ(manager->activedPopupCount, 0);
    Frames(0.3f);

    auto* b = manager->CreatePopup<TestPopupB>();
    // This is the object dismissed above, so its counter starts at 1 and the next dismissal makes
    // it 2.
    auto* top = manager->CreatePopup<TestPopupA>();
    Frames(0.3f);
    Node* close = top->Find("Background/BtnClose");
    Tap(close->WorldPosition());
    EXPECT_EQ(top->dismisses, 2);
    EXPECT_EQ(b->dismisses, 0);
    // One sound for the whole test so far: the close button plays it, the tap on the backdrop did
    // not.
    EXPECT_EQ(audio.Sounds(), (std::vector<std::string>{"Sounds/button"}));
    Tap({270, 480});  // on B's panel: nothing closes
    EXPECT_EQ(b->dismisses, 0);
    Frames(0.3f);
    b->Dismiss();
    Frames(0.3f);
    Tap({270, 480});
    EXPECT_EQ(log.back(), "play Game");
    EXPECT_FALSE(root.IsPointerOverUI({10, 10}));
}

TEST_F(GUIManagerTest, BackKeyGoesToTheScreenOnlyWhenNoPopupIsOpen) {
    manager->SetScreen("Game");
    // Drops the entry from showing the screen, so only the back key can write to the log.
    log.clear();
    auto* a = manager->CreatePopup<TestPopupA>();
    manager->OnBackKey();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->dismisses, 0);  // the back key never closes a popup
    a->Dismiss();
    // No frame has run since the dismissal: a popup that is still fading no longer holds back the
    // key.
    manager->OnBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"back Game"}));
}

TEST_F(GUIManagerTest, OneScreenAtATime) {
    auto* game = manager->SetScreen("Game");
    ASSERT_TRUE(game);
    // Asking for the current screen returns the same object and adds nothing to the log below.
    EXPECT_EQ(manager->SetScreen("Game"), game);
    auto* world = manager->SetScreen("World");
    EXPECT_EQ(log, (std::vector<std::string>{"active Game", "deactive Game", "active World"}));
    EXPECT_FALSE(game->ActiveSelf());
    EXPECT_TRUE(world->ActiveSelf());
    EXPECT_EQ(manager->CurrentScreen, "World");
    // An unknown name gives null, yet the old screen is still hidden and the name is still taken
    // over.
    EXPECT_EQ(manager->SetScreen("Nowhere"), nullptr);
    EXPECT_FALSE(world->ActiveSelf());
    EXPECT_EQ(manager->CurrentScreen, "Nowhere");
}

TEST_F(GUIManagerTest, ViewsRefreshOnTheFirstFrameOnReturnAndOnDirtyFrames) {
    auto* game = static_cast<TestScreen*>(manager->SetScreen("Game"));
    const int afterShow = game->syncs;  // OnActive syncs once
    Frame();
    // Both flags are false here, so this sync comes from the first frame alone.
    EXPECT_EQ(game->syncs, afterShow + 1);  // the first frame
    Frame();
    Frame();
    EXPECT_EQ(game->syncs, afterShow + 1);  // nothing changed
    MapData::modified = true;
    Frame();
    MapData::modified = false;
    GameData::modified = true;
    Frame();
    GameData::modified = false;
    // One from the first frame and one for each dirty frame, 1 + 2 = 3. The flags are raised one
    // at a time, so either is enough.
    EXPECT_EQ(game->syncs, afterShow + 3);
    manager->SetScreen("World");
    const int before = game->syncs;
    manager->SetScreen("Game");
    EXPECT_EQ(game->syncs, before + 2);  // re-activation, then OnActive
}

TEST_F(GUIManagerTest, ClearPopupsLeavesNothingOpenOrCached) {
    manager->CreatePopup<TestPopupA>();
    // A stays open while B is closed and cached, so both kinds have to be removed.
    auto* b = manager->CreatePopup<TestPopupB>();
    b->Dismiss();
    Frames(0.3f);
    manager->ClearPopups();
    EXPECT_EQ(manager->popUpContainer->ChildCount(), 0u);
    EXPECT_TRUE(manager->cachedPopups.empty());
    EXPECT_EQ(manager->activedPopupCount, 0);
    auto* again = manager->CreatePopup<TestPopupB>();
    // Clearing also resets the stacking level, so the next popup starts at 100 again.
    EXPECT_EQ(Depth(*again), 100);
}

TEST_F(GUIManagerTest, DrawsPopupsAboveTheScreen) {
    manager->SetScreen("Game");
    manager->CreatePopup<TestPopupA>();
    Frames(0.3f);
    RecordingCanvas canvas;
    root.DrawTree(canvas);
    const auto& commands = canvas.Commands();
    ASSERT_FALSE(commands.empty());
    // The screen's button comes first; the backdrop and panel of the popup after it.
    std::size_t button = commands.size(), panel = commands.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].name == "ui/panel" && panel == commands.size()) panel = i;
        if (commands[i].kind == DrawCommand::Kind::FillRoundedRect && button == commands.size()) button = i;
    }
    EXPECT_LT(button, panel);
    // Each clip pushed while drawing was popped again.
    EXPECT_EQ(canvas.ClipDepth(), 0u);
}

}  // namespace
}  // namespace thornvale
