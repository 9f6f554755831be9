/*
 * Keeps one list of tasks and, in Update, counts down or tests those that were in it when the call
 * began. The starters differ only in how they fill a Task before Add numbers it; a task with a
 * condition ignores its time fields. Update takes an action out of the list before calling it, so
 * the action may change the list.
 */
#include "ui/widgets/Scheduler.h"

#include <algorithm>

namespace thornvale {

Scheduler::Handle Scheduler::Add(Task task) {
    task.handle = ++lastHandle_;
    tasks_.push_back(std::move(task));
    return lastHandle_;
}

Scheduler::Handle Scheduler::After(float delay, Action action) {
    return Add({0, delay, 0.0f, 1, nullptr, std::move(action)});
}

Scheduler::Handle Scheduler::Every(float interval, Action action, int times, float firstDelay) {
    // Handle 0 belongs to no task, so cancelling it later does nothing.
    if (times == 0) return 0;
    return Add({0, firstDelay < 0.0f ? interval : firstDelay, interval, times, nullptr, std::move(action)});
}

Scheduler::Handle Scheduler::WaitUntil(Condition condition, Action action) {
    return Add({0, 0.0f, 0.0f, 1, std::move(condition), std::move(action)});
}

void Scheduler::Cancel(Handle handle) {
    std::erase_if(tasks_, [handle](const Task& t) { return t.handle == handle; });
}

bool Scheduler::IsPending(Handle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [handle](const Task& t) { return t.handle == handle; });
}

void Scheduler::Update(float dt) {
    const Handle newest = lastHandle_;
    // Walk by handle, not by position: an action may cancel any task or clear the scheduler.
    std::vector<Handle> due;
    for (const Task& t : tasks_)
        if (t.handle <= newest) due.push_back(t.handle);
    for (const Handle handle : due) {
        auto it = std::find_if(tasks_.begin(), tasks_.end(),
                               [handle](const Task& t) { return t.handle == handle; });
        if (it == tasks_.end()) continue;
        if (it->condition) {
            if (!it->condition()) continue;
            // Erased before the call, so the task no longer counts as pending while its action
            // runs.
            Action action = std::move(it->action);
            tasks_.erase(it);
            action();
            continue;
        }
        it->left -= dt;
        int runs = 0;
        // With 0.2 left, an interval of 0.5 and a dt of 1.3, this counts three runs and leaves
        // 0.4. A negative timesLeft never reaches 0.
        while (it->left <= 0.0f && it->timesLeft != 0) {
            ++runs;
            if (it->timesLeft > 0) --it->timesLeft;
            // Without this exit an endless task with no interval would loop here for ever.
            if (it->interval <= 0.0f) {
                it->left = 0.0f;
                break;
            }
            it->left += it->interval;
        }
        if (runs == 0) continue;
        const bool done = it->timesLeft == 0;
        // A task that stays keeps its action, so a copy runs: the original may be destroyed or
        // moved when the action changes the list.
        Action action = done ? std::move(it->action) : it->action;
        if (done) tasks_.erase(it);
        for (int i = 0; i < runs; ++i) {
            action();
            // A run may have cancelled its own task; then the remaining runs are dropped.
            if (!done && i + 1 < runs && !IsPending(handle)) break;
        }
    }
}

}  // namespace thornvale
