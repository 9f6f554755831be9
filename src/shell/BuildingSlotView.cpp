#include "shell/BuildingSlotView.h"

#include <algorithm>

#include "shell/MapComponents.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"

namespace thornvale {

Vector3 BuildingSlotView::Position() const {
    return authored_.Object().WorldPosition();
}

void BuildingSlotView::SetSlot(TownData& town) {
    data_ = town.GetBuildingBySlot(slot_);
    waiters.assign(authored_.waiterPaths.size(), 0);
    if (!IsUnlocked() && !unlockButton_) {
        unlockButton_ = true;
        unlockButtonShown_ = true;
    }
    colliderOn_ = true;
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
    OnDayChanged();
}

bool BuildingSlotView::IsUnlocked() const {
    return data_ && (data_->id > 0 || data_->name == "Home");
}

void BuildingSlotView::UpdateRequireSlot(const TownData& town,
                                         const std::function<const BuildingSlotView*(int)>& slotAt) {
    const auto& locking = town.lockingBuildings;
    if (std::find(locking.begin(), locking.end(), slot_) != locking.end()) {
        unlockButtonShown_ = false;
        return;
    }
    unlockButtonShown_ =
        std::all_of(authored_.requireSlots.begin(), authored_.requireSlots.end(), [&](int s) {
            const BuildingSlotView* other = slotAt(s);
            return other && other->IsUnlocked();
        });
}

BuildingSlotView::Look BuildingSlotView::GetLook() const {
    if (!data_ || data_->name.empty()) return Look::Locked;
    if (data_->removed) return Look::Removed;
    if (data_->IsInBuilding()) return Look::Construction;
    return Look::Built;
}

void BuildingSlotView::UpdateVisual() {
    if (IsUnlocked()) unlockButton_ = false;
    layers_.clear();
    lights_.clear();
    if (GetLook() != Look::Built) return;
    const std::string prefix = "buildings/" + data_->name;
    layers_.push_back(prefix + "_base");
    if (const auto config = data_->GetConfig())
        for (const auto& [item, itemConfig] : config->items) {
            const int level = data_->GetUpradeItemLevel(item);
            if (level > 0) layers_.push_back(prefix + "_item_" + item + "_" + std::to_string(level));
        }
    lights_ = prefix + "_lights";
}

void BuildingSlotView::OnDayChanged() {
    open_ = !data_ || data_->IsOpenning();
}

std::optional<PopupRequest> BuildingSlotView::OnBuildingSlotClick() const {
    if (unlockButton_ && !unlockButtonShown_) return std::nullopt;
    PopupRequest request;
    request.focus = Position();
    const auto config = data_ ? data_->GetConfig() : nullptr;
    if (!data_) {
        request.name = "PopupBuildBuilding";
        request.slot = slot_;
    } else if (data_->name == "ElixirMine") {
        request.name = "PopupMineInfo";
    } else if (data_->name.empty() || data_->IsInBuilding()) {
        request.name = "PopupBuildBuilding";
        request.slot = slot_;
    } else if (config && !config->units.empty()) {
        request.name = "PopupHireUnits";
    } else if (config && !config->items.empty()) {
        request.name = "PopupUpgradeBuilding";
    } else {
        request.name = "PopupBuildingInfo";
    }
    if (request.slot < 0) request.building = data_;
    return request;
}

}  // namespace thornvale
