// The ambient objects: the day and night cross-fade, the wild animals' runs and rests, and the flying
// reward's flight, its start after the tutorial and its claim by a tap.
#include <gtest/gtest.h>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/TownCommonConfig.h"
#include "meta/TimedBonusConfig.h"
#include "shell/AmbientViews.h"
#include "support/GameFixture.h"
#include "support/VectorMatchers.h"
#include "tutorial/TutorialConfig.h"

namespace thornvale {
namespace {

// The look is 0 while the object's own time of day rules and 1 while the other one does. Over the
// last `fade` seconds of the phase it moves towards the opposite value, by 1 - left / fade clamped
// to 0 to 1. A day object at night with 30 of 120 seconds left is 0.75 of the way from 1 to 0,
// which gives 0.25.
TEST(DayTimeFade, FadesAtTheEndOfEachPhaseClampedAndSwitchesAtOnceWithoutAFade) {
    using D = DayTime;
    struct Case {
        D time, phase;
        double left, fade;
        float look;
    };
    // The last rows leave no usable fade: a length of zero or less keeps the phase's plain look
    // until the phase itself turns, and a NaN time left must not spread into the look.
    const Case cases[] = {
        {D::Day, D::Day, 300, 120, 0},      {D::Day, D::Day, 120, 120, 0},
        {D::Day, D::Day, 60, 120, 0.5f},    {D::Day, D::Day, 0, 120, 1},
        {D::Day, D::Day, -30, 120, 1},  // overdue: the end, not beyond
        {D::Night, D::Day, 300, 120, 1},    {D::Night, D::Day, 60, 120, 0.5f},
        {D::Night, D::Day, -30, 120, 0},    {D::Day, D::Night, 300, 120, 1},
        {D::Day, D::Night, 30, 120, 0.25f},  // dawn brings the day look back
        {D::Day, D::Day, 10, 0, 0},         {D::Night, D::Day, 10, 0, 1},
        {D::Day, D::Day, 10, -5, 0},        {D::Day, D::Day, std::nan(""), 120, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DayTimeFade(c.time, c.phase, c.left, c.fade), c.look)
            << int(c.time) << " in " << int(c.phase) << " " << c.left << " s left, fade " << c.fade;
}

class AmbientTest : public GameFixture {};

// The fade length is a share of the configured day: 10 percent of 20 minutes, or 1200 seconds, is
// 120 seconds. So 121 seconds before the end nothing has changed yet, and at 60 the look is half
// way.
TEST_F(AmbientTest, ADayObjectStartsFadingTwoMinutesBeforeNightfallOfATwentyMinuteDay) {
    ConfigsManager::town->dayInGameMin = 20;
    MapData map;
    map.dayTime = DayTime::Day;
    DayTimeObject day;
    day.fadeTimePercent = 10;
    const std::pair<double, float> cases[] = {{121, 0}, {120, 0}, {60, 0.5f}, {0, 1}};
    for (const auto& [left, look] : cases) {
        map.dayClock->nextUpdateDate = clock.Now().AddSeconds(left);
        EXPECT_NEAR(day.Look(map, clock.Now()), look, 1e-4) << left;
    }
    // The loop left the clock at zero seconds, so the look is already 1, yet the day's objects
    // stay shown. They follow the map's `dayTime`, not the fade.
    EXPECT_TRUE(day.ActiveObjectsShown(map));
    map.dayTime = DayTime::Night;
    EXPECT_FALSE(day.ActiveObjectsShown(map));
}

TEST(WildAnimalsSpawner, RunsLastTheirTimeAndRestsFallInTheirRange) {
    WildAnimalsSpawner spawner(7);
    // Both ends of the range are equal, so each run is drawn as exactly 5 seconds and can be
    // checked against a fixed number, while the rests keep a real range of 10 to 20.
    spawner.moveTime[0] = spawner.moveTime[1] = 5;
    spawner.spawnTime[0] = 10;
    spawner.spawnTime[1] = 20;
    BezierPathData path;
    path.Build({{{0, 0, 0}, {10.0f / 3, 0, 0}, {}}, {{10, 0, 0}, {10, 0, 0}, {10.0f / 3, 0, 0}}});
    spawner.paths.push_back(path);
    spawner.animals.resize(1);

    spawner.Update(0.1f);
    EXPECT_TRUE(spawner.Running()) << "the first run starts at the first frame";
    std::vector<double> runs, rests;
    // The update above already used the first 0.1 seconds of the first run.
    double run = 0.1, rest = 0;
    // 300 seconds in all. A run and its rest take 15 to 25 seconds, so about a dozen cycles fit
    // even if the rests come out long.
    for (int i = 0; i < 3000; ++i) {
        // Read before the update, so the step in which the state flips is counted to the state it
        // ends.
        const bool wasRunning = spawner.Running();
        spawner.Update(0.1f);
        // `run` does not hold the current step yet, so the animal may be one step ahead: 0.1
        // seconds at 2 units a second is 0.2 units, within the tolerance of 0.25.
        if (wasRunning && spawner.Running() && runs.empty()) {
            // Half way through the first run the animal is half way along its path, facing its way.
            if (std::abs(run - 2.5) < 0.05) {
                EXPECT_NEAR(spawner.animals[0].position.x, 5, 0.25);
            }
        }
        (wasRunning ? run : rest) += 0.1;
        if (wasRunning && !spawner.Running()) {
            runs.push_back(run);
            run = 0;
            EXPECT_GE(spawner.RestLeft(), 10);
            EXPECT_LE(spawner.RestLeft(), 20);
            EXPECT_TRUE(Near(spawner.animals[0].position, {10, 0, 0})) << "it waits at the end of its path";
        }
        if (!wasRunning && spawner.Running()) {
            rests.push_back(rest);
            rest = 0;
        }
    }
    // The loops below would pass on empty lists, so enough finished runs are required first.
    ASSERT_GE(runs.size(), 5u);
    for (double r : runs) EXPECT_NEAR(r, 5, 0.15);
    for (double r : rests) {
        // Time is seen in steps of 0.1 seconds, so a rest can seem up to a step longer than drawn.
        // The margins cover that and the rounding of the sums.
        EXPECT_GE(r, 9.95);
        EXPECT_LE(r, 20.15);
    }
    // The path runs straight along +x, which is a turn of 90 degrees about the y axis.
    EXPECT_NEAR(spawner.animals[0].lastRotationY, 90, 1e-3);
}

// Each test gets fresh game data with an empty reward, and the flight's duration comes from the
// loaded config, so the times below are written relative to it.
class FlyingRewardTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameData::Instance = std::make_shared<GameData>();
        GameData::Instance->flyingReward = std::make_shared<FlyingRewardData>();
        duration = ConfigsManager::commonConfig->flyingReward.duration;
        ASSERT_GT(duration, 0);
    }
    FlyingRewardData& Reward() { return *GameData::Instance->flyingReward; }

