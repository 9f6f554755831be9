/*
 * Carries out a town's day and night changes and its resource accounting, and works out income,
 * enemy-town status, buffs and research bonuses. The clock and the hourly income behind rewards
 * come from the map's first town through CurrentOr, while stock, buffs and the treasure seed are
 * this town's own. AddResource notes the day a deficit began in `loseDay`, and OnNewDay later
 * measures from it to decide whether the game is lost. Configuration is looked up at each use, and
 * where it is absent the methods fall back to zero or do nothing.
 */
#include "town/TownData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/LevelList.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"

namespace thornvale {

namespace {

bool HasNegative(const ResourceData& r) {
    return r.food < 0 || r.gold < 0 || r.elixir < 0 || r.cargo < 0;
}

int FoeIndex(int townId, std::size_t size) {
    // Enemy towns are numbered from 1, their lists from 0: with three entries, town 3 gives index
    // 2, while 0 and 4 throw. Testing for less than 1 first keeps a negative number from reaching
    // the unsigned cast.
    if (townId < 1 || static_cast<std::size_t>(townId) > size)
        throw std::out_of_range("no enemy town " + std::to_string(townId));
    return townId - 1;
}

}  // namespace

std::shared_ptr<TownData> TownData::Current() {
    const auto& map = MapData::current;
    if (!map || map->towns.empty()) return nullptr;
    return map->towns.front();
}

const TownData& TownData::CurrentOr() const {
    const auto current = Current();
    // The local pointer is gone on return, so the reference is good only while the map keeps that
    // town.
    return current ? *current : *this;
}

// ---- day and night ----

void TownData::CheckRead(const std::string& path) const {
    // The upper bound is the limit of int itself, so these two checks reject only negative
    // numbers.
    RequireJsonRange(index, JsonChildPath(path, "index"), 0, std::numeric_limits<int>::max());
    RequireJsonRange(day, JsonChildPath(path, "day"), 0, std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < buildings.size(); ++i)
        if (!buildings[i])
            ThrowJsonError(JsonIndexPath(JsonChildPath(path, "buildings"), i),
                           "expected a building, not null");
}

void TownData::OnNewDay() {
    // A copy, so the map saved at the end is the one marked as lost even if a handler replaces
    // MapData::current.
    const auto map = MapData::current;
    bool lost = false;
    if (HasNegative(resources)) {
        const auto list = GetListWarriorNotEnoughResources(0);
        const float percent =
            ConfigsManager::town ? ConfigsManager::town->numStaffLeaveWhenEmptyResourcesPercent : 0;
        // Rounded up, so any percentage above zero costs at least one warrior when the list is not
        // empty: 25 percent of 5 is 1.25, and 2 leave. The clamp below keeps a percentage over 100
        // within the list.
        const double wanted =
            std::ceil(static_cast<double>(percent) * static_cast<double>(list.size()) / 100.0);
        const std::size_t count =
            static_cast<std::size_t>(std::clamp(wanted, 0.0, static_cast<double>(list.size())));
        // Warriors leave from the end of the list. The list is separate from the town's units, so
        // GoOutMap may change those while the loop runs.
        for (std::size_t i = 0; i < count; ++i)
            list[list.size() - 1 - i]->GoOutMap(UnitData::LeaveTownReason::EmptyResources, 0);

        const int loseAfter = ConfigsManager::town ? ConfigsManager::town->loseDay : 0;
        // The town's `loseDay` is the day the deficit began, 0 for none; the configured one is a
        // number of days. With a deficit since day 5 and 3 days allowed, day 7 passes and day 8
        // loses. Testing `finished` keeps the loss from being announced again on later days.
        if (map && !map->finished && loseDay > 0 && CurrentOr().day - loseDay >= loseAfter) {
            map->finished = true;
            MapData::modified = true;
            lost = true;
            OnGameLosed.Raise();
        }
    }
    OnWorkingDayTimeChanged();
    OnNewDayPassed.Raise();
    // After the events: a save that fails must not keep the loss from being announced.
    if (lost) MapData::TrySaveData(*map);
}

void TownData::OnNewNight() {
    OnWorkingDayTimeChanged();
    OnNewNightPassed.Raise();
}

void TownData::OnWorkingDayTimeChanged() {
    for (const auto& building : buildings) {
        // Only closed buildings send their queue home. The loop walks the live list, so nothing
        // called in it may add or remove a building.
        if (!building || building->IsOpenning() || building->waitingUnits.empty()) continue;
        // A snapshot: a unit that does not take itself out of this queue must not stall the loop.
        const std::vector<int> queue = building->waitingUnits;
        const bool charging = building->IsChargingStressBuilding();
        for (const int id : queue) {
            const auto unit = GetUnitById(id);
            // The queue holds ids, and one may belong to a unit that can no longer be found.
            if (!unit) continue;
            unit->LeaveBuilding();
            if (!charging) unit->CacheLastTask();
            unit->SetStatusGoHome();
        }
    }
}

// ---- resources ----

void TownData::AddResource(const ResourceData& delta) {
    resources.Add(delta);
    const bool deficit = HasNegative(resources);
    // Only the start of a deficit is noted: if gold falls below zero on day 5 and further on day
    // 6, `loseDay` stays 5. It returns to 0 once no resource is negative, so a later deficit
    // counts afresh.
    if (loseDay == 0 && deficit) loseDay = CurrentOr().day;
    if (loseDay > 0 && !deficit) loseDay = 0;
}

bool TownData::CheckEnoughResource(const ResourceData& res) const {
    // Kinds the cost does not ask for are ignored, so a town with -5 food and 20 gold can still
    // pay 10 gold.
    return !((res.food > 0 && resources.food < res.food) || (res.gold > 0 && resources.gold < res.gold) ||
             (res.elixir > 0 && resources.elixir < res.elixir) ||
             (res.cargo > 0 && resources.cargo < res.cargo));
}

void TownData::CheckX2ResourcesFromBuff(ResourceData& res) const {
    // Compared with half the limit before multiplying, since signed overflow is undefined. Only
    // positive amounts are doubled, so a cost passed in here does not grow.
    auto twice = [](std::int64_t& amount) { amount = amount > INT64_MAX / 2 ? INT64_MAX : amount * 2; };
    if (res.food > 0 && IsBuffActived(BuffType::X2Food)) twice(res.food);
    if (res.gold > 0 && IsBuffActived(BuffType::X2Gold)) twice(res.gold);
    if (res.elixir > 0 && IsBuffActived(BuffType::X2Elixir)) twice(res.elixir);
}

ResourceData TownData::GetTotalResourcePerHour() const {
    ResourceData sum;
    for (const auto& unit : units) {
        // Counts only units of town 0. Warriors earn through the building they work in, and only
        // if it is an elixir mine; other units earn through `fromBd`.
        if (!unit || unit->townId != 0) continue;
        if (unit->IsWarrior()) {
            const auto building = GetBuildingBySlot(unit->workingBd);
            if (building && building->IsElixirMine()) sum.Add(building->GetWorkingResourcesPerH(unit.get()));
        } else if (const auto home = GetBuildingBySlot(unit->fromBd)) {
            sum.Add(home->GetWorkingResourcesPerH(unit.get()));
        }
    }
    if (sum.cargo > 0) {
        // Cargo counts only once sold; without a market (or a market price) it is worth nothing.
        const auto market = GetBuildingMarket();
        const std::optional<ResourceData> price = market ? market->GetWorkingCost(nullptr) : std::nullopt;
        // The ratio is taken before cargo is cleared because it depends on it. If it comes to 3,
        // three times the market's pay is added in place of the cargo.
        const double ratio = price ? sum / *price : 0.0;
        sum.cargo = 0;
        if (market && ratio > 0) sum.Add(market->GetWorkingResources(nullptr) * ratio);
    }
    return sum;
}

ResourceData TownData::GetOneTypeResourcePerHour(Random& random) const {
    ResourceData hour = CurrentOr().GetTotalResourcePerHour();
    // The draw is among the kinds the town produces, in the order gold, food, elixir: a kind it does
    // not produce would make a reward of nothing. With all three produced, or all but elixir, this is
    // the draw over gold, food and elixir (elixir left out while none is made).
    std::int64_t* kinds[] = {&hour.gold, &hour.food, &hour.elixir};
    std::vector<std::int64_t*> produced;
    for (std::int64_t* kind : kinds)
        if (*kind > 0) produced.push_back(kind);
    // With gold 40, food 0 and elixir 15, the draw is over two kinds, and a 1 keeps the elixir.
    // When nothing is produced, -1 clears all three and no random number is used up.
    const int k = produced.empty() ? -1 : random.Next(0, static_cast<int>(produced.size()));
    for (std::int64_t* kind : kinds)
        if (k < 0 || kind != produced[static_cast<std::size_t>(k)]) *kind = 0;
    return hour;
}

ResourceData TownData::GetOfflineResources(double offlineHour) const {
    const ResourceData hour = CurrentOr().GetTotalResourcePerHour();
    if (!ConfigsManager::commonConfig) return {};
    const OfflineConfig& offline = ConfigsManager::commonConfig->offline;
    const double t1 = offline.maxTimeHour1;
    const double t2 = offline.maxTimeHour2;
    ResourceData income;
    // A tier of zero width would divide by zero; it simply pays nothing.
    if (t1 > 0) income = (hour * (std::min(offlineHour, t1) / t1)) * offline.incomeRate1;
    // A full first tier pays one hour's production times its rate, however many hours it spans.
    // With tiers ending at 2 and 8 hours, 5 hours away pay 1 × incomeRate1 plus (5 - 2) / (8 - 2)
    // = 0.5 × incomeRate2 of an hour's production.
    if (offlineHour > t1 && t2 > t1)
        income.Add((hour * ((offlineHour - t1) / (t2 - t1))) * offline.incomeRate2);
    if (IsBuffActived(BuffType::X2Offline)) return income * 2.0;
    return income;
}

ResourceData TownData::GetHidenTreasureResources() const {
    const ResourceData hour = CurrentOr().GetTotalResourcePerHour();
    // A named list, so that `rates` refers to a living object when there is no configuration.
    const std::vector<double> none;
    const auto& rates = ConfigsManager::town ? ConfigsManager::town->hidenTreasureRewardRate : none;
    const double lower = AtLevelOr(rates, 0, 0.0);
    const double upper = AtLevelOr(rates, 1, lower);
    // Seeded from the stored `rdSeed`, so repeated calls give the same multiplier until the
    // treasure is received. Going through 32 unsigned bits keeps a negative seed from being
    // sign-extended: -1 becomes 4294967295.
    Random random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(rdSeed)));
    const double u = random.NextDouble();
    // With rates 2 and 4, a draw of 0.5 pays 3 hours of production. A single rate makes the reward
    // fixed.
    return hour * (lower + u * (upper - lower));
}

