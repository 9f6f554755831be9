/*
 * Fills two popups that each describe one building, received as a shared pointer in the first
 * argument and released in OnDisable. PopupBuildingInfo writes nearly everything once in OnCreate
 * and leaves only the open state to SyncGameData. PopupMineInfo does the reverse: its stock,
 * occupancy and button change with the game, so they are rewritten on each sync. One test,
 * CanSendMiners, governs both the button's look and its click.
 */
#include "ui/PopupBuildingInfo.h"

#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/GUIManager.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

PopupBuildingInfo::PopupBuildingInfo() : PopupBase(kClassName) {
    constexpr Vector2 kSize{460, 440};
    Sprite& bg = layout::AddPopupPanel(*this, kSize);
    nameText = &layout::AddLabel(bg, "NameText", {0, -kSize.y / 2 + 40}, {kSize.x - 100, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {88, 88};
    icon->localPosition = {0, -100};
    icon->depth = 2;
    descText = &layout::AddLabel(bg, "DescText", {0, -10}, {kSize.x - 60, 60}, 19);
    stressInfo = &bg.Add<UIUnitStressInfo>("StressInfo");
    stressInfo->localPosition = {0, 50};
    resourceText = &layout::AddLabel(bg, "ResourceText", {0, 100}, {kSize.x - 60, 30}, 20);
    openTimeText = &layout::AddLabelWithIcon(bg, "OpenTimeText", {20, 150}, {120, 30}, 20, "icons/day");
}

void PopupBuildingInfo::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<std::shared_ptr<BuildingData>>(args, 0);
    building = arg ? *arg : nullptr;
    if (!building) return;
    buildingName = SlotBuildingName(building->id);
    // Falls back to the building's own name when its slot id yields none; the result also selects
    // the title, description and icon.
    if (buildingName.empty()) buildingName = building->name;
    nameText->SetText(GUIUtils::GetBuildingDisplayName(buildingName));
    descText->SetText(BuildingDescription(buildingName));
    icon->spriteName = "icons/buildings/icon_building_" + buildingName;
    const auto config = building->GetConfig();
    stressInfo->SetActive(config && config->stress);
    if (config && config->stress) {
        const auto town = TownData::Current();
        // A branch recharges what its primary building does.
        const auto primary = config->IsBranchBuilding() && town
                                 ? town->GetBuildingByName(config->primityBuilding, 0)
                                 : nullptr;
        // The primary's working stress is used only for a branch whose primary is found in the
        // current town; otherwise the values come from the building's own config.
        stressInfo->ShowValues(primary ? primary->GetWorkingStress(nullptr) : *config->stress, true);
    }
    const auto rate = config && config->workingResources
                          ? GUIUtils::FormatHourlyRate(*config->workingResources, config->workingTime)
                          : std::nullopt;
    // The line is hidden when the building has no working resources configured or the formatter
    // returns nothing.
    resourceText->SetActive(rate.has_value());
    if (rate) resourceText->SetText(*rate);
    SyncGameData();
}

void PopupBuildingInfo::SyncGameData() {
    if (destroyed || !building) return;
    // The rest of the popup was set when it opened and is not refreshed here.
    ShowOpenState(*openTimeText, *building);
}

void PopupBuildingInfo::OnDisable() {
    PopupBase::OnDisable();
    // The cached popup would otherwise keep its share of the building until it is opened again.
    building.reset();
    buildingName.clear();
}

PopupMineInfo::PopupMineInfo() : PopupBase(kClassName) {
    constexpr Vector2 kSize{460, 400};
    Sprite& bg = layout::AddPopupPanel(*this, kSize);
    auto& title = layout::AddLabel(bg, "NameText", {0, -kSize.y / 2 + 40}, {kSize.x - 100, 44}, 28);
    title.SetKey("ElixirMine");
    auto& mineIcon = bg.Add<Sprite>("Icon");
    mineIcon.spriteName = "icons/buildings/icon_building_ElixirMine";
    mineIcon.size = {80, 80};
    mineIcon.localPosition = {0, -90};
    mineIcon.depth = 2;
    descText = &layout::AddLabel(bg, "DescText", {0, -10}, {kSize.x - 60, 60}, 19);
    resourceText = &layout::AddLabel(bg, "ResourceText", {0, 40}, {kSize.x - 60, 30}, 20);
    workingUnitText = &layout::AddLabel(bg, "WorkingUnitText", {0, 76}, {kSize.x - 60, 30}, 20);
    mineBtn = &layout::AddButton(bg, "BtnMine", {0, 140}, {200, 60}, "btn_assign_miners");
    mineBtn->onClick.Add([this](Button&) {
        // Tested again at the click, because the mine may have changed since the last sync set the
        // button.
        if (!CanSendMiners()) return;
        const auto town = TownData::Current();
        GUIManager* manager = GetInParents<GUIManager>();
        if (!manager || !town) return;
        // The unit list is opened before this popup closes, because closing can run OnDisable and
        // clear the building that is passed on.
        manager->CreatePopup("PopupUnitsManager", {building, town->GetListCombatantUnits(0), true});
        Dismiss();
    });
}

void PopupMineInfo::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<std::shared_ptr<BuildingData>>(args, 0);
    building = arg ? *arg : nullptr;
    descText->SetText(BuildingDescription("ElixirMine"));
    SyncGameData();
}

bool PopupMineInfo::CanSendMiners() const {
    // A mine takes miners only while it exists, still has stock and reports a free waiting slot;
    // the null check comes first because the others dereference it.
    return building && !building->removed && building->resources > 0 && building->HasWaitSlot(true);
}

void PopupMineInfo::SyncGameData() {
    if (destroyed || !building) return;
    resourceText->SetText(GUIUtils::FormatResource(building->resources, false));
    // Waiting and working units are counted together against the sum of both kinds of places: 2
    // waiting and 3 working with 4 waiting and 5 working places give "5/9".
    const auto busy = building->waitingUnits.size() + building->workingUnits.size();
    workingUnitText->SetText(FormatText(
        "{0}/{1}",
        {static_cast<std::int64_t>(busy), building->GetWaitingSlotMax() + building->GetNumWorkingSlot()}));
    mineBtn->isEnabled = CanSendMiners();
}

void PopupMineInfo::OnDisable() {
    PopupBase::OnDisable();
    building.reset();
}

}  // namespace thornvale
