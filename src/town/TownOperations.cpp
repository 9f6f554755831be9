// The player's operations on the town: the checks that say why one is refused, and the acts that only
// the player performs (research, firing, merging, skipping for coins).
#include <algorithm>
#include <cmath>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

namespace {

using Code = Refusal::Code;

std::string SlotName(int slot) {
    return "slot " + std::to_string(slot);
}

// The shared gate for upgrading and hiring; an empty answer means go ahead. The null test must
// come first because every later message reads the building's name. A building still under
// construction is refused here, so the checks that finish or skip a construction test the building
// themselves instead.
Check CheckPlayersBuilding(const std::shared_ptr<BuildingData>& building) {
    if (!building) return Refuse(Code::NoBuilding, "there is no building there");
    if (building->townId != 0)
        return Refuse(Code::NotYours, "the " + building->name + " is not the player's");
    if (building->removed) return Refuse(Code::NoBuilding, "the " + building->name + " is gone");
    if (building->IsInBuilding())
        return Refuse(Code::UnderConstruction, "the " + building->name + " is still being built");
    return std::nullopt;
}

// The shared gate for firing and merging. Null and removed units are turned away before anything
// else is read, and the tests run from lasting reasons (owner, kind) to passing ones (leaving,
// fighting, merging), so the player hears the most basic reason first.
Check CheckPlayersUnit(const std::shared_ptr<UnitData>& unit) {
    if (!unit || unit->removed) return Refuse(Code::NoSuchUnit, "there is no such unit");
    if (unit->townId != 0)
        return Refuse(Code::NotYours, "unit " + std::to_string(unit->id) + " is not the player's");
    if (!unit->IsWarrior()) return Refuse(Code::NotAWarrior, "only warriors can be fired or merged");
    if (unit->IsLeavedTown() || unit->status == UnitData::Status::LostFight ||
        unit->status == UnitData::Status::LeaveFight)
        return Refuse(Code::Leaving, "unit " + std::to_string(unit->id) + " is leaving the town");
    // Either sign is enough to hold the unit back: an area id other than 0, or a fighting state of
    // its own.
    if (unit->fightingAreaId != 0 || unit->IsInFighting())
        return Refuse(Code::Busy, "unit " + std::to_string(unit->id) + " is in a fight");
    if (unit->IsInMerging()) return Refuse(Code::Busy, "unit " + std::to_string(unit->id) + " is merging");
    return std::nullopt;
}

}  // namespace

// Only resources with a positive cost are compared, so a deficit elsewhere does not block the
// purchase: with gold at -5, a cost of 10 food passes once the stock holds 10 food. Every shortage
// is gathered before refusing, so the message names them all.
Check TownData::CanAfford(const ResourceData& cost) const {
    std::vector<std::string> short_;
    if (cost.food > 0 && resources.food < cost.food) short_.push_back("food");
    if (cost.gold > 0 && resources.gold < cost.gold) short_.push_back("gold");
    if (cost.elixir > 0 && resources.elixir < cost.elixir) short_.push_back("elixir");
    if (cost.cargo > 0 && resources.cargo < cost.cargo) short_.push_back("cargo");
    if (short_.empty()) return std::nullopt;
    std::string names = short_.front();
    // The last name is joined with "and", earlier ones with commas: food, gold and elixir short
    // gives "food, gold and elixir", while two names give "food and gold".
    for (std::size_t i = 1; i < short_.size(); ++i)
        names += (i + 1 == short_.size() ? " and " : ", ") + short_[i];
    return Refuse(Code::NotEnoughResources, "not enough " + names);
}

// ---- buildings ----

std::optional<ResourceData> TownData::GetUnlockCost(int buildingIndex) const {
    const auto& slots = ConfigsManager::buildingSlots;
    // The sign is tested before the cast, since a negative index turned into an unsigned one would
    // become a huge number.
    if (buildingIndex < 0 || static_cast<std::size_t>(buildingIndex) >= slots.size()) return std::nullopt;
    const auto& slot = slots[static_cast<std::size_t>(buildingIndex)];
    const auto config = slot ? ConfigsManager::GetBuildingConfig(slot->name) : nullptr;
    if (!config || !config->unlockCost) return std::nullopt;
    // A named empty list, so that the reference below has something living to bind to when no town
    // config is loaded.
    const std::vector<double> none;
    const auto& scale = ConfigsManager::town ? ConfigsManager::town->buildingUnlockCostScale : none;
    // The price depends on how many buildings of this name the player has, counted in the map's
    // first town rather than in this object, so it must be asked again after each construction.
    return config->GetUnlockCost(CurrentOr().CountBuilding(slot->name, 0), scale);
}

