/*
 * Keeps a set of views in step with one town. The constructor builds slot views and waiters from
 * the authored scene; SetData then ties them to a town by reading its present state and
 * subscribing to its events. Those events add or change views, or pass through the hooks as
 * popups, sounds and effects. Update runs once a frame in a fixed order: units, slots, waiters,
 * merge effects. The unit views write the ids of served units into the slot views, and the waiters
 * read them from there.
 */
#include "shell/TownView.h"

#include <algorithm>

#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/LevelList.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "shell/MapComponents.h"
#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {

namespace {

// The result completes a text key in OnUnitRemoved, so these strings must match the text table's
// keys exactly. A value outside the listed reasons gives an empty ending.
const char* LeaveReasonName(UnitData::LeaveTownReason reason) {
    switch (reason) {
        case UnitData::LeaveTownReason::Fired:
            return "Fired";
        case UnitData::LeaveTownReason::LowStress:
            return "LowStress";
        case UnitData::LeaveTownReason::EmptyResources:
            return "EmptyResources";
        case UnitData::LeaveTownReason::LostFight:
            return "LostFight";
    }
    return "";
}

}  // namespace

TownView::TownView(const TownManager& authored, TownEventHooks hooks)
    : authored_(authored), hooks_(std::move(hooks)) {
    int index = 0;
    for (const BuildingSlot* slot : authored_.ActiveSlots()) {
        // The index counts active slots in authored order, and GetBuildingBySlot uses a slot
        // number directly as a position in slots_. Leaving one out or reordering would make
        // lookups return the wrong building.
        slots_.push_back(std::make_unique<BuildingSlotView>(*slot, index++));
        slots_.back()->openPopup = [this](const PopupRequest& request) { OpenSlotPopup(request); };
    }
    // A waiter's post is the first point of its patrol, facing its building.
    for (const auto& slot : slots_) {
        const auto& paths = slot->Authored().waiterPaths;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const BezierPath* path = paths[i].Get();
            // A missing or empty path gives no waiter, because there is no first point to stand
            // on.
            if (!path || path->Sampled().Curves().empty()) continue;
            const Vector3 post = path->Sampled().Curves().front().p1;
            Waiter& waiter = waiters_.emplace_back(post, slot->Position() - post);
            // The waiter keeps its path's index even when an earlier path was skipped: if path 0
            // is empty, the waiter of path 1 still has slot 1. That index is later compared with
            // the staff count and used to look up the served unit.
            waiter.SetSlot(slot->Slot(), int(i));
            waiter.SetPath(&path->Sampled());
        }
    }
    merges_.reserve(8);
}

BuildingSlotView* TownView::GetBuildingBySlot(int slot) const {
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. Callers
    // pass -1 for units without a building and rely on null here.
    return slot >= 0 && std::size_t(slot) < slots_.size() ? slots_[std::size_t(slot)].get() : nullptr;
}

UnitView* TownView::GetUnitById(int id) const {
    const auto it = units_.find(id);
    return it == units_.end() ? nullptr : it->second.get();
}

void TownView::OnWorkshopUnlock(DateTime now) {
    if (!MapData::current) return;
    MapData::current->UnlockTown(now);
    if (checkAndShowAds) checkAndShowAds();
    // Read after UnlockTown has appended the town, so size minus one is the new town's index: two
    // towns before, three after, panel 2.
    if (showUpgradePanel) showUpgradePanel(static_cast<int>(MapData::current->towns.size()) - 1);
}

void TownView::OnWorkshopUnlockNotShowUpgrade(DateTime now) {
    if (MapData::current) MapData::current->UnlockTown(now);
}

BuildingSlotView* TownView::Market() const {
    for (const auto& slot : slots_)
        if (slot->Authored().buildingName == "Market") return slot.get();
    return nullptr;
}

