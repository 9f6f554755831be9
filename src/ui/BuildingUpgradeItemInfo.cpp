/*
 * Draws the tiles of a building's upgradeable items and the details of the one that is selected.
 * FillItemTiles turns the building's configuration into tiles, and a press on a tile is handed to
 * the callback given there. The details keep a building and an item name, set by SetItem and
 * dropped by Clear, and SyncGameData works out the cost, progress, requirements and gains from
 * these two each time it runs. A press on the upgrade button goes through the same check that set
 * the button's state, then to the town, and ends in another sync.
 */
#include "ui/BuildingUpgradeItemInfo.h"

#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

BuildingUpgradeItem::BuildingUpgradeItem(std::string name) : Widget(std::move(name)) {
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
    upgrdeGrp = &Add("UpgradeGrp");
    // The level text hangs under the group, so SetData switches both with one call.
    levelText = &layout::AddLabel(*upgrdeGrp, "LevelText", {0, 36}, {88, 24}, 17);
    unlockGrp = &Add("UnlockGrp");
    auto& lock = unlockGrp->Add<Sprite>("Lock");
    lock.spriteName = "icons/lock";
    lock.size = {22, 22};
    lock.localPosition = {0, 36};
    lock.depth = 2;
    auto& selected = Add<Sprite>("Selected");
    selected.spriteName = "ui/select_frame";
    selected.type = Sprite::Type::Sliced;
    selected.border = {12, 12, 12, 12};
    // 104 by 118 for a tile of 96 by 110, and the highest depth of the tile's parts, so the frame
    // shows around and over the others.
    selected.size = size + Vector2{8, 8};
    selected.depth = 3;
    selectedObj = &selected;
    // Reads OnItemClicked at the moment of the press, so a reused tile can get another callback
    // without a new listener.
    Listener().onClick = [this](Node&, const PointerEvent&) {
        if (OnItemClicked) OnItemClicked(*this);
    };
}

// Rewrites all that depends on the item, because a tile may have shown another one before. The
// selection frame goes off too, so whoever refills the grid has to mark the selected tile again.
void BuildingUpgradeItem::SetData(const BuildingData& building, const std::string& itemName) {
    item = itemName;
    SetName(itemName);
    icon->spriteName = "icons/buildings/icon_building_item_" + itemName;
    selectedObj->SetActive(false);
    const int level = building.GetUpradeItemLevel(itemName);
    const BuildingItemConfig* config = building.GetItemConfig(itemName);
    // An item without configuration has a maximum of 0. At level 2 of 5 the text below reads
    // "2/5".
    const int max = config ? config->GetLevelMax() : 0;
    unlockGrp->SetActive(level == 0);
    upgrdeGrp->SetActive(level > 0);
    if (level > 0) levelText->SetText(FormatText("{0}/{1}", {level, max}));
}

// Tiles are matched by position, not by item: with five tiles in the grid and three available
// items, the first three are refilled and the last two hidden. A pointer to a tile kept from an
// earlier fill may therefore show another item now. A building without configuration hides every
// tile and gives an empty list.
std::vector<BuildingUpgradeItem*> FillItemTiles(Grid& grid, const BuildingData& building,
                                                const std::function<void(BuildingUpgradeItem&)>& onClick) {
    std::vector<BuildingUpgradeItem*> shown;
    const auto config = building.GetConfig();
    std::vector<BuildingUpgradeItem*> tiles = grid.GetAllInChildren<BuildingUpgradeItem>(true);
    if (config)
        for (const auto& [name, unused] : config->items) {
            if (!building.IsItemAvailableToUnlock(name)) continue;
            BuildingUpgradeItem* tile =
                shown.size() < tiles.size() ? tiles[shown.size()] : &grid.Add<BuildingUpgradeItem>();
            tile->SetActive(true);
            tile->SetData(building, name);
            tile->OnItemClicked = onClick;
            shown.push_back(tile);
        }
    tiles = grid.GetAllInChildren<BuildingUpgradeItem>(true);
    for (std::size_t i = shown.size(); i < tiles.size(); ++i) tiles[i]->SetActive(false);
    // Laid out last, once it is settled which tiles are shown.
    grid.Reposition();
    return shown;
}

BuildingUpgradeItemInfo::BuildingUpgradeItemInfo(std::string name) : GameDataObject(std::move(name)) {
    size = {440, 250};
    icon = &Add<Sprite>("Icon");
    icon->size = {64, 64};
    icon->localPosition = {-180, -86};
    icon->depth = 2;
    nameText = &layout::AddLabel(*this, "NameText", {30, -100}, {350, 30}, 24, HAlign::Left);
    descText = &layout::AddLabel(*this, "DescText", {30, -66}, {350, 40}, 17, HAlign::Left);
    upgradeInfoText = &layout::AddLabel(*this, "UpgradeInfoText", {-60, -6}, {300, 70}, 18, HAlign::Left);
    upgradeRequireText =
        &layout::AddLabel(*this, "UpgradeRequireText", {-60, 44}, {300, 36}, 16, HAlign::Left);
    upgradeRequireText->color = Color::Hex(0xB03A2E);
    upgradeBtn = &Add<CostButton>("BtnUpgrade", Vector2{140, 64}, "btn_upgrade");
    upgradeBtn->localPosition = {140, 10};
    upgradeBtn->onClick.Add([this](Button&) { OnUpgradeClick(); });
    upgradeProgressBar = &Add<UpgradeSkipBar>("UpgradingBar", Vector2{420, 50});
    upgradeProgressBar->localPosition = {0, 96};
    // The bar and the button exclude each other; SyncGameData shows the bar only while this item
    // is being upgraded.
    upgradeProgressBar->SetActive(false);
}