void TownData::ReceiveHidenTreasureResource() {
    // Paid out with the old seed before a new one is drawn; the other way round, the amount could
    // differ from the one GetHidenTreasureResources gave before.
    AddResource(GetHidenTreasureResources());
    rdSeed = GlobalRandom::Range(0, 2147483647);
}

// ---- enemy towns ----

void TownData::UpdateFoeStatus(int townId) {
    const int i = FoeIndex(townId, foeLevels.size());
    // The level moves from 0 to 1 once, so the event is raised once per enemy town. A town with no
    // configured levels stays at 0.
    if (foeLevels[static_cast<std::size_t>(i)] != 0 || !ConfigsManager::town) return;
    const auto* levels = EntryAt(ConfigsManager::town->enemyFoeLevels, i);
    if (!levels || levels->empty()) return;
    foeLevels[static_cast<std::size_t>(i)] = 1;
    OnEnemyFoeStatusChanged.Raise(townId);
}

bool TownData::CheckFoeStatus(int townId, int type) const {
    const int i = FoeIndex(townId, foeLevels.size());
    if (foeLevels[static_cast<std::size_t>(i)] == 0 || !ConfigsManager::town) return false;
    const auto* levels = EntryAt(ConfigsManager::town->enemyFoeLevels, i);
    return levels && std::find(levels->begin(), levels->end(), type) != levels->end();
}

