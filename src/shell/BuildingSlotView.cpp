/*
 * Turns the state of the building bound to one map slot into what is drawn there and what a tap on
 * it opens. SetSlot must bind a town before the building's state can show; it subscribes to the
 * building and town events, whose handlers rebuild the picture names or the open flag. Most
 * drawing state is cached that way, while Update advances the bounce, door, highlight clock and
 * crops each frame and decides when a hidden building appears. Taps run from OnBuildingSlotClick
 * through ClickRequest to the shared BuildingSlotPopup table.
 */
#include "shell/BuildingSlotView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "shell/MapComponents.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {

// Each slot draws its own delays, the same on every run.
BuildingSlotView::BuildingSlotView(const BuildingSlot& authored, int slot)
    : authored_(authored), slot_(slot), revealRandom_(std::uint64_t(slot) + 1) {
    // Slots with a town id of 0 or less show from the start; a positive id stays hidden until
    // Update finds its building due.
    revealed_ = authored_.townId <= 0;
    // An item lies just behind its spot, so the unit working there stands in front of it.
    if (authored_.workingSlots)
        for (const auto& spot : authored_.workingSlots->Children()) {
            workingSpots_.push_back(spot->WorldPosition());
            workingItems_.push_back({spot->WorldPosition() + Vector3{0.6f, 0, 0.6f}});
        }
}

Vector3 BuildingSlotView::Position() const {
    return authored_.Object().WorldPosition();
}

void BuildingSlotView::SetSlot(TownData& town) {
    data_ = town.GetBuildingBySlot(slot_);
    // Rebinding drops every waiter's assignment, so ids from the previous binding cannot linger.
    waiters.assign(authored_.waiterPaths.size(), 0);
    if (!IsUnlocked() && !unlockButton_) {
        unlockButton_ = true;
        unlockButtonShown_ = true;
    }
    colliderOn_ = true;
    // Dropped before the early return below, so a slot that is now empty keeps no handler on the
    // building it held before.
    itemUpgraded_.Reset();
    removed_.Reset();
    UpdateVisual();
    if (!data_) return;
    itemUpgraded_ = data_->OnItemUpgraded.Subscribe([this](const std::string&) { UpdateVisual(); });
    if (data_->removed) {
        colliderOn_ = false;
    } else {
        removed_ = data_->OnRemoved.Subscribe([this] {
            colliderOn_ = false;
            UpdateVisual();
        });
    }
    // Replacing the subscriptions listens once, however often the slot is bound.
    newDay_ = town.OnNewDayPassed.Subscribe([this] { OnDayChanged(); });
    newNight_ = town.OnNewNightPassed.Subscribe([this] { OnDayChanged(); });
    // The events only report later changes, so the current state is read once here.
    OnDayChanged();
}

bool BuildingSlotView::IsUnlocked() const {
    return data_ && (data_->id > 0 || data_->name == "Home");
}

void BuildingSlotView::UpdateRequireSlot(const TownData& town,
                                         const std::function<const BuildingSlotView*(int)>& slotAt) {
    // The lock list is checked first and wins even when every required slot is unlocked.
    const auto& locking = town.lockingBuildings;
    if (std::find(locking.begin(), locking.end(), slot_) != locking.end()) {
        unlockButtonShown_ = false;
        return;
    }
    // With no required slots this is true and the button shows; a required slot that `slotAt`
    // cannot find counts as locked.
    unlockButtonShown_ =
        std::all_of(authored_.requireSlots.begin(), authored_.requireSlots.end(), [&](int s) {
            const BuildingSlotView* other = slotAt(s);
            return other && other->IsUnlocked();
        });
}

// The order matters: removal shows even on a slot not revealed yet, and Hidden comes before
// Construction so an unrevealed building gives away no building site.
BuildingSlotView::Look BuildingSlotView::GetLook() const {
    if (!data_ || data_->name.empty()) return Look::Locked;
    if (data_->removed) return Look::Removed;
    if (!revealed_) return Look::Hidden;
    if (data_->IsInBuilding()) return Look::Construction;
    return Look::Built;
}

