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

#include "core/DateTime.h"
#include "core/Vector3.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "shell/PopupOpener.h"

namespace thornvale {

class BuildingData;
class BuildingSlot;
class TownData;

// The upgrade panel's index for the market: the panel shows the map's market slot for it.
inline constexpr int kMarketPanelIndex = 100;
// The game screen's slide-in upgrade panel, which views ask for by name like a popup.
inline constexpr const char* kUpgradePanelName = "BuildingUpgradeGroup";
// The map's market slot (the player's "Market" among the exported slots), or -1.
int MarketSlot();

// The popup for building slot `slot` holding `building` (none while the slot is empty), the first that
// applies: the upgrade panel on its market entry for the market's slot, whatever its state (the panel
// builds it too); the mine's for the elixir mine; the construction popup (by slot index) for an empty
// slot or one under construction; then the hiring, upgrade or information popup by what the building's
// configuration offers. Every way of opening a slot goes through this one table.
PopupRequest BuildingSlotPopup(const std::shared_ptr<BuildingData>& building, int slot);

class BuildingSlotView {
  public:
    // Hidden: a neighbour's building not shown yet.
    enum class Look { Locked, Construction, Built, Removed, Hidden };

    BuildingSlotView(const BuildingSlot& authored, int slot);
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
    // Taps reach the slot: not once its building is removed, nor while a neighbour's building waits to show.
    bool ColliderOn() const { return colliderOn_ && revealed_; }
    // One picture of the building; a highlighted one pulses green (an item the upgrade popup shows).
    struct Layer {
        std::string picture;
        bool highlighted = false;
    };
    // The building's pictures in drawing order: its base, then one overlay per item at its level.
    const std::vector<Layer>& Layers() const { return layers_; }
    // The highlight's green and its opacity now: a 1 s ping-pong from 1 to 0.2.
    float HighlightAlpha() const;

    // Shows item `itemName` at `itemLevel` highlighted, bought or not; DisableHighlight returns it to its
    // bought look (an item not bought yet disappears again).
    void HighLightItemVisual(const std::string& itemName, int itemLevel);
    void DisableHighlight(const std::string& itemName, int itemLevel);

    // The farm's crops: per field bought, the growth stage of its crop (0: bare rows, up to kCropStages
    // ripe), sampled each frame from the progress of the worker working that field's slot.
    const std::vector<int>& CropStages() const { return crops_; }
    static constexpr int kCropStages = 4;

    // The door units come in by (a slot with working spots has one). It is "open" while a unit of the
    // building is coming in, which the town view reports each frame before the slot's Update; opening
    // puts it back at rest and swings it wide over kDoorSwingSeconds, closing swings it shut.
    bool HasDoor() const { return !workingSpots_.empty(); }
    void UnitComingIn() { comingIn_ = true; }
    void OpenDoor();
    void CloseDoor() { doorOpen_ = false; }
    bool DoorOpen() const { return doorOpen_; }
    // 0 shut, 1 wide open.
    float DoorSwing() const { return doorSwing_; }
    // The door's picture now, or null while it is shut: ajar as it swings, then open.
    const std::string* DoorPicture() const;
    static constexpr float kDoorSwingSeconds = 0.25f;

    // One working item per working spot, lying by it while the spot's place is staffed (its number below
    // the building's staff) on a building that is shown.
    struct WorkingItem {
        Vector3 position;
        bool active = false;
    };
    const std::vector<WorkingItem>& WorkingItems() const { return workingItems_; }
    const std::string& WorkingItemPicture() const { return workingItemPicture_; }

    // A neighbour's building shows only some seconds after it was finished, so they appear one by one;
    // one already standing when the slot is first bound shows at once.
    bool Revealed() const { return revealed_; }
    const std::string& Lights() const { return lights_; }

    // What a tap on the slot opens (BuildingSlotPopup, with the slot's position for the camera; the market
    // bounces and leaves the camera to its panel), or nothing when the slot cannot be unlocked yet.
    std::optional<PopupRequest> ClickRequest() const;
    // A tap on the slot, or a popup handing over to it (a construction that finished): opens what
    // ClickRequest says through `openPopup`. False when the slot ignored it.
    bool OnBuildingSlotClick();
    // Opens a slot's popup and moves the camera; set by the town view.
    std::function<void(const PopupRequest&)> openPopup;

    // The "clicked" bounce: the building swells and settles back over kClickSeconds.
    void PlayClickAnim() { clickLeft_ = kClickSeconds; }
    // One frame: the bounce settles, the door follows the units coming in, a neighbour's building may show.
    void Update(DateTime now, float dt);
    // The building's drawing scale about its foot: 1 at rest.
    float ClickScale() const;
    static constexpr float kClickSeconds = 0.3f;

    // The unit each waiter of the building serves (0: none), one entry per authored waiter path.
    std::vector<int> waiters;

  private:
    void UpdateVisual();
    bool EnemyBuildingVisible(DateTime now);
    void UpdateCrops(DateTime now);
    void OnDayChanged();

    const BuildingSlot& authored_;
    int slot_;
    std::shared_ptr<BuildingData> data_;
    bool unlockButton_ = false;
    bool unlockButtonShown_ = false;
    bool open_ = true;
    bool colliderOn_ = true;
    float clickLeft_ = 0;
    float highlightClock_ = 0;
    bool revealed_ = true;
    bool revealChecked_ = false;
    Random revealRandom_;
    struct Highlight {
        std::string item;
        int level;
    };
    std::vector<Highlight> highlights_;
    std::vector<Layer> layers_;
    std::vector<int> crops_;
    std::string lights_;
    std::vector<Vector3> workingSpots_;
    std::vector<WorkingItem> workingItems_;
    std::string workingItemPicture_;
    std::string doorAjar_, doorWide_;
    bool comingIn_ = false;
    bool doorOpen_ = false;
    float doorSwing_ = 0;
    Subscription itemUpgraded_;
    Subscription removed_;
    Subscription newDay_;
    Subscription newNight_;
};

}  // namespace thornvale
