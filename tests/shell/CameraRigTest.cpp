/*
 * Drives the camera with scripted pointer events and checks where ground points end up on the
 * screen. Events queue in the scripted input, one poll per frame folds them into the input state,
 * and the rig turns that state into a pan, a zoom or a tap, which waits until it is taken. Focus
 * tweens run apart from this, on the time passed to `Step`, until a drag ends them. Most checks
 * compare `Project` and `Unproject` before and after a gesture, so the expected result does not
 * depend on the camera's angle.
 */
#include <gtest/gtest.h>

#include "shell/CameraRig.h"

namespace thornvale {
namespace {

// Height is left out: these points lie on the ground or are the focus, whose height is checked on
// its own where it matters.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(WorldCamera, UnprojectUndoesProjectOnTheGroundForAnyAngle) {
    for (auto [pitch, yaw] : {std::pair{45.f, 45.f}, {30.f, 0.f}, {60.f, 120.f}}) {
        WorldCamera camera;
        camera.pitch = pitch, camera.yaw = yaw;
        camera.focus = {5, 0, -3};
        camera.orthoSize = 20;
        // The points have y 0 because a screen position fixes only a ground point. A raised point
        // would come back as the ground behind it.
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{12, 0, 7}, Vector3{-40, 0, 3}})
            ExpectNear(camera.Unproject(camera.Project(p)), p);
        // The focus is at the centre of the view; a far point is drawn higher up.
        const Vector2 centre = camera.Project(camera.focus);
        EXPECT_NEAR(centre.x, 270, 1e-3);
        EXPECT_NEAR(centre.y, 480, 1e-3);
    }
}

class CameraRigTest : public ::testing::Test {
  protected:
    // The comma makes the state take in this frame's events before the rig reads it. Events queued
    // since the last call arrive together, so a move and a release can share one frame.
    void Frame() { moved = rig.Update((state.BeginFrame(input.Poll()), state)); }

    CameraRig rig;
    ScriptedInput input;
    InputState state;
    bool moved = false;
};

TEST_F(CameraRigTest, DragKeepsTheGroundUnderThePointer) {
    // Taken before the drag, since the camera's move changes which ground lies under a given
    // pixel.
    const Vector3 grabbed = rig.camera.Unproject({100, 100});
    input.Press({100, 100});
    Frame();
    EXPECT_FALSE(moved) << "pressing alone does not pan";
    input.Move({180, 300});
    Frame();
    EXPECT_TRUE(moved);
    ExpectNear(rig.camera.Unproject({180, 300}), grabbed);
    input.Release({180, 300});
    Frame();
    EXPECT_FALSE(rig.TakeTap()) << "a drag is not a tap";
}

TEST_F(CameraRigTest, WheelZoomsAtThePointerWithinItsLimits) {
    const Vector3 under = rig.camera.Unproject({400, 200});
    const float size = rig.camera.orthoSize;
    input.Wheel({400, 200}, 1);
    Frame();
    EXPECT_LT(rig.camera.orthoSize, size);
    ExpectNear(rig.camera.Unproject({400, 200}), under);
    // Far more notches than the range needs, so the size must stop exactly at the limit.
    for (int i = 0; i < 50; ++i) input.Wheel({400, 200}, 1);
    Frame();
    EXPECT_FLOAT_EQ(rig.camera.orthoSize, rig.minSize);
}

TEST_F(CameraRigTest, PinchZoomsByTheFingersDistance) {
    rig.camera.orthoSize = 40;
    input.Press({200, 480}, 0);
    input.Press({300, 480}, 1);
    // This frame records the starting distance of 100 pixels. The next one sees 200, so the size
    // becomes 40 * 100 / 200 = 20.
    Frame();
    input.Move({150, 480}, 0);
    input.Move({350, 480}, 1);
    Frame();
    EXPECT_NEAR(rig.camera.orthoSize, 20, 1e-3) << "twice as far apart: half the size";
    input.Release({150, 480}, 0);
    input.Release({350, 480}, 1);
    Frame();
    EXPECT_FALSE(rig.TakeTap()) << "a pinch is not a tap";
}

TEST_F(CameraRigTest, PanLimitsHoldAndSwitchedOffInputLeavesTheCameraAlone) {
    rig.SetPanLimits(-10, -10, 10, 10);
    input.Press({270, 480});
    Frame();
    input.Move({5000, 5000});
    Frame();
    EXPECT_LE(std::abs(rig.camera.focus.x), 10);
    EXPECT_LE(std::abs(rig.camera.focus.z), 10);
    // The drag has to end here, or the press below would not begin a new gesture with input
    // switched off.
    input.Release({5000, 5000});
    Frame();

    rig.inputEnabled = false;
    const Vector3 focus = rig.camera.focus;
    input.Press({270, 480});
    Frame();
    input.Move({300, 400});
    input.Wheel({300, 400}, 3);
    Frame();
    EXPECT_FALSE(moved);
    ExpectNear(rig.camera.focus, focus);
    input.Release({300, 400});
    Frame();
    EXPECT_FALSE(rig.TakeTap());
}

