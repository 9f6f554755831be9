/*
 * Shows one finished building's upgrades and figures, with the next level of the selected item
 * previewed on the map. OnCreate resolves the building through its slot and SyncGameData fills the
 * popup, selecting the first tile if none is selected yet. SelectItem is the meeting point of tile
 * clicks, that first selection and finished upgrades, and it replaces the map highlight each time.
 * The subscription and the highlight both reach outside the popup, so dismissing and disabling
 * each release them.
 */
#include "ui/PopupUpgradeBuilding.h"

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "shell/BuildingSlotView.h"
#include "town/TownData.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/GUIManager.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

namespace {
constexpr Vector2 kUpgradeBuildingPopupSize{500, 720};
}

PopupUpgradeBuilding::PopupUpgradeBuilding() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kUpgradeBuildingPopupSize);
    // Positions count from the panel's centre with y growing downwards, so -720 / 2 + 40 = -320
    // puts the name 40 units below the top edge.
    nameText = &layout::AddLabel(bg, "NameText", {30, -kUpgradeBuildingPopupSize.y / 2 + 40},
                                 {kUpgradeBuildingPopupSize.x - 160, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {56, 56};
    icon->localPosition = {-kUpgradeBuildingPopupSize.x / 2 + 50, -kUpgradeBuildingPopupSize.y / 2 + 44};
    icon->depth = 2;
    scrollView = &bg.Add<ScrollView>("Items");
    scrollView->movement = ScrollView::Movement::Horizontal;
    scrollView->size = {kUpgradeBuildingPopupSize.x - 40, 130};
    scrollView->localPosition = {0, -200};
    grid = &scrollView->Content().Add<Grid>("Grid");
    grid->cellWidth = 106;
    grid->localPosition = {60, 65};  // the content starts at the view's top-left corner
    grid->Add<BuildingUpgradeItem>("Item").SetActive(false);
    selectSprite = &scrollView->Content().Add<Sprite>("SelectSprite");
    selectSprite->SetActive(false);
    upgradeItemInfo = &bg.Add<BuildingUpgradeItemInfo>("ItemInfo");
    upgradeItemInfo->localPosition = {0, -10};
    buildingStressInfo = &bg.Add<UIUnitStressInfo>("StressInfo");
    buildingStressInfo->localPosition = {0, 160};
    buildingResourcesText =
        &layout::AddLabel(bg, "BuildingResourcesText", {0, 200}, {kUpgradeBuildingPopupSize.x - 60, 26}, 18);
    workingResourcesText =
        &layout::AddLabel(bg, "WorkingResourcesText", {0, 230}, {kUpgradeBuildingPopupSize.x - 60, 26}, 18);
    workTimeText = &layout::AddLabelWithIcon(bg, "WorkTimeText", {-80, 265}, {140, 26}, 18, "icons/clock");
    openTimeText = &layout::AddLabelWithIcon(bg, "OpenTimeText", {120, 265}, {140, 26}, 18, "icons/day");
    auto& treasure = bg.Add<Button>("BtnTreasure");
    treasure.spriteName = "icons/treasure";
    treasure.size = {48, 48};
    treasure.depth = 3;
    treasure.localPosition = {-kUpgradeBuildingPopupSize.x / 2 + 40, kUpgradeBuildingPopupSize.y / 2 - 40};
    // The manager is looked up at click time through the parents the popup has then; without one
    // the tap does nothing.
    treasure.onClick.Add([this](Button&) {
        if (GUIManager* manager = GetInParents<GUIManager>()) manager->CreatePopup("PopupHidenTreasure");
    });
}

// Without a building argument the popup stays unfilled and subscribes to nothing.
void PopupUpgradeBuilding::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<std::shared_ptr<BuildingData>>(args, 0);
    const std::shared_ptr<BuildingData> b = arg ? *arg : nullptr;
    if (!b) return;
    SetBuildingIndex(b->id);
    nameText->SetText(GUIUtils::GetBuildingDisplayName(b->name));
    icon->spriteName = "icons/buildings/icon_building_" + b->name;
    // The handler captures this, so the subscription is kept in a member and dropped on closing.
    // Selecting the same tile again refreshes its details and moves the highlight; upgrades of
    // items other than the selected one are ignored here.
    itemUpgraded_ = b->OnItemUpgraded.Subscribe([this](const std::string& item) {
        if (selectedItem && selectedItem->item == item) SelectItem(*selectedItem);
    });
}

