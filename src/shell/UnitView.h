#pragma once
// The view of one unit. The simulation alone decides where a unit is and what it does; every frame the
// view reads the unit's position on its path at the current time, turns to its direction of travel,
// picks the animation for its status and, while the unit works, walks it through the building's
// working spots. A mounted unit rides while it walks; a unit taking food or cargo to drop pushes its
// cart. It also keeps the small bars that follow the unit (health, work progress, carried elixir, mood,
// the needs being charged and those just charged). Every handler it attaches to the unit, and every bar,
// goes with the view.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "paths/BezierPathData.h"
#include "paths/FollowPathObject.h"
#include "platform/Event.h"
#include "town/StressData.h"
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

// The cart a unit pushes while it takes food or cargo to drop. It has no behaviour of its own: the unit
// view makes it the first time, then only shows, hides and moves it.
class MineCart : public FollowPathObject {
  public:
    std::string picture;
    bool active = false;
};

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
    // A unit whose kind rides: the mount's pictures ("units/" + Mount()), shown only while it walks,
    // the body seated on it, raised by kRiderRaise world units.
    const std::string& Mount() const { return mount_; }
    bool MountShown() const { return mountShown_; }
    static constexpr float kRiderRaise = 1.5f;
    // The cart while it is shown, else null.
    const MineCart* Cart() const { return cart_ && cart_->active ? &*cart_ : nullptr; }
    // How far ahead of the unit along its path the cart rolls: the length of a figure's arms and the
    // cart's shafts at the figures' drawn size.
    static constexpr float kCartLead = 3;
    // The working item the unit has in its hand: the slot view's item number `index`. It belongs to the
    // slot view and is only lent; while it is, it is drawn at the body's carry point, not at its place.
    struct CarriedItem {
        const BuildingSlotView* slot = nullptr;
        std::size_t index = 0;
    };
    const std::optional<CarriedItem>& WorkingItem() const { return workingItem_; }
    // Whether the body has a carry point for a working item of `building`'s working slot `slot` in
    // `status`: every body carries the item of a building its kind works at in its front hand on the
    // way to its working spot (from the store, where it picks it up); there it puts it back in place.
    bool GetWorkingItemSlot(const std::string& building, int slot, UnitData::Status status) const;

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
    // Seconds of moving, working or fighting, for the alternating frames of those poses.
    float WalkClock() const { return walkClock_; }

    static constexpr float kMoodShowSeconds = 5;

    // The needs a stay just charged, by StressData::TYPES ("+45"; empty: not charged), shown over the
    // unit: still for kStressChargedHold seconds, rising over kStressChargedRise, then gone.
    struct StressCharged {
        std::array<std::string, StressData::TYPES.size()> texts;
        float timeLeft = 0;
    };
    const StressCharged& StressChargedShown() const { return stressCharged_; }
    static constexpr float kStressChargedHold = 0.25f;
    static constexpr float kStressChargedRise = 0.5f;
    // While the unit works at a stress building: one row per need the stay charges, in the building's
    // order, filled to (the need now + the progress times the charge) / 100. Empty otherwise.
    struct StressChargingRow {
        std::size_t need = 0;  // index in StressData::TYPES
        int charged = 0;
        float value = 0;
    };
    std::span<const StressChargingRow> StressCharging() const {
        return {chargingRows_.data(), chargingCount_};
    }

  private:
    void OnStatusChanged(DateTime now);
    void MoveWorkingItem(UnitData::Status previous, BuildingSlotView* slot);
    void ReleaseWaiter();
    void OnHealthChanged(int health, int healthMax, int delta);
    void OnStressChanged(const StressData* stress, bool added);
    void ShowStressCharging(const StressData& stress);
    void OnDropResource(const ResourceData& resources);

    std::shared_ptr<UnitData> data_;
    SlotLookup slots_;
    std::string visual_;
    std::string mount_;
    UnitData::Status lastStatus_ = UnitData::Status::Idle;
    int animStatus_ = 0;
    int job_ = 0;
    bool bodyShown_ = true;
    bool mountShown_ = false;
    std::optional<MineCart> cart_;
    std::optional<CarriedItem> workingItem_;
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
    StressCharged stressCharged_;
    std::array<StressChargingRow, StressData::TYPES.size()> chargingRows_{};
    std::size_t chargingCount_ = 0;
};

}  // namespace thornvale
