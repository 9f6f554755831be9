/*
 * Presents and carries out the construction of the building that belongs to a town slot. The slot
 * number is turned into a building name, which leads to its configuration and texts, while the
 * cost comes from the current town.
 */
#include "ui/SlotConstruction.h"

#include <optional>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/GUIUtils.h"
#include "units/BuildingConfig.h"

namespace thornvale {

// Without a configuration the time shown is 0, and without a town the cost shown is empty.
void ShowConstructionCost(CostButton& button, int slot) {
    const auto town = TownData::Current();
    const auto config = ConfigsManager::GetBuildingConfig(SlotBuildingName(slot));
    // A free building (no construction cost) costs an empty bundle and takes no time.
    const std::optional<ResourceData> cost = town ? town->GetUnlockCost(slot) : std::nullopt;
    button.SetCost(cost.value_or(ResourceData{}), config ? config->GetUnlockTime() : 0);
}

std::string ShowConstructionOffer(int slot, CostButton& button, Label& name, Label& description) {
    const std::string building = SlotBuildingName(slot);
    ShowConstructionCost(button, slot);
    name.SetText(GUIUtils::GetBuildingDisplayName(building));
    description.SetText(BuildingDescription(building));
    // A branch waits for its primary building.
    const auto town = TownData::Current();
    const auto config = ConfigsManager::GetBuildingConfig(building);
    // The button is hidden only when the primary building is known to be missing: a count of 0
    // hides it, 1 shows it. Name, description and cost are filled in either way.
    const bool branchWaits =
        config && config->IsBranchBuilding() && town && town->CountBuilding(config->primityBuilding, 0) == 0;
    button.SetActive(!branchWaits);
    return building;
}

bool BuildInSlot(int slot) {
    const auto town = TownData::Current();
    if (!town || town->CanUnlockBuilding(slot)) return false;
    town->UnlockBuilding(slot, false);
    // Set only once the town has changed; a refused call returns earlier and leaves the flag
    // alone.
    MapData::modified = true;
    return true;
}

}  // namespace thornvale
