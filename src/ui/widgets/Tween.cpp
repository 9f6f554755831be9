/*
 * Moves a factor between 0 and 1 by frame time and hands its eased form to OnSample. Play sets
 * only direction, flag and delay; Update uses up the delay, moves the factor, applies the style at
 * the ends and samples before any finish action runs. The stored factor is the one before easing,
 * so a change of direction carries on from the same place.
 */
#include "ui/widgets/Tween.h"

#include <algorithm>
#include <cmath>

namespace thornvale {

void Tween::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = std::max(0.0f, delay);
}

void Tween::ResetToBeginning() {
    delayLeft_ = std::max(0.0f, delay);
    Sample(forward_ ? 0.0f : 1.0f);
}

void Tween::Sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    OnSample(Eased(factor_));
}

void Tween::AddOnFinished(Action action, bool oneShot) {
    finished_.push_back({std::move(action), oneShot});
}

void Tween::SetOnFinished(Action action, bool oneShot) {
    finished_.clear();
    AddOnFinished(std::move(action), oneShot);
}

void Tween::Update(float dt, float unscaledDt) {
    if (!playing_) return;
    float step = std::max(0.0f, ignoreTimeScale ? unscaledDt : dt);
    if (delayLeft_ > 0.0f) {
        const float waited = std::min(delayLeft_, step);
        delayLeft_ -= waited;
        // Time left over from the delay counts as movement: a delay of 0.2 and a step of 0.5 leave
        // 0.3.
        step -= waited;
        if (delayLeft_ > 0.0f) return;
    }
    // A duration of zero or less crosses the whole range in one step.
    const float amount = duration > 0.0f ? step / duration : 1.0f;
    float f = factor_ + (forward_ ? amount : -amount);
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            finished = forward_ ? f >= 1.0f : f <= 0.0f;
            break;
        case TweenStyle::Loop:
            // Wraps in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
            f -= std::floor(f);
            break;
        case TweenStyle::PingPong:
            // Reflects once per end passed: 2.25 goes to -0.25 and then 0.25, and two turns
            // restore the direction.
            while (f > 1.0f || f < 0.0f) {
                f = f > 1.0f ? 2.0f - f : -f;
                forward_ = !forward_;
            }
            break;
    }
    Sample(f);
    if (finished) {
        // Cleared before the actions run, so an action can call Play again and have it last.
        playing_ = false;
        RunFinishActions();
    }
}

void Tween::RunFinishActions() {
    // Actions may add actions, restart this tween or even destroy it: take them out first, and touch
    // nothing of this tween once they run. Actions added now wait for the next finish.
    const std::vector<Finish> running = finished_;
    std::erase_if(finished_, [](const Finish& f) { return f.oneShot; });
    for (const Finish& finish : running)
        if (finish.action) finish.action();
}

float Tween::Eased(float f) const {
    constexpr float kHalfPi = 1.57079632679f;
    // Each curve keeps 0 at 0 and 1 at 1; halfway, EaseIn gives about 0.29 and EaseOut about 0.71.
    switch (ease) {
        case TweenEase::Linear:
            return f;
        case TweenEase::EaseIn:
            return 1.0f - std::cos(f * kHalfPi);
        case TweenEase::EaseOut:
            return std::sin(f * kHalfPi);
        case TweenEase::EaseInOut:
            return 0.5f - 0.5f * std::cos(f * 2.0f * kHalfPi);
    }
    return f;
}

}  // namespace thornvale
