/*
 * Drives the units of a small fixture town through walks, work, closing time, merges, departures
 * and contact checks, and compares them with what the clock and the configs call for. A test first
 * changes the shared configs, map or town, then hires units and gives them an order. Some effects
 * show at once in a unit's status, while a walk ends when its due date passes, so the test moves
 * the clock with Tick, RunFor or RunUntil before looking at the outcome. The last two tests cover
 * the contact check and the list of warriors it reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/TownCommonConfig.h"
#include "platform/Json.h"
#include "support/FixtureTown.h"
#include "units/BuildingData.h"
#include "units/UnitConfig.h"
#include "units/UnitContacts.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;
using Reason = UnitData::LeaveTownReason;

class UnitLifeCycle : public FixtureTown {
  protected:
    // Skips units already marked removed, so a merge partner that is still in the list is not
    // counted beside the unit that replaced it.
    int CountLive(const std::string& name, int level) const {
        return static_cast<int>(std::count_if(town->units.begin(), town->units.end(), [&](const auto& u) {
            return u->name == name && u->level == level && !u->removed;
        }));
    }
};

TEST_F(UnitLifeCycle, AWalkIsTimedByLengthAndSpeedAndSampledFromItsPath) {
    const auto unit = Hire("Farmer", kHome);
    const DateTime start = clock.Now();
    unit->SetPosition({0, 0, 0});
    // Ten units of way at speed 2 take 5 seconds. Halfway through, at 2.5 seconds, the unit is at
    // x = 5; at 6 seconds the sample stays on the end point, 10, and does not run on to 12.
    unit->MoveTo({0, 0, 0}, {10, 0, 0}, false, 2);
    EXPECT_EQ(unit->nextUpdateDate.Get(), start.AddSeconds(5));
    EXPECT_NEAR(unit->GetCurrentPosition(start.AddSeconds(2.5)).x, 5, 1e-4);
    EXPECT_NEAR(unit->GetCurrentPosition(start.AddSeconds(6)).x, 10, 1e-4);

    ConfigsManager::units["Farmer"]->speed.clear();  // no speed at all: due now, never "never"
    unit->MoveTo({0, 0, 0}, {10, 0, 0}, false, 0);
    EXPECT_EQ(unit->nextUpdateDate.Get(), clock.Now());
}

TEST_F(UnitLifeCycle, ASleepingUnitStaysOnItsPoint) {
    const auto unit = Hire("Farmer", kHome);
    ASSERT_EQ(unit->status, Status::Idle);  // the home is a post, not a workplace
    // The first tick lets the idle unit settle and put its due date at MaxValue. The point is read
    // after that, so the next 100 seconds must not move it.
    Tick(1);
    EXPECT_EQ(unit->nextUpdateDate.Get(), DateTime::MaxValue());
    const Vector3 here = unit->position;
    Tick(100);
    EXPECT_EQ(unit->GetCurrentPosition(clock.Now()).x, here.x);
}

TEST_F(UnitLifeCycle, ClosingTimeSendsTheLineHomeAndTheNextOpeningResumesAndCharges) {
    ConfigsManager::units["Farmer"]->resourcesPerDay = std::make_shared<ResourceCostConfig>();
    ConfigsManager::units["Farmer"]->resourcesPerDay->food = {3};
    const auto mine = Build(kGoldMine);
    mine->openTime = DayTime::Day;
    // Three farmers fill the mine, which forces the fourth to wait in line instead of starting
    // work.
    for (int i = 0; i < 3; ++i) Hire("Farmer", kGoldMine);  // every working slot taken
    const auto waiter = Hire("Farmer", kHome);
    waiter->SetStatusMoveToBuilding(mine);
    ASSERT_TRUE(RunUntil([&] { return waiter->status == Status::InWaitingSlot; }));

    // The time of day changes before the town is told, so the mine already counts as closed when
    // the night is handled.
    map->dayTime = DayTime::Night;
    town->OnNewNight();
    EXPECT_EQ(waiter->status, Status::GoHome);
    // The mine is remembered here, and the morning resumes from it. The id must also leave the
    // waiting list, or the absent unit would go on holding a place.
    EXPECT_EQ(waiter->lastWorikingBd, kGoldMine);
    EXPECT_TRUE(std::find(mine->waitingUnits.begin(), mine->waitingUnits.end(), waiter->id) ==
                mine->waitingUnits.end());
    ASSERT_TRUE(RunUntil([&] { return waiter->status == Status::AtHome; }));

    map->dayTime = DayTime::Day;
    // Read just before the call, and the new day is announced to this unit alone, so the
    // difference is its own daily 3 food and not that of the other farmers.
    const std::int64_t foodBefore = town->resources.food;
    waiter->OnNewDay();
    EXPECT_EQ(waiter->status, Status::MoveToBuilding);
    EXPECT_EQ(waiter->workingBd, kGoldMine);
    EXPECT_EQ(town->resources.food, foodBefore - 3);
}

TEST_F(UnitLifeCycle, WorkersOfANightBuildingAreResumedAtDusk) {
    const auto mine = Build(kGoldMine);
    mine->openTime = DayTime::Night;
    map->dayTime = DayTime::Day;
    const auto unit = Hire("Farmer", kHome);
    // Plants a remembered task by hand. The attempt by day is refused because the mine is closed,
    // but it must not wipe the memory, since dusk resumes from the same two fields.
    unit->lastStatus = Status::MoveToBuilding;
    unit->lastWorikingBd = kGoldMine;
    unit->ContinueLastTask();
    EXPECT_EQ(unit->status, Status::GoHome);  // closed by day
    map->dayTime = DayTime::Night;
    unit->OnNewNight();
    EXPECT_EQ(unit->status, Status::MoveToBuilding);
    EXPECT_EQ(unit->workingBd, kGoldMine);
}

TEST_F(UnitLifeCycle, TwoWarriorsMergeIntoOneOfTheNextLevel) {
    const auto a = Hire("Knight", kHome);
    const auto b = Hire("Knight", kHome);
    a->SetPosition({0, 0, 0});
    b->SetPosition({4, 0, 0});
    ASSERT_TRUE(a->CanMergeWithUnit(*b));
    town->SetUpMerge(a, b);
    // Neither partner is raised in place: both are removed and one new knight appears, so two at
    // level 0 become one at level 1.
    ASSERT_TRUE(RunUntil([&] { return a->removed && b->removed; }));
    RunFor(0.5);
    EXPECT_EQ(CountLive("Knight", 0), 0);
    EXPECT_EQ(CountLive("Knight", 1), 1);
}

TEST_F(UnitLifeCycle, APartnerLeavingMidMergeNeitherDuplicatesNorLosesUnits) {
    const auto a = Hire("Knight", kHome);
    const auto b = Hire("Knight", kHome);
    a->SetPosition({0, 0, 0});
    // Twenty units apart, so the partner is sent away well before the two can meet. The one left
    // behind must go back to Idle, neither removed with its partner nor raised on its own.
    b->SetPosition({20, 0, 0});
    town->SetUpMerge(a, b);
    b->GoOutMap(Reason::Fired);
    RunFor(20);
    EXPECT_FALSE(a->removed);
    EXPECT_EQ(a->status, Status::Idle);
    EXPECT_EQ(CountLive("Knight", 1), 0);
}

TEST_F(UnitLifeCycle, ASeatedFighterCannotMerge) {
    const auto a = Hire("Knight", kHome);
    // The test creates no fighting area with this id; the id on the unit is enough to bar the
    // merge.
    a->fightingAreaId = 1;
    EXPECT_FALSE(a->CanMerge());
}

TEST_F(UnitLifeCycle, LeavingTheMapWalksToTheExitThenRemovesTheUnit) {
    map->outMapPoints = {{0, 0, -20}};
    const auto unit = Hire("Knight", kHome);
    int notices = 0;
    town->OnUnitRemoved.Add([&](const auto&, Reason reason) {
        ++notices;
        EXPECT_EQ(reason, Reason::Fired);
    });
    // Counted after hiring, so it includes the unit's own listener; the count must drop by exactly
    // one once the unit is gone.
    const std::size_t listeners = town->OnItemResearched.Count();
    unit->SetPosition({0, 0, 0});
    unit->GoOutMap(Reason::Fired);
    EXPECT_EQ(unit->status, Status::GoOutMap);
    // The exit lies 20 away and the walk takes 10 seconds, a speed of 2. Running 10.2 seconds
    // therefore passes the arrival by a small margin.
    EXPECT_NEAR((unit->nextUpdateDate.Get() - unit->startTime).TotalSeconds(), 10, 1e-3);
    RunFor(10.2);
    EXPECT_TRUE(unit->removed);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(std::find(town->units.begin(), town->units.end(), unit) == town->units.end());
    EXPECT_EQ(town->OnItemResearched.Count(), listeners - 1);  // a removed unit stops listening
}

TEST_F(UnitLifeCycle, AWarriorWithAnEmptyNeedLeavesAtItsNextStepAWorkerDoesNot) {
    ConfigsManager::town->staffStressSureLeave = 10;
    const auto knight = Hire("Knight", kHome);
    const auto farmer = Hire("Farmer", kHome);
    // Both get hunger 5, under the limit of 10 set above, so the unit's kind is what decides who
    // leaves.
    knight->stress.SetValue(StressData::HUNGER, 5);
    farmer->stress.SetValue(StressData::HUNGER, 5);
    knight->FinishCurrentAction();
    farmer->FinishCurrentAction();
    Tick(0.05);
    EXPECT_EQ(knight->status, Status::GoOutMap);
    EXPECT_EQ(farmer->status, Status::Idle);
}

TEST_F(UnitLifeCycle, ResearchUpdatesWarriorsAndIsIgnoredByWorkers) {
    const auto knight = Hire("Knight", kHome);
    const auto farmer = Hire("Farmer", kHome);
    // Health 5 is half of the maximum the knight was hired with. When research raises the maximum
    // to 20, half of it is 10.
    knight->combat->health = 5;
    ConfigsManager::units["Knight"]->combat->health = {20};
    town->ResearchItem("point");
    EXPECT_EQ(knight->combat->healthMax, 20);
    EXPECT_EQ(knight->combat->health, 10);  // keeps its proportion
    EXPECT_FALSE(farmer->combat);
}

TEST_F(UnitLifeCycle, TheContactCheckReportsOnlyNearbyWarriorsOfOtherSides) {
    const auto mine = Hire("Knight", kHome);
    const auto friendUnit = Hire("Knight", kHome);
    auto enemy = std::make_shared<UnitData>(town->generateUnitId++, "Knight", 1, 0);
    // This unit bypasses Hire, so its home and workplace have to be filled in by hand.
    enemy->fromBd = enemy->workingBd = kHome;
    town->units.push_back(enemy);
    mine->SetPosition({0, 0, 0});
    friendUnit->SetPosition({0.2f, 0, 0});
    enemy->SetPosition({0.5f, 0, 0});
    UpdateUnitContacts(*town);
    // The friend stands closer, at 0.2 against the enemy's 0.5, and is still left out because it
    // is on the same side.
    EXPECT_EQ(mine->contactingUnits, std::vector<int>{enemy->id});
    EXPECT_EQ(enemy->contactingUnits, (std::vector<int>{mine->id, friendUnit->id}));
    enemy->SetPosition({5, 0, 0});
    UnitContactClock::Install();  // the small town runs without one
    Tick(0.1);
    Tick(0.1);
    EXPECT_TRUE(mine->contactingUnits.empty());
}

// The contact check reads the town's warriors from a column kept beside the list; it must name the
// warriors a pass over every unit finds, in the same order, through every way units come and go.
TEST_F(UnitLifeCycle, TheWarriorsInTownAreThoseAPassOverEveryUnitFinds) {
    map->outMapPoints = {{0, 0, -20}};
    const auto ids = [](const std::vector<std::shared_ptr<UnitData>>& list) {
        std::vector<int> out;
        for (const auto& unit : list) out.push_back(unit->id);
        return out;
    };
    // Walks the whole unit list afresh each time, so it owes nothing to the column it is compared
    // with.
    const auto scan = [&](const TownData& t) {
        std::vector<std::shared_ptr<UnitData>> out;
        for (const auto& unit : t.units)
            if (unit && unit->IsWarrior() && !unit->IsLeavedTown()) out.push_back(unit);
        return out;
    };
    std::vector<std::shared_ptr<UnitData>> knights;
    // Captured by reference: the last step points it at the town read back from text, and the
    // comparison then follows that town.
    std::shared_ptr<TownData> current = town;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"workers and warriors hired",
         [&] {
             for (int i = 0; i < 5; ++i) knights.push_back(Hire("Knight", kHome));
             Hire("Farmer", kHome);
         }},
        {"two merged into one",
         [&] {
             knights[0]->SetPosition({0, 0, 0});
             knights[1]->SetPosition({1, 0, 0});
             town->SetUpMerge(knights[0], knights[1]);
             ASSERT_TRUE(RunUntil([&] { return knights[0]->removed && knights[1]->removed; }));
             RunFor(0.5);
         }},
        {"one on its way out", [&] { knights[2]->GoOutMap(Reason::Fired); }},
        {"and gone", [&] { ASSERT_TRUE(RunUntil([&] { return knights[2]->removed; })); }},
        {"one fallen", [&] { town->OnUnitDied(knights[3]->id); }},
        {"an enemy put straight into the list",
         [&] {
             auto enemy = std::make_shared<UnitData>(town->generateUnitId++, "Knight", 1, 0);
             enemy->fromBd = enemy->workingBd = kHome;
             town->units.push_back(enemy);
         }},
        {"one dropped from the list behind the town's back", [&] { std::erase(town->units, knights[4]); }},
        {"read back from its document",
         [&] { current = std::make_shared<TownData>(FromJsonText<TownData>(ToJsonText(*town), "town")); }},
    };
    // The steps build on one another and use fixed places in knights, so their order matters.
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(ids(current->GetWarriorsInTown()), ids(scan(*current))) << step.what;
    }
    // Of five knights, two became one, one left, one fell and one was erased; with the enemy that
    // makes 2. The fixed number also rules out two empty lists agreeing.
    EXPECT_EQ(ids(current->GetWarriorsInTown()).size(), 2u) << "the merged knight and the enemy";
}

}  // namespace
}  // namespace thornvale