std::vector<std::shared_ptr<UnitData>> TownData::GetListWarriorNotEnoughResources(int townId) const {
    std::vector<std::shared_ptr<UnitData>> list;
    // Each warrior is compared with the whole stock, not with what the others leave: with 10 food
    // and three warriors needing 6 each, none is listed. The order here decides who leaves first
    // in OnNewDay.
    for (const auto& unit : GetListCombatantUnits(townId))
        if (!CheckEnoughResource(unit->GetResourcesPerDay())) list.push_back(unit);
    return list;
}

// ---- buffs and research bonuses ----

std::shared_ptr<BuffData> TownData::GetBuff(BuffType type) const {
    for (const auto& buff : buffs)
        if (buff && buff->type == type) return buff;
    return nullptr;
}

bool TownData::IsBuffActived(BuffType type) const {
    const auto buff = GetBuff(type);
    // A buff that has run out is still found by GetBuff, so its presence alone does not mean it is
    // active.
    return buff && buff->IsActived();
}

std::shared_ptr<BuffData> TownData::AddBuff(BuffType type, int duration) {
    const DateTime now = GameData::Now();
    if (auto buff = GetBuff(type)) {
        // Time left is kept: a buff ending 60 seconds from now and extended by 60 ends in 120,
        // while one already over starts again from now. `startTime` is not touched when an
        // existing buff is extended.
        const DateTime from = buff->nextUpdateDate > now ? buff->nextUpdateDate.Get() : now;
        buff->nextUpdateDate = from.AddSeconds(duration);
        return buff;
    }
    auto buff = std::make_shared<BuffData>(type);
    buff->startTime = now;
    buff->nextUpdateDate = now.AddSeconds(duration);
    buffs.push_back(buff);
    return buff;
}

