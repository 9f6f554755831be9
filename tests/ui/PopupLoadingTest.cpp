/*
 * Runs the loading popup through a GUIManager on a bare UIRoot, with no town behind it. Simulated
 * frames drive its cycling label, and the test follows it through showing, a backdrop tap,
 * dismissal and reuse.
 */
#include <gtest/gtest.h>

#include "core/ConfigsManager.h"
#include "platform/Random.h"
#include "ui/GUIManager.h"
#include "ui/PopupLoading.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

TEST(PopupLoading, CyclesItsTextsEveryHalfSecondAndShowsATip) {
    // The tips are global, so they are put back at the end for other tests.
    const auto savedTips = ConfigsManager::tips;
    ConfigsManager::tips = {"tip one", "tip two", "tip three"};
    GlobalRandom::Seed(7);
    UIRoot root;
    auto& manager = root.Add<GUIManager>();
    manager.RegisterPopup<PopupLoading>();

    auto* loading = manager.CreatePopup<PopupLoading>(
        {Color::Hex(0x000000), std::vector<std::string>{"Loading", "Loading.", "Loading.."}});
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->blackSprite->color, Color::Hex(0x000000));
    EXPECT_NE(std::find(ConfigsManager::tips.begin(), ConfigsManager::tips.end(), loading->tipText->Text()),
              ConfigsManager::tips.end());
    std::vector<std::string> shown{loading->label->Text()};
    // Changes fall at 0.5, 1.0 and 1.5 seconds, so the run sees four texts, the last being the
    // first one again.
    for (int frame = 0; frame < 80; ++frame) {  // 1.6 s at 50 frames a second
        root.Step(0.02f);
        root.StepTweens(0.02f);
        if (loading->label->Text() != shown.back()) shown.push_back(loading->label->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading"}));

    // A tap on the backdrop does not close the loading popup.
    root.PointerDown({10, 10});
    root.PointerUp({10, 10});
    EXPECT_EQ(manager.activedPopupCount, 1);
    EXPECT_TRUE(root.IsPointerOverUI({10, 10}));

    // Closed, it stops cycling; reopened without arguments, it keeps its label for the loader to write.
    loading->Dismiss();
    for (int frame = 0; frame < 20; ++frame) root.Step(0.05f), root.StepTweens(0.05f);
    EXPECT_FALSE(loading->ActiveSelf());
    auto* again = manager.CreatePopup<PopupLoading>();
    // The manager hands back the same object, so leftovers from the first showing could still
    // affect it.
    EXPECT_EQ(again, loading);
    again->label->SetText("Loading 40%");
    // One second, two cycling periods: a cycle left running would have overwritten the loader's
    // text.
    for (int frame = 0; frame < 50; ++frame) root.Step(0.02f), root.StepTweens(0.02f);
    EXPECT_EQ(again->label->Text(), "Loading 40%");
    ConfigsManager::tips = savedTips;
}

}  // namespace
}  // namespace thornvale
