/*
 * Opens the info, notice and break card popups through a GUIManager and drives them with simulated
 * taps and frames, checking their callbacks and the manager's count of active popups. Closing is
 * followed by further frames so that reuse and late callbacks are covered too. A last test stands
 * apart from the popups: it gathers text keys from the shipped configuration and looks each one up
 * in the English table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "ui/GUIManager.h"
#include "ui/GameServices.h"
#include "ui/PopupBreakCard.h"
#include "ui/PopupInfo.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

// Records positions and zoom sizes in step, so the last entries of both lists belong to the same
// call.
class RecordingCamera : public CameraFocus {
  public:
    void TweenCameraFocusToPoint(Vector3 position, float zoomSize) override {
        points.push_back(position);
        zoomSizes.push_back(zoomSize);
    }
    std::vector<Vector3> points;
    std::vector<float> zoomSizes;
};

class PopupsTest : public ::testing::Test {
  protected:
    PopupsTest() {
        manager = &root.Add<GUIManager>();
        manager->RegisterPopup<PopupInfo>();
        manager->RegisterPopup<PopupNoticeMsg>();
        manager->RegisterPopup<PopupBreakCard>();
    }
    void Frames(float seconds, float dt = 0.05f) {
        // The small slack absorbs rounding in the summed steps: 0.3 seconds at 0.05 should be six
        // frames, and a sum falling just short of 0.3 would otherwise add a seventh.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            root.Step(dt);
            root.StepTweens(dt);
        }
    }
    void Tap(Vector2 at) {
        // Press and release at the same point with no frame between, which makes a tap rather than
        // a drag.
        root.PointerDown(at);
        root.PointerUp(at);
    }
    UIRoot root;
    GUIManager* manager = nullptr;
};

TEST_F(PopupsTest, InfoShowsItsTextsAndRunsOnCloseWhenTheBackdropIsTapped) {
    auto* info = manager->CreatePopup<PopupInfo>({std::string("Millbrook"), std::string("A friendly town.")});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->titleText->Text(), "Millbrook");
    EXPECT_EQ(info->infoText->Text(), "A friendly town.");
    int closed = 0;
    info->OnClose = [&] { ++closed; };
    Frames(0.3f);
    Tap({20, 20});  // the dimmed backdrop, outside the panel
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager->activedPopupCount, 0);
    Frames(0.3f);

    // Reused, with its close button this time.
    auto* again = manager->CreatePopup<PopupInfo>({std::string("Quarry"), std::string("Locked.")});
    EXPECT_EQ(again, info);
    Frames(0.3f);
    Tap(again->Find("Background/BtnClose")->WorldPosition());
    // The handler set on the first showing is still attached to the reused popup, so closing it
    // this time takes the count to 2.
    EXPECT_EQ(closed, 2);
}

TEST_F(PopupsTest, NoticeFollowsItsTargetAndClosesWhenItIsGone) {
    RecordingCamera camera;
    GameServices::camera = &camera;
    std::optional<Vector3> where = Vector3{1, 0, 2};
    // The target is asked for its position again as frames pass. It captures the optional by
    // reference, so changing or clearing the variable moves the target or makes it vanish.
    NoticeTarget target = [&] { return where; };
    auto* notice =
        manager->CreatePopup<PopupNoticeMsg>({std::string("Farmer"), std::string("is leaving"), target});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->msg, "is leaving");
    Frames(0.1f);
    where = Vector3{3, 0, 4};
    Frames(0.05f);
    ASSERT_FALSE(camera.points.empty());
    EXPECT_EQ(camera.points.front(), (Vector3{1, 0, 2}));
    EXPECT_EQ(camera.points.back(), (Vector3{3, 0, 4}));
    // The notice passes a zoom size of 0 along with the position.
    EXPECT_EQ(camera.zoomSizes.back(), 0.0f);
    notice->ShowMessage("has left");
    EXPECT_EQ(notice->messageText->Text(), "has left");

    where.reset();
    // Counted once the target is gone; the same count after the later frames proves the closing
    // notice no longer moves the camera.
    const std::size_t moves = camera.points.size();
    Frames(0.05f);
    EXPECT_TRUE(notice->destroyed);
    EXPECT_EQ(manager->activedPopupCount, 0);
    Frames(0.5f);
    EXPECT_EQ(camera.points.size(), moves);
    // The camera is a local object, so the global pointer is cleared before it goes out of scope.
    GameServices::camera = nullptr;
}

TEST_F(PopupsTest, BreakCardCountsDownFiveSecondsOrForfeitsOnSkip) {
    Localization::Reset();
    Localization::LoadLanguage("English", R"({"break_card_countdown": "Bonus in {0} s"})");
    // The presenter is a callable that opens the card and later reports through the callback: true
    // when the countdown ran out, false when it was skipped.
    auto present = PopupBreakCard::Presenter(*manager);
    std::vector<bool> results;
    present([&](bool watched) { results.push_back(watched); });
    auto* card = dynamic_cast<PopupBreakCard*>(manager->popUpContainer->FindChild("PopupBreakCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->countdownText->Text(), "Bonus in 5 s");
    Frames(2.0f);
    EXPECT_EQ(card->countdownText->Text(), "Bonus in 3 s");
    // Brings the total to 4.9 seconds, just short of the end; the 0.2 that follow cross the
    // five-second mark.
    Frames(2.9f);
    EXPECT_TRUE(results.empty());
    Frames(0.2f);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    Frames(0.5f);

    present([&](bool watched) { results.push_back(watched); });
    Frames(1.0f);
    // The card pointer from the first showing is used again, as the second one reuses that popup.
    Tap(card->skipButton->WorldPosition());
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // Longer than the whole countdown, so a timer still running after the skip would add a third
    // result.
    Frames(6.0f);
    EXPECT_EQ(results.size(), 2u);  // told once only
    Localization::Reset();
}

TEST(EnglishTable, NamesEveryBuildingUnitItemAndPlaceOfTheShippedMaps) {
    Localization::Reset();
    const std::string dir = THORNVALE_ASSETS_DIR;
    auto read = [&](const std::string& path) {
        std::ifstream in(dir + "/" + path);
        return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    Localization::LoadLanguage("English", read("Localization/English.json").dump());
    std::vector<std::string> keys;
    const Json buildings = read("Configs/buildings_pellet.json");
    const Json units = read("Configs/units_pellet.json");
    const Json world = read("Configs/worldMap.json");
    for (const auto& [building, config] : buildings.items()) {
        keys.push_back(building);
        // A building without items contributes just its own name; each item needs both a name and
        // a description.
        if (config.contains("items"))
            for (const auto& [item, unused] : config["items"].items()) {
                keys.push_back("building_upgrade_item_name_" + item);
                keys.push_back("building_upgrade_item_desc_" + item);
            }
    }
    for (const auto& [unit, unused] : units.items()) keys.push_back(unit);
    for (const auto& location : world["locations"]) {
        keys.push_back("location_name_" + location["name"].get<std::string>());
        keys.push_back("factory_name_" + location["factory"].get<std::string>());
    }
    // A non-fatal check, so one run reports each missing key by name instead of stopping at the
    // first.
    for (const std::string& key : keys) EXPECT_TRUE(Localization::Has(key)) << key;
    Localization::Reset();
}

}  // namespace
}  // namespace thornvale
