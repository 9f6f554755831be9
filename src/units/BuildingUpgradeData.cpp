/*
 * Carries a building's timed work from start to completion. The constructor sets the due time,
 * InitUpdateAction enters the record into the map's list and installs the step, and Update applies
 * the result to the building or the current town. A shared_ptr must already own the record when
 * InitUpdateAction runs, because it calls shared_from_this.
 */
#include "units/BuildingUpgradeData.h"

#include <utility>

#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {

BuildingUpgradeData::BuildingUpgradeData(UpgradeType type_, std::string name_, int level_, double seconds)
    : type(type_), name(std::move(name_)), level(level_) {
    startTime = GameData::Now();
    nextUpdateDate = startTime.AddSeconds(seconds);
    ignoreOffline = true;
}

void BuildingUpgradeData::InitUpdateAction(const std::shared_ptr<BuildingData>& building) {
    if (!MapData::AddData(shared_from_this())) return;
    // Weak links both ways: the building owns its records, and the record list must not keep either alive.
    std::weak_ptr<BuildingUpgradeData> self =
        std::static_pointer_cast<BuildingUpgradeData>(shared_from_this());
    std::weak_ptr<BuildingData> owner = building;
    updateAction = [self, owner] {
        if (const auto record = self.lock()) record->Update(owner.lock());
    };
}

void BuildingUpgradeData::Update(const std::shared_ptr<BuildingData>& building) {
    // Set before the null check, so a record whose building is gone is still marked removed.
    removed = true;
    if (!building) return;
    // This may drop the building's reference to the record; the pointer locked in updateAction
    // keeps it alive while type, name and level are read below.
    std::erase_if(building->upgrades, [this](const auto& upgrade) { return upgrade.get() == this; });
    const auto town = TownData::Current();
    switch (type) {
        case UpgradeType::HireUnit:
            if (town) town->AddUnit(name, building->id, level, building->position(), false);
            break;
        case UpgradeType::UpgradeItem:
            building->UpgradeItem(name);
            break;
        case UpgradeType::Build:
            if (town) town->ApplyUnlockBuilding(building);
            break;
    }
    MapData::modified = true;
}

}  // namespace thornvale
