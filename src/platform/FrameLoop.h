#pragma once
// One frame of the game in a fixed order: input, then the simulation tick, then the views, then the
// tweens, then the drawing. The window calls Step once per displayed frame; tests call it with the
// time step they want.
#include <functional>
#include <map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Input.h"

namespace thornvale {

enum class FrameStage { Input, Simulation, Views, Tweens, Draw };

struct Frame {
    double dt;  // seconds since the last frame
    const InputState& input;
    Canvas& canvas;
};

class FrameLoop {
  public:
    using StepFn = std::function<void(const Frame&)>;

    FrameLoop(InputSource& input, Canvas& canvas) : source_(input), canvas_(canvas) {}

    // Adds a step to a stage; steps of one stage run in the order added. Answers an id for Remove.
    int Add(FrameStage stage, StepFn step);
    void Remove(int id);

    // Does nothing once the game has quit. Otherwise polls the input, answers the quit, background and
    // foreground events with their hooks, then runs every stage; the canvas is cleared just before the draw
    // stage. A step that throws is logged and the frame goes on with the next step.
    void Step(double dt);

    // False once a quit was answered: the window then closes.
    bool Running() const { return running_; }
    const InputState& Input() const { return state_; }
    Canvas& GetCanvas() const { return canvas_; }
    long FrameCount() const { return frames_; }

    std::function<void()> onQuit;        // the window's close button: saves
    std::function<void()> onBackground;  // minimised
    std::function<void()> onForeground;  // restored
    Color clearColor = colors::kBlack;

  private:
    InputSource& source_;
    Canvas& canvas_;
    InputState state_;
    std::map<FrameStage, std::vector<std::pair<int, StepFn>>> steps_;
    int nextId_ = 1;
    bool running_ = true;
    long frames_ = 0;
};

}  // namespace thornvale
