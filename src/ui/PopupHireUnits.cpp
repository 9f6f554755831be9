/*
 * Builds the hiring panel and keeps it in step with the current town. The popup hands its building
 * to the group, which makes a preview unit for each allowed kind, shows it in a reusable tile and
 * selects the first. The selection is the tile's own preview, shared by pointer. The sync step
 * reads it together with the building and the town to set the count, price, refusal and progress
 * bar. It does nothing until a building is set, and a hire click ends in another sync.
 */
#include "ui/PopupHireUnits.h"

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

namespace {
constexpr Color kAtCapColor = Color::Hex(0xD03020);
}

HireUnitItem::HireUnitItem(std::string name) : Widget(std::move(name)) {
    size = {96, 110};
    interactive = true;
    auto& frame = Add<Sprite>("Frame");
    frame.spriteName = "ui/panel_inset";
    frame.type = Sprite::Type::Sliced;
    frame.border = {10, 10, 10, 10};
    frame.size = size;
    icon = &Add<Sprite>("Icon");
    icon->size = {56, 56};
    icon->localPosition = {0, -12};
    icon->depth = 1;
    levelText = &layout::AddLabel(*this, "LevelText", {0, 36}, {88, 24}, 17);
    // Looks up OnClicked at the moment of the tap, so the group can assign or replace the handler
    // long after the tile is built.
    Listener().onClick = [this](Node&, const PointerEvent&) {
        if (OnClicked) OnClicked(*this);
    };
}

void HireUnitItem::SetData(const std::shared_ptr<UnitData>& unit) {
    data = unit;
    levelText->SetText(Localization::Get("lv.") + std::to_string(unit->level));
    icon->spriteName = UnitIcon(unit->name);
}

HireUnitGroup::HireUnitGroup(std::string name) : GameDataObject(std::move(name)) {
    size = {480, 560};
    grid = &Add<Grid>("Items");
    grid->cellWidth = 106;
    grid->localPosition = {-180, -210};
    // Starts hidden as the first tile for SetBuilding to reuse.
    grid->Add<HireUnitItem>("0").SetActive(false);
    selectItemObj = &Add<Sprite>("SelectItem");
    selectItemObj->spriteName = "ui/select_frame";
    selectItemObj->type = Sprite::Type::Sliced;
    selectItemObj->border = {12, 12, 12, 12};
    selectItemObj->size = {104, 118};
    selectItemObj->depth = 3;
    selectItemObj->SetActive(false);
    unitInfoItem = &Add<UIUnitInfoItem>("UnitInfo");
    unitInfoItem->localPosition = {0, -40};
    unitCountText = &layout::AddLabel(*this, "UnitCountText", {-150, 60}, {160, 28}, 20, HAlign::Left);
    ownedText = &layout::AddLabel(*this, "OwnedText", {120, 60}, {200, 28}, 20, HAlign::Right);
    hireBtn = &Add<CostButton>("BtnHire", Vector2{200, 70}, "btn_hire");
    hireBtn->localPosition = {0, 140};
    hireBtn->onClick.Add([this](Button&) { OnHireClick(); });
    hireProgressBar = &Add<UpgradeSkipBar>("HireProgressBar", Vector2{440, 50});
    // Same spot as the hire button: SyncGameData shows one or the other, depending on whether a
    // hire is running.
    hireProgressBar->localPosition = {0, 140};
    hireProgressBar->SetActive(false);
}

// Refills the tiles from the building's unit list. A null building, config or town skips the loop,
// so all tiles end up hidden and nothing is selected.
void HireUnitGroup::SetBuilding(const std::shared_ptr<BuildingData>& building) {
    buildingData_ = building;
    selectedItem_.reset();
    const auto town = TownData::Current();
    const auto config = building ? building->GetConfig() : nullptr;
    std::size_t shown = 0;
    if (town && config) {
        for (const std::string& kind : config->units) {
            const auto unitConfig = ConfigsManager::GetUnitConfig(kind);
            // A skipped kind takes no tile, because `shown` counts accepted kinds apart from the
            // loop.
            if (!unitConfig || !town->CheckRequireResearch(unitConfig->requireResearch)) continue;
            // The preview exists for display and selection and is not added to the town here. Its
            // level is the one later priced and hired.
            auto preview = std::make_shared<UnitData>(0, kind, 0, town->GetUnitMaxLevel(kind));
            if (unitConfig->combat) preview->InitCombatData(preview->level);
            preview->stress.Fill();
            // Fetched anew on each pass so that tiles added by earlier passes are counted. With
            // one tile and three allowed kinds, the first kind reuses it and the next two add
            // their own.
            const auto tiles = grid->GetAllInChildren<HireUnitItem>(true);
            HireUnitItem* tile = shown < tiles.size() ? tiles[shown] : &grid->Add<HireUnitItem>();
            tile->SetName(std::to_string(shown));
            tile->SetActive(true);
            tile->SetData(preview);
            tile->OnClicked = [this](HireUnitItem& clicked) { Select(clicked); };
            if (!selectedItem_) Select(*tile);
            ++shown;
        }
    }
    // Hides tiles left from a building with more kinds: after five kinds, a building with two
    // hides tiles 2 to 4.
    const auto tiles = grid->GetAllInChildren<HireUnitItem>(true);
    for (std::size_t i = shown; i < tiles.size(); ++i) tiles[i]->SetActive(false);
    grid->Reposition();
    // No kind can be hired here. Select turns these three back on when a later building has one.
    if (!selectedItem_) {
        unitInfoItem->SetActive(false);
        hireBtn->SetActive(false);
        selectItemObj->SetActive(false);
    }
    // Needed even when nothing was selected, since the warrior count still has to be written.
    SyncGameData();
}

