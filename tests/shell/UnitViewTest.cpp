// The unit view's pure pieces: the animation code of a status, the walk through a building's working
// spots while a unit works there, and the waiter's patrol.
#include <gtest/gtest.h>

#include "shell/UnitView.h"
#include "shell/Waiter.h"
#include "support/VectorMatchers.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

// Points one unit apart along x, straight, walked at constant speed along each segment.
BezierPathData Line(int count) {
    std::vector<BezierControlPoint> control;
    for (int i = 0; i < count; ++i) {
        const Vector3 p{float(i), 0, 0};
        control.push_back({p, p + Vector3{i + 1 < count ? 1.0f / 3 : 0, 0, 0}, {i > 0 ? 1.0f / 3 : 0, 0, 0}});
    }
    BezierPathData path;
    path.Build(control);
    return path;
}

TEST(UnitAnimStatus, CodesByStatus) {
    const std::tuple<Status, float, bool, int> cases[] = {
        {Status::Idle, 0, false, 0},
        {Status::InWaitingSlot, 0, false, 0},
        {Status::Working, 0.5f, false, 5},
        {Status::Working, 1, false, 0},
        {Status::GoingDrop, 0, true, 15},
        {Status::GoingDrop, 0, false, 1},
        {Status::MoveToWorkingSlot, 0, 0, 11},
        {Status::FinishWorking, 0, false, 9},
        {Status::Fighting, 0, false, 10},
        {Status::FightCooldown, 0, false, 8},
        {Status::LostFight, 0, false, 2},
        {Status::GoOutMap, 0, false, 3},
        {Status::Merging, 0, false, 4},
        {Status::PickingItem, 0, false, 14},
        {Status::MoveOutBuilding, 0, false, 12},
        {Status::MoveToBuilding, 0, false, 1},
        {Status::AtHome, 0, false, 1},
    };
    for (const auto& [status, progress, cart, code] : cases)
        EXPECT_EQ(GetUnitAnimStatus(status, progress, cart), code) << int(status);
}

TEST(InWorkingWalk, WalksToEachSpotThenWorksThereForTheRestOfItsSlot) {
    struct Case {
        int points;
        std::vector<float> weights;
        float progress;
        float totalMs;
        float speed;
        Vector3 position;
        int step;  // -1 walking
    };
    const Case cases[] = {
        // Three spots, no weights, 10 s: slot 0 is 0-5 s and slot 1 5-10 s; each walk takes 1 s.
        {3, {}, 0.2f, 10000, 1, {1, 0, 0}, 0},
        {3, {}, 0.05f, 10000, 1, {0.5f, 0, 0}, -1},
        {3, {}, 0.55f, 10000, 1, {1.5f, 0, 0}, -1},
        {3, {}, 0.6f, 10000, 1, {2, 0, 0}, 1},
        // A zero-weight segment has no slot: it is walked at the start of the next one.
        {4, {1, 0, 1}, 0.6f, 10000, 1, {2, 0, 0}, -1},
        {4, {1, 0, 1}, 0.65f, 10000, 1, {2.5f, 0, 0}, -1},
        {4, {1, 0, 1}, 0.75f, 10000, 1, {3, 0, 0}, 2},
        // Weights that sum to nothing count as no weights.
        {3, {0, 0}, 0.6f, 10000, 1, {2, 0, 0}, 1},
        // Cases where the slot search never settles or has nothing to divide by.
        {1, {}, 0.5f, 10000, 1, {0, 0, 0}, 0},  // one spot
        {3, {}, 1, 10000, 1, {2, 0, 0}, -1},    // the work is over
        {3, {}, 1.5f, 10000, 1, {2, 0, 0}, 2},  // past its end: the last job
        {3, {}, 0.5f, 0, 1, {2, 0, 0}, -1},     // a held worker with no work time
        {3, {}, 0.2f, 10000, 0, {0, 0, 0}, 0},  // a unit that cannot move works where it is
    };
    for (const Case& c : cases) {
        const auto pose = InWorkingWalk(Line(c.points), c.weights, c.progress, c.totalMs, c.speed);
        ASSERT_TRUE(pose) << c.points << " points at " << c.progress;
        EXPECT_TRUE(Near(pose->position, c.position)) << c.points << " points at " << c.progress;
        EXPECT_EQ(pose->step, c.step) << c.points << " points at " << c.progress;
    }
    EXPECT_FALSE(InWorkingWalk(Line(0), {}, 0.5f, 10000, 1)) << "no walk on an empty path";
}

TEST(WaiterPatrol, EachStretchGetsAnEqualShareWalkedThenWaitedOut) {
    // Three points one unit apart at speed 1 with a second's pause per point: a pass of 2 + 3 = 5 s,
    // 2.5 s per stretch, of which 1 s is walking.
    const BezierPathData path = Line(3);
    const struct {
        float p;
        Vector3 position;
        int step;
    } cases[] = {
        {0, {0, 0, 0}, -1},       {0.1f, {0.5f, 0, 0}, -1}, {0.3f, {1, 0, 0}, 0},
        {0.6f, {1.5f, 0, 0}, -1}, {0.9f, {2, 0, 0}, 1},     {1, {2, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        const PatrolPose pose = WaiterPatrol(path, c.p, 5, 1);
        EXPECT_TRUE(Near(pose.position, c.position)) << c.p;
        EXPECT_EQ(pose.step, c.step) << c.p;
    }
    // Nothing to walk: it waits at its first point.
    EXPECT_EQ(WaiterPatrol(Line(1), 0.5f, 5, 1).step, 0);
    EXPECT_EQ(WaiterPatrol(path, 0.5f, 0, 1).step, 0);
    EXPECT_TRUE(Near(WaiterPatrol(path, 0.5f, 5, 0).position, {2, 0, 0}))
        << "cannot move: at each end at once";

    // The waiter goes there and back: a pass out, a pass home, and round again.
    Waiter waiter({0, 0, 0}, {0, 0, 1});
    waiter.SetPath(&path);
    EXPECT_FLOAT_EQ(waiter.moveTime, 5);
    const auto at = [&](float seconds) {
        Waiter w = waiter;
        w.Update(nullptr, DateTime(), seconds);
        return w.position;
    };
    EXPECT_TRUE(Near(at(1.5f), at(8.5f))) << "0.3 of the way out and 0.3 of the way back meet";
    EXPECT_TRUE(Near(at(1.5f), at(11.5f))) << "and again on the next round";
    EXPECT_TRUE(Near(at(5), {2, 0, 0}));
}

}  // namespace
}  // namespace thornvale