void TownView::SetData(std::shared_ptr<TownData> town) {
    // The old town's handlers are dropped before anything is cleared, so no event of that town can
    // reach half-replaced state. Calling SetData again, or with null, is therefore allowed; null
    // leaves the view without units, areas or handlers.
    for (Subscription* s : {&unitAdded_, &buildingUnlocked_, &buildingStartBuild_, &areaCreated_,
                            &areaRemoved_, &unitRemoved_, &foeStatusChanged_, &gameLosed_, &productSold_})
        s->Reset();
    units_.clear();
    fightingAreas_.clear();
    merges_.clear();
    data_ = std::move(town);
    if (!data_) return;

    for (const auto& slot : slots_) slot->SetSlot(*data_);
    // A second pass, because a locked slot looks up the views of the slots it requires, and those
    // must have been bound to the new town first.
    for (const auto& slot : slots_)
        if (!slot->IsUnlocked())
            slot->UpdateRequireSlot(*data_, [this](int s) { return GetBuildingBySlot(s); });
    buildingUnlocked_ = data_->OnBuildingUnlocked.Subscribe([this](int slot) { OnBuildingUnlocked(slot); });
    buildingStartBuild_ = data_->OnBuildingStartBuild.Subscribe([this](int slot) {
        if (BuildingSlotView* view = GetBuildingBySlot(slot)) view->SetSlot(*data_);
    });

    // Units already in the town get views here, because OnUnitAdded reports only those that join
    // later.
    InitUnits();
    // A unit gets its view the moment it joins, whatever else changes in the same frame.
    unitAdded_ = data_->OnUnitAdded.Subscribe([this](const std::shared_ptr<UnitData>& unit, bool merged) {
        if (!unit) return;
        AddUnitView(unit);
        if (merged) merges_.push_back({unit->position, 2});
    });

    unitRemoved_ = data_->OnUnitRemoved.Subscribe(
        [this](const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason) {
            if (unit) OnUnitRemoved(unit, reason);
        });
    foeStatusChanged_ =
        data_->OnEnemyFoeStatusChanged.Subscribe([this](int id) { OnEnemyFoeLevelChanged(id); });
    gameLosed_ = data_->OnGameLosed.Subscribe([this] { OnGameLosed(); });
    productSold_ = data_->OnProductSold.Subscribe([this](const Money& money) { OnProductSold(money); });
    // A game that ended before this binding will not raise its event again for the new handler, so
    // the popup is opened directly.
    if (MapData::current && MapData::current->finished) OnGameLosed();

    const auto addArea = [this](const std::shared_ptr<FightingAreaData>& area) {
        // Keyed by area id, so adding the same area twice overwrites its marker. The same function
        // serves the areas that already exist and those created later.
        if (area) fightingAreas_[area->id] = {area->position, area->direction};
    };
    areaCreated_ = data_->OnFightingAreaCreated.Subscribe(addArea);
    areaRemoved_ =
        data_->OnFightingAreaRemoved.Subscribe([this](const std::shared_ptr<FightingAreaData>& area) {
            if (area) fightingAreas_.erase(area->id);
        });
    for (const auto& area : data_->fightingAreas) addArea(area);
}

void TownView::OnBuildingUnlocked(int slot) {
    // The unlocked slot's own view is refreshed first, because the slots checked below look it up
    // to decide whether their requirements are met.
    if (BuildingSlotView* view = GetBuildingBySlot(slot)) view->SetSlot(*data_);
    // Slots waiting for this one may show their unlock button now; unlocks of other slots change nothing.
    for (const auto& other : slots_) {
        const auto& required = other->Authored().requireSlots;
        if (!other->IsUnlocked() && std::find(required.begin(), required.end(), slot) != required.end())
            other->UpdateRequireSlot(*data_, [this](int s) { return GetBuildingBySlot(s); });
    }
}

std::string TownView::Text(const std::string& key) const {
    return hooks_.text ? hooks_.text(key) : key;
}

void TownView::OpenPopup(const std::string& className, std::vector<std::any> args) const {
    if (hooks_.openPopup) hooks_.openPopup(className, std::move(args));
}

void TownView::OpenSlotPopup(const PopupRequest& request) const {
    OpenPopup(request.name, request.Args());
    if (request.focus && hooks_.focusCamera) hooks_.focusCamera(*request.focus);
}

// Shows a notice for player units that leave for a reason other than being fired, then plays the
// leaving sound. The text key is a fixed prefix plus the reason, such as
// "popup_notice_unit_leave_msg_LowStress".
void TownView::OnUnitRemoved(const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason) {
    // The loot of a defeated enemy is the shell's to offer; only the player's leavers get a notice.
    if (unit->townId != 0 || reason == UnitData::LeaveTownReason::Fired) return;
    // The notice follows the unit as it walks off and closes once it has gone; it holds the unit, not
    // its view, so it never reaches into a view that went first.
    const NoticeTarget follow = [weak = std::weak_ptr<UnitData>(unit)]() -> std::optional<Vector3> {
        const auto leaver = weak.lock();
        if (!leaver || leaver->removed) return std::nullopt;
        return leaver->GetCurrentPosition(GameData::Now());
    };
    OpenPopup("PopupNoticeMsg",
              {Text(unit->name), Text(std::string("popup_notice_unit_leave_msg_") + LeaveReasonName(reason)),
               follow});
    if (hooks_.playSound) hooks_.playSound(kUnitLeaveSound);
}

// Builds one notice from the enemy's name and its foe levels and anchors it at that town's
// spawner. Without a bound town or a town configuration it does nothing.
void TownView::OnEnemyFoeLevelChanged(int townId) {
    if (!data_ || !ConfigsManager::town) return;
    const auto spawner = data_->GetBuildingByName("CombatantSpawner", townId);
    const BuildingSlotView* anchor = spawner ? GetBuildingBySlot(spawner->id) : nullptr;
    // The enemy lists have no entry for the player's town 0, so town 1 reads entry 0.
    const auto* name = EntryAt(ConfigsManager::town->enemyNames, townId - 1);
    const auto* levels = EntryAt(ConfigsManager::town->enemyFoeLevels, townId - 1);
    // Both are configuration invariants; a town that breaks them gets no notice rather than a wrong one.
    if (!anchor || !name || !levels) return;
    std::string text = Text(*name) + " ";
    // Levels 1 and 2 give the texts for "enemy_foe_status_1" and "enemy_foe_status_2" joined by "
    // and ".
    for (std::size_t i = 0; i < levels->size(); ++i) {
        if (i > 0) text += " and ";
        text += Text("enemy_foe_status_" + std::to_string((*levels)[i]));
    }
    // The position is copied into the notice, which therefore never needs the slot view again.
    const Vector3 at = anchor->Position();
    OpenPopup("PopupNoticeMsg", {Text("popup_notice_foe_status_changed_title"), text,
                                 NoticeTarget([at] { return std::optional<Vector3>(at); })});
}