void HireUnitGroup::Select(HireUnitItem& item) {
    hireBtn->SetActive(true);
    unitInfoItem->SetActive(true);
    selectedItem_ = item.data;
    unitInfoItem->SetData(selectedItem_, nullptr);
    // The grid is laid out before the tile's position is read, or the frame could land on a stale
    // spot. The frame is the grid's sibling, so the grid's own position is added.
    grid->Reposition();
    selectItemObj->SetActive(true);
    selectItemObj->localPosition = grid->localPosition + item.localPosition;
    const auto town = TownData::Current();
    const std::size_t owned = town ? town->GetUnitsByName(selectedItem_->name, 0).size() : 0;
    ownedText->SetText(Localization::Format("unit_owned", {static_cast<std::int64_t>(owned)}));
    SyncGameData();
}

void HireUnitGroup::SyncGameData() {
    const auto town = TownData::Current();
    if (!town || !buildingData_) return;
    // Reaching the cap counts as maxed: with a cap of 20, 19 stays white and 20 turns red. Without
    // a town config the cap is 0, so the group reads as maxed even with no warriors.
    const int count = town->CountWarriors(0);
    const int cap = ConfigsManager::town ? ConfigsManager::town->unitCountMax : 0;
    unitCountText->SetText(FormatText("{0}/{1}", {count, cap}));
    maxed_ = count >= cap;
    unitCountText->color = maxed_ ? kAtCapColor : colors::kWhite;
    if (!selectedItem_) {
        hireProgressBar->SetActive(false);
        return;
    }
    // Looked up by kind and level, so the bar follows the selected kind's hire rather than
    // whatever else the building is doing.
    const auto running = buildingData_->GetUpgradingItem(selectedItem_->name, selectedItem_->level);
    hireProgressBar->SetActive(running != nullptr);
    hireProgressBar->SetData(buildingData_, running);
    hireBtn->SetActive(running == nullptr);
    if (const auto config = selectedItem_->config())
        hireBtn->SetCost(config->cost.GetCost(selectedItem_->level),
                         config->cost.GetTime(selectedItem_->level));
    hireBtn->SetCheck(town->CanHireUnit(selectedItem_->name, selectedItem_->level, buildingData_));
}

void HireUnitGroup::OnHireClick() {
    const auto town = TownData::Current();
    // A result from CanHireUnit is a refusal and an empty one means yes. It is asked again here
    // because the town may have changed since the button was last synced.
    if (!town || !selectedItem_ ||
        town->CanHireUnit(selectedItem_->name, selectedItem_->level, buildingData_))
        return;
    town->HireUnit(selectedItem_->name, selectedItem_->level, buildingData_);
    // Set past the guard, so a refused click does not mark the map as changed.
    MapData::modified = true;
    SyncGameData();
}

// Lets go of the building and the selection while hidden. From then on SyncGameData and
// OnHireClick return early until SetBuilding runs again.
void HireUnitGroup::OnDisable() {
    buildingData_.reset();
    selectedItem_.reset();
    unitInfoItem->SetActive(false);
}

PopupHireUnits::PopupHireUnits() : PopupBase(kClassName) {
    constexpr Vector2 kSize{520, 700};
    Sprite& bg = layout::AddPopupPanel(*this, kSize);
    // Positions count from the panel's centre with y growing downwards, so the title sits at -350
    // + 40 = -310, near the top edge.
    nameText = &layout::AddLabel(bg, "NameText", {0, -kSize.y / 2 + 40}, {kSize.x - 200, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {48, 48};
    icon->localPosition = {-kSize.x / 2 + 48, -kSize.y / 2 + 42};
    icon->depth = 2;
    hireUnitGroup = &bg.Add<HireUnitGroup>("HireUnitGroup");
    hireUnitGroup->localPosition = {0, 40};
}

void PopupHireUnits::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<std::shared_ptr<BuildingData>>(args, 0);
    const std::shared_ptr<BuildingData> building = arg ? *arg : nullptr;
    // Called even with a null building, so that tiles from an earlier opening are cleared before
    // the early return.
    hireUnitGroup->SetBuilding(building);
    if (!building) return;
    nameText->SetText(GUIUtils::GetBuildingDisplayName(building->name));
    const auto config = building->GetConfig();
    // Takes the first configured kind without asking about research, so the icon may show a kind
    // that has no tile.
    icon->spriteName = config && !config->units.empty() ? UnitIcon(config->units.front()) : std::string();
}

}  // namespace thornvale
