/*
 * Tests rewards tied to time or to a limited stock: daily gifts, wheel turns, flying rewards and
 * medals. The tests move the fixture's clock by hand, so dates can be compared exactly, and the
 * expected numbers follow from the settings written in SetUp. Several tests repeat a claim at
 * once, because one occasion must pay a single time.
 */
#include <gtest/gtest.h>

#include "core/GameCommonConfig.h"
#include "support/FixtureTown.h"
#include "town/BuffData.h"

namespace thornvale {
namespace {

class TimedBonuses : public FixtureTown {
  protected:
    void SetUp() override {
        // The base set-up has to come first: the handles taken next share the profile and settings
        // in use, so changes made through them reach the tested code.
        FixtureTown::SetUp();
        profile = GameData::Instance;
        common = ConfigsManager::commonConfig;
        common->dailyRewards = {{0, 5}, {0, 10}, {0, 15}};
        common->luckySpin.turnMax = 3;
        common->luckySpin.cooldownSec = 600;
        common->flyingReward = {.cooldown = 600,
                                .duration = 20,
                                .spawnOffsetTop = 0.2f,
                                .spawnOffsetBottom = 0.2f,
                                .endPointOffset = 0.1f,
                                .buffDuration = 300,
                                .buffDurationWithAds = 900};
        profile->coin = 0;
    }

    void SetClock(DateTime when) { clock.Advance(when - clock.Now()); }

