/*
 * Checks how playing time turns into experience, how experience and level stop at the cap, and how
 * a level-up reward is paid into the town. The tests act through the fixture's map and read the
 * outcome in the shared GameData level and the town's resources.
 */
#include <gtest/gtest.h>

#include "core/GameCommonConfig.h"
#include "support/TownFixture.h"

namespace thornvale {
namespace {

class Level : public TownFixture {
  protected:
    void SetUp() override {
        TownFixture::SetUp();
        // A single location keeps the level cap at 5, which the cap test reaches.
        GameData::Instance->locations = {LocationData("pellet", false)};
    }
    LevelData& level() { return *GameData::Instance->level; }
};

TEST_F(Level, TimerAddsOnePointPerTickAndIgnoresAClockMovedBack) {
    map->UpdateLevel(0.4);
    map->UpdateLevel(0.4);
    EXPECT_EQ(level().exp, 0);
    map->UpdateLevel(0.4);
    EXPECT_EQ(level().exp, 1);
    // Three steps of 0.4 make 1.2: one point is paid and 0.2 stays on the timer.
    EXPECT_NEAR(level().time, 0.2, 1e-9);

    map->UpdateLevel(7200);
    EXPECT_EQ(level().exp, 2) << "a long gap still gives a single point";

    const double time = level().time;
    map->UpdateLevel(-3600);
    EXPECT_EQ(level().time, time);
    EXPECT_EQ(level().exp, 2);
}

TEST_F(Level, UpLevelAndTheCap) {
    level().exp = 120;
    level().UpLevel();
    EXPECT_EQ(level().level, 2);
    // The 120 points are dropped, not carried into the next level.
    EXPECT_EQ(level().exp, 0);
    EXPECT_TRUE(level().HasReward());

    level().level = 5;  // one location, five levels each
    level().exp = 0;
    level().AddExp(1);
    EXPECT_EQ(level().exp, 0);
    level().UpLevel();
    EXPECT_EQ(level().level, 5);
}

TEST_F(Level, RewardIsPaidOnlyWhilePendingAndTimesThreeWithAnAdvert) {
    Build(kFarm);
    PlaceUnit("Worker", kFarm);
    const ResourceData before = town->resources;
    map->ReceiveLevelUpReward(true);
    EXPECT_EQ(town->resources, before) << "nothing is pending on a new profile";
    EXPECT_EQ(level().rewared, 1);

    // Level 2 against a `rewared` of 1 leaves one reward pending.
    level().level = 2;
    Random random(1000);
    const ResourceData plain =
        town->GetOneTypeResourcePerHour(random) * ConfigsManager::commonConfig->level.rewardRate;
    // With a zero reward the tripled payout below would prove nothing.
    ASSERT_GT(plain.food + plain.gold, 0);
    map->ReceiveLevelUpReward(true);
    ResourceData expected = before;
    expected.Add(plain * 3.0);
    EXPECT_EQ(town->resources, expected);
    EXPECT_EQ(level().rewared, 2);

    map->ReceiveLevelUpReward(true);  // a late advert after the popup was confirmed
    EXPECT_EQ(town->resources, expected);
}

}  // namespace
}  // namespace thornvale
