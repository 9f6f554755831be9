/*
 * Lists units as rows and turns a click on a row into an order. The first argument sets what the
 * list is for: a building takes workers, an enemy unit takes attackers, and otherwise own warriors
 * can be paired for merging. InitItems fills the rows and wires their callbacks to OnAssign and
 * OnMerge. In a warrior list, town events call it again, so whatever must outlast a refill, such
 * as the merge choice, is kept in the popup and not in the rows.
 */
#include "ui/PopupUnitsManager.h"

#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

// Shared by all instances and cleared in OnDismiss, so an order lasts for one opening at most. An
// empty list differs from no value: units then keep the order they came in.
std::optional<std::vector<int>> PopupUnitsManager::sortingUnitIDs;

namespace {
constexpr Vector2 kUnitsManagerPopupSize{520, 860};
constexpr float kRowHeight = 192;

// Units in these states take no order from OnAssign, even if their row is still on screen.
bool GoneOrBusy(const UnitData& unit) {
    return unit.removed || unit.IsLeavedTown() || unit.IsInMerging() ||
           unit.status == UnitData::Status::LostFight || unit.status == UnitData::Status::LeaveFight;
}
}  // namespace

PopupUnitsManager::PopupUnitsManager() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kUnitsManagerPopupSize);
    title = &layout::AddLabel(bg, "Title", {0, -kUnitsManagerPopupSize.y / 2 + 40},
                              {kUnitsManagerPopupSize.x - 200, 44}, 28);
    icon = &bg.Add<Sprite>("Icon");
    icon->size = {48, 48};
    icon->localPosition = {-kUnitsManagerPopupSize.x / 2 + 48, -kUnitsManagerPopupSize.y / 2 + 42};
    icon->depth = 2;
    numUnitText = &layout::AddLabel(bg, "NumUnitText", {-150, -kUnitsManagerPopupSize.y / 2 + 84}, {160, 26},
                                    19, HAlign::Left);
    resText = &layout::AddLabel(bg, "ResText", {90, -kUnitsManagerPopupSize.y / 2 + 84}, {300, 26}, 17,
                                HAlign::Right);
    overallStressLevel = &bg.Add<UIOverallStressLevel>("OverallStress");
    overallStressLevel->localPosition = {0, -kUnitsManagerPopupSize.y / 2 + 122};
    scrollView = &bg.Add<ScrollView>("Scroll");
    // The view is 860 - 190 = 670 high, so about three and a half rows of 192 are seen at once.
    scrollView->size = {kUnitsManagerPopupSize.x - 30, kUnitsManagerPopupSize.y - 190};
    scrollView->localPosition = {0, 70};
    scrollView->clipping = true;
    grid = &scrollView->Content().Add<Grid>("Grid");
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = kRowHeight;
    grid->cellWidth = kUnitsManagerPopupSize.x - 40;
    // Places the middle of the first cell: 490 / 2 = 245 across and 192 / 2 = 96 down, so the
    // first row starts at the view's top edge.
    grid->localPosition = {(kUnitsManagerPopupSize.x - 30) / 2,
                           kRowHeight / 2};  // from the view's top-left corner
}

void PopupUnitsManager::OnCreate(const PopupArgs& args) {
    workingBd.reset();
    targetUnit.reset();
    firstMeregeUnit.reset();
    // The first argument is either a building or a unit, and only the member of the matching type
    // is filled. Both were reset above, so nothing from an earlier opening decides the row
    // commands.
    if (const auto* building = Arg<std::shared_ptr<BuildingData>>(args, 0)) workingBd = *building;
    if (const auto* unit = Arg<std::shared_ptr<UnitData>>(args, 0)) targetUnit = *unit;
    const auto* unitsArg = Arg<std::vector<std::shared_ptr<UnitData>>>(args, 1);
    std::vector<std::shared_ptr<UnitData>> units =
        unitsArg ? *unitsArg : std::vector<std::shared_ptr<UnitData>>();

    overallStressLevel->SetData(CalculateStressOverall(units));
    InitItems(units);

    // Whether the flag was passed matters as well as its value: without it the count is hidden,
    // and title, icon and list kind stay as they are.
    const bool* warriors = Arg<bool>(args, 2);
    showCount_ = warriors != nullptr;
    numUnitText->SetActive(showCount_);
    resText->SetText({});
    if (warriors) {
        isWarriorList = *warriors;
        title->SetKey(isWarriorList ? "Warriors" : "Workers");
        icon->spriteName = isWarriorList ? "icons/icon_unit_Warrior" : "icons/icon_unit_Farmer";
        if (isWarriorList) {
            ResourceData upkeep;
            // InitItems removed empty entries only from its own copy, so they are skipped here
            // again.
            for (const auto& unit : units)
                if (unit) upkeep.Add(unit->GetResourcesPerDay());
            resText->SetText(GUIUtils::FormatResource(upkeep, true));
        }
        ShowCount();
    }

    if (const auto town = TownData::Current()) {
        // Only a warrior list is refilled, from the town's present fighters and not from the units
        // passed at opening.
        const auto rebuild = [this] {
            const auto current = TownData::Current();
            if (isWarriorList && current) InitItems(current->GetListCombatantUnits(0));
        };
        // The handlers hold this popup, so their subscriptions are kept in members and dropped in
        // OnDismiss and OnDisable.
        unitAdded_ = town->OnUnitAdded.Subscribe([rebuild](const std::shared_ptr<UnitData>& unit, bool) {
            if (unit && unit->townId == 0) rebuild();
        });
        unitRemoved_ = town->OnUnitRemoved.Subscribe(
            [rebuild](const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason) {
                if (unit && unit->townId == 0) rebuild();
            });
    }
}

