/*
 * Turns a UI tree into one flat draw list and uses that list for drawing, for finding the node
 * under the pointer and for checking that a remembered node still exists. DrawTree walks the list
 * forwards and HitTest walks it backwards, so what is drawn last is tapped first. ProcessInput
 * feeds pointer events to handlers that share the press state, from PointerDown through
 * PointerMove to PointerUp. That state holds raw pointers, so the handlers check them with Alive
 * before using them again.
 */
#include "ui/widgets/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ui/widgets/EventListener.h"
#include "ui/widgets/Widget.h"

namespace thornvale {
namespace {

struct Collected {
    Node* node;
    std::optional<RectF> clip;
    int panelDepth;
    std::size_t panelSeq;
    int widgetDepth;
    std::size_t seq;
};

// Walks the tree depth first. The panel values and the clip are passed by value, so a nested panel
// changes them for its own subtree and not for its siblings; seq and panels are shared counters.
void CollectItems(Node& node, int panelDepth, std::size_t panelSeq, std::optional<RectF> clip,
                  std::size_t& seq, std::size_t& panels, std::vector<Collected>& out) {
    // An inactive or destroyed node hides its whole subtree, since its children are not visited.
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    if (auto* panel = dynamic_cast<Panel*>(&node)) {
        panelDepth = panel->depth;
        // Numbers start at 1, so content outside a panel keeps 0 and sorts before panels of depth
        // 0.
        panelSeq = ++panels;
        if (panel->clipping) {
            const RectF own = panel->WorldRect();
            clip = clip ? clip->Intersect(own) : own;
        }
    }
    const auto* widget = dynamic_cast<Widget*>(&node);
    // A parent is recorded before its children and so lies beneath them at equal depth. For a
    // Panel this reads Widget::depth, not the layer depth that Panel declares under the same name.
    out.push_back({&node, clip, panelDepth, panelSeq, widget ? widget->depth : 0, seq++});
    for (const auto& child : node.Children())
        CollectItems(*child, panelDepth, panelSeq, clip, seq, panels, out);
}

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

UIRoot::UIRoot(Vector2 size) : Node("UIRoot"), designSize(size) {
    ShowAsRoot();
}

// Example: a 540x960 design in a 1080x2400 window gets scale min(2, 2.5) = 2, and the spare height
// of 480 puts it 240 pixels down.
void UIRoot::Resize(Vector2 window) {
    if (designSize.x <= 0 || designSize.y <= 0) return;
    const float scale = std::min(window.x / designSize.x, window.y / designSize.y);
    localScale = {scale, scale};
    localPosition = {(window.x - designSize.x * scale) / 2, (window.y - designSize.y * scale) / 2};
}

std::vector<UIRoot::Item> UIRoot::DrawOrder() {
    std::vector<Collected> all;
    std::size_t seq = 0, panels = 0;
    CollectItems(*this, 0, 0, std::nullopt, seq, panels, all);
    // The panel keys come first, so a widget of depth 5 in panel 1 still draws before one of depth
    // 0 in panel 2 when both panels have equal depth.
    std::stable_sort(all.begin(), all.end(), [](const Collected& a, const Collected& b) {
        return std::tie(a.panelDepth, a.panelSeq, a.widgetDepth, a.seq) <
               std::tie(b.panelDepth, b.panelSeq, b.widgetDepth, b.seq);
    });
    std::vector<Item> out;
    out.reserve(all.size());
    for (const Collected& c : all) out.push_back({c.node, c.clip});
    return out;
}

void UIRoot::DrawTree(Canvas& canvas) {
    std::optional<RectF> current;
    for (const Item& item : DrawOrder()) {
        // Each clip is already intersected with those of its outer panels, so at most one is
        // pushed at a time and the old one is popped first.
        if (item.clip != current) {
            if (current) canvas.PopClip();
            if (item.clip) canvas.PushClip(*item.clip);
            current = item.clip;
        }
        item.node->Draw(canvas);
    }
    if (current) canvas.PopClip();
}

Node* UIRoot::HitTest(Vector2 position) {
    const std::vector<Item> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node& node = *it->node;
        if (!node.interactive) continue;
        if (it->clip && !it->clip->Contains(position)) continue;
        if (node.HitTest(node.WorldToLocal(position))) return &node;
    }
    return nullptr;
}

// Compares addresses without dereferencing `node`, so it can be asked about a node that is gone. A
// node that has become inactive also counts as not alive.
bool UIRoot::Alive(Node* node) {
    if (!node) return false;
    for (const Item& item : DrawOrder())
        if (item.node == node) return true;
    return false;
}

void UIRoot::ProcessInput(const InputState& input) {
    for (const InputEvent& e : input.Events()) {
        if (e.pointer != 0) continue;  // the second finger pinches the map, not the UI
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                PointerDown(e.position);
                break;
            case InputEvent::Kind::PointerMove:
                PointerMove(e.position);
                break;
            case InputEvent::Kind::PointerUp:
                PointerUp(e.position);
                break;
            case InputEvent::Kind::Wheel:
                Wheel(e.position, e.wheel);
                break;
            case InputEvent::Kind::Resized:
                Resize(e.position);
                break;
            default:
                break;
        }
    }
}

