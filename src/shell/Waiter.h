#pragma once
// A figure inside a building that patrols its own path there and back, walking each stretch and then
// pausing at its end. While a unit works in the waiter's working slot it stands at its post, facing
// the building, and mirrors that unit's animation.
#include <cstddef>

#include "core/DateTime.h"
#include "paths/BezierPathData.h"
#include "paths/FollowPathObject.h"

namespace thornvale {

class UnitData;

// Where a patrol along `path` stands at pass fraction `p` (0 to 1) of a pass lasting `moveTimeS`
// seconds: each stretch between two points gets an equal share of the pass, is walked at `speed` and
// then waited out. `step` is -1 while walking, else the stretch just walked. A path of fewer than two
// points, or a pass of no time, keeps the figure waiting at its first point.
struct PatrolPose {
    Vector3 position;
    int step = -1;
};
PatrolPose WaiterPatrol(const BezierPathData& path, float p, float moveTimeS, float speed);

class Waiter : public FollowPathObject {
  public:
    // The body the waiters are drawn with ("units/waiter_<pose>_<frame>").
    static constexpr const char* kVisual = "waiter";

    float speed = 1;     // world units per second
    float stopTime = 1;  // seconds of pause per path point
    float freeTime = 0;  // seconds on patrol since it last served
    float moveTime = 0;  // seconds of one pass
    int buildingSlot = -1;
    int slot = 0;  // the working slot it serves
    // Off while its working slot is not bought or the building is closed: not drawn, not moved.
    bool shown = false;

    // Its post and the way it faces there.
    Waiter(Vector3 post, Vector3 forward);
    // The patrol path; it must outlive the waiter (the scene's paths do).
    void SetPath(const BezierPathData* path);
    void SetSlot(int buildingSlotIndex, int workingSlot);

    // One frame: serving `target` (null: on patrol) at `now`, `dt` seconds after the previous frame.
    void Update(const UnitData* target, DateTime now, float dt);

    // The animation code of the unit animator (15: on patrol) and the job shown (step + 1).
    int AnimStatus() const { return animStatus_; }
    int Job() const { return job_; }
    bool Walking() const { return walking_; }
    // Seconds of walking, for the alternating frames of the walk poses.
    float WalkClock() const { return walkClock_; }

  private:
    const BezierPathData* movePath_ = nullptr;
    Vector3 post_;
    Vector3 forward_;
    int animStatus_ = 0;
    int job_ = 0;
    bool walking_ = false;
    float walkClock_ = 0;
};

}  // namespace thornvale