Check TownData::CanUnlockBuilding(int buildingIndex) const {
    const auto& slots = ConfigsManager::buildingSlots;
    if (buildingIndex < 0 || static_cast<std::size_t>(buildingIndex) >= slots.size() ||
        !slots[static_cast<std::size_t>(buildingIndex)])
        return Refuse(Code::NoSuchSlot, "there is no " + SlotName(buildingIndex));
    const auto& slot = slots[static_cast<std::size_t>(buildingIndex)];
    // An unknown building has to be refused here: GetUnlockCost answers nothing for it, which the
    // end of this check would take for a free building.
    if (!ConfigsManager::GetBuildingConfig(slot->name))
        return Refuse(Code::NoSuchSlot, SlotName(buildingIndex) + " names an unknown building");
    if (slot->townId != 0) return Refuse(Code::NotYours, SlotName(buildingIndex) + " is not the player's");
    if (GetBuildingBySlot(buildingIndex))
        return Refuse(Code::SlotTaken, SlotName(buildingIndex) + " already has a building");
    if (std::find(lockingBuildings.begin(), lockingBuildings.end(), buildingIndex) != lockingBuildings.end())
        return Refuse(Code::RequirementNotMet, SlotName(buildingIndex) + " is locked for now");
    // No cost at this point can only mean that the building is free, because unknown slots and
    // kinds were refused above.
    if (const auto cost = GetUnlockCost(buildingIndex)) return CanAfford(*cost);
    return std::nullopt;
}

// Asks for the opposite of what the shared building gate wants: the building must still be under
// construction, so a second finish of the same building is refused.
Check TownData::CanFinishUnlockBuilding(const std::shared_ptr<BuildingData>& building) const {
    if (!building) return Refuse(Code::NoBuilding, "there is no building there");
    if (building->townId != 0)
        return Refuse(Code::NotYours, "the " + building->name + " is not the player's");
    if (!building->IsInBuilding())
        return Refuse(Code::NotUnderConstruction, "the " + building->name + " is not under construction");
    return std::nullopt;
}

Check TownData::CanUpgradeBuildingItem(const std::shared_ptr<BuildingData>& building,
                                       const std::string& item) const {
    if (const auto refused = CheckPlayersBuilding(building)) return refused;
    // The item is looked up before its cost, because an empty cost is read below as the last level
    // and an unknown item would get that message.
    if (!building->GetItemConfig(item))
        return Refuse(Code::NoSuchItem, "the " + building->name + " has no item '" + item + "'");
    const auto cost = building->GetUpgradeItemCost(item);
    if (!cost) return Refuse(Code::MaxLevel, item + " is at its last level");
    if (!building->IsItemAvailableToUnlock(item))
        return Refuse(Code::RequirementNotMet, item + " needs a building or item the town does not have yet");
    if (building->GetUpgradingItem(item))
        return Refuse(Code::AlreadyUpgrading, item + " is already upgrading");
    // Affordability comes last, so a missing requirement is reported ahead of a shortage that
    // gathering resources would cure.
    return CanAfford(*cost);
}

Check TownData::CanResearch(const std::string& item) const {
    const auto home = GetBuildingHome();
    if (!home) return Refuse(Code::NoBuilding, "the town has no home building to research in");
    return CanUpgradeBuildingItem(home, item);
}

void TownData::Research(const std::string& item) {
    // A Check holds a value when it refuses, so a true result here means stop. Past this line the
    // home building is known to exist.
    if (CanResearch(item)) return;
    UpgradeBuildingItem(GetBuildingHome(), item);
}

// ---- units ----

Check TownData::CanHireUnit(const std::string& unit, int level,
                            const std::shared_ptr<BuildingData>& building) const {
    if (const auto refused = CheckPlayersBuilding(building)) return refused;
    const auto buildingConfig = building->GetConfig();
    const auto unitConfig = ConfigsManager::GetUnitConfig(unit);
    // The kind must be configured and also be listed among the units of this very building.
    if (!buildingConfig || !unitConfig ||
        std::find(buildingConfig->units.begin(), buildingConfig->units.end(), unit) ==
            buildingConfig->units.end())
        return Refuse(Code::NotHiredHere, "the " + building->name + " does not hire " + unit);
    if (!CheckRequireResearch(unitConfig->requireResearch))
        return Refuse(Code::RequirementNotMet, unit + " needs research the town has not done yet");
    // Levels count from 0 up to and including the highest one unlocked for the player.
    if (level < 0 || level > GetUnitMaxLevel(unit))
        return Refuse(Code::LevelLocked, unit + " level " + std::to_string(level) + " is not unlocked");
    // Without a town config the cap is 0, and since a count is never below 0 every hire is then
    // refused.
    const int cap = ConfigsManager::town ? ConfigsManager::town->unitCountMax : 0;
    if (CountWarriors(0) >= cap) return Refuse(Code::CapReached, "the town has its most warriors already");
    // The level is part of the look-up, so the question is about this kind at this level, not
    // about the kind alone.
    if (building->GetUpgradingItem(unit, level))
        return Refuse(Code::AlreadyUpgrading, unit + " is already being hired");
    return CanAfford(unitConfig->cost.GetCost(level));
}

