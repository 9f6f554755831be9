#pragma once
// A clipped window onto a larger content: dragging or the wheel moves the child "Content" along the
// view's axis, kept so that the content never leaves a gap at either end; ResetPosition puts it back
// at the start. Taps on the content outside the window reach nothing.
#include "ui/widgets/Widget.h"

namespace thornvale {

class ScrollView : public Panel {
  public:
    enum class Movement { Vertical, Horizontal };

    explicit ScrollView(std::string name = "");

    Movement movement = Movement::Vertical;
    // Design units moved per wheel notch.
    float wheelStep = 60;

    Node& Content() { return *content_; }
    // The content's extent along the axis, from the widgets in it.
    float ContentLength() const;
    // How far the content has moved from its start (0 … ContentLength − view length).
    float Offset() const { return offset_; }
    void ResetPosition();
    // Moves by `amount` design units towards the content's end, within limits.
    void Scroll(float amount);

    bool HitTest(Vector2 local) const override { return LocalRect().Contains(local); }
    bool OnDrag(const PointerEvent& e) override;
    bool OnScroll(const PointerEvent& e) override;

  protected:
    void Start() override;
    // Keeps the content in place when the view's size changes.
    void Update(float dt) override;

  private:
    // Puts the content at the start less the offset.
    void Place();
    float ViewLength() const { return movement == Movement::Vertical ? size.y : size.x; }
    // The content's position at offset 0: its start at the window's start.
    Vector2 StartPosition() const;
    Node* content_;
    float offset_ = 0;
};

}  // namespace thornvale
