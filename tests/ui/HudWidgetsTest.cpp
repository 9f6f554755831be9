/*
 * Steps HUD widgets against the fixture's town and reads back their texts, active state and
 * enabled flags. Data goes in through the widgets' setters or through town->buffs, and what
 * depends on time is read after Frame(), which steps the root and then clears the change marks.
 * The fixture's clock drives GameData::Now(), so a test decides how much time has passed. The
 * upgrade bar tests share a farm, its construction record and a purse of 100 coins, and compare
 * prices with TownData::GetSkipCost rather than fixed numbers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TownFixture.h"
#include "ui/BuffIcon.h"
#include "ui/GUIUtils.h"
#include "ui/UIResourceBar.h"
#include "ui/UpgradeWidgets.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

class HudWidgetsTest : public TownFixture {
  protected:
    void SetUp() override {
        TownFixture::SetUp();
        Localization::Reset();
        // The expected "Max level" below comes from this small table, loaded after a Reset so that
        // texts from an earlier test cannot leak in.
        Localization::LoadLanguage("English",
                                   R"({"btn_upgrade_level_max": "Max level", "btn_skip_free": "Free"})");
    }
    void TearDown() override {
        Localization::Reset();
        TownFixture::TearDown();
    }
    // One frame; the shell clears the change marks after every frame.
    void Frame() {
        root.Step(0.05f);
        // Cleared after the step, so a mark a test sets before Frame() is still up while the
        // widgets run, and is gone for the next frame.
        MapData::modified = GameData::modified = false;
    }

    UIRoot root;
};

TEST_F(HudWidgetsTest, ResourceBarFormatsAmountsAndHidesEmptyGains) {
    auto& bar = root.Add<UIResourceBar>();
    // 1234 is 1.234 thousand and shows as 1.23K, while 999 stays below the first suffix.
    // 2500000000 does not fit a signed 32-bit integer, so it also checks that large amounts
    // survive.
    bar.SetData({.food = 1234, .gold = 999, .elixir = 2500000000, .cargo = 77});
    EXPECT_EQ(bar.foodText->Text(), "1.23K");
    EXPECT_EQ(bar.goldText->Text(), "999");
    EXPECT_EQ(bar.elixirText->Text(), "2.5B");
    EXPECT_TRUE(bar.foodText->Parent()->ActiveSelf()) << "a plain bar shows every amount";

    // The same bar now shows gains: amounts get a plus sign, and a zero gain hides its whole pill,
    // not just the number.
    bar.SetAdditionData({.food = 0, .gold = 20, .elixir = 1500});
    EXPECT_FALSE(bar.foodText->Parent()->ActiveSelf());
    EXPECT_EQ(bar.goldText->Text(), "+20");
    EXPECT_EQ(bar.elixirText->Text(), "+1.5K");
    // The shown pills close up: gold takes the first cell.
    EXPECT_FLOAT_EQ(bar.goldText->Parent()->localPosition.x, 0);
    // Elixir is the second pill shown, so it stands one cell along. Counting the hidden food pill
    // would put it at two.
    EXPECT_FLOAT_EQ(bar.elixirText->Parent()->localPosition.x, bar.grid->cellWidth);
}

TEST_F(HudWidgetsTest, CostButtonShowsTheCostAndTimeAndFollowsTheTownsCheck) {
    struct Case {
        const char* name;
        std::optional<ResourceData> cost;
        std::int64_t seconds;
        const char* text;
        std::optional<std::string> time;
    };
    // One button goes through the cases in turn, so they also prove that old content is replaced:
    // "5m" must vanish for the zero-second case and a time must return as "45s". Gold is listed
    // before food, and a missing cost means there is no further level, unlike a cost whose parts
    // are zero.
    const Case cases[] = {
        {"gold only", ResourceData{.gold = 100}, 300, "Gold: 100", "5m"},
        {"zero parts left out", ResourceData{.food = 0, .gold = 100}, 0, "Gold: 100", std::nullopt},
        {"food and gold", ResourceData{.food = 60, .gold = 100}, 45, "Gold: 100, Food: 60", "45s"},
        {"nothing left to buy", std::nullopt, 0, "Max level", std::nullopt},
    };
    auto& button = root.Add<CostButton>("Button", Vector2{200, 56}, "btn_build");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.SetCost(c.cost, c.seconds);
        EXPECT_EQ(button.costText->Text(), c.text);
        EXPECT_EQ(button.timeText->ActiveSelf(), c.time.has_value());
        if (c.time) {
            EXPECT_EQ(button.timeText->Text(), *c.time);
        }
    }

    // Enabled exactly while the town's query passes, with the refusal's reason under it otherwise.
    town->resources = {.food = 50, .gold = 500};
    // An empty Check lets the action through; a filled one is a refusal carrying its reason. 50
    // food and 500 gold are enough for the farm.
    button.SetCheck(town->CanUnlockBuilding(kFarm));
    EXPECT_TRUE(button.isEnabled);
    EXPECT_EQ(button.reasonText->Text(), "");
    town->resources = {};
    const Check refused = town->CanUnlockBuilding(kFarm);
    // Must hold before going on, since refused->reason is read below.
    ASSERT_TRUE(refused);
    button.SetCheck(refused);
    EXPECT_FALSE(button.isEnabled);
    EXPECT_EQ(button.reasonText->Text(), refused->reason);
}

TEST_F(HudWidgetsTest, BuffIconsShowTheRunningBuffsWithMinutesAndSecondsLeft) {
    auto& group = root.Add<BuffIconsGroup>();
    auto food = std::make_shared<BuffData>(BuffType::X2Food);
    // 3725 seconds in total, which is 62 minutes and 5 seconds; with the hour dropped the icon
    // reads 2:05.
    food->nextUpdateDate = GameData::Now() + TimeSpan::FromSeconds(3600 + 2 * 60 + 5);
    auto gold = std::make_shared<BuffData>(BuffType::X2Gold);
    gold->nextUpdateDate = GameData::Now() + TimeSpan::FromSeconds(30);
    auto spent = std::make_shared<BuffData>(BuffType::X2Elixir);
    // Ends at this very moment, the boundary case: zero time left already counts as ended.
    spent->nextUpdateDate = GameData::Now();
    town->buffs = {food, gold, spent};
    Frame();
    Frame();
    ASSERT_EQ(group.grid->ChildCount(), 3u);
    auto icon = [&](std::size_t i) { return dynamic_cast<BuffIcon*>(&group.grid->Child(i)); };
    EXPECT_TRUE(icon(0)->ActiveSelf());
    EXPECT_EQ(icon(0)->durationText->Text(), "2:05") << "hours are not shown";
    EXPECT_EQ(icon(0)->icon->spriteName, "icons/buff_X2Food");
    EXPECT_EQ(icon(1)->durationText->Text(), "0:30");
    EXPECT_FALSE(icon(2)->ActiveSelf()) << "an ended buff shows nothing";

    // Food has 3725 - 31 = 3694 seconds left, 1:34 past the hour. Gold had 30 seconds, so it is
    // one second over.
    clock.Advance(TimeSpan::FromSeconds(31));
    Frame();
    EXPECT_FALSE(icon(1)->ActiveSelf()) << "the icon hides itself as its buff ends, without a change mark";
    EXPECT_EQ(icon(0)->durationText->Text(), "1:34");

    town->buffs = {food};
    // Assigning town->buffs directly is paired with a mark set by hand, as Frame() cleared the
    // earlier ones. Icons 1 and 2 remain as children of the grid, but inactive.
    MapData::modified = true;
    Frame();
    EXPECT_TRUE(icon(0)->ActiveSelf());
    EXPECT_FALSE(icon(1)->ActiveSelf());
    EXPECT_FALSE(icon(2)->ActiveSelf());
}

// Gives the tests a farm under construction with a bar bound to its record. The raw bar pointer
// belongs to root; the shared pointers keep the record readable after the building lets go of it.
class UpgradingBarTest : public HudWidgetsTest {
  protected:
    void SetUp() override {
        HudWidgetsTest::SetUp();
        map->InitAutoUpdateEvents();
        town->UnlockBuilding(kFarm, false);
        farm = town->GetBuildingBySlot(kFarm);
        // Guards the front() call below, which is undefined on an empty list.
        ASSERT_TRUE(farm && !farm->upgrades.empty());
        record = farm->upgrades.front();
        // Counted from the start time, so the wait is 30 minutes whatever length the building's
        // configuration gives.
        record->nextUpdateDate = record->startTime + TimeSpan::FromMinutes(30);
        GameData::Instance->coin = 100;
        bar = &root.Add<UpgradeSkipBar>("UpgradeBar", Vector2{400, 56});
        bar->SetData(farm, record);
    }
    // The price the bar shows.
    std::int64_t Shown() const { return bar->costText->ActiveSelf() ? std::stoll(bar->costText->Text()) : 0; }
    // Both halves matter: the record is flagged as removed and the building's list no longer holds
    // it.
    bool Finished() const { return record->removed && farm->upgrades.empty(); }
    double MinutesLeft() const { return (record->nextUpdateDate - GameData::Now()).TotalMinutes(); }

    std::shared_ptr<BuildingData> farm;
    std::shared_ptr<BuildingUpgradeData> record;
    UpgradeSkipBar* bar = nullptr;
};

TEST_F(UpgradingBarTest, ShowsProgressTimeAndTheSkipPriceFollowingTheClock) {
    const auto total = record->nextUpdateDate - GameData::Now();
    // Half of the time left at the start, hence the bar value of 0.5 below; the tolerance absorbs
    // float rounding.
    clock.Advance(TimeSpan(total.ticks / 2));
    Frame();
    EXPECT_NEAR(bar->bar->value, 0.5f, 1e-3f);
    EXPECT_EQ(bar->timeText->Text(), GUIUtils::FormatTimeSpan(record->nextUpdateDate - GameData::Now()));
    EXPECT_EQ(Shown(), TownData::GetSkipCost(*record));
    EXPECT_GT(Shown(), 0);
    EXPECT_FALSE(bar->freeLabel->ActiveSelf());

    // Due but not yet ticked: the rest is free.
    clock.Set(record->nextUpdateDate);
    Frame();
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(bar->freeLabel->ActiveSelf());
    // The click goes through the button, not Skip(), and must finish the upgrade without touching
    // the 100 coins.
    EXPECT_TRUE(bar->skipBtn->Click());
    EXPECT_TRUE(Finished());
    EXPECT_EQ(GameData::Instance->coin, 100);
}

TEST_F(UpgradingBarTest, SkipIsPricedWhenClickedNotWhenLastShown) {
    Frame();
    const std::int64_t shown = Shown();
    ASSERT_GT(MinutesLeft(), 2);
    // Most of the time passes between the last refresh and the click.
    clock.Set(record->nextUpdateDate.Get() - TimeSpan::FromSeconds(30));
    const std::int64_t now = TownData::GetSkipCost(*record);
    // Were the two prices equal, the coin check at the end could not tell the click's price from
    // the one last shown.
    ASSERT_LT(now, shown);
    // No Frame() has run since the clock moved, so the bar's label still holds the old price.
    EXPECT_TRUE(bar->Skip());
    EXPECT_TRUE(Finished());
    EXPECT_EQ(GameData::Instance->coin, 100 - now);
}

TEST_F(UpgradingBarTest, SkipSpendsNothingOnARecordThatEndedOrWasDroppedSinceTheLastFrame) {
    Frame();
    ASSERT_GT(Shown(), 0);
    // The construction finishes in this frame's tick, after the bar last priced it.
    clock.Set(record->nextUpdateDate);
    // (A pass may stop before a record that slid up behind one it re-timed: the next tick runs it.)
    for (int tick = 0; tick < 3 && !record->removed; ++tick) map->ProcessFactoryData(GameData::Now(), false);
    ASSERT_TRUE(record->removed);
    // The bar was last refreshed while the record was live, so the refusal has to come from the
    // record's present state, not from what is displayed.
    EXPECT_FALSE(bar->Skip());
    EXPECT_EQ(GameData::Instance->coin, 100);
    Frame();
    EXPECT_FALSE(bar->skipBtn->isEnabled);

    // A record the building does not hold is nothing to skip either.
    auto dropped =
        std::make_shared<BuildingUpgradeData>(BuildingUpgradeData::UpgradeType::Build, "Farm", 0, 600);
    // This record has a price but is not in farm->upgrades, so a positive price alone must not
    // enable the button.
    bar->SetData(farm, dropped);
    Frame();
    ASSERT_GT(Shown(), 0);
    EXPECT_FALSE(bar->skipBtn->isEnabled);
    EXPECT_FALSE(bar->Skip());
    EXPECT_EQ(GameData::Instance->coin, 100);
}

TEST_F(UpgradingBarTest, SkipWithTooFewCoinsDoesNothing) {
    GameData::Instance->coin = 1;
    Frame();
    // With one coin in the purse, a price above 1 is what makes the skip unaffordable. The refusal
    // takes no part payment and leaves the record running.
    ASSERT_GT(Shown(), 1);
    EXPECT_FALSE(bar->skipBtn->isEnabled);
    EXPECT_FALSE(bar->Skip());
    EXPECT_EQ(GameData::Instance->coin, 1);
    EXPECT_FALSE(record->removed);
}

}  // namespace
}  // namespace thornvale
