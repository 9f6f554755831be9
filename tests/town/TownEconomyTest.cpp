/*
 * Runs a real town through its resource rules and reads the results back: deficits and the loss
 * they lead to, units leaving or being sent home, hourly production, offline income, treasure,
 * rewards and foe status. Tests write the town's fields directly (resources, day, loseDay,
 * dayTime), call the operation themselves and then check the fields, events and store. Income
 * tests first give the town one working farm, then compare results with multiples of its hourly
 * output. The offline rates live in shared configuration, so a test sets them before asking for
 * the income.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "core/TownCommonConfig.h"
#include "support/TownFixture.h"

namespace thornvale {
namespace {

class TownEconomy : public TownFixture {
  protected:
    // One worker at a farm gives the town an hourly production to scale.
    ResourceData GiveProduction() {
        Build(kFarm);
        PlaceUnit("Worker", kFarm);
        const ResourceData hour = town->GetTotalResourcePerHour();
        // Zero production would make the scaled comparisons hold for any rate, since 0 times
        // anything is 0.
        EXPECT_GT(hour.food, 0);
        return hour;
    }

    // A reference into the shared configuration: assigning through it changes what
    // GetOfflineResources reads.
    OfflineConfig& Offline() { return ConfigsManager::commonConfig->offline; }
};

TEST_F(TownEconomy, CheckEnoughResourceIgnoresAmountsThatAreNotAsked) {
    town->resources = ResourceData{.food = 10};
    // The town has no gold, yet a request for -5 passes; 10 food out of 10 shows that an exact
    // match is enough.
    EXPECT_TRUE(town->CheckEnoughResource({.food = 10, .gold = -5}));
    EXPECT_TRUE(town->CheckEnoughResource({}));
    EXPECT_FALSE(town->CheckEnoughResource({.food = 11}));
    EXPECT_FALSE(town->CheckEnoughResource({.gold = 1}));
}

TEST_F(TownEconomy, DeficitIsCountedFromTheDayItBeganAndClearedWhenItEnds) {
    town->resources = ResourceData{.food = 5};
    // 5 - 10 leaves food at -5. loseDay uses 0 for "no deficit", so day 0 cannot be recorded as a
    // start.
    town->AddResource({.food = -10});
    EXPECT_EQ(town->loseDay, 0) << "a deficit on day 0 starts counting only from day 1";

    town->day = 2;
    town->AddResource({.gold = -1});
    EXPECT_EQ(town->loseDay, 2);
    town->day = 4;
    town->AddResource({.gold = 1});
    EXPECT_EQ(town->loseDay, 2) << "food is still short";
    // -5 + 5 is exactly 0, which no longer counts as a deficit.
    town->AddResource({.food = 5});
    EXPECT_EQ(town->loseDay, 0);
}

TEST_F(TownEconomy, LoseRuleFinishesAndSavesTheMapOnce) {
    int losses = 0;
    town->OnGameLosed.Add([&] { ++losses; });
    town->resources = ResourceData{.food = -5};
    town->loseDay = 3;
    // Counting from day 3, day 5 is 5 - 3 = 2 days in and the town survives; day 6 makes it 3 and
    // the game is lost.
    town->day = 5;
    town->OnNewDay();
    EXPECT_FALSE(map->finished);
    EXPECT_EQ(losses, 0);

    town->day = 6;
    town->OnNewDay();
    EXPECT_TRUE(map->finished);
    EXPECT_EQ(losses, 1);
    // Reads the store, not the map in memory, to show that the loss was written during OnNewDay.
    const auto saved = store->GetString(SaveDocuments::MapKey(map->name));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(MapData::ParseDocument(*saved)->finished);

    town->day = 7;
    // The deficit still stands, but a finished map must not announce its loss again.
    town->OnNewDay();
    EXPECT_EQ(losses, 1);
}

TEST_F(TownEconomy, NewDayInDeficitSendsAwayTheLastUnderSuppliedWarriors) {
    Build(kHome);
    ConfigsManager::town->numStaffLeaveWhenEmptyResourcesPercent = 50;
    town->resources = ResourceData{.food = -5};
    const auto a = PlaceUnit("Warrior", kHome);
    const auto b = PlaceUnit("Warrior", kHome);
    const auto c = PlaceUnit("Warrior", kHome);
    // The percentage is taken of this list, so all three must be on it for 50 percent to give 1.5.
    ASSERT_EQ(town->GetListWarriorNotEnoughResources(0).size(), 3u);
    town->OnNewDay();
    EXPECT_NE(a->status, UnitData::Status::GoOutMap) << "1.5 rounds up to 2: only the last two leave";
    EXPECT_EQ(b->status, UnitData::Status::GoOutMap);
    EXPECT_EQ(c->status, UnitData::Status::GoOutMap);
}

TEST_F(TownEconomy, ClosingTimeSendsQueuedUnitsHomeAndEndsOnAStuckQueue) {
    const auto farm = Build(kFarm);
    const auto tavern = Build(kTavern);
    farm->openTime = DayTime::Day;      // a farm that closes at night
    tavern->openTime = DayTime::Night;  // an evening tavern
    const auto worker = PlaceUnit("Worker", kFarm);
    worker->status = UnitData::Status::InWaitingSlot;
    worker->slot = 0;
    // A queued id that resolves to nothing, and a unit whose own task is elsewhere, must not hang the loop.
    const auto stranger = PlaceUnit("Worker", kTavern);
    farm->waitingUnits = {worker->id, 999, stranger->id};
    const auto visitor = PlaceUnit("Worker", kFarm);
    visitor->workingBd = kTavern;
    visitor->status = UnitData::Status::InWaitingSlot;
    tavern->waitingUnits = {visitor->id};

    // The handlers are called by hand here, so dayTime has to be set before each of them.
    map->dayTime = DayTime::Day;
    town->OnNewDay();  // the tavern is closed by day; it charges stress, so nothing is cached
    EXPECT_EQ(visitor->status, UnitData::Status::GoHome);
    EXPECT_EQ(visitor->lastStatus, UnitData::Status::Idle);

    map->dayTime = DayTime::Night;
    town->OnNewNight();
    EXPECT_EQ(worker->status, UnitData::Status::GoHome);
    // Unlike the tavern's visitor, who ends with Idle, the farm's worker keeps the waiting state
    // it was in as lastStatus.
    EXPECT_EQ(worker->lastStatus, UnitData::Status::InWaitingSlot);
    EXPECT_EQ(std::count(farm->waitingUnits.begin(), farm->waitingUnits.end(), worker->id), 0);
}

TEST_F(TownEconomy, HourlyProductionSellsCargoOnlyThroughAMarket) {
    const ResourceData hour = GiveProduction();
    EXPECT_EQ(hour.cargo, 0);
    // A warrior counts only while it works at an elixir mine.
    PlaceUnit("Warrior", kHome);
    // Comparing the whole ResourceData catches a warrior at home adding to any kind, not just
    // elixir.
    EXPECT_EQ(town->GetTotalResourcePerHour(), hour);
}

TEST_F(TownEconomy, OfflineIncomeTiersAndZeroWidthTiers) {
    const ResourceData hour = GiveProduction();
    Offline().maxTimeHour1 = 2;
    Offline().maxTimeHour2 = 12;
    Offline().incomeRate1 = 2;
    Offline().incomeRate2 = 4;
    // One hour fills half of the two-hour tier: 0.5 x rate 2 = one hour's production.
    EXPECT_EQ(town->GetOfflineResources(1), hour * 0.5 * 2.0);
    // Seven hours fill the first tier (1.0 x 2) and (7 - 2) / (12 - 2) = 0.5 of the second (0.5 x
    // 4), four hours' production in all.
    ResourceData seven = hour * 1.0 * 2.0;
    seven.Add(hour * 0.5 * 4.0);
    EXPECT_EQ(town->GetOfflineResources(7), seven);

    // The buff stays on for the rest of the test, which is why the last expectation also ends in x
    // 2.
    town->AddBuff(BuffType::X2Offline, 60);
    EXPECT_EQ(town->GetOfflineResources(1), hour * 0.5 * 2.0 * 2.0);

    // A first tier of no width pays nothing instead of 0 / 0; so does a second tier no wider than the first.
    Offline().maxTimeHour1 = 0;
    Offline().maxTimeHour2 = 0;
    EXPECT_EQ(town->GetOfflineResources(3), ResourceData{});
    Offline().maxTimeHour2 = 10;
    // The empty first tier adds nothing; 5 of the second tier's 10 hours give 0.5 x 4, doubled by
    // the buff.
    EXPECT_EQ(town->GetOfflineResources(5), hour * 0.5 * 4.0 * 2.0);
}

TEST_F(TownEconomy, HiddenTreasureIsStableUntilReceived) {
    const ResourceData hour = GiveProduction();
    const ResourceData first = town->GetHidenTreasureResources();
    // Asking twice must not draw twice: the player has to receive the amount that was shown.
    EXPECT_EQ(town->GetHidenTreasureResources(), first);
    EXPECT_GE(first.food, (hour * 0.02).food);
    EXPECT_LE(first.food, (hour * 0.05).food);

    const ResourceData before = town->resources;
    const int seed = town->rdSeed;
    town->ReceiveHidenTreasureResource();
    EXPECT_EQ(town->resources.food, before.food + first.food);
    // A new seed after payment lets the next treasure differ from this one.
    EXPECT_NE(town->rdSeed, seed);
}

// The level-up reward and the spin's wedges are one kind of the hourly production: never a kind the
// town does not make (a reward of nothing), and never elixir without elixir production.
TEST_F(TownEconomy, OneTypeRewardIsAlwaysAKindTheTownProduces) {
    const ResourceData hour = GiveProduction();  // food only
    for (int seed = 0; seed < 50; ++seed) {
        Random random(static_cast<std::uint64_t>(seed));
        EXPECT_EQ(town->GetOneTypeResourcePerHour(random), ResourceData{.food = hour.food}) << seed;
    }
}

TEST_F(TownEconomy, FoeStatusTurnsOnceAndOnlyWithConfiguredLevels) {
    int raised = 0;
    town->OnEnemyFoeStatusChanged.Add([&](int) { ++raised; });
    ASSERT_EQ(town->foeLevels.size(), 2u);
    EXPECT_FALSE(town->CheckFoeStatus(1, 1));
    town->UpdateFoeStatus(1);
    town->UpdateFoeStatus(1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(town->CheckFoeStatus(1, 1));
    EXPECT_FALSE(town->CheckFoeStatus(1, 4));
    // Two levels are configured, so 3 lies outside them and must throw instead of touching memory
    // past the end.
    EXPECT_THROW(town->UpdateFoeStatus(3), std::out_of_range);
}

TEST_F(TownEconomy, ALossWhoseSaveFailsIsStillAnnouncedAndLeavesTheMapDirty) {
    int losses = 0, days = 0;
    town->OnGameLosed.Add([&] { ++losses; });
    town->OnNewDayPassed.Add([&] { ++days; });
    town->resources = ResourceData{.food = -5};
    town->loseDay = 3;
    town->day = 6;
    store->SetFailWrites(true);
    // Cleared after the setup has changed the map, so a true value at the end comes from OnNewDay.
    MapData::modified = false;
    town->OnNewDay();
    EXPECT_TRUE(map->finished);
    EXPECT_EQ(losses, 1);
    // The failed write must not cut OnNewDay short: the events after it still go out.
    EXPECT_EQ(days, 1);
    EXPECT_TRUE(MapData::modified) << "dirty, for the next save";
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("could not be saved"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace thornvale
