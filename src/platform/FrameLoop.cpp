/*
 * Runs registered steps stage by stage, once per Step call, over the input polled at its start.
 * Window events are answered by their hooks before the stages, and a quit ends the loop without
 * running them.
 */
#include "platform/FrameLoop.h"

#include <exception>
#include <string>

#include "platform/DebugLog.h"

namespace thornvale {

int FrameLoop::Add(FrameStage stage, StepFn step) {
    const int id = nextId_++;
    steps_[stage].emplace_back(id, std::move(step));
    return id;
}

// Ids are unique across stages, so every list is searched; an unknown id changes nothing.
void FrameLoop::Remove(int id) {
    for (auto& [stage, list] : steps_)
        std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void FrameLoop::Step(double dt) {
    if (!running_) return;
    state_.BeginFrame(source_.Poll());
    for (const auto& e : state_.Events()) {
        using Kind = InputEvent::Kind;
        if (e.kind == Kind::Minimized && onBackground) onBackground();
        if (e.kind == Kind::Restored && onForeground) onForeground();
    }
    if (state_.QuitRequested() && running_) {
        // Cleared before the hook, so a Step made from onQuit returns at once.
        running_ = false;
        if (onQuit) onQuit();
        return;
    }
    const Frame frame{dt, state_, canvas_};
    for (FrameStage stage : {FrameStage::Input, FrameStage::Simulation, FrameStage::Views, FrameStage::Tweens,
                             FrameStage::Draw}) {
        if (stage == FrameStage::Draw) canvas_.Clear(clearColor);
        // A copy, so a step may add or remove steps.
        const auto list = steps_[stage];
        // A step removed during its own stage still runs this frame; one added to a later stage
        // already runs in this frame.
        for (const auto& [id, step] : list) {
            try {
                step(frame);
            } catch (const std::exception& error) {
                DebugLog::LogError(std::string("frame step failed: ") + error.what());
            }
        }
    }
    ++frames_;
}

}  // namespace thornvale
