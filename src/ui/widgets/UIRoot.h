#pragma once
// The top of a shown UI tree: it lays the design resolution onto the window (scaled by the window's
// shorter fit, centred), draws the tree in panel and widget depth order, finds what is under the
// pointer from the top down and routes the pointer to it.
//
// A tap is a press and a release on the same node with little movement in between; a press that
// moves further becomes a drag, handed to the nearest node (the pressed one or an ancestor) that
// takes drags, and then clicks nothing.
#include <vector>

#include "platform/Canvas.h"
#include "platform/Input.h"
#include "ui/widgets/Node.h"

namespace thornvale {

class UIRoot : public Node {
  public:
    explicit UIRoot(Vector2 designSize = {540, 960});

    Vector2 designSize;
    // Movement in window pixels after which a press is a drag.
    float dragThreshold = 8;
    // The game's time scale, for tweens that follow it.
    float timeScale = 1;

    // Fits the design size into a window of this size.
    void Resize(Vector2 windowSize);

    // The frame's pointer (presses, moves, releases and the wheel of pointer 0) and window resizes.
    void ProcessInput(const InputState& input);
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void Wheel(Vector2 position, float notches);

    // Per-frame steps, then tweens; then drawing.
    void Step(float dt) { UpdateTree(dt * timeScale); }
    void StepTweens(float dt) { UpdateTweens(dt * timeScale, dt); }
    void DrawTree(Canvas& canvas);

    // The top interactive node under `position`, or null.
    Node* HitTest(Vector2 position);
    bool IsPointerOverUI(Vector2 position) { return HitTest(position) != nullptr; }
    // Over UI at the last pointer position seen.
    bool IsPointerOverUI() { return HitTest(lastPointer_) != nullptr; }

    // Every active node in drawing order, with the clip it is drawn and tapped within.
    struct Item {
        Node* node;
        std::optional<RectF> clip;
    };
    std::vector<Item> DrawOrder();

  private:
    bool Alive(Node* node);

    Node* pressed_ = nullptr;
    Node* dragTarget_ = nullptr;
    Node* hovered_ = nullptr;
    Vector2 pressStart_;
    Vector2 lastPointer_;
    bool dragging_ = false;
};

}  // namespace thornvale
