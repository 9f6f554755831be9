#pragma once
// What walks or rolls in the town (units, waiters, animals, carts) is placed by its owner every frame;
// this turns it smoothly towards the way it moves, or towards a direction or target it is told to face.
// Headings are degrees about the vertical axis: 0 looks along +z, 90 along +x.
#include "core/Vector3.h"

namespace thornvale {

class FollowPathObject {
  public:
    Vector3 position;
    Vector3 lastPos;          // the position at the end of the previous frame
    float lastRotationY = 0;  // the last heading of movement
    float rotationY = 0;      // the heading shown now
    bool turnAround = false;  // the model faces backwards while moving

    // Places the object and turns it by one frame of `dt` seconds.
    void SetPosition(Vector3 pos, float dt);
    void UpdateRotate(float dt);
    // The next placement faces `target` / along `dir`.
    void LookAtTarget(Vector3 target) { lastPos = position + (position - target); }
    void LookAtDirection(Vector3 dir) { lastPos = position - dir; }
    // After every frame.
    void EndFrame() { lastPos = position; }

    // The heading of a horizontal direction, atan2(x, z) in degrees.
    static float Heading(Vector3 direction);
};

}  // namespace thornvale