    // Two corners, not a corner and a size: x from -20 to 40 and z from -10 to 30. The middle is
    // therefore x 10, z 10.
    const PanArea pan{-20, -10, 40, 30};
    int duration = 0;
    FlyingRewardView view;
};

TEST_F(FlyingRewardTest, CrossesThePanAreaAtHeightTenAndATapClaimsItOnlyOnce) {
    Reward().spawnDate = clock.Now().AddSeconds(-duration / 2.0);
    // The next flight is far off, so the update can only show the one already under way.
    Reward().nextSpawnDate = clock.Now().AddSeconds(600);
    // Shares of the area's z range: 0.25 is z 0 and 0.75 is z 20, so half way the reward is at z
    // 10.
    Reward().startY = 0.25;
    Reward().endY = 0.75;
    view.Update(clock.Now(), pan);
    ASSERT_TRUE(view.Shown());
    EXPECT_TRUE(Near(view.Position(), {10, 10, 10})) << "half way across x, half way from startY to endY";

    const auto popup = view.OnTap();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->name, "PopupFlyingReward");
    EXPECT_TRUE(Reward().HasCaughtReward());
    EXPECT_FALSE(view.OnTap()) << "a second tap on the same flight claims nothing";

    // Shown this frame, but claimed elsewhere before the tap: no popup.
    Reward().spawnDate = clock.Now().AddSeconds(-1);
    view.Update(clock.Now(), pan);
    ASSERT_TRUE(view.Shown());
    // The minimum date means that no flight is under way. The view has not been updated since, so
    // the tap must look at the data again and not trust what was drawn.
    Reward().spawnDate = DateTime::MinValue();
    EXPECT_FALSE(view.OnTap());

    // Over: hidden.
    Reward().spawnDate = clock.Now().AddSeconds(-duration - 1);
    view.Update(clock.Now(), pan);
    EXPECT_FALSE(view.Shown());
}

// While the tutorial runs, a due flight starts only once the step index has reached the number of
// steps. With twelve steps, 11 is still the last step and holds it back, and 12 lets it go. When
// no tutorial runs the index does not matter.
TEST_F(FlyingRewardTest, ANewFlightWaitsForTheTutorialToEndAtItsLastStep) {
    // A tutorial of twelve steps is over at index 12, long before the old rule's 99.
    ASSERT_TRUE(ConfigsManager::tutorial);
    ConfigsManager::tutorial->steps.resize(12);
    struct Case {
        bool tutorialRunning;
        int index;
        bool spawns;
    };
    const Case cases[] = {
        {false, 0, true}, {true, 0, false}, {true, 11, false}, {true, 12, true}, {true, 99, true},
    };
    for (const Case& c : cases) {
        Reward().spawnDate = DateTime::MinValue();
        // The next flight is already due, so the tutorial alone decides whether it starts.
        Reward().nextSpawnDate = clock.Now().AddSeconds(-1);
        GameData::Instance->tutorial = c.index;
        view.tutorialRunning = c.tutorialRunning;
        view.Update(clock.Now(), pan);
        // A new flight is stamped with the time given to `Update`, and the test clock stands
        // still, so the dates can be compared exactly.
        EXPECT_EQ(Reward().spawnDate == clock.Now(), c.spawns) << c.tutorialRunning << " at step " << c.index;
    }
    // A flight under way goes on while the tutorial runs.
    GameData::Instance->tutorial = 0;
    view.tutorialRunning = true;
    Reward().spawnDate = clock.Now().AddSeconds(-1);
    view.Update(clock.Now(), pan);
    EXPECT_TRUE(view.Shown());
}

}  // namespace
}  // namespace thornvale
