/*
 * Shows one unit with the orders that suit it. OnCreate decides from the unit's side and kind
 * which buttons are visible, and SyncGameData then enables or greys the visible ones as the game
 * goes on. Attack and merge are not carried out here but hand the unit to PopupUnitsManager
 * through OpenList, while calling a unit out of its fight is done at once.
 */
#include "ui/PopupUnitInfo.h"

#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/GUIManager.h"
#include "ui/PopupLayout.h"

namespace thornvale {

PopupUnitInfo::PopupUnitInfo() : PopupBase(kClassName) {
    constexpr Vector2 kSize{520, 380};
    Sprite& bg = layout::AddPopupPanel(*this, kSize);
    title = &layout::AddLabel(bg, "Title", {0, -kSize.y / 2 + 40}, {kSize.x - 200, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {48, 48};
    icon->localPosition = {-kSize.x / 2 + 48, -kSize.y / 2 + 42};
    icon->depth = 2;
    unitInfoItem = &bg.Add<UIUnitInfoItem>("UnitInfo");
    unitInfoItem->localPosition = {0, -20};
    fightBtn = &layout::AddButton(bg, "BtnAttack", {-150, 130}, {140, 54}, "btn_attack");
    mergeBtn = &layout::AddButton(bg, "BtnMerge", {0, 130}, {140, 54}, "btn_merge");
    cancelBtn = &layout::AddButton(bg, "BtnCancel", {150, 130}, {140, 54}, "btn_cancel_fight", true);
    // The checks are repeated at the click, since the unit may have changed after the last sync.
    // OpenList goes before Dismiss because it needs the unit, which OnDisable lets go.
    fightBtn->onClick.Add([this](Button&) {
        const auto town = TownData::Current();
        if (!town || !unit || unit->removed || !town->CheckCanOpenFightWith(*unit)) return;
        OpenList();
        Dismiss();
    });
    mergeBtn->onClick.Add([this](Button&) {
        if (!unit || !unit->CanMerge()) return;
        OpenList();
    });
    cancelBtn->onClick.Add([this](Button&) {
        if (!unit || unit->removed || unit->fightingAreaId == 0) return;
        // The position is brought up to the present while the unit still belongs to its fighting
        // area, and only then does it leave.
        unit->UpdatePosition(GameData::Now());
        unit->LeaveFightingArea();
        MapData::modified = true;
        SyncGameData();
    });
}

void PopupUnitInfo::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<std::shared_ptr<UnitData>>(args, 0);
    unit = arg ? *arg : nullptr;
    if (!unit) return;
    unitInfoItem->SetData(unit, nullptr);
    const bool warrior = unit->IsWarrior();
    title->SetKey(warrior ? "Warriors" : "Workers");
    icon->spriteName = warrior ? "icons/icon_unit_Warrior" : "icons/icon_unit_Farmer";
    // Town 0 is the player's own, so this shows for own workers as well as warriors; SyncGameData
    // greys it while the unit is in no fight.
    cancelBtn->SetActive(unit->townId == 0);
    fightBtn->SetActive(warrior && unit->townId != 0 && unit->CanBeAttacked());
    mergeBtn->SetActive(warrior && unit->townId == 0 && unit->CanMerge());
    SyncGameData();
}

void PopupUnitInfo::SyncGameData() {
    if (destroyed || !unit) return;
    const auto town = TownData::Current();
    if (fightBtn->ActiveSelf())
        fightBtn->isEnabled = town && !unit->removed && town->CheckCanOpenFightWith(*unit);
    if (mergeBtn->ActiveSelf()) mergeBtn->isEnabled = unit->CanMerge();
    if (cancelBtn->ActiveSelf()) cancelBtn->isEnabled = !unit->removed && unit->fightingAreaId != 0;
}

// An enemy unit makes the list offer fighters against it, an own one becomes the first half of a
// merge.
void PopupUnitInfo::OpenList() {
    const auto town = TownData::Current();
    GUIManager* manager = GetInParents<GUIManager>();
    if (!town || !manager) return;
    manager->CreatePopup("PopupUnitsManager", {unit, town->GetListCombatantUnits(0), true});
}

void PopupUnitInfo::OnDisable() {
    PopupBase::OnDisable();
    unit.reset();
}

}  // namespace thornvale
