/*
 * Runs town buffs and the home's research levels against the small fixture town, moving the fake
 * clock by hand to let a buff run out.
 */
#include <gtest/gtest.h>

#include "core/TownCommonConfig.h"
#include "support/TownFixture.h"

namespace thornvale {
namespace {

using Buffs = TownFixture;

TEST_F(Buffs, GrantsAddUpWhileRunningAndRestartOnTheSameRecordAfterwards) {
    EXPECT_FALSE(town->IsBuffActived(BuffType::X2Food));
    // The first grant ends at 200 s. At 100 s there are 100 s left, so adding 600 gives 700 and
    // moves the end to 800 s.
    const auto buff = town->AddBuff(BuffType::X2Gold, 200);
    const DateTime first = buff->startTime;
    clock.Set(kStart.AddSeconds(100));
    town->AddBuff(BuffType::X2Gold, 600);
    EXPECT_DOUBLE_EQ(buff->GetRemainingTimeInSec(GameData::Now()), 700);

    clock.Set(kStart.AddSeconds(2000));
    EXPECT_FALSE(town->IsBuffActived(BuffType::X2Gold));
    EXPECT_EQ(town->AddBuff(BuffConfig{BuffType::X2Gold, 600}), buff);
    EXPECT_DOUBLE_EQ(buff->GetRemainingTimeInSec(GameData::Now()), 600);
    // The restart keeps the original start time, so remaining time can't be read as start plus the
    // latest grant.
    EXPECT_EQ(buff->startTime, first);
    EXPECT_EQ(town->buffs.size(), 1u);
}

TEST_F(Buffs, DeliveryDoublesOnlyTheBuffedPositiveKinds) {
    town->AddBuff(BuffType::X2Gold, 60);
    town->AddBuff(BuffType::X2Food, 60);
    // Food is buffed too but negative, so it must stay at -3 instead of doubling to -6.
    ResourceData res{.food = -3, .gold = 5, .elixir = 7, .cargo = 4};
    town->CheckX2ResourcesFromBuff(res);
    EXPECT_EQ(res, (ResourceData{.food = -3, .gold = 10, .elixir = 7, .cargo = 4}));
}

TEST_F(Buffs, ResearchBonusesForThePlayerOnly) {
    const auto home = town->GetBuildingHome();
    home->items.Set("point", 3);
    home->items.Set("attack", 4);
    ConfigsManager::town->healthBonusFromResearch = 5;
    ConfigsManager::town->attackBonusFromResearch = 10;
    // Three levels at 5 percent each give 15.
    EXPECT_EQ(town->GetBonusPointPercent(0), 15);
    EXPECT_EQ(200 * (100 + town->GetBonusPointPercent(0)) / 100, 230);
    EXPECT_EQ(town->GetBonusAttackPercent(0), 40);
    EXPECT_EQ(town->GetBonusAttackPercent(2), 0);
    EXPECT_EQ(town->GetBonusElixirPercent(0), 0);
}

}  // namespace
}  // namespace thornvale
