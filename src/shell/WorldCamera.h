#pragma once
// The map camera: orthographic, looking down at `pitch` degrees and turned `yaw` degrees about the
// vertical axis, centred on `focus`. A world point (x, y, z) relative to the focus lands at
//     sx = w/2 + (x cos yaw - z sin yaw) k
//     sy = h/2 - (y cos pitch + (x sin yaw + z cos yaw) sin pitch) k
// with k = h / (2 orthoSize) pixels per world unit: the projection the art is drawn in.
#include <cmath>
#include <numbers>

#include "core/Vector2.h"
#include "core/Vector3.h"

namespace thornvale {

struct WorldCamera {
    float pitch = 45;
    float yaw = 45;
    Vector3 focus;
    float orthoSize = 60;  // half the view's height in world units
    Vector2 viewport{540, 960};

    float PixelsPerUnit() const { return viewport.y / (2 * orthoSize); }

    Vector2 Project(Vector3 p) const {
        const float k = PixelsPerUnit(), x = p.x - focus.x, y = p.y - focus.y, z = p.z - focus.z;
        return {viewport.x / 2 + (x * Cos(yaw) - z * Sin(yaw)) * k,
                viewport.y / 2 - (y * Cos(pitch) + (x * Sin(yaw) + z * Cos(yaw)) * Sin(pitch)) * k};
    }

    // How far from the camera a point is along the ground: larger is further, drawn earlier.
    float Distance(Vector3 p) const { return p.x * Sin(yaw) + p.z * Cos(yaw); }

    // The ground point (y = 0) under a screen point.
    Vector3 Unproject(Vector2 s) const {
        const float k = PixelsPerUnit();
        const float a = (s.x - viewport.x / 2) / k;
        const float b = -(s.y - viewport.y / 2) / (k * Sin(pitch)) + focus.y * Cos(pitch) / Sin(pitch);
        return {focus.x + a * Cos(yaw) + b * Sin(yaw), 0, focus.z - a * Sin(yaw) + b * Cos(yaw)};
    }

    static float Sin(float degrees) { return std::sin(degrees * std::numbers::pi_v<float> / 180); }
    static float Cos(float degrees) { return std::cos(degrees * std::numbers::pi_v<float> / 180); }
};

}  // namespace thornvale
