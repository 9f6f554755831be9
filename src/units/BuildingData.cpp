#include "units/BuildingData.h"

namespace thornvale {

ResourceData BuildingSlotResourcesData::GetResourcesAtSlot(int slot) const {
    const ResourceData* paid = slots_.Find(GetKey(slot));
    return paid ? *paid : ResourceData::zero;
}

void BuildingSlotResourcesData::ClearSlot(int slot) {
    if (ResourceData* paid = slots_.Find(GetKey(slot))) paid->Clear();
}

}  // namespace thornvale
