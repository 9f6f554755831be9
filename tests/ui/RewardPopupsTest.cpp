// The reward and event popups, driven as a player would: open, click the named buttons, finish or drop
// the rewarded break, and look at the town and the profile.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "core/TownCommonConfig.h"
#include "meta/EventConfig.h"
#include "meta/TimedBonusConfig.h"
#include "support/PopupFixture.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupDailyReward.h"
#include "ui/PopupEvents.h"
#include "ui/PopupLuckySpin.h"
#include "ui/PopupRewards.h"
#include "ui/widgets/Localization.h"

namespace thornvale {
namespace {

class RewardPopups : public PopupFixture {};

// Each case opens the popup afresh and counts what the stock gains. Closing pays res once,
// whichever way it closes, and a finished break then adds res times the rate. With a rate of 2, a
// watched break comes to 3 times res and the other cases stay at 1.
TEST_F(RewardPopups, OfflineIncomePaysOnAnyCloseAndTheBreakPaysTheBonusOnlyWhenWatched) {
    const int rate = ConfigsManager::commonConfig->offline.watchAdsBonusRate;
    ASSERT_GT(rate, 0);
    struct Case {
        const char* how;
        int breaks;      // finished breaks
        int multiplier;  // of res in total
    };
    for (const Case c : {Case{"confirm", 0, 1}, Case{"backdrop", 0, 1}, Case{"break watched", 1, 1 + rate},
                         Case{"break skipped", 0, 1}}) {
        SCOPED_TRACE(c.how);
        const ResourceData before = Stock();
        auto* popup = Open<PopupOfflineReward>({3.0});
        // Copied by value, so the sums below do not depend on the popup once it has closed.
        const ResourceData res = popup->res;
        ASSERT_TRUE(res > 0);
        const std::string how = c.how;
        if (how == "confirm") Click(*popup, "Background/BtnConfirm");
        if (how == "backdrop") TapBackdrop();
        if (how.starts_with("break")) Click(*popup, "Background/BtnWatchAds");
        // This holds for the break cases too: the plain pay arrives when the button is clicked,
        // before the break has run.
        EXPECT_EQ(Stock(), Plus(before, res)) << "paid once on closing";
        for (int i = 0; i < c.breaks; ++i) ads.FinishOne();
        // Dropping the pending request is how the skipped case ends its break: the request goes
        // without ever being finished.
        ads.pending.clear();
        EXPECT_EQ(Stock(), Plus(before, res * static_cast<double>(c.multiplier)));
        // The next case has to start with no popup open, or its tap on the backdrop could land on
        // an older one.
        EXPECT_EQ(manager->activedPopupCount, 0);
    }
}

// The break is asked for on the first map and finished on the second. Its bonus belongs to neither
// by then: not to the map in play, which did not earn it, nor to the saved one.
TEST_F(RewardPopups, ABreakFinishedAfterTheMapChangedPaysNeitherMap) {
    auto* popup = Open<PopupOfflineReward>({2.0});
    Click(*popup, "Background/BtnWatchAds");
    // Taken after the click, so it already holds the plain pay that closing gives; only the bonus
    // is still open.
    const ResourceData pelletStock = Stock();

    // The location is unlocked and made the profile's current one before LoadMap, which is
    // expected to bring up the map named "quarry" for it.
    ASSERT_TRUE(GameData::Instance->UnlockLocation("Quarry Ridge", false));
    GameData::Instance->location = "Quarry Ridge";
    LoadMap();
    ASSERT_EQ(MapData::current->name, "quarry");
    const ResourceData quarryStock = Stock();
    // The stored text is read before the break ends and compared whole afterwards, so a write to
    // the map that was left would show even if the stock in play stayed right.
    const auto savedPellet = store->GetString(SaveDocuments::MapKey("pellet"));
    ads.FinishOne();
    EXPECT_EQ(Stock(), quarryStock);
    EXPECT_EQ(store->GetString(SaveDocuments::MapKey("pellet")), savedPellet);
    // Parsing the save shows that the plain pay was kept when the map was left, and nothing beyond
    // it.
    EXPECT_EQ(MapData::ParseDocument(*savedPellet)->towns.front()->resources, pelletStock);
}

TEST_F(RewardPopups, LevelUpPaysOnlyThroughItsButtonsAndALateBreakDoesNotPayTwice) {
    LevelData& level = *GameData::Instance->level;
    // Level 3 with rewared at 1 leaves two rewards to take, for levels 1 and 2. Each one taken
    // moves rewared on by one, and the test uses up both.
    level.level = 3;
    level.rewared = 1;
    int reopened = 0;
    auto* popup = Open<PopupLevelUp>({1});
    TapBackdrop();
    EXPECT_FALSE(popup->destroyed) << "the backdrop does not close it";
    EXPECT_EQ(level.rewared, 1);

    // The break is asked for; meanwhile the popup opens again for the same level and is confirmed.
    const ResourceData before = Stock();
    const ResourceData reward1 = MapData::GetLevelUpReward(1);
    // Unlike the offline popup, this one pays nothing at the click. The reward waits for the break
    // and rewared stays at 1, which is why the same level can be opened again below.
    Click(*popup, "Background/BtnWatchAds");
    // Read through the pointer after closing, so the popup object has to outlive its closing.
    // These tests count on that in several places.
    EXPECT_TRUE(popup->destroyed);
    popup = Open<PopupLevelUp>({1});
    ++reopened;
    Click(*popup, "Background/BtnConfirm");
    EXPECT_EQ(level.rewared, 2);
    EXPECT_EQ(Stock(), Plus(before, reward1));
    // The late break must not pay level 2's reward, tripled, in the place of level 1's.
    ads.FinishOne();
    // The break was asked for at level 1, but the mark has moved to 2. The callback has to notice
    // this, otherwise it would use up the reward still waiting.
    EXPECT_EQ(level.rewared, 2);
    EXPECT_EQ(Stock(), Plus(before, reward1));

    // A break for the level still pending pays it with the bonus.
    popup = Open<PopupLevelUp>({2});
    Click(*popup, "Background/BtnWatchAds");
    ads.FinishOne();
    EXPECT_EQ(level.rewared, 3);
    // The break pays the whole reward in one sum, since nothing was paid at the click; hence the
    // added 1. With a rate of 2 the factor is 3.
    const double bonus = ConfigsManager::commonConfig->level.watchAdsBonusRate + 1.0;
    EXPECT_EQ(Stock(), Plus(Plus(before, reward1), MapData::GetLevelUpReward(2) * bonus));
    EXPECT_EQ(reopened, 1);
}

// The three ways out differ: the backdrop gives nothing, confirm gives the loot once, and a break
// gives it multiplied, but only when it ends. The stock adds up from one step to the next, so each
// expectation includes what was paid before.
TEST_F(RewardPopups, VictoryPaysOnConfirmOrAWatchedBreakAndNothingByTheBackdrop) {
    const ResourceData loot{.food = 10, .gold = 40};
    const ResourceData before = Stock();
    TapBackdrop();  // nothing open: nothing happens
    Open<PopupWinningCombat>({loot});
    TapBackdrop();
    EXPECT_EQ(Stock(), before);
    auto* popup = Open<PopupWinningCombat>({loot});
    Click(*popup, "Background/BtnConfirm");
    EXPECT_EQ(Stock(), Plus(before, loot));
    popup = Open<PopupWinningCombat>({loot});
    Click(*popup, "Background/BtnWatchAds");
    // The click on the break pays nothing by itself; the stock still holds only the confirmed
    // loot.
    EXPECT_EQ(Stock(), Plus(before, loot));
    ads.FinishOne();
    // With a rate of 2 the break pays 30 food and 120 gold, which with the confirmed 10 and 40
    // makes 40 and 160 above the start.
    EXPECT_EQ(Stock(), Plus(Plus(before, loot),
                            loot * (ConfigsManager::commonConfig->offline.watchAdsBonusRate + 1.0)));
}

TEST_F(RewardPopups, WithoutABreakReadyNoBonusButtonIsShown) {
    // Set before the popup opens, so it is drawn without a break from the start. Confirm must
    // remain, as the way to take the plain pay.
    ads.ready = false;
    auto* popup = Open<PopupOfflineReward>({1.0});
    EXPECT_FALSE(Shown(*popup, "Background/BtnWatchAds"));
    EXPECT_TRUE(Shown(*popup, "Background/BtnConfirm"));
}

// Days and rows both count from zero: day 2 is row Day2 and pays rewards[2], with Day0 and Day1
// already received. The claim moves day to 3 and nextDate forward, so no row offers a button until
// the clock reaches that date.
TEST_F(RewardPopups, DailyClaimPaysTheDaysCoinsOnceAndWaitsForTheNextMidnight) {
    auto& daily = *GameData::Instance->dailyReward;
    // A date equal to the present already counts as due.
    daily.nextDate = GameData::Now();
    daily.day = 2;
    const std::int64_t coins = GameData::Instance->coin;
    auto* popup = Open<PopupDailyReward>();
    const auto& rewards = ConfigsManager::commonConfig->dailyRewards;
    // The popup needs one row for each configured reward, since the loop below addresses rows by
    // the index of the reward.
    ASSERT_EQ(popup->items.size(), rewards.size());
    EXPECT_FALSE(Shown(*popup, "Background/Containers/Day1/ReceiveBtn"));
    EXPECT_TRUE(Shown(*popup, "Background/Containers/Day1/ReceivedObj"));
    Click(*popup, "Background/Containers/Day2/ReceiveBtn");
    EXPECT_EQ(GameData::Instance->coin, coins + rewards[2].coin);
    EXPECT_EQ(daily.day, 3);
    EXPECT_FALSE(popup->destroyed) << "stays open and redraws";
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const std::string row = "Background/Containers/Day" + std::to_string(i);
        // After the claim, rows 0 to 2 are marked as received. Row 3 is next but not due yet, so
        // it shows neither the mark nor the button.
        EXPECT_EQ(Shown(*popup, row + "/ReceivedObj"), i < 3) << row;
        EXPECT_FALSE(Shown(*popup, row + "/ReceiveBtn")) << row;
    }
    // The last row spans the line.
    EXPECT_EQ(popup->items.back()->daySprite->size.x, PopupDailyReward::kLastRowWidth);
    EXPECT_EQ(popup->items.back()->daySprite->spriteName, "ui/daily_reward_bar_last");
    // Set to the exact date, not past it, to check that the limit itself is enough. The open popup
    // has to notice this on a frame, without being opened again.
    clock.Set(daily.nextDate);
    Frames(0.1f);
    EXPECT_TRUE(Shown(*popup, "Background/Containers/Day3/ReceiveBtn"));
}

// The result is fixed before the spin through rdIndex, so the test knows which segment must be
// paid and where the wheel must rest.
TEST_F(RewardPopups, ASpinPaysItsSegmentOnceAndTheWheelCannotBeClosedWhileTurning) {
    auto& spin = *GameData::Instance->luckySpin;
    spin.turn = 1;
    spin.rdIndex = 2;  // -5: five coins
    const auto& points = ConfigsManager::commonConfig->luckySpin.points;
    ASSERT_EQ(points[2], -5);
    const std::int64_t coins = GameData::Instance->coin;
    auto* popup = Open<PopupLuckySpin>();
    // While a turn is left, the break is not offered.
    EXPECT_FALSE(Shown(*popup, "Background/BtnWatchAds"));
    Click(*popup, "Background/BtnSpin");
    EXPECT_TRUE(popup->wheel.spinning);
    EXPECT_FALSE(popup->spinBtn->isEnabled);
    Click(*popup, "Background/BtnClose");
    TapBackdrop();
    EXPECT_FALSE(popup->destroyed);
    // The button's own Click is called here for its return value: a disabled button refuses and
    // reports false.
    EXPECT_FALSE(popup->spinBtn->Click()) << "no second spin while turning";
    // Longer than a spin can last; the wheel test below holds it under six seconds.
    Frames(10.0f);
    EXPECT_FALSE(popup->wheel.spinning);
    EXPECT_EQ(GameData::Instance->coin, coins + 5);
    EXPECT_EQ(spin.turn, 0);
    EXPECT_EQ(popup->lastPoints, -5);
    // At rest the paid segment is at the top, within a quarter segment.
    const Vector2 top = popup->wheel.SegmentPosition(2);
    // A quarter of a 45 degree segment is 11.25 degrees, whose sine is about 0.195, so the segment
    // may lie that share of the radius to either side, plus 0.1 for rounding.
    EXPECT_LT(std::abs(top.x), LuckyWheel::kRadius * std::sin(0.25f * 45.0f * 3.14159f / 180.0f) + 0.1f);
    // Y grows downward, so a negative value is above the centre. Without this check, a segment at
    // the very bottom would pass the test on x.
    EXPECT_LT(top.y, 0);
    // Without turns: spin disabled, the break shown; a watched break gives a turn and keeps the popup.
    EXPECT_FALSE(popup->spinBtn->isEnabled);
    Click(*popup, "Background/BtnWatchAds");
    ads.FinishOne();
    Frames(0.1f);
    // The turn count was zero after the spin, so it now equals exactly what one break adds.
    EXPECT_EQ(spin.turn, ConfigsManager::commonConfig->luckySpin.turnAddByAds);
    EXPECT_TRUE(popup->spinBtn->isEnabled);
    Click(*popup, "Background/BtnClose");
    EXPECT_TRUE(popup->destroyed);
}

TEST_F(RewardPopups, EveryWedgeNamesWhatItPaysAtOneSizeOnAWheelInsideItsPanel) {
    auto& spin = *GameData::Instance->luckySpin;
    spin.turn = 1;
    auto* popup = Open<PopupLuckySpin>();
    const auto& points = ConfigsManager::commonConfig->luckySpin.points;
    ASSERT_EQ(popup->items.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Label& text = *popup->items[i]->text;
        std::string expected;
        // The sign of the points chooses the text: positive points are resources worked out for
        // the town, negative ones a number of coins, so -5 reads as five coins.
        if (points[i] > 0)
            expected =
                GUIUtils::FormatResource(GameData::GetLuckySpinResources(spin.rdIndex, points[i]), false);
        else if (points[i] < 0)
            expected = Localization::Format("popup_lucky_spin_coins", {-points[i]});
        // Covers zero points and also a resource wedge whose amounts come out as empty text.
        if (expected.empty()) expected = Localization::Get("popup_lucky_spin_nothing");
        EXPECT_TRUE(text.ActiveInHierarchy()) << i;
        EXPECT_EQ(text.Text(), expected) << i;
        EXPECT_EQ(text.style.size, popup->items[0]->text->style.size) << i;
        EXPECT_FALSE(text.style.shrink) << "a shrunk text would change size from wedge to wedge";
    }
    // The town with nothing made pays nothing on the resource wedges, and says so.
    TownData::Current()->units.clear();
    // Redraws the open popup from the changed town, so the wedges must not keep the texts of their
    // first drawing.
    popup->SyncGameData();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Coin wedges pay a fixed number and do not depend on what the town makes, so they are
        // left out.
        if (points[i] < 0) continue;
        EXPECT_EQ(popup->items[i]->text->Text(), Localization::Get("popup_lucky_spin_nothing")) << i;
    }

