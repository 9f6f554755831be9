#pragma once
// What a tap on a building slot opens, by the slot's state (the table is `BuildingSlotPopup`, which the
// map's taps use too).
#include "ui/GUIManager.h"
#include "ui/widgets/Label.h"
#include "units/BuildingData.h"

namespace thornvale {

// Opens the popup for building slot `slot` of the current town; null when there is no map or the
// popup's class is not registered.
PopupBase* OpenBuildingSlotPopup(GUIManager& manager, int slot);
// As if the player tapped slot `slot` (a popup handing over to it): the slot view's own tap while the
// map is shown (its popup through the window and the camera's move); without a map view, the table's
// popup at once.
void ClickBuildingSlot(GUIManager& manager, int slot);

// "building_info_" + the name, localised.
std::string BuildingDescription(const std::string& building);
// The slot's building kind, or an empty name when the slot is unknown.
std::string SlotBuildingName(int slot);
// Says on `text` (a label made by layout::AddLabelWithIcon) whether `building` is open: "Openning" under
// the sun, else "Closing" under the moon.
void ShowOpenState(Label& text, const BuildingData& building);

}  // namespace thornvale