// Takes the building from the current town rather than from the caller. With no map, town or
// building in the slot, building becomes null and SyncGameData returns at once.
void PopupUpgradeBuilding::SetBuildingIndex(int index) {
    buildingIndex = index;
    const auto& map = MapData::current;
    const auto town = map ? map->GetWorkshopByIndex(0) : nullptr;
    building = town ? town->GetBuildingBySlot(index) : nullptr;
    SyncGameData();
}

void PopupUpgradeBuilding::SyncGameData() {
    if (destroyed || !building || !MapData::current) return;
    const auto config = building->GetConfig();
    if (!config) return;
    const auto tiles =
        FillItemTiles(*grid, *building, [this](BuildingUpgradeItem& clicked) { SelectItem(clicked); });
    // An existing selection survives a refresh. selectedItem is a raw pointer kept between calls,
    // so its tile has to outlive the refilling of the grid.
    if (!selectedItem && !tiles.empty()) SelectItem(*tiles.front());
    if (selectedItem) selectedItem->selectedObj->SetActive(true);

    buildingStressInfo->SetActive(config->stress.has_value());
    if (config->stress) buildingStressInfo->ShowValues(building->GetWorkingStress(nullptr), true);
    const auto slot = building->GetSlotConfig();
    buildingResourcesText->SetActive(slot && slot->hasResources);
    if (slot && slot->hasResources)
        buildingResourcesText->SetText(
            FormatText("{0}:{1}, {2}: {3}", {Localization::Get("vegetable"), building->resources.cargo,
                                             Localization::Get("price"), building->GetPrice()}));
    // A building whose work has a cost does not show its produce, even if it also has working
    // resources.
    const bool produces = config->workingResources && !config->workingCost;
    workingResourcesText->SetActive(produces);
    if (produces)
        workingResourcesText->SetText(GUIUtils::FormatResource(building->GetTotalWorkingResources(), false));
    // A work time of 90000 reaches FormatDuration as 90.
    workTimeText->SetText(GUIUtils::FormatDuration(building->GetWorkTime(nullptr) / 1000));
    ShowOpenState(*openTimeText, *building);
}

void PopupUpgradeBuilding::SelectItem(BuildingUpgradeItem& tile) {
    // The old tile loses its mark only if it is a different one, as the same tile may be selected
    // again after an upgrade.
    if (selectedItem && selectedItem != &tile) selectedItem->selectedObj->SetActive(false);
    selectedItem = &tile;
    tile.selectedObj->SetActive(true);
    selectSprite->localPosition = tile.localPosition;
    upgradeItemInfo->SetItem(building, tile.item);
    // The building on the map shows what the next level adds; selecting the same item again after an
    // upgrade moves the highlight on to the new next level.
    ClearHighlight();
    BuildingSlotView* view = GameServices::buildingSlot ? GameServices::buildingSlot(buildingIndex) : nullptr;
    if (!view || !building) return;
    // Remembers exactly what was lit. With the item at level 2 this records level 3; once that is
    // bought, the next call switches off level 3 from the record and lights level 4.
    highlight_ = Highlight{buildingIndex, tile.item, building->GetUpradeItemLevel(tile.item) + 1};
    view->HighLightItemVisual(highlight_->item, highlight_->level);
}

// Works from the stored slot, item and level, not from the current building, whose level may have
// risen since. The view is looked up anew, and the record is dropped even if the view is gone,
// which makes repeated calls harmless.
void PopupUpgradeBuilding::ClearHighlight() {
    if (!highlight_) return;
    if (BuildingSlotView* view =
            GameServices::buildingSlot ? GameServices::buildingSlot(highlight_->slot) : nullptr)
        view->DisableHighlight(highlight_->item, highlight_->level);
    highlight_.reset();
}

void PopupUpgradeBuilding::OnDismiss() {
    itemUpgraded_ = Subscription();
    ClearHighlight();
}

void PopupUpgradeBuilding::OnDisable() {
    PopupBase::OnDisable();
    itemUpgraded_ = Subscription();
    ClearHighlight();
    // The tile's mark goes before the pointer does, and the null pointer lets the next opening
    // select its first tile afresh.
    if (selectedItem) selectedItem->selectedObj->SetActive(false);
    selectedItem = nullptr;
    building.reset();
    buildingIndex = -1;
}

}  // namespace thornvale