    const Node& panel = *popup->FindChild("Background");
    // The rim is worked out in the wheel's own units and then scaled, since the panel's width is
    // measured outside that scale. Half the width is the room on each side of a centred wheel.
    const float rim = (LuckyWheel::kRadius * 1.35f + 10) * popup->spinObj->localScale.x;
    EXPECT_LE(rim, dynamic_cast<const Widget&>(panel).size.x / 2);
    // With a turn the spin button stands alone, centred.
    EXPECT_FALSE(popup->watchAdsBtn->ActiveInHierarchy());
    EXPECT_EQ(popup->spinBtn->localPosition.x, 0);
}

TEST(LuckyWheel, StopsTenTurnsOnWithinAQuarterSegmentOfItsTarget) {
    for (const int count : {8, 7, 12}) {
        for (const int target : {0, 1, count - 1}) {
            for (const float u : {0.0f, 0.5f, 1.0f}) {
                LuckyWheel wheel;
                wheel.count = count;
                // 725 is two full turns and 5 degrees. Start has to drop the full turns, which
                // leaves 5; otherwise the angle would grow with every spin.
                wheel.angle = 725;  // an earlier spin's end
                wheel.Start(target, u);
                EXPECT_FLOAT_EQ(wheel.angle, 5);
                float seconds = 0;
                bool stopped = false;
                // The limit of 20 seconds turns a wheel that never stops into a failed assertion
                // instead of a hanging test.
                while (!stopped && seconds < 20) {
                    stopped = wheel.Advance(1.0f / 60);
                    seconds += 1.0f / 60;
                }
                ASSERT_TRUE(stopped) << count << " " << target << " " << u;
                EXPECT_GT(seconds, 3.0f);
                EXPECT_LT(seconds, 6.0f);
                // Ten full turns are 3600 degrees. What remains after taking them and the target's
                // own angle away is the error. With eight segments it may reach 45 / 4 + 1 = 12.25
                // degrees.
                const float off = wheel.angle - 3600 - wheel.SegmentAngle(target);
                EXPECT_LE(std::abs(off), wheel.Step() / 4.0f + 1.0f) << count << " " << target << " " << u;
                wheel.Start(target, u);  // a new spin starts from the rest angle
                EXPECT_LT(wheel.angle, 360.0f);
            }
        }
    }
}

