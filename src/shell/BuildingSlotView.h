#pragma once
// The view of one building slot: locked (with an unlock button once the slots it waits for are
// unlocked), under construction, built (the building's pictures by item level, grey and empty at night
// while closed) or removed; and which popup a tap on it opens. Its handlers on the building and the town
// go with the view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/Event.h"
#include "shell/PopupOpener.h"

namespace thornvale {

class BuildingData;
class BuildingSlot;
class TownData;

class BuildingSlotView {
  public:
    enum class Look { Locked, Construction, Built, Removed };

    BuildingSlotView(const BuildingSlot& authored, int slot) : authored_(authored), slot_(slot) {}
    BuildingSlotView(const BuildingSlotView&) = delete;
    BuildingSlotView& operator=(const BuildingSlotView&) = delete;

    const BuildingSlot& Authored() const { return authored_; }
    int Slot() const { return slot_; }
    const std::shared_ptr<BuildingData>& Data() const { return data_; }
    Vector3 Position() const;

    // Binds the building at this slot of `town` (none while the slot is empty) and refreshes the look.
    void SetSlot(TownData& town);
    // A building stands here (the home counts from the start).
    bool IsUnlocked() const;
    // Shows the unlock button when the tutorial does not hold the slot and every required slot is
    // unlocked; `slotAt` finds the other slot views.
    void UpdateRequireSlot(const TownData& town, const std::function<const BuildingSlotView*(int)>& slotAt);

    Look GetLook() const;
    bool HasUnlockButton() const { return unlockButton_; }
    bool UnlockButtonShown() const { return unlockButton_ && unlockButtonShown_; }
    // False at night for a building open by day only (and the reverse): drawn grey, its figures hidden.
    bool Open() const { return open_; }
    bool ColliderOn() const { return colliderOn_; }
    // The building's pictures in drawing order: its base, then one overlay per item at its level.
    const std::vector<std::string>& Layers() const { return layers_; }
    const std::string& Lights() const { return lights_; }

    // The popup a tap opens, or nothing when the slot cannot be unlocked yet. The camera moves to the slot.
    std::optional<PopupRequest> OnBuildingSlotClick() const;

    // The unit each waiter of the building serves (0: none), one entry per authored waiter path.
    std::vector<int> waiters;

  private:
    void UpdateVisual();
    void OnDayChanged();

    const BuildingSlot& authored_;
    int slot_;
    std::shared_ptr<BuildingData> data_;
    bool unlockButton_ = false;
    bool unlockButtonShown_ = false;
    bool open_ = true;
    bool colliderOn_ = true;
    std::vector<std::string> layers_;
    std::string lights_;
    Subscription itemUpgraded_;
    Subscription removed_;
    Subscription newDay_;
    Subscription newNight_;
};

}  // namespace thornvale
