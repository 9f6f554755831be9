#include "paths/FollowPathObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace thornvale {

namespace {
constexpr float kTolerance = 1e-5f;  // below this a move has no horizontal part
}

float FollowPathObject::Heading(Vector3 d) {
    return std::atan2(d.x, d.z) * 180 / std::numbers::pi_v<float>;
}

void FollowPathObject::SetPosition(Vector3 pos, float dt) {
    position = pos;
    UpdateRotate(dt);
}

void FollowPathObject::UpdateRotate(float dt) {
    const Vector3 delta = position - lastPos;
    float target = lastRotationY;
    if (std::abs(delta.x) > kTolerance || std::abs(delta.z) > kTolerance) {
        const float h = Heading(delta);
        target = turnAround ? h + 180 : h;
        lastRotationY = h;
    }
    // Along the shorter way round, a fraction 10 × dt of the remaining turn per frame.
    const float diff = std::remainder(target - rotationY, 360.0f);
    rotationY += diff * std::clamp(10 * dt, 0.0f, 1.0f);
    rotationY = std::remainder(rotationY, 360.0f);
    if (rotationY < 0) rotationY += 360;
}

}  // namespace thornvale
