/*
 * Checks input state and the frame loop with scripted events and a recording canvas. Events queue
 * up until polled, and BeginFrame turns one poll into the state of that frame: press, release,
 * wheel, back and quit are judged frame by frame, while holding lasts until release. The loop does
 * this for each step and then runs its stages, so the tests script events first and step
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/FrameLoop.h"
#include "platform/Input.h"
#include "platform/RecordingCanvas.h"

namespace thornvale {
namespace {

TEST(InputState, PressHoldReleaseAcrossFrames) {
    ScriptedInput input;
    InputState state;
    input.Press({10, 20});
    state.BeginFrame(input.Poll());
    EXPECT_TRUE(state.Pressed());
    EXPECT_TRUE(state.Held());
    EXPECT_EQ(state.TouchCount(), 1);

    input.Move({15, 25});
    state.BeginFrame(input.Poll());
    EXPECT_FALSE(state.Pressed());
    EXPECT_TRUE(state.Held());
    EXPECT_EQ(state.PreviousPosition(), (Vector2{10, 20}));
    EXPECT_EQ(state.Position(), (Vector2{15, 25}));

    input.Release({15, 25});
    state.BeginFrame(input.Poll());
    EXPECT_TRUE(state.Released());
    EXPECT_FALSE(state.Held());
    // No new event is scripted here, so this frame shows that a release is reported for one frame
    // and then ends.
    state.BeginFrame(input.Poll());
    EXPECT_FALSE(state.Released());
}

// Everything up to the first BeginFrame lands in a single frame. Pointer 7 is neither counted nor
// stored, and asking about it answers false. The next frame must drop the wheel amount and the
// back press.
TEST(InputState, SecondPointerWheelBackAndQuit) {
    ScriptedInput input;
    InputState state;
    input.Press({0, 0}, 0);
    input.Press({100, 0}, 1);
    input.Press({5, 5}, 7);  // a third finger is ignored, not a crash
    input.Wheel({50, 60}, 2);
    input.Back();
    state.BeginFrame(input.Poll());
    EXPECT_EQ(state.TouchCount(), 2);
    EXPECT_EQ(state.Position(1), (Vector2{100, 0}));
    EXPECT_FLOAT_EQ(state.Wheel(), 2);
    EXPECT_TRUE(state.BackPressed());
    EXPECT_FALSE(state.QuitRequested());
    EXPECT_FALSE(state.Held(7));

    input.Quit();
    state.BeginFrame(input.Poll());
    EXPECT_TRUE(state.QuitRequested());
    EXPECT_FALSE(state.BackPressed());
    EXPECT_FLOAT_EQ(state.Wheel(), 0);
}

TEST(FrameLoop, RunsStagesInOrderClearsBeforeDrawAndSurvivesAThrowingStep) {
    ScriptedInput input;
    RecordingCanvas canvas;
    FrameLoop loop(input, canvas);
    std::vector<std::string> order;
    // Added out of order on purpose: the stage decides, not the order of adding.
    loop.Add(FrameStage::Draw, [&](const Frame& f) {
        order.push_back("draw");
        EXPECT_EQ(f.canvas.Width(), 540);
    });
    loop.Add(FrameStage::Tweens, [&](const Frame&) { order.push_back("tweens"); });
    // The throwing step comes before another in the same stage, so seeing "views" in the order
    // shows that the rest of the stage still runs, and the later stages too.
    loop.Add(FrameStage::Views, [&](const Frame&) { throw std::runtime_error("broken view"); });
    loop.Add(FrameStage::Views, [&](const Frame&) { order.push_back("views"); });
    loop.Add(FrameStage::Simulation,
             [&](const Frame& f) { order.push_back("tick " + std::to_string(f.dt)); });
    const int inputStep = loop.Add(FrameStage::Input, [&](const Frame& f) {
        order.push_back(f.input.Pressed() ? "input pressed" : "input");
    });
    input.Press({1, 1});
    loop.Step(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"input pressed", "tick 0.500000", "views", "tweens", "draw"}));
    ASSERT_FALSE(canvas.Commands().empty());
    // The draw step above issues no commands, so this clear comes from the loop itself.
    EXPECT_EQ(canvas.Commands().front().kind, DrawCommand::Kind::Clear);

    loop.Remove(inputStep);
    order.clear();
    loop.Step(0.25);
    EXPECT_EQ(order.front(), "tick 0.250000");
    EXPECT_EQ(loop.FrameCount(), 2);
}

// The minimized frame still ticks, giving the one tick. The frame that receives the quit runs the
// hook but no simulation, and a step after that does nothing, so the second quit is not counted.
TEST(FrameLoop, CloseButtonRunsTheQuitHookOnceAndStops) {
    ScriptedInput input;
    RecordingCanvas canvas;
    FrameLoop loop(input, canvas);
    int quits = 0, ticks = 0, background = 0;
    loop.onQuit = [&] { ++quits; };
    loop.onBackground = [&] { ++background; };
    loop.Add(FrameStage::Simulation, [&](const Frame&) { ++ticks; });
    input.Push({InputEvent::Kind::Minimized});
    loop.Step(0.1);
    input.Quit();
    loop.Step(0.1);
    input.Quit();
    loop.Step(0.1);
    EXPECT_FALSE(loop.Running());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace thornvale