    std::shared_ptr<GameData> profile;
    std::shared_ptr<GameCommonConfig> common;
};

TEST_F(TimedBonuses, DailyGiftsComeOncePerCalendarDayInOrderAndStopAtTheEndOfTheList) {
    const DateTime today = clock.Now().Date();
    struct Step {
        DateTime at;
        std::int64_t coins;  // after trying to claim twice at `at`
        int day;
    };
    const Step steps[] = {
        {today.AddHours(10), 0, 0},               // a new profile waits for the next midnight
        {today.AddDays(1).AddMinutes(-1), 0, 0},  // 23:59
        {today.AddDays(1).AddMinutes(1), 5, 1},   // 00:01: one gift, not two
        {today.AddDays(1).AddHours(23).AddMinutes(59), 5, 1},
        {today.AddDays(2).AddMinutes(1), 15, 2},
        {today.AddDays(1).AddHours(12), 15, 2},  // clock set back a day: nothing
        {today.AddDays(3), 30, 3},               // back at the next midnight: the last gift
        {today.AddDays(9), 30, 3},               // past the end of the list: nothing, no crash
    };
    // The profile carries over between steps, so coins are running totals: 5, then 5 + 10 = 15,
    // then 15 + 15 = 30. The day counts the gifts taken and is also the index of the next one, so
    // 3 is already past the three-entry list.
    for (const Step& s : steps) {
        SetClock(s.at);
        profile->ReceiveDailyReward();
        profile->ReceiveDailyReward();
        EXPECT_EQ(profile->coin, s.coins) << s.at.ToString();
        EXPECT_EQ(profile->dailyReward->day, s.day) << s.at.ToString();
    }
    // A stored day beyond the list (a shorter list shipped later) pays nothing either.
    profile->dailyReward->day = 7;
    // A new day has begun, so the date is not what blocks the claim; the stored day 7 against a
    // list of three gifts is.
    SetClock(today.AddDays(10));
    EXPECT_FALSE(profile->IsDailyRewardClaimable());
    profile->ReceiveDailyReward();
    EXPECT_EQ(profile->coin, 30);
}

TEST_F(TimedBonuses, SpinProgressSurvivesAPauseFollowedByAQuit) {
    auto& spin = *profile->luckySpin;
    spin.turn = 1;
    spin.regenTurn = 0;
    spin.SetOnline();
    // 25 minutes hold 2.5 cooldowns of 600 s: two whole turns raise 1 to the limit of 3, and the
    // half is what UpdateTurn returns.
    clock.Advance(TimeSpan::FromMinutes(25));
    EXPECT_NEAR(spin.UpdateTurn(), 0.5, 1e-6);
    EXPECT_EQ(spin.turn, 3);
    spin.turn = 1;  // two spins later, 5 minutes into the next turn
    spin.regenTurn = 0;
    spin.lastOnlineDate = clock.Now();
    clock.Advance(TimeSpan::FromMinutes(5));
    spin.SetOffline();  // pause
    clock.Advance(TimeSpan::FromHours(5));
    // This second call must not count the five hours since the pause, which would be worth 30
    // turns; regenTurn stays at the 0.5 banked from the first five minutes.
    spin.SetOffline();  // quit from the background
    EXPECT_NEAR(spin.regenTurn, 0.5, 1e-6);
    spin.SetOnline();  // time away gives nothing; the banked half turn is kept
    EXPECT_EQ(spin.turn, 1);
    clock.Advance(TimeSpan::FromMinutes(5));
    EXPECT_NEAR(spin.UpdateTurn(), 0, 1e-6);
    EXPECT_EQ(spin.turn, 2);
}

TEST_F(TimedBonuses, TheWheelPaysTheSegmentAndResourceTypeItShowed) {
    Build(kFarm);
    Build(kMarket);
    Build(kGoldMine);
    Hire("Farmer", kFarm);
    Hire("Farmer", kGoldMine);
    common->luckySpin.points = {4, -50, 0};
    common->luckySpin.rewardRate = 1;
    auto& spin = *profile->luckySpin;
    spin.turn = 3;
    for (const int segment : {0, 1, 2}) {
        // Setting the index fixes which segment is paid. The expected resources are worked out
        // before the spin, so the payment itself cannot influence them.
        spin.rdIndex = segment;
        const ResourceData shown =
            GameData::GetLuckySpinResources(segment, common->luckySpin.points[segment]);
        const ResourceData before = town->resources;
        const std::int64_t coins = profile->coin;
        EXPECT_EQ(profile->StartLuckySpin(), common->luckySpin.points[segment]);
        ResourceData gained = town->resources;
        gained.Add(-before);
        EXPECT_EQ(gained, shown);
        // Negative points stand for coins: -50 pays 50, while the other two segments leave the
        // coins alone.
        EXPECT_EQ(profile->coin - coins, segment == 1 ? 50 : 0);
    }
    // Without this check the loop could pass with zero shown and zero paid.
    EXPECT_GT(GameData::GetLuckySpinResources(0, 4), 0);
    EXPECT_EQ(spin.turn, 0);
    const ResourceData before = town->resources;
    EXPECT_EQ(profile->StartLuckySpin(), 0);  // no turn: nothing
    EXPECT_EQ(town->resources, before);
}

TEST_F(TimedBonuses, AFlyingRewardIsPaidOnlyForATapThatCaughtItInFlight) {
    auto& flight = *profile->flyingReward;
    profile->ReceiveFlyingReward(false);  // nothing flew yet
    EXPECT_TRUE(town->buffs.empty());

    flight.Spawn();
    // The next spawn is 20 s of flight plus 600 s of cooldown away. The start height keeps 0.2
    // clear at both ends, which leaves 0.2 to 0.8.
    EXPECT_EQ(flight.nextSpawnDate, clock.Now().AddSeconds(620));
    EXPECT_GE(flight.startY, 0.2);
    EXPECT_LE(flight.startY, 0.8);
    EXPECT_LE(std::abs(flight.endY - flight.startY), 0.1 + 1e-6);
    const BuffType type = flight.GetBuffType();
    EXPECT_EQ(FlyingRewardData(flight).GetBuffType(), type);  // the popup and the grant agree

    clock.Advance(TimeSpan::FromSeconds(10));
    EXPECT_TRUE(flight.SetActive());
    EXPECT_FALSE(flight.SetActive());  // a second tap
    profile->ReceiveFlyingReward(true);
    profile->ReceiveFlyingReward(true);  // a second claim of the same catch
    ASSERT_EQ(town->buffs.size(), 1u);
    EXPECT_EQ(town->buffs[0]->type, type);
    EXPECT_EQ(town->buffs[0]->nextUpdateDate.Get(), clock.Now().AddSeconds(900));

    flight.Spawn();
    clock.Advance(TimeSpan::FromSeconds(21));
    EXPECT_FALSE(flight.SetActive());  // flown away
    profile->ReceiveFlyingReward(false);
    // 21 s outlasts the 20 s flight, so nothing is granted. The buff's date has not moved and now
    // lies 900 - 21 = 879 s ahead.
    EXPECT_EQ(town->buffs[0]->nextUpdateDate.Get(), clock.Now().AddSeconds(900 - 21));
}

TEST_F(TimedBonuses, MedalsAreSpentOneAtATimeAndNeverBelowZero) {
    common->medals["medal_gold"] = std::make_shared<BuffConfig>(BuffConfig{BuffType::X2Gold, 1800});
    profile->AddReward(
        RewardData{.coin = 5, .resources = ResourceData{.gold = 7}, .medals = {{"medal_gold", 1}}});
    profile->AddMedal(MedalData{"medal_unknown", 2});
    profile->AddMedal(MedalData{"medal_gold", 0});
    EXPECT_EQ(profile->coin, 5);
    EXPECT_EQ(town->resources.gold, 7);
    ASSERT_EQ(profile->medals.size(), 2u);
    // Adding zero gold medals leaves the quantity at 1 and makes no further entry, while the
    // unknown name is stored although no buff is configured for it.
    EXPECT_EQ(profile->medals[0].quantity, 1);
    EXPECT_TRUE(profile->HasMedals());

    MedalData& gold = *profile->GetMedal("medal_gold");
    EXPECT_TRUE(gold.Active());
    EXPECT_TRUE(town->IsBuffActived(BuffType::X2Gold));
    const DateTime until = town->GetBuff(BuffType::X2Gold)->nextUpdateDate.Get();
    EXPECT_FALSE(gold.Active());  // none left: no second buff, no -1
    EXPECT_EQ(gold.quantity, 0);
    EXPECT_EQ(town->GetBuff(BuffType::X2Gold)->nextUpdateDate.Get(), until);

    EXPECT_TRUE(profile->GetMedal("medal_unknown")->Active());  // no buff configured: spent, nothing granted
    EXPECT_EQ(town->buffs.size(), 1u);
    profile->GetMedal("medal_unknown")->Active();
    // The single gold medal and both unknown ones are spent by now.
    EXPECT_FALSE(profile->HasMedals());
}

}  // namespace
}  // namespace thornvale
