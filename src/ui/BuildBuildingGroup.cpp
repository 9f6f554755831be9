/*
 * Offers to build on an empty slot and follows a running construction to its end. SetBuildingIndex
 * picks the slot and fills in the offer, SyncGameData looks the building up again, and
 * ShowProgress draws the bar. wasBuilding_ links them: once a construction has been seen, Update
 * polls it every frame, and its disappearance makes SyncGameData reopen the upgrade panel.
 */
#include "ui/BuildBuildingGroup.h"

#include "core/GameData.h"
#include "town/TownData.h"
#include "ui/BuildingUpgradeGroup.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/SlotConstruction.h"
#include "units/BuildingData.h"

namespace thornvale {

namespace {
constexpr float kWidth = 480;
}

BuildBuildingGroup::BuildBuildingGroup() : GameDataObject("BuildGrp") {
    nameText = &layout::AddLabel(*this, "NameText", {0, 0}, {kWidth - 60, 40}, 26);
    descText = &layout::AddLabel(*this, "DescText", {0, 50}, {kWidth - 40, 60}, 18);
    buildBtn = &Add<CostButton>("BtnBuild", Vector2{200, 70}, "btn_build");
    buildBtn->localPosition = {0, 150};
    buildBtn->onClick.Add([this](Button&) { OnBuildClick(); });
    buildCostText = buildBtn->costText;
    buildProgressBar = &Add<ProgressBar>("BuildProgressBar");
    buildProgressBar->size = {kWidth - 80, 28};
    buildProgressBar->localPosition = {0, 140};
    buildTimeText = &layout::AddLabel(*this, "BuildTimeText", {0, 176}, {kWidth - 80, 26}, 18);
    buildProgressBar->SetActive(false);
    buildTimeText->SetActive(false);
}

void BuildBuildingGroup::SetBuildingIndex(int index) {
    buildingIndex = index;
    building.reset();
    buildingName.clear();
    // Cleared with the slot, so a finished building in the newly chosen slot is not taken for a
    // construction that has just ended.
    wasBuilding_ = false;
    if (index < 0) return;
    const auto town = TownData::Current();
    building = town ? town->GetBuildingBySlot(index) : nullptr;
    buildingName = ShowConstructionOffer(index, *buildBtn, *nameText, *descText);
    SyncGameData();
}

void BuildBuildingGroup::SyncGameData() {
    if (buildingIndex < 0) return;
    const auto town = TownData::Current();
    if (!town) return;
    building = town->GetBuildingBySlot(buildingIndex);
    if (building) buildBtn->SetActive(false);
    if (!building) buildBtn->SetCheck(town->CanUnlockBuilding(buildingIndex));
    if (ShowProgress()) {
        wasBuilding_ = true;
        return;
    }
    // Only a construction seen running earlier counts as ended; a building that already stood when
    // the slot was chosen stops here.
    if (!building || !wasBuilding_) return;
    // Built: the panel reopens for the slot and shows the new building.
    const int slot = buildingIndex;
    // The panel is found and the slot number saved before SetBuildingIndex(-1) wipes this group's
    // state. Show(false, -1) has to come first, because the panel ignores a call for the slot it
    // already shows.
    BuildingUpgradeGroup* panel = GetInParents<BuildingUpgradeGroup>();
    if (!panel) panel = BuildingUpgradeGroup::instance;
    SetBuildingIndex(-1);
    if (!panel) return;
    panel->Show(false, -1);
    panel->Show(true, slot);
}

bool BuildBuildingGroup::ShowProgress() {
    const auto record = building ? building->GetUpgradingItem(building->name, -1) : nullptr;
    buildProgressBar->SetActive(record != nullptr);
    buildTimeText->SetActive(record != nullptr);
    if (!record) return false;
    const DateTime now = GameData::Now();
    buildProgressBar->value = record->GetCurrentProgress(now);
    const TimeSpan left = record->nextUpdateDate - now;
    // A record can outlast its end date until the town settles it; the time left then stays at
    // zero instead of going negative.
    buildTimeText->SetText(GUIUtils::FormatTimeSpan(left < TimeSpan() ? TimeSpan() : left));
    return true;
}

void BuildBuildingGroup::Update(float dt) {
    GameDataObject::Update(dt);
    // The bar moves with the clock; the end of the construction is seen the frame it happens.
    if (buildingIndex >= 0 && wasBuilding_ && !ShowProgress()) SyncGameData();
}

void BuildBuildingGroup::OnBuildClick() {
    // An immediate refresh finds the new building, hides the button and sets wasBuilding_, which
    // starts the polling in Update.
    if (BuildInSlot(buildingIndex)) SyncGameData();
}

void BuildBuildingGroup::OnDisable() {
    GameDataObject::OnDisable();
    // Forgetting the slot makes the upgrade panel see a different index next time and set this
    // group up afresh.
    SetBuildingIndex(-1);
}

}  // namespace thornvale