void UIRoot::PointerDown(Vector2 position) {
    lastPointer_ = position;
    pressed_ = HitTest(position);
    dragTarget_ = nullptr;
    dragging_ = false;
    pressStart_ = position;
    if (!pressed_) return;
    const PointerEvent e{position, {}, 0};
    pressed_->OnPointerDown(e);
    if (auto* l = pressed_->GetListener(); l && l->onPress) l->onPress(*pressed_, e);
}

void UIRoot::PointerMove(Vector2 position) {
    const Vector2 delta = position - lastPointer_;
    lastPointer_ = position;
    // Hover follows the pointer only while nothing is pressed.
    if (!pressed_) {
        Node* over = HitTest(position);
        if (over != hovered_) {
            if (Alive(hovered_)) hovered_->OnHover(false);
            hovered_ = over;
            if (hovered_) hovered_->OnHover(true);
        }
        return;
    }
    if (!Alive(pressed_)) {
        pressed_ = dragTarget_ = nullptr;
        return;
    }
    if (!dragging_ && Distance(position, pressStart_) < dragThreshold) return;
    // The first drag event carries the whole way from the press: after two moves of 5 pixels in
    // one direction it reports 10, so the distance spent below the threshold is not lost.
    const PointerEvent e{position, dragging_ ? delta : position - pressStart_, 0};
    dragging_ = true;
    auto drag = [&e](Node& n) {
        auto* l = n.GetListener();
        const bool listened = l && l->onDrag;
        if (listened) l->onDrag(n, e);
        // OnDrag stands first so that it runs even when a listener has already taken the drag.
        return n.OnDrag(e) || listened;
    };
    if (dragTarget_ && Alive(dragTarget_)) {
        drag(*dragTarget_);
        return;
    }
    // If no node takes the drag, dragging_ stays true, so the release still does not click.
    for (Node* n = pressed_; n; n = n->Parent())
        if (drag(*n)) {
            dragTarget_ = n;
            return;
        }
}

void UIRoot::PointerUp(Vector2 position) {
    lastPointer_ = position;
    Node* pressed = pressed_;
    Node* dragTarget = dragTarget_;
    const bool dragged = dragging_;
    // Cleared before the handlers run, so the press is already over for whatever they call; the
    // local copies serve the rest of this method.
    pressed_ = dragTarget_ = nullptr;
    dragging_ = false;
    if (!Alive(pressed)) return;
    const PointerEvent e{position, {}, 0};
    pressed->OnPointerUp(e);
    if (auto* l = pressed->GetListener(); l && l->onRelease) l->onRelease(*pressed, e);
    if (dragged) {
        if (Alive(dragTarget)) dragTarget->OnDragEnd(e);
        return;
    }
    // The release handlers may have removed the node, so it is checked again before the click.
    if (!Alive(pressed) || HitTest(position) != pressed) return;
    pressed->OnClick(e);
    if (auto* l = pressed->GetListener(); l && l->onClick) l->onClick(*pressed, e);
}

void UIRoot::Wheel(Vector2 position, float notches) {
    lastPointer_ = position;
    const PointerEvent e{position, {}, notches};
    for (Node* n = HitTest(position); n; n = n->Parent()) {
        auto* l = n->GetListener();
        const bool listened = l && l->onScroll;
        if (listened) l->onScroll(*n, e);
        if (n->OnScroll(e) || listened) return;
    }
}

}  // namespace thornvale
