#pragma once
// The pan-and-zoom rig of the map camera: one pointer drags the ground along, two pinch, the wheel zooms
// at the pointer. The focus stays within the pan limits and the size within its zoom limits. With its
// input switched off (a finger on the UI, the tutorial) it leaves the camera alone.
#include <optional>
#include <vector>

#include "platform/Input.h"
#include "shell/WorldCamera.h"

namespace thornvale {

class CameraRig {
  public:
    WorldCamera camera;
    bool inputEnabled = true;
    // Off: drags, pinches and the wheel move nothing, yet a tap still counts (under the tutorial's mask
    // the thing in its hole must take the tap).
    bool movesEnabled = true;
    float minSize = 10;
    float maxSize = 160;

    // The focus is kept within [minX, maxX] × [minZ, maxZ] on the ground.
    void SetPanLimits(float minX, float minZ, float maxX, float maxZ);
    // Frames the rectangle: focus on its centre, sized so its projection fits the viewport.
    void Frame(float minX, float minZ, float maxX, float maxZ);
    // How far a picture standing on a point reaches on screen, in world units: up, down and to each side.
    struct Reach {
        float up = 0, down = 0, side = 0;
    };
    // Frames what stands on `points`: the box of their pictures, as the camera sees it, is centred in the
    // view and fits it with `marginPixels` to spare on every side.
    void FramePoints(const std::vector<Vector3>& points, Reach reach, float marginPixels);

    // Reads this frame's pointers; answers whether the camera moved.
    bool Update(const InputState& input);
    // A press and release in nearly the same place, with the input on, since the last call: the point tapped.
    std::optional<Vector2> TakeTap();

    // Moves the camera over 0.2 s so that `point` comes to the centre of the view, and its size to
    // `zoomSize` (0 means 6), both within the rig's limits. Works at any pitch and yaw; the camera
    // keeps its height. A drag, pinch or wheel takes over from a running move.
    void TweenCameraFocusToPoint(Vector3 point, float zoomSize);
    // The focus that puts `point` at the centre of the view.
    Vector3 FocusOn(Vector3 point) const;
    // Advances a running move by `dt` seconds.
    void Step(float dt);
    bool Moving() const { return move_.has_value(); }
    static constexpr float kFocusSeconds = 0.2f;
    static constexpr float kFocusZoom = 6;

  private:
    void Clamp();
    void ZoomAt(Vector2 screen, float factor);

    float minX_ = -1e9f, minZ_ = -1e9f, maxX_ = 1e9f, maxZ_ = 1e9f;
    bool pinching_ = false;
    float pinchDistance_ = 0;
    float moved_ = 0;  // pixels the held pointer travelled since it was pressed
    std::optional<Vector2> tap_;
    struct Move {
        Vector3 fromFocus, toFocus;
        float fromSize = 0, toSize = 0;
        float elapsed = 0;
    };
    std::optional<Move> move_;
};

}  // namespace thornvale
