#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "paths/BezierPathData.h"
#include "paths/FollowPathObject.h"
#include "support/VectorMatchers.h"

namespace thornvale {
namespace {

// A straight chain: every control point's handles lie on the line, a third of the way to its neighbours.
BezierPathData Straight(const std::vector<Vector3>& points, bool ignoreBound = false) {
    std::vector<BezierControlPoint> control;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 next = i + 1 < points.size() ? points[i + 1] : points[i];
        const Vector3 prev = i > 0 ? points[i - 1] : points[i];
        control.push_back({points[i], points[i] + (next - points[i]) / 3, (points[i] - prev) / 3});
    }
    BezierPathData path;
    path.ignoreBound = ignoreBound;
    path.Build(control);
    return path;
}

Vector3 Rising(float degrees, float length) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {length * std::cos(a), length * std::sin(a), 0};
}

TEST(BezierPath, CubicPointAndCurvesFromControlPoints) {
    const BezierCurve curve{{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10}};
    EXPECT_TRUE(Near(CalculateBezierPoint(0.5f, curve), {5, 0, 7.5f}));
    EXPECT_TRUE(Near(CalculateBezierPoint(0, curve), {0, 0, 0}));
    EXPECT_TRUE(Near(CalculateBezierPoint(1, curve), {10, 0, 0}));

    BezierPathData path;
    path.Build({{{0, 0, 0}, {0, 0, 10}, {}}, {{10, 0, 0}, {20, 0, 0}, {0, 0, -10}}});
    ASSERT_EQ(path.Curves().size(), 2u);
    const BezierCurve& first = path.Curves()[0];
    EXPECT_TRUE(Near(first.h2, {10, 0, 10}))
        << "the control point before a point is its position minus Handle";
    EXPECT_TRUE(Near(first.p2, {10, 0, 0}));
    const BezierCurve& last = path.Curves()[1];
    EXPECT_TRUE(Near(last.p1, {10, 0, 0}));
    EXPECT_TRUE(Near(last.h1, {20, 0, 0}));
    EXPECT_TRUE(Near(last.p2, {0, 0, 0}));
    EXPECT_TRUE(Near(last.h2, {0, 0, 0}));
    EXPECT_EQ(path.Points().size(), 21u) << "the start and 20 samples of the one curve";
}

TEST(BezierPath, SteepStretchesCountDouble) {
    EXPECT_NEAR(Straight({{0, 0, 0}, {10, 0, 0}}).TotalDistance(), 10, 1e-3);
    EXPECT_NEAR(Straight({{0, 0, 0}, Rising(70, 10)}).TotalDistance(), 20, 1e-3);
    EXPECT_NEAR(Straight({{0, 0, 0}, Rising(-70, 10)}).TotalDistance(), 20, 1e-3) << "going down too";
    EXPECT_NEAR(Straight({{0, 0, 0}, Rising(50, 10)}).TotalDistance(), 10, 1e-3) << "below hillAngle";

    // Level for 10, then up a 70° slope for 10: the weighted half-way point is a quarter up the slope, so
    // a steady walker spends as long on the slope as on twice its length of flat ground.
    const Vector3 top = Vector3{10, 0, 0} + Rising(70, 10);
    const BezierPathData hill = Straight({{0, 0, 0}, {10, 0, 0}, top});
    EXPECT_NEAR(hill.TotalDistance(), 30, 1e-3);
    EXPECT_TRUE(Near(hill.GetPositionByDistance(0.25f), {7.5f, 0, 0}));
    const Vector3 half = hill.GetPositionByDistance(0.5f);
    EXPECT_NEAR(Vector3::Distance(half, {10, 0, 0}), 2.5f, 1e-3);
    EXPECT_GT(half.y, 0);
}

