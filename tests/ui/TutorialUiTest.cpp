// The tutorial's screen side through the toolkit, headless: the typewriter, the blockers' hole, which
// popups the message dismisses, and the step machine pointing at real buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "support/TownFixture.h"
#include "tutorial/TutorialManager.h"
#include "ui/GUIManager.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLoading.h"
#include "ui/PopupTutorial.h"
#include "ui/TutorialOverlay.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

class TutorialUi : public TownFixture {
  protected:
    void SetUp() override {
        TownFixture::SetUp();
        manager = &root.Add<GUIManager>();
        manager->RegisterPopup<PopupInfo>();
        manager->RegisterPopup<PopupLoading>();
        manager->RegisterPopup<PopupTutorial>();
        world.setCameraTouch = [this](bool on) { cameraTouch.push_back(on); };
        world.find = [this](const std::string& path) -> std::optional<Vector3> {
            if (path == "Map/Town/Buildings/Farm") return Vector3{5, 0, 0};
            return std::nullopt;
        };
        world.toScreen = [](Vector3 p) -> std::optional<Vector2> { return Vector2{100 + p.x * 10, 200}; };
        world.focus = [this](Vector3 p, float zoom) { focus.push_back({p.x, zoom}); };
        view = std::make_unique<UiTutorialView>(root, *manager, nullptr, world);
    }
    void Frames(float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            root.Step(dt);
            root.StepTweens(dt);
            if (driver) driver->Frame(dt);
        }
    }
    void Tap(Vector2 at) {
        root.PointerDown(at);
        root.PointerUp(at);
    }
    PopupTutorial& Message(const std::string& text, bool tapToNext) {
        view->ShowMessage(text, "", tapToNext);
        return *view->Popup();
    }

    UIRoot root;
    GUIManager* manager = nullptr;
    TutorialWorld world;
    std::vector<bool> cameraTouch;
    std::vector<Vector2> focus;
    std::unique_ptr<UiTutorialView> view;
    std::unique_ptr<TutorialManager> driver;
};

TEST_F(TutorialUi, TheTypewriterShowsTagsWholeAndTakesTheTapOnlyOnceTheTextIsWhole) {
    PopupTutorial& popup = Message("Hi [c]gold[-]!", true);
    EXPECT_EQ(popup.messageText->Text(), "");
    EXPECT_FALSE(popup.nextObj->ActiveSelf());
    std::vector<std::string> typed;
    for (int i = 0; i < 20 && popup.Typing(); ++i) {
        Frames(PopupTutorial::kTypeDelay);
        typed.push_back(popup.Typed());
        if (popup.Typing()) {
            popup.OnNextBtnClick();  // a tap while typing is ignored
            EXPECT_FALSE(popup.ready);
        }
    }
    // The first step shows two characters; a tag arrives whole in one step.
    const std::vector<std::string> expected = {"Hi",         "Hi ",           "Hi [c]",
                                               "Hi [c]g",    "Hi [c]go",      "Hi [c]gol",
                                               "Hi [c]gold", "Hi [c]gold[-]", "Hi [c]gold[-]!"};
    EXPECT_EQ(typed, expected);
    EXPECT_EQ(popup.messageText->Text(), "Hi gold!");
    EXPECT_TRUE(popup.nextObj->ActiveSelf());
    Tap(popup.btnNext->WorldPosition());
    EXPECT_TRUE(popup.ready);

    // An unclosed tag runs to the end at once; without tap-to-next no marker shows.
    PopupTutorial& again = Message("A[b and more", false);
    EXPECT_EQ(&again, &popup);
    EXPECT_FALSE(again.ready);
    Frames(PopupTutorial::kTypeDelay);
    EXPECT_EQ(again.Typed(), "A[b and more");
    EXPECT_FALSE(again.Typing());
    EXPECT_FALSE(again.nextObj->ActiveSelf());

    // Characters, not bytes.
    PopupTutorial& accents = Message("été", true);
    Frames(PopupTutorial::kTypeDelay);
    EXPECT_EQ(accents.Typed(), "ét");
}

TEST_F(TutorialUi, BlockersFrameTheHoleAroundTheDriver) {
    auto& below = manager->Add<Button>("Below");
    below.size = {400, 400};
    below.localPosition = {270, 480};
    int clicks = 0;
    below.onClick.Add([&](Button&) { ++clicks; });
    view->ShowHand(true, {}, 1000);
    view->PlaceAt("", {});  // the centre of the design
    view->SetHole({2, 1});
    const Vector2 c{270, 480};
    struct Case {
        Vector2 at;
        bool reaches;
    };
    for (const Case& t : {Case{{0, 0}, true}, Case{{0.9f, 0.4f}, true}, Case{{-0.9f, -0.4f}, true},
                          Case{{1.1f, 0}, false}, Case{{-1.1f, 0}, false}, Case{{0, 0.6f}, false},
                          Case{{0, -0.6f}, false}, Case{{150, 150}, false}}) {
        const int before = clicks;
        Tap(c + t.at);
        EXPECT_EQ(clicks - before, t.reaches ? 1 : 0) << t.at.x << "," << t.at.y;
    }
}