void TownView::OnGameLosed() {
    OpenPopup("PopupLoseGame", {});
}

void TownView::OnProductSold(const Money& money) {
    BuildingSlotView* market = Market();
    // Without a market view there is no place for the money text to rise from, so the sale shows
    // nothing.
    if (!market) return;
    market->PlayClickAnim();
    if (hooks_.moneyUp) hooks_.moneyUp(money, market->Position());
}

void TownView::RefreshSlotButton(int slot) {
    BuildingSlotView* view = GetBuildingBySlot(slot);
    if (data_ && view && !view->IsUnlocked())
        view->UpdateRequireSlot(*data_, [this](int s) { return GetBuildingBySlot(s); });
}

void TownView::AddUnitView(const std::shared_ptr<UnitData>& unit) {
    // InitUnits may have made this view already, and a unit may be removed by the time its event
    // arrives; neither case may create a view.
    if (unit->removed || units_.contains(unit->id)) return;
    units_.emplace(unit->id,
                   std::make_unique<UnitView>(unit, [this](int slot) { return GetBuildingBySlot(slot); }));
}

void TownView::InitUnits() {
    // Both lists are in increasing id order: one pass matches them, without a per-frame allocation.
    auto view = units_.begin();
    // Advances through the views and the units together. With views 3 and 7 and units 3, 5 and 7,
    // unit 3 matches, 5 is inserted before 7, and 7 matches. This relies on the town's list
    // staying sorted by id. Views whose unit is no longer listed are passed over here and removed
    // in Update once they are done.
    for (const auto& unit : data_->units) {
        if (!unit) continue;
        while (view != units_.end() && view->first < unit->id) ++view;
        // The id alone is not enough: the view must hold this very unit object, or it would go on
        // showing the old one.
        if (view != units_.end() && view->first == unit->id && view->second->Data() == unit) continue;
        if (view != units_.end() && view->first == unit->id)
            view = units_.erase(view);  // another unit, same id
        if (!unit->removed)
            view = units_.emplace_hint(view, unit->id, std::make_unique<UnitView>(unit, [this](int slot) {
                                           return GetBuildingBySlot(slot);
                                       }));
    }
}

void TownView::Update(DateTime now, float dt) {
    if (!data_) return;
    // Catches units that entered the list without an event, before any view is updated.
    InitUnits();
    for (auto it = units_.begin(); it != units_.end();) {
        it->second->Update(now, dt);
        const UnitData& unit = *it->second->Data();
        // The slot is told in each frame that a unit is coming in, before the slots update below,
        // so it can react in the same frame.
        if (unit.status == UnitData::Status::ComeinBuilding)
            if (BuildingSlotView* slot = GetBuildingBySlot(unit.workingBd)) slot->UnitComingIn();
        // A removed unit's view still places itself this frame, then goes.
        it = it->second->Done() ? units_.erase(it) : std::next(it);
    }
    for (const auto& slot : slots_) slot->Update(now, dt);
    // After the unit views, which hand the waiters their units as their statuses change.
    for (Waiter& waiter : waiters_) {
        // The look-up is repeated each frame because a slot's building can appear or change after
        // the waiter was made.
        const BuildingSlotView* slot = GetBuildingBySlot(waiter.buildingSlot);
        const BuildingData* building = slot ? slot->Data().get() : nullptr;
        // A waiter is there once its working slot is bought, and goes in with the others at closing.
        waiter.shown = building && slot->GetLook() == BuildingSlotView::Look::Built && slot->Open() &&
                       waiter.slot < building->staff;
        // A hidden waiter is not updated, so it stays where it was until it is shown again.
        if (!waiter.shown) continue;
        // The entry holds the id of the unit being served, or 0 when the place was released. An id
        // without a view gives a null target, and the waiter is updated without one.
        const UnitView* target = std::size_t(waiter.slot) < slot->waiters.size()
                                     ? GetUnitById(slot->waiters[std::size_t(waiter.slot)])
                                     : nullptr;
        waiter.Update(target ? target->Data().get() : nullptr, now, dt);
    }
    for (auto& merge : merges_) merge.timeLeft -= dt;
    // Expired effects are erased after the countdown, so an effect added with 2 seconds lasts
    // until its summed frame times reach 2.
    std::erase_if(merges_, [](const MergeEffect& m) { return m.timeLeft <= 0; });
}

}  // namespace thornvale
