/*
 * Slides a panel in from the bottom edge for one building slot, showing either the construction
 * group or the building's upgrade items. Show is the way in and out: it stores the slot through
 * SetBuildingIndex, which fetches the building and refreshes the contents, then starts the slide
 * and moves the camera. A buildingIndex of -1 means closed, and Show ignores a call for the index
 * it already has, so every way of closing has to bring it back to -1.
 */
#include "ui/BuildingUpgradeGroup.h"

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "shell/BuildingSlotView.h"
#include "town/TownData.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

BuildingUpgradeGroup* BuildingUpgradeGroup::instance = nullptr;

BuildingUpgradeGroup::BuildingUpgradeGroup(Vector2 designSize)
    : GameDataObject("BuildingUpgradeGroup"), designSize_(designSize) {
    // The first panel made keeps the pointer, and a later one does not replace it while it lives.
    if (!instance) instance = this;
    size = designSize;
    pivot = {0, 0};
    depth = 50;
    auto& backdrop = Add<Sprite>("Backdrop");
    backdrop.color = Color::Hex(0x000000, 90);
    backdrop.size = designSize;
    backdrop.pivot = {0, 0};
    EventListener::Get(backdrop).onPress = [this](Node&, const PointerEvent&) { Close(); };
    backdrop.interactive = false;  // takes presses only while the panel is shown
    bgSprite = &backdrop;

    const Vector2 panel{designSize.x - 20, kEndHeight};
    auto& slider = layout::AddBackground(*this, panel);
    slider.SetName("Slide");
    // The pivot is on the top edge, so at the slide's start, y equal to the screen height, the
    // whole panel lies below the screen.
    slider.pivot = {0.5f, 0};
    slide = &slider;
    buildingNameText = &layout::AddLabel(slider, "BuildingNameText", {0, 36}, {panel.x - 100, 40}, 26);
    buildingDescText = &layout::AddLabel(slider, "BuildingDescText", {0, 80}, {panel.x - 60, 44}, 18);
    buildingStressInfo = &slider.Add<UIUnitStressInfo>("StressInfo");
    buildingStressInfo->localPosition = {0, 126};
    buildingResourcesText =
        &layout::AddLabel(slider, "BuildingResourcesText", {0, 160}, {panel.x - 60, 26}, 18);
    upgradeGrp = &slider.Add("UpgradeGrp");
    scrollView = &upgradeGrp->Add<ScrollView>("Items");
    scrollView->movement = ScrollView::Movement::Horizontal;
    scrollView->size = {panel.x - 40, 130};
    scrollView->localPosition = {0, 250};
    grid = &scrollView->Content().Add<Grid>("Grid");
    grid->cellWidth = 106;
    grid->localPosition = {60, 65};  // the content starts at the view's top-left corner
    upgradeItemInfo = &upgradeGrp->Add<BuildingUpgradeItemInfo>("ItemInfo");
    upgradeItemInfo->localPosition = {0, 460};
    buildGrp = &slider.Add<BuildBuildingGroup>();
    buildGrp->localPosition = {0, 230};
    buildGrp->SetActive(false);
    auto& close = layout::AddCloseButton(slider, {panel.x, 0});
    close.localPosition = {panel.x / 2 - 16, 16};
    close.onClick.Add([this](Button&) { Close(); });

    tween = &slider.AddTween<TweenPosition>();
    tween->duration = kSlideTime;
    slider.SetActive(false);
    SetActive(false);  // its backdrop darkens the screen only while the panel is out
}

BuildingUpgradeGroup::~BuildingUpgradeGroup() {
    if (instance == this) instance = nullptr;
}

void BuildingUpgradeGroup::Show(bool show, int index) {
    // The lock stops opening only; a panel already out can still be closed.
    if (show && locked) return;
    if (index == kMarketPanelIndex) {
        index = MarketSlot();
        if (index < 0) return;  // a map without a market has no entry for it
    }
    // Compared after the market index has become a real slot, so asking for the market while its
    // slot is shown changes nothing.
    if (index == buildingIndex) return;
    SetBuildingIndex(index);
    SetActive(true);
    tween->from = {designSize_.x / 2, designSize_.y};
    tween->to = {designSize_.x / 2, designSize_.y - kEndHeight};
    if (show) {
        bgSprite->interactive = true;
        slide->SetActive(true);
        // Drops the callback of a close that is still sliding, which would otherwise hide the
        // panel again when this slide ends.
        tween->SetOnFinished({});
        tween->PlayForward();
        tween->ResetToBeginning();
        target_.reset();
        // A slot not built yet is glided onto all the same.
        const auto& slots = ConfigsManager::buildingSlots;
        // A standing building gives its own position, and the slot's configured one is used only
        // without it. With neither, or with no camera, the view stays where it is.
        if (building_)
            target_ = building_->position();
        else if (index >= 0 && std::size_t(index) < slots.size() && slots[std::size_t(index)])
            target_ = slots[std::size_t(index)]->position;
        if (GameServices::camera && target_)
            GameServices::camera->TweenCameraFocusToPoint(*target_, kSlideTime);
    } else {
        // Presses pass through as soon as closing starts, while the nodes stay active until the
        // slide has ended so that it can be seen.
        bgSprite->interactive = false;
        tween->SetOnFinished(
            [this] {
                slide->SetActive(false);
                SetActive(false);
            },
            true);
        tween->PlayReverse();
        target_.reset();
    }
}