// Under the tutorial's mask the camera holds still, but the thing in the mask's hole still takes a tap.
TEST_F(CameraRigTest, WithMovesOffADragMovesNothingAndATapStillCounts) {
    // Unlike `inputEnabled`, this switch stops pans and zooms but leaves taps working.
    rig.movesEnabled = false;
    const Vector3 focus = rig.camera.focus;
    input.Press({270, 480});
    Frame();
    input.Move({300, 400});
    input.Wheel({300, 400}, 3);
    Frame();
    input.Release({300, 400});
    Frame();
    EXPECT_FALSE(moved);
    ExpectNear(rig.camera.focus, focus);
    EXPECT_FALSE(rig.TakeTap());  // a drag is no tap
    input.Press({50, 60});
    Frame();
    input.Release({52, 61});
    Frame();
    const auto tap = rig.TakeTap();
    ASSERT_TRUE(tap);
    // The tap is reported where the pointer was released, not where it was pressed at x 50, and a
    // slip of a pixel or two does not turn it into a drag.
    EXPECT_EQ(tap->x, 52);
}

TEST_F(CameraRigTest, APressAndReleaseInPlaceIsATap) {
    input.Press({50, 60});
    Frame();
    input.Move({53, 62});
    input.Release({53, 62});
    Frame();
    const auto tap = rig.TakeTap();
    ASSERT_TRUE(tap);
    EXPECT_EQ(*tap, (Vector2{53, 62}));
    EXPECT_FALSE(rig.TakeTap()) << "taken once";
}

TEST_F(CameraRigTest, FocusTweenBringsThePointToTheCentreAtAnyPitchInAFifthOfASecond) {
    struct Case {
        float pitch, yaw;
        Vector3 point;
    };
    // The game's own angle, a steep one, straight down (where a formula dividing by the pitch's
    // cosine breaks) and a point above the ground (a unit's head).
    for (const Case& c : {Case{45, 45, {30, 0, -12}}, Case{70, 0, {-8, 0, 25}}, Case{90, 30, {14, 0, 14}},
                          Case{30, 120, {5, 4, 9}}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
        // A new rig for each case, so the size starts at the default of 60 and no limits carry
        // over.
        CameraRig r;
        // Keeps the lower limit below 6, so the default zoom is not clamped.
        r.minSize = 1;
        r.camera.pitch = c.pitch, r.camera.yaw = c.yaw;
        r.camera.focus = {-20, 0, 40};
        r.TweenCameraFocusToPoint(c.point, 0);
        // Half of the tween's 0.2 seconds.
        r.Step(0.1f);
        EXPECT_TRUE(r.Moving());
        EXPECT_NEAR(r.camera.orthoSize, (60 + 6) / 2.0f, 1e-3) << "halfway";
        r.Step(0.1f);
        EXPECT_FALSE(r.Moving());
        const Vector2 onScreen = r.camera.Project(c.point);
        EXPECT_NEAR(onScreen.x, 270, 1e-2);
        EXPECT_NEAR(onScreen.y, 480, 1e-2);
        EXPECT_FLOAT_EQ(r.camera.orthoSize, 6) << "zoom 0 means 6";
        EXPECT_EQ(r.camera.focus.y, 0) << "the camera keeps its height";
    }
}

TEST_F(CameraRigTest, FocusTweenStaysWithinTheLimitsAndGivesWayToTheHand) {
    rig.SetPanLimits(-10, -10, 10, 10);
    rig.TweenCameraFocusToPoint({50, 0, 0}, 500);
    // Longer than the whole tween, so it stops at its end. Both targets lie outside the limits: x
    // 50 is held at 10, and the size of 500 at the maximum.
    rig.Step(1);
    EXPECT_FLOAT_EQ(rig.camera.focus.x, 10);
    EXPECT_FLOAT_EQ(rig.camera.orthoSize, rig.maxSize);

    rig.TweenCameraFocusToPoint({-10, 0, -10}, 20);
    // A quarter of the way, so the tween is still running when the drag begins.
    rig.Step(0.05f);
    input.Press({100, 100});
    Frame();
    input.Move({160, 100});
    Frame();
    EXPECT_FALSE(rig.Moving()) << "a drag takes over";
    const Vector3 dragged = rig.camera.focus;
    // Would finish the tween if it were still alive, and pull the focus away from where the hand
    // left it.
    rig.Step(0.2f);
    EXPECT_EQ(rig.camera.focus.x, dragged.x);
}

}  // namespace
}  // namespace thornvale
