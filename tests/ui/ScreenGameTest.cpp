/*
 * Runs the main game screen in a UI tree, with the tests writing straight into the profile, the
 * map and the town and then reading the widgets. Frame steps the tree and its tweens and
 * afterwards clears the change marks, so a test that wants coins or resources redrawn must set a
 * mark before the frame. The level and the day clock are followed without one. Popups are looked
 * up by class name in the manager's container, and floating texts and bubbles are counted under
 * WorldMarks. Several services are global, so TearDown has to put them back for the next test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameCommonConfig.h"
#include "core/TownCommonConfig.h"
#include "shell/WorldCamera.h"
#include "support/TownFixture.h"
#include "ui/GUIManager.h"
#include "ui/GameUiRegistry.h"
#include "ui/PopupInfo.h"
#include "ui/ScreenGame.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

// Stands in for the units popup, which is not part of this test: it keeps what it was opened with.
class FakeUnitsManager : public PopupBase {
  public:
    // The screen opens popups by name, so this has to match the name its buttons ask for.
    static constexpr const char* kClassName = "PopupUnitsManager";
    const char* ClassName() const override { return kClassName; }
    FakeUnitsManager() : PopupBase(kClassName) {}
    void OnCreate(const PopupArgs& args) override { opened = args; }
    PopupArgs opened;
};

// Readiness can be switched during a test, and a requested video does nothing: its callback is
// never called.
class ReadyAds : public AdService {
  public:
    void ShowInterstitial() override {}
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo(std::function<void()>) override {}
    bool ready = false;
};

class ScreenGameTest : public TownFixture {
  protected:
    // The order matters: the town fixture provides the data, the texts must be loaded before
    // widgets show them, and the popup and screen classes must be registered before a screen is
    // asked for by name. A failed assertion here keeps the test body from running.
    void SetUp() override {
        TownFixture::SetUp();
        Localization::Reset();
        ASSERT_TRUE(Localization::LoadFromResources("English"));
        // The sink captures this fixture, so the earlier one is kept and put back in TearDown;
        // otherwise later messages would be written into a destroyed object.
        previousSink_ =
            DebugLog::SetSink([this](LogLevel, std::string_view message) { log.emplace_back(message); });
        manager = &root.Add<GUIManager>();
        RegisterGameUi(*manager);
        screen = dynamic_cast<ScreenGame*>(manager->SetScreen(ScreenGame::kName));
        ASSERT_TRUE(screen);
    }
    void TearDown() override {
        // Done for every test, whether or not it installed an ad service of its own.
        Ads::Install(nullptr);
        DebugLog::SetSink(previousSink_);
        Localization::Reset();
        TownFixture::TearDown();
    }
    // One frame; the shell clears the change marks after every frame.
    void Frame(float dt = 0.05f) {
        root.Step(dt);
        root.StepTweens(dt);
        // Cleared after the step, so the screen sees a mark for exactly one frame.
        MapData::modified = GameData::modified = false;
    }
    static std::string Text(const Label* label) { return label->Text(); }
    // The newest popup object of a class (a second opens beside one still open).
    template <class T>
    T* Newest(const char* className) {
        // Later children overwrite earlier finds, so the last match wins. The result is null when
        // no child has the name, or when the last one that has it is of another type.
        T* found = nullptr;
        for (const auto& child : manager->popUpContainer->Children())
            if (child->Name() == className) found = dynamic_cast<T*>(child.get());
        return found;
    }

    // The root owns the manager and the screen; the two pointers below are valid only as long as
    // it lives.
    UIRoot root;
    GUIManager* manager = nullptr;
    ScreenGame* screen = nullptr;
    std::vector<std::string> log;

  private:
    DebugLog::Sink previousSink_;
};

TEST_F(ScreenGameTest, ShowsMoneyResourcesLevelAndTheDayClockFromTheData) {
    // Amounts are cut to two decimals, not rounded: 12349 gives 12.34K although 12.349 is nearer
    // to 12.35.
    GameData::Instance->coin = 12349;
    town->resources = {.food = 1234, .gold = 999, .elixir = 1234567, .cargo = 5};
    town->day = 3;
    map->dayTime = DayTime::Day;
    map->dayClock->startTime = GameData::Now() - TimeSpan::FromMinutes(1);
    // One minute gone and three to go make a quarter of the phase. Two minutes later it is three
    // of four, so 0.75.
    map->dayClock->nextUpdateDate = GameData::Now() + TimeSpan::FromMinutes(3);
    GameData::Instance->level->exp = 30;
    Frame();
    EXPECT_EQ(Text(screen->coinText), "12.34K");
    EXPECT_EQ(Text(screen->locationText), "Pellet Valley");
    EXPECT_EQ(Text(screen->resourcesBar->foodText), "1.23K");
    EXPECT_EQ(Text(screen->resourcesBar->goldText), "999");
    EXPECT_EQ(Text(screen->resourcesBar->elixirText), "1.23M");
    EXPECT_EQ(Text(screen->dayText), "Day 3");
    EXPECT_NEAR(screen->dayProgress->value, 0.25f, 1e-4f);
    EXPECT_EQ(Text(screen->levelText), "LEVEL 1");
    const int max = ConfigsManager::commonConfig->level.GetExpMaxAtLevel(1);
    EXPECT_EQ(Text(screen->expText), "30/" + std::to_string(max));
    EXPECT_FLOAT_EQ(screen->levelBar->value, 30.0f / max);
    EXPECT_FALSE(screen->loseCountText->ActiveSelf());

    // Night, and the clock moves on without any change mark.
    map->dayTime = DayTime::Night;
    town->day = 4;
    clock.Advance(TimeSpan::FromMinutes(2));
    Frame();
    EXPECT_EQ(Text(screen->dayText), "Night 4");
    EXPECT_NEAR(screen->dayProgress->value, 0.75f, 1e-4f);
}

TEST_F(ScreenGameTest, CoinsAndResourcesRefreshOnlyOnFramesWithAChange) {
    Frame();
    const std::string coins = Text(screen->coinText);
    GameData::Instance->coin = 2500;
    town->resources.gold = 4321;
    Frame();
    // The data has changed but the text has not, which shows that these labels are redrawn on a
    // mark and not by comparing values.
    EXPECT_EQ(Text(screen->coinText), coins) << "nothing was marked as changed";
    EXPECT_NE(Text(screen->resourcesBar->goldText), "4.32K");

    // The map's mark alone also refreshes the coins, although they belong to the profile.
    MapData::modified = true;
    Frame();
    EXPECT_EQ(Text(screen->coinText), "2.5K");
    EXPECT_EQ(Text(screen->resourcesBar->goldText), "4.32K");

    // While a map loads the map's parts keep what they showed; the level keeps following the profile.
    MapData::current.reset();
    GameData::Instance->coin = 7;
    GameData::Instance->level->exp = 11;
    GameData::modified = true;
    Frame();
    // The mark is set, but without a map the coins keep their old text as well; only the level
    // shows the new value.
    EXPECT_EQ(Text(screen->coinText), "2.5K");
    EXPECT_EQ(Text(screen->resourcesBar->goldText), "4.32K");
    EXPECT_EQ(Text(screen->expText).substr(0, 3), "11/");
}

TEST_F(ScreenGameTest, LoseDayWarningCountsTheDaysLeft) {
    const int allowed = ConfigsManager::town->loseDay;
    town->day = 5;
    town->loseDay = 4;
    Frame();
    ASSERT_TRUE(screen->loseCountText->ActiveSelf());
    // The days left are the town's loseDay plus the allowed days, less today. With 3 allowed this
    // is 4 + 3 - 5 = 2.
    EXPECT_EQ(Text(screen->loseCountText), Localization::Format("lose_day", {4 + allowed - 5}));
    // Zero means that no count is running, so the warning goes away.
    town->loseDay = 0;
    Frame();
    EXPECT_FALSE(screen->loseCountText->ActiveSelf());
}

TEST_F(ScreenGameTest, LevelUpButtonReplacesTheBarWhileALevelCanBeTaken) {
    // The locations bear on the level cap: with this one the first level can be left, and clearing
    // the list further down brings the cap back.
    GameData::Instance->locations = {LocationData("Pellet Valley", false)};
    auto& level = *GameData::Instance->level;
    int checks = 0;
    screen->checkLevelUpReward = [&] { ++checks; };
    Frame();
    EXPECT_TRUE(screen->levelBar->ActiveSelf());
    EXPECT_FALSE(screen->levelUpBtn->ActiveSelf());

    // Reaching the maximum exactly is enough; nothing beyond it is needed.
    level.exp = ConfigsManager::commonConfig->level.GetExpMaxAtLevel(1);
    ASSERT_TRUE(level.CanUpgradeLevel());
    Frame();
    EXPECT_FALSE(screen->levelBar->ActiveSelf());
    ASSERT_TRUE(screen->levelUpBtn->ActiveSelf());
    // The click raises the level at once and calls the check for rewards a single time. The next
    // frame then swaps the bar back in.
    EXPECT_TRUE(screen->levelUpBtn->Click());
    EXPECT_EQ(level.level, 2);
    EXPECT_EQ(checks, 1);
    Frame();
    EXPECT_EQ(Text(screen->levelText), "LEVEL 2");
    EXPECT_TRUE(screen->levelBar->ActiveSelf());

    // At the cap the bar stays, whatever the experience.
    GameData::Instance->locations.clear();
    level.exp = 1'000'000;
    Frame();
    EXPECT_TRUE(screen->levelBar->ActiveSelf());
    EXPECT_FALSE(screen->levelUpBtn->ActiveSelf());
}

TEST_F(ScreenGameTest, PulsesMedalsTreasureAndLuckySpinFollowTheProfile) {
    Frame();
    EXPECT_FALSE(screen->mapBtnTween->IsPlaying());
    EXPECT_FALSE(screen->questBtnTween->IsPlaying());
    EXPECT_FALSE(screen->medalBtn->ActiveSelf());

    // The second location is the one that starts the map button's pulse; taking it out again stops
    // it.
    GameData::Instance->locations = {LocationData("Pellet Valley", false),
                                     LocationData("Quarry Ridge", true)};
    GameData::Instance->medals = {MedalData{"gold", 1}};
    GameData::modified = true;
    Frame();
    EXPECT_TRUE(screen->mapBtnTween->IsPlaying());
    EXPECT_TRUE(screen->medalBtn->ActiveSelf());
    // Gives the pulse time to move away from its resting scale of 1.
    Frame(0.25f);
    EXPECT_GT(screen->mapBtnTween->Value().x, 1.0f);

    GameData::Instance->locations.pop_back();
    GameData::modified = true;
    Frame();
    EXPECT_FALSE(screen->mapBtnTween->IsPlaying());
    EXPECT_FLOAT_EQ(screen->Find("Top/MapBtn")->localScale.x, 1.0f)
        << "a stopped pulse leaves the button at rest";

    // The test keeps its own pointer to the service, so it can change readiness after installing
    // it. The treasure button has to follow without a change mark.
    auto ads = std::make_shared<ReadyAds>();
    Ads::Install(ads);
    Frame();
    EXPECT_FALSE(screen->treasureBtn->btn->ActiveSelf());
    ads->ready = true;
    Frame();
    EXPECT_TRUE(screen->treasureBtn->btn->ActiveSelf());

    // The whole object is replaced, so the screen must read it through the profile and not hold on
    // to the earlier one.
    GameData::Instance->luckySpin = std::make_shared<LuckySpinData>(GameData::Now());
    auto& spin = *GameData::Instance->luckySpin;
    spin.enabled = false;
    Frame();
    EXPECT_FALSE(screen->luckySpinCooldown->ActiveSelf());
    spin.enabled = true;
    Frame();
    EXPECT_TRUE(screen->luckySpinCooldown->ActiveSelf());
}

TEST_F(ScreenGameTest, ButtonsOpenTheirPopupsByName) {
    manager->RegisterPopup<FakeUnitsManager>();
    PlaceUnit("Farmer", kHome);
    Frame();

    screen->OnMapNameClick();
    auto* info = Newest<PopupInfo>("PopupInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->titleText->Text(), "Pellet Valley");
    EXPECT_EQ(info->infoText->Text(), Localization::Get("factory_info_pellet"));

    screen->OnCombatantsClick();
    auto* units = Newest<FakeUnitsManager>("PopupUnitsManager");
    ASSERT_TRUE(units);
    // The three arguments are a building, the units to list and a flag. The flag is true for
    // combatants and false for staff.
    ASSERT_EQ(units->opened.size(), 3u);
    EXPECT_FALSE(units->opened[0].has_value()) << "no building";
    EXPECT_TRUE(std::any_cast<bool>(units->opened[2]));
    screen->OnStaffClick();
    // The first popup is still open, so the pointer has to be fetched again to reach the one just
    // opened.
    units = Newest<FakeUnitsManager>("PopupUnitsManager");
    // The cast needs the exact type that was stored and throws for any other, so it also checks
    // what the screen passes.
    const auto& staff = std::any_cast<const std::vector<std::shared_ptr<UnitData>>&>(units->opened[1]);
    EXPECT_EQ(staff, town->GetListStaffUnits(0));
    EXPECT_FALSE(std::any_cast<bool>(units->opened[2]));

    // The earlier popups are still open, so the test counts from here instead of from zero.
    const int open = manager->activedPopupCount;
    EXPECT_TRUE(dynamic_cast<Button*>(screen->Find("Top/SettingsBtn"))->Click());
    screen->OnWorldMapClick();
    EXPECT_EQ(manager->activedPopupCount, open + 2);
    EXPECT_TRUE(Newest<PopupBase>("PopupSettings"));
    EXPECT_TRUE(Newest<PopupBase>("PopupLocations"));
}

TEST_F(ScreenGameTest, WorldMarksSitWhereTheCameraShowsTheirPointAndRemoveThemselves) {
    WorldCamera camera;
    camera.viewport = {1080, 1920};
    camera.focus = {10, 0, 10};
    root.Resize({1080, 1920});  // the UI at twice its design size
    screen->viewProjection = [&](Vector3 p) { return camera.Project(p); };
    const Vector2 centre = screen->GetUIPosByWorldPos(camera.focus);
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    const Vector3 east{14, 0, 10};
    // The camera projects to pixels of a 1080 by 1920 view, while the UI works in units of 540 by
    // 960, so each pixel counts as half a unit. The centre is therefore at 270, 480.
    const Vector2 expected = camera.Project(east) * 0.5f;
    EXPECT_NEAR(screen->GetUIPosByWorldPos(east).x, expected.x, 1e-3f);
    EXPECT_NEAR(screen->GetUIPosByWorldPos(east).y, expected.y, 1e-3f);

    FloatingText& money = screen->CreateMoneyUpText(Money(1.5, Currency::k), east);
    EXPECT_EQ(money.Text(), "+1.5k$");
    EXPECT_NEAR(money.localPosition.y, expected.y, 1e-3f);
    struct Case {
        int value;
        const char* text;
    };
    // Only positive numbers get a plus; zero stands without a sign and a negative number brings
    // its own.
    for (const Case& c : {Case{12, "+12"}, Case{1, "+1"}, Case{0, "0"}, Case{-7, "-7"}})
        EXPECT_EQ(screen->CreateUIText(c.value, east, colors::kWhite).Text(), c.text);
    Node* marks = screen->FindChild("WorldMarks");
    // One money text and the four numbers.
    ASSERT_EQ(marks->ChildCount(), 5u);
    Frame(0.5f);
    EXPECT_LT(money.localPosition.y, expected.y) << "it rises";
    // With the half second before, this goes past the end of the rise. The extra frame after it
    // leaves time for the removal.
    Frame(0.6f);
    Frame();
    EXPECT_EQ(marks->ChildCount(), 0u) << "every floating text removed itself when its rise ended";

    // A bubble follows its owner until its time is up, or until the owner is gone.
    std::optional<Vector3> at = east;
    // The position is asked for through a function that reads the variable by reference, so
    // changing it moves the bubble, and emptying it tells the bubble that its owner is gone. A
    // time of 2 is a limit in seconds; 0 means no limit.
    TalkPopup& timed = screen->CreateTalkPopup(
        "Hello", [&] { return at; }, 2);
    EXPECT_EQ(timed.label->Text(), "Hello");
    EXPECT_NEAR(timed.localPosition.y, expected.y - TalkPopup::kLift, 1e-3f);
    screen->CreateTalkPopup(
        "Bye", [&] { return at; }, 0);
    at = camera.focus;
    Frame();
    EXPECT_NEAR(timed.localPosition.x, 270, 1e-3f);
    EXPECT_EQ(marks->ChildCount(), 2u);
    // Together with the short frame before, more than two seconds have passed: the timed bubble
    // goes and the one without a limit stays.
    Frame(2.0f);
    EXPECT_EQ(marks->ChildCount(), 1u) << "the timed bubble went";
    at.reset();
    Frame();
    EXPECT_EQ(marks->ChildCount(), 0u) << "the bubble went with its owner";
}

}  // namespace
}  // namespace thornvale