TEST(BezierPath, LooksUpByCurveParameterAndByDistanceWithItsBounds) {
    const BezierPathData path = Straight({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    const std::pair<float, Vector3> byParameter[] = {
        {-1, {0, 0, 0}},    {0, {0, 0, 0}},   {1, {10, 0, 0}},
        {1.5f, {10, 0, 5}}, {2, {10, 0, 10}}, {99, {10, 0, 10}},
    };
    for (const auto& [t, expected] : byParameter) EXPECT_TRUE(Near(path.GetPositionOnPath(t), expected)) << t;

    const BezierPathData line = Straight({{0, 0, 0}, {10, 0, 0}});
    const BezierPathData runOn = Straight({{0, 0, 0}, {10, 0, 0}}, true);
    const std::tuple<float, float, Vector3, Vector3> byDistance[] = {
        // rate, offset, bounded, with ignoreBound
        {0.5f, 0, {5, 0, 0}, {5, 0, 0}},  {1.1f, 0, {10, 0, 0}, {11, 0, 0}},
        {-0.5f, 0, {0, 0, 0}, {0, 0, 0}}, {0.5f, 2, {7, 0, 0}, {7, 0, 0}},
        {1, 0, {10, 0, 0}, {10, 0, 0}},   {std::nanf(""), 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& [rate, offset, bounded, unbounded] : byDistance) {
        EXPECT_TRUE(Near(line.GetPositionByDistance(rate, offset), bounded)) << rate << " " << offset;
        EXPECT_TRUE(Near(runOn.GetPositionByDistance(rate, offset), unbounded)) << rate << " " << offset;
    }

    // One point or none: no curve to sample, and no division by a zero length.
    for (const auto& points : {std::vector<Vector3>{}, std::vector<Vector3>{{3, 0, 4}}}) {
        const BezierPathData tiny = Straight(points, true);
        EXPECT_EQ(tiny.TotalDistance(), 0);
        EXPECT_TRUE(Near(tiny.GetPositionByDistance(0.5f), {0, 0, 0}));
        EXPECT_TRUE(Near(tiny.GetPositionOnPath(3), points.empty() ? Vector3{} : points[0]));
    }
    // A chain whose two points coincide has repeated keys; it still answers its one place.
    EXPECT_TRUE(Near(Straight({{1, 0, 1}, {1, 0, 1}}, true).GetPositionByDistance(2), {1, 0, 1}));
}

// Steps a follower `frames` times at 30 frames a second, moving it by `step` each frame.
void Walk(FollowPathObject& follower, Vector3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
        follower.SetPosition(follower.position + step, 1.0f / 30);
        follower.EndFrame();
    }
}

TEST(FollowPathObject, TurnsTowardsItsMovementOverAFewFrames) {
    FollowPathObject east;
    east.SetPosition({0.1f, 0, 0}, 1.0f / 30);
    EXPECT_GT(east.rotationY, 0);
    EXPECT_LT(east.rotationY, 90) << "a third of the turn in one frame, not all of it";
    east.EndFrame();
    Walk(east, {0.1f, 0, 0}, 60);
    EXPECT_NEAR(east.rotationY, 90, 0.01);

    FollowPathObject backwards;
    backwards.turnAround = true;
    Walk(backwards, {0.1f, 0, 0}, 60);
    EXPECT_NEAR(backwards.rotationY, 270, 0.01);
    EXPECT_NEAR(backwards.lastRotationY, 90, 0.01) << "the heading of movement keeps no offset";

    // Stopping: it keeps turning to the last heading of movement.
    FollowPathObject stopping;
    stopping.SetPosition({0, 0, -0.1f}, 1.0f / 30);  // heading 180, a third of the way
    stopping.EndFrame();
    const float partly = stopping.rotationY;
    Walk(stopping, {}, 60);
    EXPECT_GT(partly, 0);
    EXPECT_NEAR(stopping.rotationY, 180, 0.01);

    // From 350° to 10° it turns through north, not back round.
    FollowPathObject wrap;
    wrap.rotationY = 350;
    wrap.lastPos = {0, 0, 0};
    wrap.SetPosition(
        {std::sin(10 * std::numbers::pi_v<float> / 180), 0, std::cos(10 * std::numbers::pi_v<float> / 180)},
        0.05f);
    EXPECT_NEAR(wrap.rotationY, 0, 0.01);
}

TEST(FollowPathObject, LooksAlongADirectionOrAtATarget) {
    FollowPathObject follower;
    follower.position = {5, 0, 5};
    follower.LookAtDirection({-1, 0, 0});
    Walk(follower, {}, 60);
    EXPECT_NEAR(follower.rotationY, 270, 0.01);

    follower.LookAtTarget({5, 0, 9});
    follower.SetPosition(follower.position, 1);
    EXPECT_NEAR(follower.rotationY, 0, 0.01);
    EXPECT_NEAR(follower.lastRotationY, 0, 0.01);
}

}  // namespace
}  // namespace thornvale
