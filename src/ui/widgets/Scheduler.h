#pragma once
// Timed tasks stepped by the frame loop: run once after a delay, repeat at an interval, or wait until
// a condition holds. A node's scheduler runs only while the node is active and is cleared when it is
// deactivated, so a task never outlives the screen or popup that started it.
#include <cstdint>
#include <functional>
#include <vector>

namespace thornvale {

class Scheduler {
  public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using Handle = std::uint64_t;  // 0 is never a task

    // `action` after `delay` seconds (at the first Update when the delay is 0 or less).
    Handle After(float delay, Action action);
    // `action` every `interval` seconds, the first time after `firstDelay`; `times` < 0 repeats for
    // ever. An interval of 0 or less runs once per Update.
    Handle Every(float interval, Action action, int times = -1, float firstDelay = -1.0f);
    // `action` once, in the first Update in which `condition` answers true.
    Handle WaitUntil(Condition condition, Action action);

    void Cancel(Handle handle);
    void Clear() { tasks_.clear(); }
    bool IsPending(Handle handle) const;
    std::size_t Count() const { return tasks_.size(); }

    // Runs what fell due in `dt` seconds. A long frame runs a repeating task once per interval it
    // covered. Tasks may start or cancel tasks, and tasks started here wait for the next Update.
    void Update(float dt);

  private:
    struct Task {
        Handle handle;
        float left;  // seconds to the next run
        float interval;
        int timesLeft;  // < 0: for ever
        Condition condition;
        Action action;
    };
    Handle Add(Task task);

    std::vector<Task> tasks_;
    Handle lastHandle_ = 0;
};

}  // namespace thornvale
