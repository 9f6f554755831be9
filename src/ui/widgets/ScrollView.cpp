/*
 * Scrolls by shifting a child node against the view's own rectangle. Drag and wheel both end in
 * Scroll, which measures the content anew, clamps the offset and calls Place. Place sets the
 * content's position from the rectangle and the offset at each Update, so a position written there
 * by other code does not last.
 */
#include "ui/widgets/ScrollView.h"

#include <algorithm>
#include <limits>

namespace thornvale {
namespace {

// The extent [min, max] of the widgets under `node` along one axis, in `node`'s local units.
void Extent(const Node& node, Vector2 origin, bool vertical, float& lo, float& hi) {
    for (const auto& child : node.Children()) {
        // An inactive child is left out together with everything below it.
        if (!child->ActiveSelf()) continue;
        const Vector2 at = origin + child->localPosition;
        if (const auto* w = dynamic_cast<const Widget*>(child.get())) {
            const RectF r = w->LocalRect();
            lo = std::min(lo, vertical ? at.y + r.y : at.x + r.x);
            hi = std::max(hi, vertical ? at.y + r.y + r.h : at.x + r.x + r.w);
        }
        // Nodes that are not widgets add no rectangle, but their position still shifts their
        // descendants.
        Extent(*child, at, vertical, lo, hi);
    }
}

}  // namespace

ScrollView::ScrollView(std::string name) : Panel(std::move(name)) {
    clipping = true;
    interactive = true;
    content_ = &Add("Content");
}

void ScrollView::Place() {
    const Vector2 start = StartPosition();
    content_->localPosition = movement == Movement::Vertical ? Vector2{start.x, start.y - offset_}
                                                             : Vector2{start.x - offset_, start.y};
}

void ScrollView::Start() {
    Place();
}

void ScrollView::Update(float) {
    Place();
}

Vector2 ScrollView::StartPosition() const {
    const RectF r = LocalRect();
    return {r.x, r.y};
}

float ScrollView::ContentLength() const {
    // The range starts inside out, so content without widgets leaves hi below lo and the length is
    // 0.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    Extent(*content_, {}, movement == Movement::Vertical, lo, hi);
    // Space before the first widget counts: 20 to 300 gives 300, while -10 to 300 gives 310.
    return hi > lo ? hi - std::min(lo, 0.0f) : 0;
}

void ScrollView::ResetPosition() {
    offset_ = 0;
    Place();
}

void ScrollView::Scroll(float amount) {
    // Content shorter than the view gets a limit of 0 and cannot scroll.
    const float limit = std::max(0.0f, ContentLength() - ViewLength());
    offset_ = std::clamp(offset_ + amount, 0.0f, limit);
    Place();
}

bool ScrollView::OnDrag(const PointerEvent& e) {
    // Dividing by the scale turns pointer movement into local units: a drag of -30 at scale 2
    // scrolls by 15. A zero scale counts as 1.
    const Vector2 scale = WorldScale();
    // Dragging the content up shows what lies below it.
    Scroll(movement == Movement::Vertical ? -e.delta.y / (scale.y ? scale.y : 1)
                                          : -e.delta.x / (scale.x ? scale.x : 1));
    return true;
}

bool ScrollView::OnScroll(const PointerEvent& e) {
    Scroll(-e.wheel * wheelStep);
    return true;
}

}  // namespace thornvale