std::shared_ptr<BuffData> TownData::AddBuff(const BuffConfig& buffConfig) {
    return AddBuff(buffConfig.type, buffConfig.duration);
}

namespace {

int ResearchBonus(const TownData& town, int townId, const char* item, int TownCommonConfig::*factor) {
    if (townId != 0 || !ConfigsManager::town) return 0;
    // `factor` picks which configured bonus applies: level 3 with a factor of 5 gives 15. The
    // plain pointer from get() is needed because smart pointers have no `->*`. The product is
    // formed in 64 bits and then clamped to int.
    const std::int64_t bonus =
        static_cast<std::int64_t>(town.GetResearchLevel(item)) * ConfigsManager::town.get()->*factor;
    return static_cast<int>(std::clamp<std::int64_t>(bonus, INT32_MIN, INT32_MAX));
}

}  // namespace

int TownData::GetBonusElixirPercent(int townId) const {
    return ResearchBonus(*this, townId, "elixir", &TownCommonConfig::resourcesBonusFromResearch);
}
int TownData::GetBonusAttackPercent(int townId) const {
    return ResearchBonus(*this, townId, "attack", &TownCommonConfig::attackBonusFromResearch);
}
int TownData::GetBonusPointPercent(int townId) const {
    return ResearchBonus(*this, townId, "point", &TownCommonConfig::healthBonusFromResearch);
}
int TownData::GetBonusHPRegenPercent(int townId) const {
    return ResearchBonus(*this, townId, "hpRegen", &TownCommonConfig::regenBonusFromResearch);
}

}  // namespace thornvale
