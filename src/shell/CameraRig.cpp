#include "shell/CameraRig.h"

#include <algorithm>
#include <cmath>

namespace thornvale {

namespace {

constexpr float kTapSlop = 8;  // pixels a tap may wander

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void CameraRig::SetPanLimits(float minX, float minZ, float maxX, float maxZ) {
    minX_ = std::min(minX, maxX), maxX_ = std::max(minX, maxX);
    minZ_ = std::min(minZ, maxZ), maxZ_ = std::max(minZ, maxZ);
    Clamp();
}

void CameraRig::Frame(float minX, float minZ, float maxX, float maxZ) {
    camera.focus = {(minX + maxX) / 2, 0, (minZ + maxZ) / 2};
    // The projected extent of the rectangle's corners at one pixel per unit.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    WorldCamera unit = camera;
    unit.orthoSize = unit.viewport.y / 2;
    for (float x : {minX, maxX})
        for (float z : {minZ, maxZ}) {
            const Vector2 p = unit.Project({x, 0, z});
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y),
            bottom = std::max(bottom, p.y);
        }
    const float k = std::min(camera.viewport.x / std::max(1.0f, right - left),
                             camera.viewport.y / std::max(1.0f, bottom - top));
    camera.orthoSize = std::clamp(camera.viewport.y / (2 * k), minSize, maxSize);
    Clamp();
}

void CameraRig::FramePoints(const std::vector<Vector3>& points, Reach reach, float marginPixels) {
    if (points.empty()) return;
    // At one pixel per unit the screen offsets are world units along the screen's axes.
    WorldCamera unit = camera;
    unit.orthoSize = unit.viewport.y / 2;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Vector3& p : points) {
        const Vector2 s = unit.Project(p);
        left = std::min(left, s.x - reach.side), right = std::max(right, s.x + reach.side);
        top = std::min(top, s.y - reach.up), bottom = std::max(bottom, s.y + reach.down);
    }
    const float w = std::max(1.0f, camera.viewport.x - 2 * marginPixels);
    const float h = std::max(1.0f, camera.viewport.y - 2 * marginPixels);
    const float k = std::min(w / std::max(1e-3f, right - left), h / std::max(1e-3f, bottom - top));
    // The box's centre on the ground goes to the view's centre; the projection is affine, so it stays
    // there at any size.
    const Vector3 centre = unit.Unproject({(left + right) / 2, (top + bottom) / 2});
    camera.focus = {centre.x, camera.focus.y, centre.z};
    camera.orthoSize = std::clamp(camera.viewport.y / (2 * k), minSize, maxSize);
    move_.reset();
    Clamp();
}

void CameraRig::Clamp() {
    camera.focus.x = std::clamp(camera.focus.x, minX_, maxX_);
    camera.focus.z = std::clamp(camera.focus.z, minZ_, maxZ_);
    camera.orthoSize = std::clamp(camera.orthoSize, minSize, maxSize);
}

void CameraRig::ZoomAt(Vector2 screen, float factor) {
    const Vector3 before = camera.Unproject(screen);
    camera.orthoSize = std::clamp(camera.orthoSize * factor, minSize, maxSize);
    const Vector3 after = camera.Unproject(screen);
    camera.focus.x += before.x - after.x;
    camera.focus.z += before.z - after.z;
}

bool CameraRig::Update(const InputState& input) {
    if (!inputEnabled) {
        pinching_ = false;
        moved_ = kTapSlop;  // a press that began while switched off is never a tap
        return false;
    }
    if (input.Pressed(0)) moved_ = 0;
    if (input.Held(0) || input.Released(0)) moved_ += Distance(input.Position(0), input.PreviousPosition(0));
    if (input.Released(0) && moved_ < kTapSlop && !pinching_) tap_ = input.Position(0);
    if (!movesEnabled) {
        if (input.TouchCount() == 2) moved_ = kTapSlop;  // a pinch is never a tap
        return false;
    }
    const WorldCamera before = camera;
    if (input.TouchCount() == 2) {
        const float d = Distance(input.Position(0), input.Position(1));
        const Vector2 mid{(input.Position(0).x + input.Position(1).x) / 2,
                          (input.Position(0).y + input.Position(1).y) / 2};
        if (pinching_ && d > 1 && pinchDistance_ > 1) ZoomAt(mid, pinchDistance_ / d);
        pinching_ = true;
        pinchDistance_ = d;
        moved_ = kTapSlop;  // a pinch is never a tap
    } else {
        if (input.TouchCount() == 0) pinching_ = false;
        // A release counts too: the last stretch of a drag may arrive with it.
        if ((input.Held(0) || input.Released(0)) && !input.Pressed(0) && !pinching_) {
            const Vector3 from = camera.Unproject(input.PreviousPosition(0));
            const Vector3 to = camera.Unproject(input.Position(0));
            camera.focus.x += from.x - to.x;
            camera.focus.z += from.z - to.z;
        }
    }
    if (input.Wheel() != 0) ZoomAt(input.Position(0), std::pow(0.85f, input.Wheel()));
    Clamp();
    const bool moved = camera.focus.x != before.focus.x || camera.focus.z != before.focus.z ||
                       camera.orthoSize != before.orthoSize;
    if (moved) move_.reset();  // the player's hand wins over a move in progress
    return moved;
}

Vector3 CameraRig::FocusOn(Vector3 point) const {
    // The view's centre sees the ground point `focus`; a point above it shows shifted up the screen,
    // so the focus moves that much towards the viewer. Seen edge-on (pitch 0) height cannot be undone
    // by moving over the ground: only the ground position is matched then.
    const float s = WorldCamera::Sin(camera.pitch), c = WorldCamera::Cos(camera.pitch);
    const float along = std::abs(s) > 1e-4f ? -(point.y - camera.focus.y) * c / s : 0;
    return {point.x - along * WorldCamera::Sin(camera.yaw), camera.focus.y,
            point.z - along * WorldCamera::Cos(camera.yaw)};
}

void CameraRig::TweenCameraFocusToPoint(Vector3 point, float zoomSize) {
    Move move;
    move.fromFocus = camera.focus;
    move.fromSize = camera.orthoSize;
    move.toSize = std::clamp(zoomSize == 0 ? kFocusZoom : zoomSize, minSize, maxSize);
    move.toFocus = FocusOn(point);
    move.toFocus.x = std::clamp(move.toFocus.x, minX_, maxX_);
    move.toFocus.z = std::clamp(move.toFocus.z, minZ_, maxZ_);
    move_ = move;
}

void CameraRig::Step(float dt) {
    if (!move_) return;
    move_->elapsed += std::max(dt, 0.0f);
    const float f = std::min(move_->elapsed / kFocusSeconds, 1.0f);
    const auto lerp = [f](float a, float b) { return a + (b - a) * f; };
    camera.focus.x = lerp(move_->fromFocus.x, move_->toFocus.x);
    camera.focus.z = lerp(move_->fromFocus.z, move_->toFocus.z);
    camera.orthoSize = lerp(move_->fromSize, move_->toSize);
    if (f >= 1) move_.reset();
}

std::optional<Vector2> CameraRig::TakeTap() {
    auto tap = tap_;
    tap_.reset();
    return tap;
}

}  // namespace thornvale