// A hole edge between two pixel rows used to let two translucent bands shade one row twice: a dark line.
TEST_F(TutorialUi, TheMaskShadesEveryPixelOutsideTheHoleOnceEvenAtFractionalEdges) {
    auto& mask = root.Add<TutorialMask>();
    mask.localPosition = {270.3f, 480.6f};
    mask.size = {50.4f, 30.2f};
    RecordingCanvas canvas;
    mask.Draw(canvas);
    const auto bands = canvas.CommandsOf(DrawCommand::Kind::FillRect);
    ASSERT_EQ(bands.size(), 4u);
    const RectF top = bands[0].rect, bottom = bands[1].rect, left = bands[2].rect, right = bands[3].rect;
    for (const RectF& r : {top, bottom, left, right}) {
        EXPECT_EQ(r.x, std::round(r.x));
        EXPECT_EQ(r.y, std::round(r.y));
        EXPECT_EQ(r.Right(), std::round(r.Right()));
        EXPECT_EQ(r.y + r.h, std::round(r.y + r.h));
    }
    EXPECT_EQ(top.y + top.h, left.y);
    EXPECT_EQ(left.y, right.y);
    EXPECT_EQ(left.y + left.h, bottom.y);
    EXPECT_LT(left.Right(), right.x);
}

TEST_F(TutorialUi, TheMessageDismissesOtherPopupsButNotTheLoadingPopup) {
    auto* loading = manager->CreatePopup<PopupLoading>();
    auto* info = manager->CreatePopup<PopupInfo>({std::string("Title"), std::string("Text")});
    Message("Welcome!", true);
    view->DismissOtherPopups();
    EXPECT_TRUE(info->destroyed);
    EXPECT_FALSE(loading->destroyed);  // a reload during a text step must finish
    EXPECT_TRUE(view->MessageOpen());
}

TEST_F(TutorialUi, TheDriverPointsAtAButtonClosesItsPopupAndLocksTheCameraUnderTheMask) {
    using Step = TutorialConfig::TutorialStepConfig;
    auto config = std::make_shared<TutorialConfig>();
    config->camSize = 6;
    Step welcome;
    welcome.text = "Welcome!";
    Step farm;  // no text here: a message would dismiss the popup the step waits for
    farm.target = "Map/Town/Buildings/Farm";
    farm.hand = std::make_shared<TutorialConfig::HandConfig>();
    farm.hand->target = "Map/Town/Buildings/Farm";
    farm.hand->showMask = true;
    farm.boxSize = {60, 40};
    farm.ui = std::make_shared<TutorialConfig::UICondition>();
    farm.ui->path = "GUIManager/Popups/PopupInfo";
    farm.ui->enabled = true;
    Step close;
    close.hand = std::make_shared<TutorialConfig::HandConfig>();
    close.hand->target = "GUIManager/Popups/PopupInfo/Background/BtnClose";
    close.ui = std::make_shared<TutorialConfig::UICondition>();
    close.ui->path = "GUIManager/Popups/PopupInfo";  // passes once the popup is gone
    Step end;
    end.text = "Well done.";
    config->steps = {welcome, farm, close, end};
    driver = std::make_unique<TutorialManager>(config, *view);
    driver->autoFinishIndex = 3;
    driver->SetTutorialIndex(0);
    EXPECT_TRUE(view->MessageOpen());
    EXPECT_TRUE(cameraTouch.back());
    Frames(0.05f);  // auto-play reads the message
    EXPECT_EQ(GameData::Instance->tutorial, 1);
    EXPECT_FALSE(view->MessageOpen());

    ASSERT_FALSE(cameraTouch.empty());
    EXPECT_FALSE(cameraTouch.back());  // no dragging under the mask
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().y, 6);
    EXPECT_TRUE(view->Overlay().mask->ActiveInHierarchy());
    EXPECT_EQ(view->Overlay().driver->localPosition, (Vector2{150, 200}));
    Frames(0.5f);
    EXPECT_EQ(GameData::Instance->tutorial, 1);  // nothing takes the tap on the farm headless

    // The farm's popup opens (as the slot's tap would open it); the message stays, other popups go.
    manager->CreatePopup<PopupInfo>({std::string("Farm"), std::string("Build it?")});
    Frames(0.05f);
    EXPECT_EQ(GameData::Instance->tutorial, 2);
    EXPECT_TRUE(cameraTouch.back());
    const Node* btn = root.Find("GUIManager/Popups/PopupInfo/Background/BtnClose");
    ASSERT_TRUE(btn);
    Frames(0.3f);  // auto-play taps the close button
    EXPECT_EQ(GameData::Instance->tutorial, 3);
    EXPECT_TRUE(view->MessageOpen());

    Frames(1.0f);  // beyond auto-play: the player taps on
    EXPECT_EQ(GameData::Instance->tutorial, 3);
    Tap(view->Popup()->btnNext->WorldPosition());
    Frames(0.05f);
    EXPECT_TRUE(driver->Finished());
    EXPECT_FALSE(view->Overlay().ActiveSelf());
}

}  // namespace
}  // namespace thornvale
