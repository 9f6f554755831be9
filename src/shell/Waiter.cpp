/*
 * Moves a waiter figure and picks its pose frame by frame. Update either pins it to its post to
 * mirror the unit it serves, or feeds the time since it last served to WaiterPatrol, which turns a
 * share of a pass into a point on the path. SetPath works out the length of a pass from the speed
 * and pause held at that moment, so both must be set before it.
 */
#include "shell/Waiter.h"

#include <algorithm>
#include <cmath>

#include "shell/UnitView.h"
#include "units/UnitData.h"

namespace thornvale {

PatrolPose WaiterPatrol(const BezierPathData& path, float p, float moveTimeS, float speed) {
    const auto& curves = path.Curves();
    const std::size_t n = curves.size();
    if (n == 0) return {};
    if (n < 2 || moveTimeS <= 0) return {curves.front().p1, 0};
    const float total = moveTimeS * 1000;
    const float share = total / float(n - 1);
    // The cap at n - 2 keeps p = 1 in the last stretch. With 3 points, a 10 s pass and p = 0.6,
    // each stretch has 5000 ms, k is 1 and t is 1000 ms.
    const std::size_t k = std::min(std::size_t(std::max(0.0f, std::floor(float(n - 1) * p))), n - 2);
    const float t = p * total - share * float(k);
    const float walk = speed > 0 ? 1000 * Vector3::Distance(curves[k + 1].p1, curves[k].p1) / speed : 0.0f;
    // A stretch of no length, or a figure that cannot move, is at its end at once.
    const float fraction = walk > 0 ? std::clamp(t / walk, 0.0f, 1.0f) : 1.0f;
    return {path.GetPositionOnPath(float(k) + fraction), t < walk ? -1 : int(k)};
}

Waiter::Waiter(Vector3 post, Vector3 forward) : post_(post), forward_(forward) {
    position = lastPos = post;
    if (forward.x != 0 || forward.z != 0) rotationY = lastRotationY = Heading(forward);
}

void Waiter::SetPath(const BezierPathData* path) {
    movePath_ = path;
    const std::size_t points = path ? path->Curves().size() : 0;
    moveTime = path && speed > 0 ? path->TotalDistance() / speed + stopTime * float(points) : 0;
}

void Waiter::SetSlot(int buildingSlotIndex, int workingSlot) {
    buildingSlot = buildingSlotIndex;
    slot = workingSlot;
}

void Waiter::Update(const UnitData* target, DateTime now, float dt) {
    if (target) {
        // At its post, turned to the building, doing what the unit it serves does.
        position = post_;
        LookAtDirection(forward_);
        SetPosition(post_, dt);
        freeTime = 0;
        animStatus_ = GetUnitAnimStatus(target->status, target->GetCurrentProgress(now), false);
        job_ = 0;
        walking_ = false;
    } else {
        freeTime += dt;
        float a = moveTime > 0 ? freeTime / moveTime : 0;
        // There and back lasts 2, so 2.5 wraps to 0.5. An a of 1.25 gives p = 0.75 on the way
        // back, where the pause comes before the walk.
        if (a > 2) a = std::fmod(a, 2.0f);
        const PatrolPose pose =
            movePath_ ? WaiterPatrol(*movePath_, a <= 1 ? a : 2 - a, moveTime, speed) : PatrolPose{post_, 0};
        SetPosition(pose.position, dt);
        animStatus_ = 15;
        job_ = pose.step + 1;
        walking_ = pose.step < 0;
    }
    if (walking_) walkClock_ += dt;
    EndFrame();
}

}  // namespace thornvale
