/*
 * Starts node tweens from the current value, so a restarted one carries on from where the node
 * stands. Begin reuses the node's tween of that type, which means a second call redirects the
 * first instead of competing with it.
 */
#include "ui/widgets/NodeTweens.h"

namespace thornvale {
namespace {

template <class T, class V>
T& Start(T& tween, float duration, V from, V to) {
    // The ends and duration must be set before sampling and playing, which work from them.
    tween.from = from;
    tween.to = to;
    tween.duration = duration;
    tween.Sample(0);
    tween.PlayForward();
    return tween;
}

}  // namespace

TweenPosition& TweenPosition::Begin(Node& node, float duration, Vector2 to) {
    return Start(node.GetOrAddTween<TweenPosition>(), duration, node.localPosition, to);
}

TweenScale& TweenScale::Begin(Node& node, float duration, Vector2 to) {
    return Start(node.GetOrAddTween<TweenScale>(), duration, node.localScale, to);
}

TweenAlpha& TweenAlpha::Begin(Node& node, float duration, float to) {
    return Start(node.GetOrAddTween<TweenAlpha>(), duration, node.alpha, to);
}

TweenColor& TweenColor::Begin(Node& node, float duration, Color to) {
    auto* widget = dynamic_cast<Widget*>(&node);
    return Start(node.GetOrAddTween<TweenColor>(), duration, widget ? widget->color : to, to);
}

void TweenColor::OnSample(float f) {
    if (!widget_) return;
    auto mix = [f](std::uint8_t a, std::uint8_t b) {
        // Adding 0.5 rounds to nearest: 0 to 255 at f = 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(a + (b - a) * f + 0.5f);
    };
    widget_->color = {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace thornvale