// Warriors are shown against the cap, such as "12/30", workers as a bare number.
void PopupUnitsManager::ShowCount() {
    const auto town = TownData::Current();
    if (!showCount_ || !town) return;
    const int cap = ConfigsManager::town ? ConfigsManager::town->unitCountMax : 0;
    numUnitText->SetText(isWarriorList ? FormatText("{0}/{1}", {town->CountWarriors(0), cap})
                                       : FormatText("{0}", {town->CountWorkers(0)}));
}

void PopupUnitsManager::SyncGameData() {
    if (destroyed) return;
    ShowCount();
}

// Takes the list by value, as it removes entries and sorts. Rows are reused: with five rows and
// three units, the first three are refilled and the last two hidden.
void PopupUnitsManager::InitItems(std::vector<std::shared_ptr<UnitData>> units) {
    // Must come before sorting, which reads the id of each unit.
    units.erase(std::remove(units.begin(), units.end(), nullptr), units.end());
    if (sortingUnitIDs) {
        const auto& order = *sortingUnitIDs;
        const auto rank = [&](const UnitData& unit) {
            const auto at = std::find(order.begin(), order.end(), unit.id);
            return at == order.end() ? -1 : static_cast<int>(at - order.begin());
        };
        // Listed ids by their place in the list, the last place first; the rest after them.
        std::stable_sort(units.begin(), units.end(), [&](const auto& a, const auto& b) {
            // With the order {5, 9, 2} and units 2, 5, 7 and 9, the ranks are 2, 0, -1 and 1,
            // which gives 2, 9, 5 and then 7. Unlisted units compare equal, so the stable sort
            // leaves them in their incoming order.
            const int ra = rank(*a), rb = rank(*b);
            if ((ra < 0) != (rb < 0)) return rb < 0;
            return ra > rb;
        });
    } else {
        std::stable_sort(units.begin(), units.end(),
                         [](const auto& a, const auto& b) { return a->id > b->id; });
    }

    items.clear();
    std::vector<UIUnitInfoItem*> rows = grid->GetAllInChildren<UIUnitInfoItem>(true);
    for (std::size_t i = 0; i < units.size(); ++i) {
        UIUnitInfoItem* row = i < rows.size() ? rows[i] : &grid->Add<UIUnitInfoItem>();
        row->SetName(std::to_string(i));
        row->depth = scrollView->depth + 1;  // rows made after opening draw over the panel too
        row->SetActive(true);
        const std::shared_ptr<UnitData> unit = units[i];
        row->SetData(unit, workingBd);
        // A reused row may still carry callbacks for the unit it showed before, and not every
        // branch below sets new ones.
        row->OnMerge = nullptr;
        row->OnCancelMerge = nullptr;
        // An enemy target comes first, then a building. An own target falls through to the merge
        // commands, and a worker with neither gets no command.
        if (targetUnit && targetUnit->townId != 0) {
            row->SetFightCommand(targetUnit);
        } else if (workingBd) {
            row->SetMiningCommand(workingBd);
        } else if (unit->IsWarrior()) {
            row->SetDefaultCommand();
            row->OnMerge = [this, unit] { OnMerge(unit); };
            row->OnCancelMerge = [this] {
                if (firstMeregeUnit) ClearMergeUnit();
            };
        }
        row->OnAssignTask = [this, unit] { OnAssign(unit); };
        items.push_back(row);
    }
    // Read again because the loop above may have added rows.
    rows = grid->GetAllInChildren<UIUnitInfoItem>(true);
    for (std::size_t i = units.size(); i < rows.size(); ++i) {
        rows[i]->SetName(std::to_string(i));
        rows[i]->SetActive(false);
    }
    grid->Reposition();

    // Opened for an own unit, the list starts with that unit already chosen, so one more click
    // completes the pair.
    if (targetUnit && targetUnit->townId == 0 && !firstMeregeUnit) firstMeregeUnit = targetUnit;
    // A rebuild keeps the merge choice, unless the chosen unit can no longer merge.
    if (firstMeregeUnit) {
        if (!firstMeregeUnit->CanMerge()) {
            ClearMergeUnit();
        } else {
            // Refilled rows know nothing of the choice made before, so each is told again.
            for (UIUnitInfoItem* row : items) row->SetMergeUnit(firstMeregeUnit);
        }
    }
}

