/*
 * Drives tweens and schedulers by hand with explicit time steps, so no test depends on a real
 * clock. A tween is configured and started, and then its Update calls move the factor, pass the
 * value to the setter and run the finish actions. A scheduler likewise runs its tasks from Update.
 * Both must cope with actions that change the object running them, such as a tween restarted by
 * its own finish action or a task that cancels itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets/Scheduler.h"
#include "ui/widgets/Tween.h"

namespace thornvale {
namespace {

// Keeps each value the tween hands to its setter, so a test can tell "not written yet" from
// "written as 0". The setter captures `this`, so an instance must not be copied or moved once
// built.
struct FloatTween : ValueTween<float> {
    FloatTween(float a, float b, float seconds) {
        from = a;
        to = b;
        duration = seconds;
        SetSetter([this](const float& v) { seen.push_back(v); });
    }
    std::vector<float> seen;
};

TEST(Tween, PlaysOverItsDurationAfterItsDelayAndFinishesInALaterUpdate) {
    FloatTween t(0, 10, 1.0f);
    t.delay = 0.5f;
    int finished = 0;
    t.PlayForward();
    t.AddOnFinished([&] { ++finished; });
    EXPECT_TRUE(t.seen.empty());  // Play changes nothing by itself
    t.Update(0.4f, 0.4f);
    EXPECT_TRUE(t.seen.empty());  // still waiting
    t.Update(0.35f, 0.35f);       // 0.1 s of delay left, then 0.25 s of play
    EXPECT_NEAR(t.Value(), 2.5f, 1e-4);
    EXPECT_NEAR(t.Factor(), 0.25f, 1e-4);
    t.Update(0.5f, 0.5f);
    EXPECT_EQ(finished, 0);
    // Play time reaches 0.25 + 0.5 + 0.3 = 1.05 s; the value stops at the end, 10, and does not
    // overshoot.
    t.Update(0.3f, 0.3f);
    EXPECT_FLOAT_EQ(t.Value(), 10.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t.IsPlaying());
    t.Update(1.0f, 1.0f);
    EXPECT_EQ(finished, 1);
}

TEST(Tween, ZeroDurationStillFinishesOnlyInUpdate) {
    FloatTween t(0, 1, 0.0f);
    int finished = 0;
    t.SetOnFinished([&] { ++finished; });
    t.PlayForward();
    EXPECT_EQ(finished, 0);
    // Even a step of zero length completes it, but the action still waits for an Update, so a
    // caller may add actions after starting.
    t.Update(0.0f, 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(t.Value(), 1.0f);
}

TEST(Tween, ReverseFromWhereItIsAndResetToTheStartOfTheDirection) {
    FloatTween t(0, 100, 1.0f);
    t.PlayForward();
    t.Update(0.6f, 0.6f);
    t.PlayReverse();
    // Playing back starts from the current factor: 0.6 - 0.5 = 0.1, hence the value 10.
    t.Update(0.5f, 0.5f);
    EXPECT_NEAR(t.Value(), 10.0f, 1e-3);
    t.ResetToBeginning();  // reverse starts at 1
    EXPECT_FLOAT_EQ(t.Value(), 100.0f);
    t.Sample(0.5f);
    EXPECT_FLOAT_EQ(t.Value(), 50.0f);
    EXPECT_FLOAT_EQ(t.Factor(), 0.5f);
}

TEST(Tween, PingPongTurnsRoundAndNeverFinishes) {
    FloatTween t(0, 1, 1.0f);
    t.style = TweenStyle::PingPong;
    bool finished = false;
    t.AddOnFinished([&] { finished = true; });
    t.PlayForward();
    // The factor runs 0.25 past the end and is folded back to 0.75; the next second takes it to
    // -0.25, folded to 0.25 and going forward again.
    t.Update(1.25f, 1.25f);
    EXPECT_NEAR(t.Factor(), 0.75f, 1e-5);
    EXPECT_FALSE(t.IsForward());
    t.Update(1.0f, 1.0f);
    EXPECT_NEAR(t.Factor(), 0.25f, 1e-5);
    EXPECT_TRUE(t.IsForward());
    EXPECT_FALSE(finished);
    EXPECT_TRUE(t.IsPlaying());
}

TEST(Tween, TimeScaleOneShotActionsAndReplacedActions) {
    FloatTween t(0, 1, 1.0f);
    t.ignoreTimeScale = false;
    std::vector<int> order;
    // The second argument makes the action run once and then drop out, which is why 1 appears a
    // single time over two plays.
    t.AddOnFinished([&] { order.push_back(1); }, true);
    t.AddOnFinished([&] { order.push_back(2); });
    t.PlayForward();
    t.Update(0.0f, 5.0f);  // the game is paused: nothing moves
    EXPECT_FLOAT_EQ(t.Factor(), 0.0f);
    t.Update(1.0f, 1.0f);
    t.ResetToBeginning();
    t.PlayForward();
    t.Update(1.0f, 1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    // Replaces the actions added before, so the third play appends just one entry.
    t.SetOnFinished([&] { order.push_back(3); });
    t.ResetToBeginning();
    t.PlayForward();
    t.Update(1.0f, 1.0f);
    EXPECT_EQ(order.back(), 3);
    EXPECT_EQ(order.size(), 4u);
}

TEST(Tween, AFinishActionMayRestartItsTween) {
    FloatTween t(0, 1, 0.5f);
    int finished = 0;
    t.AddOnFinished([&] {
        // The action runs inside Update and restarts the tween twice; the third finish leaves it
        // stopped for the remaining updates.
        if (++finished < 3) {
            t.ResetToBeginning();
            t.PlayForward();
        }
    });
    t.PlayForward();
    for (int i = 0; i < 10; ++i) t.Update(0.5f, 0.5f);
    EXPECT_EQ(finished, 3);
}

TEST(Scheduler, DelaysRepeatsAndWaits) {
    Scheduler s;
    std::vector<std::string> log;
    s.After(1.0f, [&] { log.push_back("after"); });
    const auto tick = s.Every(
        0.5f, [&] { log.push_back("tick"); }, 3);
    bool ready = false;
    s.WaitUntil([&] { return ready; }, [&] { log.push_back("ready"); });
    s.Update(0.4f);
    EXPECT_TRUE(log.empty());
    s.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"tick"}));
    ready = true;
    // Time goes from 0.5 to 1.5: "after" falls due at 1.0 and the last two ticks at 1.0 and 1.5.
    // The log follows the order in which the tasks were added.
    s.Update(1.0f);  // a long frame covers two intervals
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "after", "tick", "tick", "ready"}));
    EXPECT_FALSE(s.IsPending(tick));
    EXPECT_EQ(s.Count(), 0u);
}

TEST(Scheduler, TasksMayCancelAndStartTasks) {
    Scheduler s;
    int runs = 0;
    // Declared first because the task captures it by reference, while its value is known only once
    // Every has returned. That is in time, as the task first runs in Update.
    Scheduler::Handle self = 0;
    self = s.Every(0.1f, [&] {
        if (++runs == 2) s.Cancel(self);
        s.After(0.0f, [&] { runs += 100; });  // waits for the next update
    });
    s.Update(1.0f);  // ten intervals are due, but the task cancels itself on its second run
    EXPECT_EQ(runs, 2);
    s.Update(0.0f);
    // Each of the two runs queued one task that adds 100, giving 2 + 200.
    EXPECT_EQ(runs, 202);
    s.Clear();
    s.Update(1.0f);
    EXPECT_EQ(runs, 202);
}

}  // namespace
}  // namespace thornvale