void BuildingSlotView::UpdateVisual() {
    if (IsUnlocked()) unlockButton_ = false;
    layers_.clear();
    lights_.clear();
    const bool built = GetLook() == Look::Built;
    // Runs before the early return so that items go inactive when the building stops being shown.
    // With a staff of 2 and three spots, items 0 and 1 are active.
    for (std::size_t i = 0; i < workingItems_.size(); ++i)
        workingItems_[i].active = built && IsUnlocked() && int(i) < data_->staff;
    if (!built) return;
    const std::string prefix = "buildings/" + data_->name;
    layers_.push_back({prefix + "_base"});
    if (HasDoor()) {
        doorAjar_ = prefix + "_door_ajar";
        doorWide_ = prefix + "_door_open";
        workingItemPicture_ = prefix + "_working_item";
    }
    const auto isHighlighted = [&](const std::string& item, int level) {
        return std::any_of(highlights_.begin(), highlights_.end(),
                           [&](const Highlight& h) { return h.item == item && h.level == level; });
    };
    if (const auto config = data_->GetConfig())
        for (const auto& [item, itemConfig] : config->items) {
            const int level = data_->GetUpradeItemLevel(item);
            // A highlighted level shows instead of the bought one, so the player sees what it adds.
            int shown = level;
            // With level 1 bought and level 2 highlighted, "fields" on "Farm" gives
            // "buildings/Farm_item_fields_2", marked highlighted. At level 0 without a highlight
            // the item adds no layer.
            for (const Highlight& h : highlights_)
                if (h.item == item) shown = h.level;
            if (shown > 0)
                layers_.push_back(
                    {prefix + "_item_" + item + "_" + std::to_string(shown), isHighlighted(item, shown)});
        }
    lights_ = prefix + "_lights";
}

void BuildingSlotView::HighLightItemVisual(const std::string& itemName, int itemLevel) {
    // Only a level the item has can be shown: past its last (or on a building not shown) nothing lights.
    const auto config = GetLook() == Look::Built ? data_->GetConfig() : nullptr;
    const BuildingItemConfig* item = config ? config->items.Find(itemName) : nullptr;
    if (!item || itemLevel < 1 || itemLevel > item->GetLevelMax()) return;
    // At most one highlight per item: a new level replaces the old one. Restarting the clock makes
    // the pulse begin at full opacity.
    std::erase_if(highlights_, [&](const Highlight& h) { return h.item == itemName; });
    highlights_.push_back({itemName, itemLevel});
    highlightClock_ = 0;
    UpdateVisual();
}

void BuildingSlotView::DisableHighlight(const std::string& itemName, int itemLevel) {
    // Both item and level must match, so a late call for an earlier level leaves a newer highlight
    // alone.
    std::erase_if(highlights_,
                  [&](const Highlight& h) { return h.item == itemName && h.level == itemLevel; });
    UpdateVisual();
}

float BuildingSlotView::HighlightAlpha() const {
    // For example, a clock of 1.5 s gives t = 0.5 and an opacity of 0.6.
    const float phase = std::fmod(highlightClock_, 2.0f);  // up for 1 s, back for 1 s
    const float t = phase < 1 ? phase : 2 - phase;
    return 1 - 0.8f * t;
}

bool BuildingSlotView::EnemyBuildingVisible(DateTime now) {
    if (!data_ || data_->name.empty() || data_->removed || data_->IsInBuilding()) return false;
    // Without a configured range of two values the building shows as soon as the map's clock
    // passes its finish.
    int delay = 0;
    if (ConfigsManager::town && ConfigsManager::town->aiBuildingVisualRandomDelay.size() >= 2) {
        const auto& range = ConfigsManager::town->aiBuildingVisualRandomDelay;
        // Five seconds after the finish, a look succeeds only if its draw is below 5; a failed
        // look is simply repeated next frame.
        delay = revealRandom_.Next(range[0], range[1]);  // drawn anew at every look
    }
    // The finish was stamped on the map's clock, so it is compared on that clock.
    const DateTime mapNow = MapData::current ? MapData::current->crTime : now;
    return mapNow > data_->unlockTime.AddSeconds(delay);
}

void BuildingSlotView::OnDayChanged() {
    // An empty slot counts as open.
    open_ = !data_ || data_->IsOpenning();
}

int MarketSlot() {
    const auto& slots = ConfigsManager::buildingSlots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->townId == 0 && slots[i]->name == "Market") return int(i);
    return -1;
}

PopupRequest BuildingSlotPopup(const std::shared_ptr<BuildingData>& building, int slot) {
    PopupRequest request;
    const auto config = building ? building->GetConfig() : nullptr;
    // MarketSlot gives -1 when there is no market, so the `slot >= 0` test keeps a slot of -1 from
    // matching it.
    if (slot >= 0 && slot == MarketSlot()) {
        request.name = kUpgradePanelName;
        request.slot = kMarketPanelIndex;
        return request;
    } else if (building && building->IsElixirMine()) {
        request.name = "PopupMineInfo";
    } else if (!building || building->name.empty() || building->IsInBuilding()) {
        request.name = "PopupBuildBuilding";
        request.slot = slot;
        return request;
    } else if (config && !config->units.empty()) {
        request.name = "PopupHireUnits";
    } else if (config && !config->items.empty()) {
        request.name = "PopupUpgradeBuilding";
    } else {
        request.name = "PopupBuildingInfo";
    }
    request.building = building;
    return request;
}