void BuildingUpgradeGroup::SetBuildingIndex(int index) {
    // Goes first, since the marked tile and the item details belong to the building being left.
    ClearSelection();
    building_.reset();
    buildingIndex = index;
    if (index < 0) return;
    const auto town = MapData::current ? MapData::current->GetWorkshopByIndex(0) : nullptr;
    building_ = town ? town->GetBuildingBySlot(index) : nullptr;
    // Looked up by the slot's building name, so the stress values also appear for a slot with
    // nothing built on it.
    const auto config = ConfigsManager::GetBuildingConfig(SlotBuildingName(index));
    buildingStressInfo->SetActive(config && config->stress);
    if (config && config->stress) buildingStressInfo->ShowValues(*config->stress, true);
    SyncGameData();
}

void BuildingUpgradeGroup::SyncGameData() {
    if (!MapData::current || buildingIndex < 0) return;
    const std::string name = SlotBuildingName(buildingIndex);
    buildingNameText->SetText(name);
    buildingDescText->SetText(BuildingDescription(name));
    const auto config = ConfigsManager::GetBuildingConfig(name);
    // Until its building stands, the slot shows what it costs to build and how far the work is.
    const bool toBuild = !building_ || building_->IsInBuilding();
    buildGrp->SetActive(toBuild);
    // Only a changed slot is passed on. Doing it at every refresh would clear the group's memory
    // of a running construction, and its end would go unnoticed.
    if (toBuild && buildGrp->buildingIndex != buildingIndex) buildGrp->SetBuildingIndex(buildingIndex);
    // toBuild is false only when building_ exists, which is what makes the dereference below
    // valid.
    const bool hasItems = !toBuild && config && !config->items.empty();
    upgradeGrp->SetActive(hasItems);
    if (hasItems) {
        const auto tiles =
            FillItemTiles(*grid, *building_, [this](BuildingUpgradeItem& tile) { SelectItem(tile); });
        // A refresh keeps the player's selection; the first tile is chosen only when nothing is
        // selected.
        if (!selectedItem_ && !tiles.empty()) SelectItem(*tiles.front());
    }
    const auto slot = building_ ? building_->GetSlotConfig() : nullptr;
    buildingResourcesText->SetActive(slot && slot->hasResources);
    if (slot && slot->hasResources)
        buildingResourcesText->SetText(
            FormatText("{0}:{1}, {2}: {3}", {Localization::Get("vegetable"), building_->resources.cargo,
                                             Localization::Get("price"), building_->GetPrice()}));
}

void BuildingUpgradeGroup::SelectItem(BuildingUpgradeItem& tile) {
    // The old mark is removed only from a different tile, so choosing the same tile again keeps it
    // marked and just refreshes the details.
    if (selectedItem_ && selectedItem_ != &tile) selectedItem_->selectedObj->SetActive(false);
    selectedItem_ = &tile;
    tile.selectedObj->SetActive(true);
    upgradeItemInfo->SetItem(building_, tile.item);
}

void BuildingUpgradeGroup::ClearSelection() {
    if (selectedItem_) selectedItem_->selectedObj->SetActive(false);
    selectedItem_ = nullptr;
    upgradeItemInfo->Clear();
}

void BuildingUpgradeGroup::Close() {
    ClearSelection();
    Show(false, -1);
    // Scrolls back to the start, so the next building's items are not shown from the middle.
    scrollView->ResetPosition();
}

void BuildingUpgradeGroup::OnDisable() {
    tween->Stop();
    ClearSelection();
    // Without this, a panel switched off from outside while showing slot 3 would ignore the next
    // Show for slot 3.
    buildingIndex = -1;
    building_.reset();
}

}  // namespace thornvale
