#include "ui/BuildingSlotPopups.h"

#include "core/ConfigsManager.h"
#include "town/TownData.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

PopupBase* OpenBuildingSlotPopup(GUIManager& manager, int slot) {
    const auto town = TownData::Current();
    if (!town) return nullptr;
    const auto building = town->GetBuildingBySlot(slot);
    if (building && building->IsElixirMine()) return manager.CreatePopup("PopupMineInfo", {building});
    if (!building || building->name.empty() || building->IsInBuilding())
        return manager.CreatePopup("PopupBuildBuilding", {slot});
    const auto config = building->GetConfig();
    if (config && !config->units.empty()) return manager.CreatePopup("PopupHireUnits", {building});
    if (config && !config->items.empty()) return manager.CreatePopup("PopupUpgradeBuilding", {building});
    return manager.CreatePopup("PopupBuildingInfo", {building});
}

std::string BuildingDescription(const std::string& building) {
    return Localization::Get("building_info_" + building);
}

std::string SlotBuildingName(int slot) {
    const auto& slots = ConfigsManager::buildingSlots;
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)])
        return {};
    return slots[static_cast<std::size_t>(slot)]->name;
}

}  // namespace thornvale
