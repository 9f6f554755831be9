/*
 * Turns a slot number into the popup, tap, name or texts that belong to it. A tap goes to the
 * map's slot view when there is one; otherwise the popup is chosen from the slot's building and
 * opened directly.
 */
#include "ui/BuildingSlotPopups.h"

#include "core/ConfigsManager.h"
#include "shell/BuildingSlotView.h"
#include "town/TownData.h"
#include "ui/GameServices.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

PopupBase* OpenBuildingSlotPopup(GUIManager& manager, int slot) {
    const auto town = TownData::Current();
    if (!town) return nullptr;
    const PopupRequest request = BuildingSlotPopup(town->GetBuildingBySlot(slot), slot);
    return manager.CreatePopup(request.name, request.Args());
}

void ClickBuildingSlot(GUIManager& manager, int slot) {
    // Both the lookup function and the view it returns may be absent, and either case falls back
    // to the popup.
    if (BuildingSlotView* view = GameServices::buildingSlot ? GameServices::buildingSlot(slot) : nullptr)
        view->OnBuildingSlotClick();
    else
        OpenBuildingSlotPopup(manager, slot);
}

std::string BuildingDescription(const std::string& building) {
    return Localization::Get("building_info_" + building);
}

std::string SlotBuildingName(int slot) {
    const auto& slots = ConfigsManager::buildingSlots;
    // The sign is tested before the cast, which would turn -1 into a huge index; an empty entry
    // also yields no name.
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)])
        return {};
    return slots[static_cast<std::size_t>(slot)]->name;
}

void ShowOpenState(Label& text, const BuildingData& building) {
    const bool open = building.IsOpenning();
    text.SetKey(open ? "Openning" : "Closing");
    if (auto* icon = text.Find<Sprite>("Icon")) icon->spriteName = open ? "icons/day" : "icons/night";
}

}  // namespace thornvale
