#pragma once
// Tweens of a node's position, scale and alpha, of a widget's colour and of a camera's orthographic
// size. Each is owned by a node (`node.AddTween<TweenAlpha>()`) and advanced with it; `Begin` finds
// or adds the node's tween, starts it from the current value and plays it forward.
#include <functional>

#include "platform/Canvas.h"
#include "ui/widgets/Node.h"
#include "ui/widgets/Tween.h"
#include "ui/widgets/Widget.h"

namespace thornvale {

class TweenPosition : public ValueTween<Vector2> {
  public:
    explicit TweenPosition(Node& node) : ValueTween([&node](const Vector2& v) { node.localPosition = v; }) {}
    static TweenPosition& Begin(Node& node, float duration, Vector2 to);
};

class TweenScale : public ValueTween<Vector2> {
  public:
    explicit TweenScale(Node& node) : ValueTween([&node](const Vector2& v) { node.localScale = v; }) {}
    static TweenScale& Begin(Node& node, float duration, Vector2 to);
};

class TweenAlpha : public ValueTween<float> {
  public:
    explicit TweenAlpha(Node& node) : ValueTween([&node](const float& a) { node.alpha = a; }) {}
    static TweenAlpha& Begin(Node& node, float duration, float to);
};

// Linear in each channel.
class TweenColor : public Tween {
  public:
    explicit TweenColor(Node& node) : widget_(dynamic_cast<Widget*>(&node)) {}
    Color from = colors::kWhite;
    Color to = colors::kWhite;
    static TweenColor& Begin(Node& node, float duration, Color to);

  protected:
    void OnSample(float f) override;

  private:
    Widget* widget_;  // null on a plain node: the tween then changes nothing
};

// A camera's orthographic size, through its accessors (the owner node is only the tween's clock).
class TweenOrthoSize : public ValueTween<float> {
  public:
    TweenOrthoSize(Node&, std::function<void(float)> set) : ValueTween([set](const float& v) { set(v); }) {}
};

}  // namespace thornvale