Check TownData::CanFireUnit(const std::shared_ptr<UnitData>& unit) const {
    return CheckPlayersUnit(unit);
}

void TownData::FireUnit(const std::shared_ptr<UnitData>& unit) {
    if (CanFireUnit(unit)) return;
    unit->GoOutMap(UnitData::LeaveTownReason::Fired, 0);
}

Check TownData::CanMergeUnits(const std::shared_ptr<UnitData>& unit1,
                              const std::shared_ptr<UnitData>& unit2) const {
    // Compared by id, and only when both units are given; a null one falls through to the loop,
    // which refuses it as no such unit.
    if (unit1 && unit2 && unit1->id == unit2->id)
        return Refuse(Code::SameUnit, "a unit cannot merge with itself");
    for (const auto& unit : {unit1, unit2})
        if (const auto refused = CheckPlayersUnit(unit)) return refused;
    if (unit1->name != unit2->name || unit1->level != unit2->level)
        return Refuse(Code::NotAPair, "only two warriors of the same kind and level merge");
    // The levels and kinds were just found equal, so asking one of the two is enough.
    if (unit1->IsMaxLevel()) return Refuse(Code::MaxLevel, unit1->name + " is at its last level");
    if (!unit1->CanMergeWithUnit(*unit2) || !unit2->CanMerge())
        return Refuse(Code::Busy, "these warriors cannot merge now");
    return std::nullopt;
}

void TownData::MergeUnits(const std::shared_ptr<UnitData>& unit1, const std::shared_ptr<UnitData>& unit2) {
    if (CanMergeUnits(unit1, unit2)) return;
    // The order of the arguments matters: SetUpMerge gives slot 1 to the first unit only.
    SetUpMerge(unit1, unit2);
}

// ---- skips ----

std::int64_t TownData::GetSkipCost(const BuildingUpgradeData& upgrade) {
    // With no common config the price is 0, which the skip check treats as free.
    const auto& common = ConfigsManager::commonConfig;
    if (!common) return 0;
    // Started minutes count in full: 90 seconds left is 1.5 minutes and is priced as 2.
    const double minutes = std::ceil((upgrade.nextUpdateDate - GameData::Now()).TotalMinutes());
    // An upgrade already overdue, say by 3 minutes, counts as 0, and a very long one stops at the
    // largest int, which keeps the cast below in range.
    const double clamped = std::clamp(minutes, 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    return common->GetSkipUpgradeCost(static_cast<int>(clamped));
}

// Does not use the shared building gate, because a running construction is itself one of the
// things that can be skipped.
Check TownData::CanSkipUpgrade(const std::shared_ptr<BuildingData>& building,
                               const std::shared_ptr<BuildingUpgradeData>& upgrade) const {
    if (!building) return Refuse(Code::NoBuilding, "there is no building there");
    if (building->townId != 0)
        return Refuse(Code::NotYours, "the " + building->name + " is not the player's");
    // The record must be the same object that stands in this building's list, not merely an equal
    // one, so a record of another building, or one already taken off the list, cannot be finished
    // through here.
    if (!upgrade || upgrade->removed ||
        std::find(building->upgrades.begin(), building->upgrades.end(), upgrade) == building->upgrades.end())
        return Refuse(Code::NothingToSkip, "nothing of that kind is running at the " + building->name);
    const std::int64_t cost = GetSkipCost(*upgrade);
    // A free skip needs no game instance; a paid one is refused without it, which is what lets
    // SkipUpgrade use the instance directly.
    if (cost > 0 && (!GameData::Instance || !GameData::Instance->CheckEnoughCoin(cost)))
        return Refuse(Code::NotEnoughCoins, "not enough coins (" + std::to_string(cost) + " needed)");
    return std::nullopt;
}

void TownData::SkipUpgrade(const std::shared_ptr<BuildingData>& building,
                           const std::shared_ptr<BuildingUpgradeData>& upgrade) {
    if (CanSkipUpgrade(building, upgrade)) return;
    // Priced again from the clock, as the check answers only yes or no and does not hand its
    // figure over.
    const std::int64_t cost = GetSkipCost(*upgrade);
    if (cost > 0) GameData::Instance->CheckAndSpendCoin(cost);
    // The coins are spent before the work is finished. Each kind goes to its own finishing method,
    // and the record's name is read accordingly: an item for an upgrade, a unit kind for a hire.
    switch (upgrade->type) {
        case BuildingUpgradeData::UpgradeType::Build:
            FinishUnlockBuilding(building);
            break;
        case BuildingUpgradeData::UpgradeType::UpgradeItem:
            FinishBuildingItem(building, upgrade->name);
            break;
        case BuildingUpgradeData::UpgradeType::HireUnit:
            FinishHireUnit(upgrade->name, upgrade->level, building);
            break;
    }
}

}  // namespace thornvale
