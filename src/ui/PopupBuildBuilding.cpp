/*
 * Shows one building slot and lets SyncGameData decide which of its states is on display. OnCreate
 * fills in what stays fixed while the popup is open, such as name, icon, needs and hourly rate,
 * then calls SyncGameData, which reads the slot from the current town again each time. A
 * successful build goes through the same method, so the switch from button to progress bar has a
 * single place. buildingIndex is the key to it all, and a negative value turns syncing off.
 */
#include "ui/PopupBuildBuilding.h"

#include "core/ConfigsManager.h"
#include "town/TownData.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/GUIManager.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/SlotConstruction.h"
#include "units/BuildingConfig.h"

namespace thornvale {

namespace {
constexpr Vector2 kBuildBuildingPopupSize{460, 560};
}

PopupBuildBuilding::PopupBuildBuilding() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kBuildBuildingPopupSize);
    nameText = &layout::AddLabel(bg, "NameText", {0, -kBuildBuildingPopupSize.y / 2 + 40},
                                 {kBuildBuildingPopupSize.x - 100, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {96, 96};
    icon->localPosition = {0, -140};
    icon->depth = 2;
    descText = &layout::AddLabel(bg, "DescText", {0, -50}, {kBuildBuildingPopupSize.x - 60, 60}, 19);
    stressInfo = &bg.Add<UIUnitStressInfo>("StressInfo");
    stressInfo->localPosition = {0, 10};
    resourceText = &layout::AddLabel(bg, "ResourceText", {0, 50}, {kBuildBuildingPopupSize.x - 60, 30}, 20);
    buildBtn = &bg.Add<CostButton>("BtnBuild", Vector2{200, 70}, "btn_build");
    buildBtn->localPosition = {0, 140};
    buildBtn->onClick.Add([this](Button&) { OnBuildClick(); });
    upgradingBar = &bg.Add<UpgradeSkipBar>("UpgradingBar", Vector2{kBuildBuildingPopupSize.x - 40, 50});
    // Same place as the build button; SyncGameData shows the bar only once the slot holds a
    // building.
    upgradingBar->localPosition = {0, 140};
    upgradingBar->SetActive(false);
}

void PopupBuildBuilding::OnCreate(const PopupArgs& args) {
    const int* slot = Arg<int>(args, 0);
    // Without a slot argument the index is -1, and SyncGameData returns before touching the
    // widgets.
    buildingIndex = slot ? *slot : -1;
    const auto town = TownData::Current();
    building = town ? town->GetBuildingBySlot(buildingIndex) : nullptr;
    buildingName = ShowConstructionOffer(buildingIndex, *buildBtn, *nameText, *descText);
    const auto config = ConfigsManager::GetBuildingConfig(buildingName);
    icon->spriteName = "icons/buildings/icon_building_" + buildingName;
    stressInfo->SetActive(config && config->stress);
    if (config && config->stress) stressInfo->ShowValues(*config->stress, true);
    const auto rate = config && config->workingResources
                          ? GUIUtils::FormatHourlyRate(*config->workingResources, config->workingTime)
                          : std::nullopt;
    resourceText->SetActive(rate.has_value());
    if (rate) resourceText->SetText(*rate);
    SyncGameData();
}

void PopupBuildBuilding::SyncGameData() {
    if (destroyed || buildingIndex < 0) return;
    const auto town = TownData::Current();
    if (!town) return;
    // Fetched again on each sync, because the slot may have gained a building since the popup
    // opened.
    building = town->GetBuildingBySlot(buildingIndex);
    if (building) buildBtn->SetActive(false);
    upgradingBar->SetActive(building != nullptr);
    if (!building) {
        ShowConstructionCost(*buildBtn, buildingIndex);
        buildBtn->SetCheck(town->CanUnlockBuilding(buildingIndex));
        return;
    }
    // A record under the building's own name means construction is still running; without one the
    // code falls through to the finished case.
    if (const auto record = building->GetUpgradingItem(building->name, -1)) {
        upgradingBar->SetData(building, record);
        return;
    }
    // Built: the slot's next popup takes over.
    const int slot = buildingIndex;
    // The manager is found and the slot copied before Dismiss: without a fade, closing deactivates
    // the popup at once and OnDisable resets buildingIndex to -1.
    GUIManager* manager = GetInParents<GUIManager>();
    Dismiss();
    if (manager) ClickBuildingSlot(*manager, slot);
}

void PopupBuildBuilding::OnBuildClick() {
    if (BuildInSlot(buildingIndex)) SyncGameData();
}

void PopupBuildBuilding::OnDisable() {
    PopupBase::OnDisable();
    // The popup object outlives its closing in the manager's cache, so it lets go of the slot and
    // its share of the building here.
    buildingIndex = -1;
    buildingName.clear();
    building.reset();
}

}  // namespace thornvale