TEST_F(RewardPopups, TreasureConfirmOnlyClosesAndItsBreakPaysTheTreasure) {
    auto& flying = *GameData::Instance->flyingReward;
    flying.Spawn();
    ASSERT_TRUE(flying.SetActive());  // a caught flight is pending: the old confirm granted its buff
    const auto town = TownData::Current();
    const std::size_t buffs = town->buffs.size();
    const ResourceData before = Stock();
    // Done twice, so that a grant on either the first or a repeated confirm would show in the
    // buffs or the stock.
    for (int i = 0; i < 2; ++i) {
        auto* popup = Open<PopupHidenTreasure>();
        Click(*popup, "Background/BtnConfirm");
    }
    EXPECT_EQ(town->buffs.size(), buffs);
    EXPECT_EQ(Stock(), before);
    // The catch must survive this popup, because it belongs to the flying reward's own popup.
    EXPECT_TRUE(flying.HasCaughtReward());

    auto* popup = Open<PopupHidenTreasure>();
    const ResourceData treasure = popup->res;
    Click(*popup, "Background/BtnWatchAds");
    ads.FinishOne();
    // The break pays the treasure as shown, without a multiplier.
    EXPECT_EQ(Stock(), Plus(before, treasure));
}

TEST_F(RewardPopups, FlyingRewardGrantsItsBuffOnce) {
    auto& flying = *GameData::Instance->flyingReward;
    // Spawn comes first: SetActive can only catch a flight that is there.
    flying.Spawn();
    ASSERT_TRUE(flying.SetActive());
    const auto town = TownData::Current();
    auto* popup = Open<PopupFlyingReward>();
    EXPECT_FALSE(popup->descText->Text().empty());
    Click(*popup, "Background/BtnConfirm");
    ASSERT_FALSE(town->buffs.empty());
    // The newest buff is the last in the list, and its type must be the one the popup announced.
    EXPECT_EQ(town->buffs.back()->type, popup->buff);
    const std::size_t buffs = town->buffs.size();
    popup = Open<PopupFlyingReward>();
    Click(*popup, "Background/BtnConfirm");
    EXPECT_EQ(town->buffs.size(), buffs) << "nothing caught, nothing granted";
}