// Works in two clicks: the first stores the unit and shows the choice on all rows, the second
// merges the pair and closes the list.
void PopupUnitsManager::OnMerge(const std::shared_ptr<UnitData>& unit) {
    if (!firstMeregeUnit) {
        firstMeregeUnit = unit;
        for (UIUnitInfoItem* row : items) row->SetMergeUnit(unit);
        return;
    }
    const auto town = TownData::Current();
    // The rows may be older than the units: a pair that cannot merge now clears the choice instead.
    if (!town || town->CanMergeUnits(firstMeregeUnit, unit)) {
        ClearMergeUnit();
        return;
    }
    town->MergeUnits(firstMeregeUnit, unit);
    MapData::modified = true;
    ClearMergeUnit();
    Dismiss();
}

void PopupUnitsManager::ClearMergeUnit() {
    firstMeregeUnit.reset();
    for (UIUnitInfoItem* row : items) row->CancelMergeUnit();
}

// A building is tried before a target. If it is gone, full or unsuited to the unit, nothing
// happens in a list without a target.
void PopupUnitsManager::OnAssign(const std::shared_ptr<UnitData>& unit) {
    const auto town = TownData::Current();
    if (!town || !unit || GoneOrBusy(*unit)) return;
    if (workingBd && !workingBd->removed && workingBd->HasWaitSlot(true) && unit->CanAssignJob(*workingBd)) {
        // The position is fixed at the present before the unit leaves its old building or fight,
        // and the new destination is set last, once the old ties are gone.
        unit->UpdatePosition(GameData::Now());
        unit->LeaveBuilding();
        unit->LeaveFightingArea();
        unit->SetStatusMoveToBuilding(workingBd);
        MapData::modified = true;
        SyncGameData();
        // The list stays open after an assignment, so every row is refreshed: the slot just taken
        // may change what the others can do.
        for (UIUnitInfoItem* row : items) row->SyncGameData();
        return;
    }
    if (targetUnit) {
        // The enemy merged, left or fell since the list opened: nothing is left to attack from it (and
        // under the tutorial's mask an open list with a dead button would leave no way on).
        if (targetUnit->removed || targetUnit->IsLeavedTown()) {
            Dismiss();
            return;
        }
        // Contact fights may have filled the areas since the list opened: open it only if it still can.
        if (town->CanSetupFighting(*unit, *targetUnit)) return;
        town->SetupFighting(unit, targetUnit, true);
        MapData::modified = true;
        Dismiss();
    }
}

// Subscriptions go first, so no town event refills the list while its state is being cleared. The
// scroll position is reset so that the next opening starts at the top.
void PopupUnitsManager::OnDismiss() {
    unitAdded_ = Subscription();
    unitRemoved_ = Subscription();
    workingBd.reset();
    targetUnit.reset();
    firstMeregeUnit.reset();
    sortingUnitIDs.reset();
    scrollView->ResetPosition();
}

// Also ends the subscriptions when the popup is switched off without OnDismiss. Emptying the row
// list leaves the loops over it nothing to touch until InitItems runs again.
void PopupUnitsManager::OnDisable() {
    PopupBase::OnDisable();
    unitAdded_ = Subscription();
    unitRemoved_ = Subscription();
    items.clear();
}

}  // namespace thornvale
