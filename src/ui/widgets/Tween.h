#pragma once
// A tween moves one value from `from` to `to` over `duration` seconds, after `delay`.
//
// Its factor runs from 0 to 1 playing forward and from 1 to 0 playing in reverse. Once stops at the
// end and then runs its finish actions; Loop starts again; PingPong turns round at each end and never
// finishes. Play only sets the tween going: the value changes and the finish actions run in a later
// Update, never inside Play, so an opener can attach its actions right after starting a tween.
#include <functional>
#include <vector>

namespace thornvale {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenEase { Linear, EaseIn, EaseOut, EaseInOut };

class Tween {
  public:
    using Action = std::function<void()>;

    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    float duration = 1.0f;
    float delay = 0.0f;
    TweenStyle style = TweenStyle::Once;
    TweenEase ease = TweenEase::Linear;
    // Game time is scaled (a paused game stops it); UI that must move anyway ignores the scale.
    bool ignoreTimeScale = true;

    // Starts playing towards 1 (forward) or towards 0 from the current factor. The delay counts
    // from here.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction (0 forward, 1 in reverse), sampled at once.
    void ResetToBeginning();
    // Stops where it is; no finish action runs.
    void Stop() { playing_ = false; }

    // Applies the value at `factor` (0 … 1, eased) and makes it the current factor.
    void Sample(float factor);
    // The current factor, 0 at `from` and 1 at `to`.
    float Factor() const { return factor_; }
    bool IsPlaying() const { return playing_; }
    bool IsForward() const { return forward_; }

    // Finish actions run, in order, when a Once tween reaches its end. A one-shot action is dropped
    // after it ran; SetOnFinished drops every earlier action.
    void AddOnFinished(Action action, bool oneShot = false);
    void SetOnFinished(Action action, bool oneShot = false);
    void ClearOnFinished() { finished_.clear(); }

    // Advances by the frame's time: `dt` scaled by the game's time scale, `unscaledDt` not.
    void Update(float dt, float unscaledDt);

  protected:
    // Puts the value at the eased factor into the target.
    virtual void OnSample(float easedFactor) = 0;

  private:
    struct Finish {
        Action action;
        bool oneShot;
    };
    void RunFinishActions();
    float Eased(float factor) const;

    float factor_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
    float delayLeft_ = 0.0f;
    std::vector<Finish> finished_;
};

// A tween of any value with linear interpolation, applied through a setter: the base of the position,
// scale, alpha, colour and camera-size tweens.
template <class T>
class ValueTween : public Tween {
  public:
    using Setter = std::function<void(const T&)>;
    ValueTween() = default;
    explicit ValueTween(Setter setter) : setter_(std::move(setter)) {}

    T from{};
    T to{};
    T Value() const { return value_; }
    void SetSetter(Setter setter) { setter_ = std::move(setter); }

  protected:
    void OnSample(float f) override {
        value_ = from + (to - from) * f;
        if (setter_) setter_(value_);
    }

  private:
    Setter setter_;
    T value_{};
};

}  // namespace thornvale
