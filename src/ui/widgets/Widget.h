#pragma once
// A node with a rectangle: the base of everything that draws or takes taps. Its rectangle is `size`
// placed so that `pivot` (0,0 top left … 1,1 bottom right) sits at the node's position.
//
// A Panel is a drawing layer: the draw pass draws panels in order of `depth` (then tree order), and
// within a panel its widgets in order of their `depth` (then tree order). A panel may clip its
// content to its own rectangle.
#include <optional>

#include "platform/Canvas.h"
#include "ui/widgets/Node.h"

namespace thornvale {

class Widget : public Node {
  public:
    using Node::Node;

    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    int depth = 0;
    // The tint; its alpha multiplies the alpha coming down the tree.
    Color color = colors::kWhite;
    // A tap area in local units other than the rectangle (a full-screen backdrop).
    std::optional<RectF> hitArea;

    RectF LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // The rectangle in window pixels.
    RectF WorldRect() const;
    bool HitTest(Vector2 local) const override { return (hitArea ? *hitArea : LocalRect()).Contains(local); }
    // `color` faded by the alpha of the tree.
    Color DrawColor() const { return color.Faded(WorldAlpha()); }
};

class Panel : public Widget {
  public:
    using Widget::Widget;

    // The layer's place; a panel draws nothing itself, so this is not a widget depth.
    int depth = 0;
    int sortingOrder = 0;
    // Content outside the rectangle is neither drawn nor tapped.
    bool clipping = false;
};

}  // namespace thornvale