TEST_F(RewardPopups, AnEventChoiceShowsItsResultWhoseRewardsArePaidOnceHoweverItCloses) {
    const auto& events = ConfigsManager::GetListEvent("pellet");
    ASSERT_FALSE(events.empty());
    const int index = 0;
    const auto& config = *events[index];
    ASSERT_GE(config.options.size(), 2u);
    // Without a reward in the first result, the checks that it is paid once would pass without
    // proving anything.
    ASSERT_TRUE(config.results[0].rewards != ResourceData{});
    auto& data = *GameData::Instance->eventData;
    data.crIssues = {{index, EventData::Status::Actived, -1}};

    auto* offer = Open<PopupEventActive>({index});
    EXPECT_EQ(offer->text->Text(), config.text);
    // The popup may have more option buttons than the event has options; the spare ones must be
    // hidden.
    for (std::size_t k = 0; k < offer->options.size(); ++k)
        EXPECT_EQ(offer->options[k]->ActiveInHierarchy(), k < config.options.size());
    Click(*offer, "Background/Containers/Option0");
    EXPECT_TRUE(offer->destroyed);
    // Choosing an option does not pay yet. It only makes the issue's result due, which
    // CheckResults reports by the event's index, or -1 when none is waiting.
    ASSERT_EQ(data.CheckResults(), index);

    const ResourceData before = Stock();
    auto* result = Open<PopupEventResult>({index});
    EXPECT_EQ(result->sollutionText->Text(), config.options[0].text);
    EXPECT_EQ(result->resultText->Text(), config.results[0].text);
    TapBackdrop();
    EXPECT_EQ(Stock(), Plus(before, config.results[0].rewards));
    // Closing uses up the result along with paying it, and this is what keeps the second showing
    // from paying again.
    EXPECT_EQ(data.CheckResults(), -1);
    result = Open<PopupEventResult>({index});  // shown again by mistake: pays nothing
    Click(*result, "Background/BtnConfirm");
    EXPECT_EQ(Stock(), Plus(before, config.results[0].rewards));
}

