#pragma once
// The view of one unit. The simulation alone decides where a unit is and what it does; every frame the
// view reads the unit's position on its path at the current time, turns to its direction of travel,
// picks the animation for its status and, while the unit works, walks it through the building's
// working spots. It also keeps the small bars that follow the unit (health, work progress, carried
// elixir, mood). Every handler it attaches to the unit goes with the view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "paths/BezierPathData.h"
#include "paths/FollowPathObject.h"
#include "platform/Event.h"
#include "units/UnitData.h"

namespace thornvale {

class BuildingSlotView;

// The animation code of a status: 1 walks, 5 works, 10 fights, 0 stands (the full table is the unit
// animator's contract).
int GetUnitAnimStatus(UnitData::Status status, float progress, bool cartActive);

// Where a working unit stands on its building's in-working path and what it does there: `step` -1 while
// walking between spots, else the job index at spot `step`. `weights` (may be empty) gives each segment
// its share of the work time. Nothing on a path without points.
struct InWorkingPose {
    Vector3 position;
    int step = -1;
};
std::optional<InWorkingPose> InWorkingWalk(const BezierPathData& path, const std::vector<float>& weights,
                                           float progress, float totalMs, float speed);

class UnitView : public FollowPathObject {
  public:
    // What the view needs of the town view: the slot view of a building (its in-working paths, cart
    // and waiters), or null.
    using SlotLookup = std::function<BuildingSlotView*(int slot)>;

    explicit UnitView(std::shared_ptr<UnitData> unit, SlotLookup slots = {});
    UnitView(const UnitView&) = delete;
    UnitView& operator=(const UnitView&) = delete;
    ~UnitView();

    const std::shared_ptr<UnitData>& Data() const { return data_; }
    // Once its unit is removed the view is done; the town view destroys it.
    bool Done() const { return data_->removed; }

    // One frame at `now`, `dt` seconds after the previous one.
    void Update(DateTime now, float dt);

    // What the renderer draws.
    const std::string& Visual() const { return visual_; }  // the body; empty: nothing to draw
    int AnimStatus() const { return animStatus_; }
    int Job() const { return job_; }
    bool BodyShown() const { return bodyShown_; }
    bool CartShown() const { return cartShown_; }
    Vector3 CartPosition() const { return cartPosition_; }
    const std::string& CartPicture() const { return cartPicture_; }
    // Health bar: created at the first change of health; drawn only below full health.
    std::optional<float> HealthBar() const { return healthBar_; }
    // Work progress bar while working; nothing otherwise.
    std::optional<float> WorkingBar() const { return workingBar_; }
    bool ResourcesBarShown() const { return resourcesBar_; }
    // The mood shown by the mood bar and how long it stays up.
    int MoodShown() const { return moodLevel_; }
    float MoodTimeLeft() const { return moodLeft_; }
    float HitTimeLeft() const { return hitLeft_; }
    // What the unit just handed in, rising from where it dropped it for kResourcesUpSeconds.
    struct ResourcesUp {
        std::string text;  // "+12", the largest amount
        std::string icon;  // that resource's icon
        Vector3 position;
        float timeLeft = 0;
    };
    const ResourcesUp& ResourcesUpShown() const { return resourcesUp_; }
    static constexpr float kResourcesUpSeconds = 0.75f;
    // Seconds of walking, for the alternating frames of the walk poses.
    float WalkClock() const { return walkClock_; }

    static constexpr float kMoodShowSeconds = 5;

  private:
    void OnStatusChanged(DateTime now);
    void ReleaseWaiter();
    void OnHealthChanged(int health, int healthMax, int delta);
    void OnStressChanged();
    void OnDropResource(const ResourceData& resources);

    std::shared_ptr<UnitData> data_;
    SlotLookup slots_;
    std::string visual_;
    std::string cartPicture_;
    UnitData::Status lastStatus_ = UnitData::Status::Idle;
    int animStatus_ = 0;
    int job_ = 0;
    bool bodyShown_ = true;
    bool cartShown_ = false;
    Vector3 cartPosition_;
    std::optional<float> healthBar_;
    std::optional<float> workingBar_;
    bool resourcesBar_ = false;
    int moodLevel_ = 0;
    float moodLeft_ = 0;
    float hitLeft_ = 0;
    float walkClock_ = 0;
    BuildingSlotView* servedBy_ = nullptr;  // the slot view whose waiter serves this unit
    std::size_t waiter_ = 0;
    Subscription health_;
    Subscription stress_;
    Subscription dropResource_;
    ResourcesUp resourcesUp_;
};

}  // namespace thornvale
