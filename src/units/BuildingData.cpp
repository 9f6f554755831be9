#include "units/BuildingData.h"

#include "core/ConfigsManager.h"

namespace thornvale {

ResourceData BuildingSlotResourcesData::GetResourcesAtSlot(int slot) const {
    const ResourceData* paid = slots_.Find(GetKey(slot));
    return paid ? *paid : ResourceData::zero;
}

void BuildingSlotResourcesData::ClearSlot(int slot) {
    if (ResourceData* paid = slots_.Find(GetKey(slot))) paid->Clear();
}

}  // namespace thornvale

namespace thornvale {

Vector3 BuildingData::position() const {
    const auto& slots = ConfigsManager::buildingSlots;
    if (id < 0 || static_cast<std::size_t>(id) >= slots.size() || !slots[static_cast<std::size_t>(id)]) return {};
    return slots[static_cast<std::size_t>(id)]->position;
}

bool BuildingData::IsInBuilding() const {
    for (const auto& upgrade : upgrades)
        if (upgrade && upgrade->type == BuildingUpgradeData::UpgradeType::Build) return !upgrade->removed;
    return false;
}

}  // namespace thornvale