TEST_F(RewardPopups, AnEventClosedByItsButtonIsTurnedDownAndByTheBackdropComesBack) {
    auto& data = *GameData::Instance->eventData;
    data.crIssues = {{0, EventData::Status::Actived, -1}};
    auto* first = Open<PopupEventActive>({0});
    TapBackdrop();
    EXPECT_TRUE(first->destroyed);
    // The issue is still active after the backdrop, so the same event can be offered again.
    EXPECT_EQ(data.GetActivedIssue(), 0);
    auto* offer = Open<PopupEventActive>({0});
    // Opening again brings back the same object, so whatever the first showing left in it must be
    // set anew.
    EXPECT_EQ(offer, first);
    EXPECT_EQ(offer->index, 0);
    Click(*offer, "Background/BtnClose");
    EXPECT_EQ(data.GetActivedIssue(), -1);
    EXPECT_TRUE(data.crIssues.empty());
}

TEST_F(RewardPopups, ElixirOfferConfirmKeepsTheShareAndCancelChangesNothing) {
    if (!MapData::current->offerElixir) MapData::current->CreateElixirOffer();
    auto& offer = *MapData::current->offerElixir;
    offer.offerRate = 0.25f;
    const auto town = TownData::Current();
    // Town ids count from one and the rates from zero, so id 1 uses slot 0. The two assertions
    // below guard the index before it is used.
    const int watched = ConfigsManager::town->offerElixirTownId - 1;
    ASSERT_GE(watched, 0);
    ASSERT_LT(static_cast<std::size_t>(watched), town->offerElixirRates.size());
    auto* popup = Open<PopupOfferElixir>({0.25f});
    EXPECT_NE(popup->descText->Text().find("25%"), std::string::npos) << popup->descText->Text();
    Click(*popup, "Background/BtnCancel");
    // Cancel must leave the stored rate at zero; only confirm writes the share into it.
    EXPECT_EQ(town->offerElixirRates[static_cast<std::size_t>(watched)], 0);
    popup = Open<PopupOfferElixir>({0.25f});
    Click(*popup, "Background/BtnConfirm");
    EXPECT_FLOAT_EQ(static_cast<float>(town->offerElixirRates[static_cast<std::size_t>(watched)]), 0.25f);
}

TEST_F(RewardPopups, ALostGameIsReplacedByANewMapHoweverThePopupCloses) {
    MapData::current->finished = true;
    // Holding the old map keeps its memory in use, so the new one cannot land at the same address
    // and look like the same map.
    const auto lost = MapData::current;
    Open<PopupLoseGame>();
    TapBackdrop();
    // At most 200 frames of a thirtieth of a second, close to seven seconds of game time, so a
    // load that never ends fails below instead of hanging.
    for (int i = 0; i < 200 && shell.IsLoading(); ++i) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        shell.Frame();
        shell.AfterFrame();
    }
    ASSERT_TRUE(MapData::current);
    EXPECT_NE(MapData::current, lost);
    EXPECT_FALSE(MapData::current->finished);
}

}  // namespace
}  // namespace thornvale