// Sets what depends on the item's name alone and leaves the rest to SyncGameData, which can then
// run again without the item being set anew.
void BuildingUpgradeItemInfo::SetItem(const std::shared_ptr<BuildingData>& building,
                                      const std::string& item) {
    building_ = building;
    item_ = item;
    icon->spriteName = "icons/buildings/icon_building_item_" + item;
    nameText->SetText(GUIUtils::GetBuildingUpgradeItem(item));
    descText->SetText(GUIUtils::GetBuildingUpgradeItemDesc(item));
    SyncGameData();
}

// Lets go of the shared building here and in the bar. With both fields empty, SyncGameData returns
// at once until the next SetItem.
void BuildingUpgradeItemInfo::Clear() {
    building_.reset();
    item_.clear();
    upgradeProgressBar->SetData(nullptr, nullptr);
}

std::string BuildingUpgradeItemInfo::GainText(const BuildingData& building, const std::string& item) {
    const BuildingItemConfig* config = building.GetItemConfig(item);
    if (!config) return {};
    const int level = building.GetUpradeItemLevel(item);
    if (level >= config->GetLevelMax()) return {};
    // The current level is the index of the next step: at level 0 the first entry counts, at level
    // 2 the third. A list that is too short for the level adds no line.
    const auto at = static_cast<std::size_t>(level);
    std::vector<std::string> lines;
    const auto percent = [&](const std::vector<std::int64_t>& steps, const char* key) {
        if (at < steps.size()) lines.push_back(FormatText("{0}: +{1}%", {Localization::Get(key), steps[at]}));
    };
    percent(config->speed, "speed");
    percent(config->capacity, "capacity");
    // Staff is a plain number, while the other lists hold percentages.
    if (at < config->staff.size())
        lines.push_back(FormatText("{0}: +{1}", {Localization::Get("staff"), config->staff[at]}));
    percent(config->profit, "price");
    if (config->GetNightOpen(level)) lines.push_back(Localization::Get("open_at_night"));
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Compares the level of each required item with the level needed: one at 1 with 2 needed is
// listed, one at 2 is skipped. The introduction is put before the first listed item only, and
// commas separate the others.
std::string BuildingUpgradeItemInfo::UnmetRequirementText(const BuildingData& building,
                                                          const std::string& item) {
    const BuildingItemConfig* config = building.GetItemConfig(item);
    if (!config) return {};
    const int level = building.GetUpradeItemLevel(item);
    if (level >= config->GetLevelMax()) return {};
    const OrderedMap<int>* required = config->GetRequireItem(level);
    if (!required) return {};
    std::string text;
    for (const auto& [name, needed] : *required) {
        if (building.GetUpradeItemLevel(name) >= needed) continue;
        text += text.empty() ? Localization::Get("require_desc") : std::string(", ");
        text += Localization::Format("require_item", {GUIUtils::GetBuildingUpgradeItem(name), needed});
    }
    return text;
}

void BuildingUpgradeItemInfo::SyncGameData() {
    // A refresh may come while no item is set, and everything below dereferences the building.
    if (!building_ || item_.empty()) return;
    const auto town = TownData::Current();
    upgradeBtn->SetCost(building_->GetUpgradeItemCost(item_), building_->GetUpgradeItemTime(item_));
    const auto running = building_->GetUpgradingItem(item_);
    upgradeProgressBar->SetActive(running != nullptr);
    upgradeBtn->SetActive(running == nullptr);
    upgradeProgressBar->SetData(building_, running);
    const std::string require = UnmetRequirementText(*building_, item_);
    upgradeRequireText->SetActive(!require.empty());
    upgradeRequireText->SetText(require);
    upgradeInfoText->SetText(GainText(*building_, item_));
    const Check check = CanUpgrade();
    // Must come before the reason is emptied below, or the button would show its own reason again.
    upgradeBtn->SetCheck(check);
    // The requirement text already says why; the button's own reason would repeat it.
    if (!require.empty()) upgradeBtn->reasonText->SetText({});
}

// An empty result means the upgrade is allowed; a value is the reason for refusing. Both callers
// make sure that building_ is set, as it is dereferenced here.
Check BuildingUpgradeItemInfo::CanUpgrade() const {
    const auto town = TownData::Current();
    if (!town) return Refuse(Refusal::Code::NoMap, "no map is loaded");
    if (const Check refused = town->CanUpgradeBuildingItem(building_, item_)) return refused;
    // The town checks what the first level needs; the next level's needs are the popup's rule.
    if (!UnmetRequirementText(*building_, item_).empty())
        return Refuse(Refusal::Code::RequirementNotMet, item_ + " needs other items upgraded first");
    return std::nullopt;
}

void BuildingUpgradeItemInfo::OnUpgradeClick() {
    const auto town = TownData::Current();
    // Asks again at the press, since coins or levels may have changed after the last sync.
    // CanUpgrade is true here when it refuses.
    if (!town || !building_ || CanUpgrade()) return;
    town->UpgradeBuildingItem(building_, item_);
    MapData::modified = true;
    // Shows the new state at once, without waiting for the next refresh from outside.
    SyncGameData();
}

// A hidden panel forgets its item, so SetItem is needed after it is shown again.
void BuildingUpgradeItemInfo::OnDisable() {
    Clear();
}

}  // namespace thornvale
