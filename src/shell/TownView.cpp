#include "shell/TownView.h"

#include <algorithm>

#include "combat/FightingAreaData.h"
#include "core/MapData.h"
#include "shell/MapComponents.h"
#include "town/TownData.h"

namespace thornvale {

TownView::TownView(const TownManager& authored) : authored_(authored) {
    int index = 0;
    for (const BuildingSlot* slot : authored_.ActiveSlots())
        slots_.push_back(std::make_unique<BuildingSlotView>(*slot, index++));
    merges_.reserve(8);
}

BuildingSlotView* TownView::GetBuildingBySlot(int slot) const {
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
    if (showUpgradePanel) showUpgradePanel(static_cast<int>(MapData::current->towns.size()) - 1);
}

void TownView::OnWorkshopUnlockNotShowUpgrade(DateTime now) {
    if (MapData::current) MapData::current->UnlockTown(now);
}

void TownView::SetData(std::shared_ptr<TownData> town) {
    unitAdded_.Reset();
    buildingUnlocked_.Reset();
    buildingStartBuild_.Reset();
    areaCreated_.Reset();
    areaRemoved_.Reset();
    units_.clear();
    fightingAreas_.clear();
    merges_.clear();
    data_ = std::move(town);
    if (!data_) return;

    for (const auto& slot : slots_) slot->SetSlot(*data_);
    for (const auto& slot : slots_)
        if (!slot->IsUnlocked())
            slot->UpdateRequireSlot(*data_, [this](int s) { return GetBuildingBySlot(s); });
    buildingUnlocked_ = data_->OnBuildingUnlocked.Subscribe([this](int slot) { OnBuildingUnlocked(slot); });
    buildingStartBuild_ = data_->OnBuildingStartBuild.Subscribe([this](int slot) {
        if (BuildingSlotView* view = GetBuildingBySlot(slot)) view->SetSlot(*data_);
    });

    InitUnits();
    // A unit gets its view the moment it joins, whatever else changes in the same frame.
    unitAdded_ = data_->OnUnitAdded.Subscribe([this](const std::shared_ptr<UnitData>& unit, bool merged) {
        if (!unit) return;
        AddUnitView(unit);
        if (merged) merges_.push_back({unit->position, 2});
    });

    const auto addArea = [this](const std::shared_ptr<FightingAreaData>& area) {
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
    if (BuildingSlotView* view = GetBuildingBySlot(slot)) view->SetSlot(*data_);
    // Slots waiting for this one may show their unlock button now; unlocks of other slots change nothing.
    for (const auto& other : slots_) {
        const auto& required = other->Authored().requireSlots;
        if (!other->IsUnlocked() && std::find(required.begin(), required.end(), slot) != required.end())
            other->UpdateRequireSlot(*data_, [this](int s) { return GetBuildingBySlot(s); });
    }
}

void TownView::AddUnitView(const std::shared_ptr<UnitData>& unit) {
    if (unit->removed || units_.contains(unit->id)) return;
    units_.emplace(unit->id,
                   std::make_unique<UnitView>(unit, [this](int slot) { return GetBuildingBySlot(slot); }));
}

void TownView::InitUnits() {
    // Both lists are in increasing id order: one pass matches them, without a per-frame allocation.
    auto view = units_.begin();
    for (const auto& unit : data_->units) {
        if (!unit) continue;
        while (view != units_.end() && view->first < unit->id) ++view;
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
    InitUnits();
    for (auto it = units_.begin(); it != units_.end();) {
        it->second->Update(now, dt);
        // A removed unit's view still places itself this frame, then goes.
        it = it->second->Done() ? units_.erase(it) : std::next(it);
    }
    for (auto& merge : merges_) merge.timeLeft -= dt;
    std::erase_if(merges_, [](const MergeEffect& m) { return m.timeLeft <= 0; });
}

}  // namespace thornvale