std::optional<PopupRequest> BuildingSlotView::ClickRequest() const {
    // The button flag is cleared once the slot is unlocked, so this only turns away locked slots
    // whose button is not showing.
    if (unlockButton_ && !unlockButtonShown_) return std::nullopt;
    PopupRequest request = BuildingSlotPopup(data_, slot_);
    // The panel glides the camera onto the market as it slides in.
    if (request.name != kUpgradePanelName) request.focus = Position();
    return request;
}

bool BuildingSlotView::OnBuildingSlotClick() {
    const auto request = ClickRequest();
    if (!request) return false;
    if (request->name == kUpgradePanelName) PlayClickAnim();
    if (openPopup) openPopup(*request);
    // True means the slot accepted the tap, even if no `openPopup` handler is set.
    return true;
}

void BuildingSlotView::UpdateCrops(DateTime now) {
    const bool farm = data_ && data_->name == "Farm" && GetLook() == Look::Built;
    const std::size_t fields = farm ? std::size_t(std::max(0, data_->GetUpradeItemLevel("fields"))) : 0;
    crops_.resize(fields);  // no allocation once the fields are bought
    const auto town = fields > 0 ? TownData::Current() : nullptr;
    for (std::size_t i = 0; i < fields; ++i) {
        // The first worker inside on this field's slot; its crop grows with its work and drops back after.
        float rate = 0;
        for (const int id : data_->workingUnits) {
            const auto unit = town ? town->GetUnitById(id) : nullptr;
            if (!unit || unit->slot != int(i)) continue;
            if (unit->status == UnitData::Status::Working)
                rate = std::clamp(unit->GetCurrentProgress(now), 0.0f, 1.0f);
            // Only the first unit on this slot counts, so the search ends even if that unit is not
            // working and the field stays bare.
            break;
        }
        // Any progress above 0 shows at least stage 1: 0.1 gives 1, 0.5 gives 3, and 1.0 would
        // give 5 but is capped at 4.
        crops_[i] = rate > 0 ? std::min(kCropStages, 1 + int(rate * kCropStages)) : 0;
    }
}

void BuildingSlotView::OpenDoor() {
    doorOpen_ = true;
    doorSwing_ = 0;
}

const std::string* BuildingSlotView::DoorPicture() const {
    // The pointers refer to members filled by UpdateVisual, so asking for the picture each frame
    // builds no string.
    if (doorSwing_ <= 0 || doorAjar_.empty()) return nullptr;
    return doorSwing_ < 1 ? &doorAjar_ : &doorWide_;
}

void BuildingSlotView::Update(DateTime now, float dt) {
    clickLeft_ = std::max(0.0f, clickLeft_ - dt);
    // Open while someone comes in: the first to come in opens it, and it shuts once nobody does.
    if (comingIn_ && !doorOpen_) OpenDoor();
    if (!comingIn_ && doorOpen_) CloseDoor();
    // The report lasts one frame: unless UnitComingIn is called again before the next Update, the
    // door starts to close.
    comingIn_ = false;
    // A frame of 0.05 s moves the door by 0.2, so a full swing takes five such frames.
    const float swing = dt / kDoorSwingSeconds;
    doorSwing_ = std::clamp(doorSwing_ + (doorOpen_ ? swing : -swing), 0.0f, 1.0f);
    highlightClock_ += dt;
    UpdateCrops(now);
    if (revealed_) return;
    // Remembers whether this is the first check, so a building already due then appears without
    // the bounce.
    const bool first = !revealChecked_;
    revealChecked_ = true;
    if (!EnemyBuildingVisible(now)) return;
    revealed_ = true;
    // The layers were left empty while the look was Hidden, so they must be built now.
    UpdateVisual();
    // It pops up: the same swell as a tap, the unlock motion of a neighbour's building.
    if (!first) PlayClickAnim();
}

float BuildingSlotView::ClickScale() const {
    if (clickLeft_ <= 0) return 1;
    const float t = 1 - clickLeft_ / kClickSeconds;  // 0 at the tap, 1 at rest
    // The sine is 0 at both ends, so the scale starts and ends at 1, and the (1 - t) factor shifts
    // the peak towards the tap. Halfway through, at t = 0.5, the scale is 1.06.
    return 1 + 0.12f * std::sin(std::numbers::pi_v<float> * t) * (1 - t);
}

}  // namespace thornvale
