/*
 * Drives units through their work cycle in a small test town and checks status, due times and
 * stocks at the steps. A unit works in a slot, is paid into its own resources, walks out, drops
 * the goods and returns through the waiting line and the door to a slot. The elixir mine adds a
 * payment: stock moves into the unit's slot as it comes in, and the yield follows what was paid.
 * Tests build the posts, place a unit, then advance time with Tick or RunUntil, so stock and time
 * of day have to be set before the unit reaches the step that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/FixtureTown.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

class WorkerCycle : public FixtureTown {
  protected:
    // Measures the whole length of the present status, from its start to its due time, not the
    // time still left. The value therefore stays the same while the clock runs and changes only
    // when one of the two dates is set again.
    static double DueInMs(const UnitData& unit) {
        return (unit.nextUpdateDate.Get() - unit.startTime).TotalMilliseconds();
    }

    // A unit of the home post, sent to `building`.
    std::shared_ptr<UnitData> SendFromHome(const std::shared_ptr<BuildingData>& building) {
        // A unit hired straight into a post is already working there. Starting at home instead
        // makes it walk, queue, pay and come in, which the payment tests need.
        auto unit = Hire("Farmer", kHome);
        unit->SetStatusMoveToBuilding(building);
        return unit;
    }
};

TEST_F(WorkerCycle, FarmWorkerRunsTheWholeCycleWithDueTimesFromPathsAndFixedSteps) {
    const auto farm = Build(kFarm);
    Build(kMarket);
    const auto farmer = Hire("Farmer", kFarm);
    ResourceData dropped;
    farmer->OnDropResource.Add([&](const ResourceData& r) { dropped = r; });

    ASSERT_EQ(farmer->status, Status::Working);
    EXPECT_EQ(farmer->slot, 0);
    EXPECT_DOUBLE_EQ(DueInMs(*farmer), 1000);
    EXPECT_EQ(farm->workingUnits, std::vector<int>{farmer->id});

    Tick(1.0);  // the cycle pays out
    EXPECT_EQ(farmer->status, Status::FinishWorking);
    EXPECT_EQ(farmer->resources, (ResourceData{.food = 10}));
    // The slot is given up at payout, before the unit has walked out.
    EXPECT_TRUE(farm->workingUnits.empty());
    EXPECT_DOUBLE_EQ(DueInMs(*farmer), 1000);

    Tick(1.0);  // no move-out path: the walk out is due at once
    EXPECT_EQ(farmer->status, Status::MoveOutBuilding);
    EXPECT_DOUBLE_EQ(DueInMs(*farmer), 0);

    Tick(0.05);  // food goes to the market's drop point, walking at speed 2
    ASSERT_EQ(farmer->status, Status::GoingDrop);
    const float toMarket = Vector3::Distance({10, 0, -1}, {0, 0, 10});
    // The distance is sqrt(10² + 11²), about 14.87, so at speed 2 the walk takes about 7433 ms.
    EXPECT_NEAR(DueInMs(*farmer), toMarket * 1000 / 2, 1);
    // Food counts for the town only on arrival; until then the farmer carries it.
    EXPECT_EQ(town->resources.food, 0);

    ASSERT_TRUE(RunUntil([&] { return farmer->status != Status::GoingDrop; }));
    EXPECT_EQ(town->resources.food, 10);
    EXPECT_EQ(dropped, (ResourceData{.food = 10}));
    EXPECT_EQ(farmer->resources, ResourceData::zero);
    ASSERT_EQ(farmer->status, Status::MoveToBuilding);
    // The way back is sqrt(200), about 14.14 long, or about 7071 ms.
    EXPECT_NEAR(DueInMs(*farmer), Vector3::Distance({0, 0, 10}, {10, 0, 0}) * 1000 / 2, 1);

    // Back in line, in, to its own field (a farm worker's slot is its fromSlot), and working again.
    ASSERT_TRUE(RunUntil([&] { return farmer->status == Status::ComeinBuilding; }));
    EXPECT_DOUBLE_EQ(DueInMs(*farmer), 1000);
    ASSERT_TRUE(RunUntil([&] { return farmer->status == Status::MoveToWorkingSlot; }));
    EXPECT_NEAR(DueInMs(*farmer), 500, 1);  // from the door (10,0,0) to the place (10,0,-1)
    ASSERT_TRUE(RunUntil([&] { return farmer->status == Status::Working; }));
    EXPECT_EQ(farmer->slot, 0);
    EXPECT_TRUE(farm->waitingUnits.empty());
}

TEST_F(WorkerCycle, ProduceFollowsCompoundedBonuses) {
    const auto farm = Build(kFarm);
    Build(kMarket);
    const auto farmer = Hire("Farmer", kFarm);
    farm->UpgradeItem("plough");
    farm->UpgradeItem("plough");
    EXPECT_EQ(farm->capacity, 21);
    EXPECT_EQ(farm->GetUpradeItemLevel("plough"), 2);
    Tick(1.0);
    EXPECT_EQ(farmer->resources.food, 12);  // 10 * 1.21, rounded
}

TEST_F(WorkerCycle, GoldIsBankedAtOnceWithoutWalking) {
    Build(kGoldMine);
    const auto miner = Hire("Farmer", kGoldMine);
    ASSERT_TRUE(RunUntil([&] { return miner->status == Status::GoingDrop; }));
    // Taken before the drop, to show afterwards that banking did not move the miner.
    const Vector3 where = miner->position;
    EXPECT_DOUBLE_EQ(DueInMs(*miner), 0);
    Tick(0.05);
    EXPECT_EQ(town->resources.gold, 10);
    EXPECT_EQ(miner->GetCurrentPosition(clock.Now()).x, where.x);
}

TEST_F(WorkerCycle, CargoGoesToTheMarketStockNotTheTown) {
    Build(kField);
    const auto market = Build(kMarket);
    const auto worker = Hire("Farmer", kField);
    // This status follows the drop, so the cargo has already been handed over when the stocks are
    // read.
    ASSERT_TRUE(RunUntil([&] { return worker->status == Status::MoveToBuilding; }));
    EXPECT_EQ(market->resources.cargo, 6);
    EXPECT_EQ(town->resources.cargo, 0);
}

TEST_F(WorkerCycle, CargoWithoutAMarketStaysWithTheUnit) {
    Build(kField);
    const auto worker = Hire("Farmer", kField);
    // The missing market does not hold up the cycle: the unit heads back to work still carrying
    // its 6 cargo.
    ASSERT_TRUE(RunUntil([&] { return worker->status == Status::MoveToBuilding; }));
    EXPECT_EQ(worker->resources.cargo, 6);
    EXPECT_EQ(town->resources.cargo, 0);
}

TEST_F(WorkerCycle, PaymentIsClampedToTheStockAndYieldsInProportion) {
    const auto mine = Build(kElixirMine);
    mine->resources = ResourceData{.elixir = 4};
    const auto unit = SendFromHome(mine);
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::Working; }));
    EXPECT_EQ(mine->resources.elixir, 0);
    // The payment is held under the unit's slot while it works; payout scales the yield by it and
    // then clears it.
    EXPECT_EQ(mine->slotsResources.GetResourcesAtSlot(unit->slot), (ResourceData{.elixir = 4}));
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::FinishWorking; }));
    EXPECT_EQ(unit->resources.elixir, 4);  // 40 per cent of 10
    EXPECT_EQ(mine->slotsResources.GetResourcesAtSlot(unit->slot), ResourceData::zero);
}

TEST_F(WorkerCycle, TheHeadWaitsWhileTheStockHasNothingToPay) {
    // Zero and a deficit must behave alike. Simply taking the smaller of price and stock would
    // give a payment of -5 for the second case and lift the stock to 0.
    for (const std::int64_t stock : {0, -5}) {
        SCOPED_TRACE(stock);
        const auto mine = Build(kElixirMine);
        mine->resources = ResourceData{.elixir = stock};
        mine->removed = false;
        const auto unit = SendFromHome(mine);
        RunFor(20);  // 15 s of walking, then waiting at the head
        EXPECT_EQ(unit->status, Status::InWaitingSlot);
        // While a unit waits, slot is its place in the line, and 0 is the head.
        EXPECT_EQ(unit->slot, 0);
        EXPECT_EQ(mine->resources.elixir, stock);  // a deficit is never turned into a negative payment
        unit->LeaveBuilding();
        unit->SetStatusIdle();
    }
}

TEST_F(WorkerCycle, WorkOnceTimeSendsTheNextCycleToTheOwnBuilding) {
    ConfigsManager::buildings["GoldMine"]->workOnceTime = true;
    Build(kGoldMine);
    const auto unit = SendFromHome(town->GetBuildingBySlot(kGoldMine));
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::GoingDrop; }));
    // The switch to the home post has already happened by the time the unit goes to drop.
    EXPECT_EQ(unit->workingBd, kHome);
}

TEST_F(WorkerCycle, ARunningBuffDoublesTheDroppedProduce) {
    Build(kGoldMine);
    town->AddBuff(BuffType::X2Gold, 3600);
    const auto miner = Hire("Farmer", kGoldMine);
    ASSERT_TRUE(RunUntil([&] { return miner->status == Status::MoveToBuilding; }));
    // The same mine banks 10 per cycle without the buff.
    EXPECT_EQ(town->resources.gold, 20);
}

TEST_F(WorkerCycle, AnEmptiedMineStandsUntilThePaidBatchComingInIsWorked) {
    ConfigsManager::buildings["ElixirMine"]->workingTime = 600000;  // the first worker stays at work
    const auto mine = Build(kElixirMine);
    // Exactly one payment. The unit hired straight into work takes nothing from this stock, so all
    // 10 are left for the second one.
    mine->resources = ResourceData{.elixir = 10};
    const auto a = Hire("Farmer", kElixirMine);
    ASSERT_EQ(a->status, Status::Working);
    const auto b = SendFromHome(mine);
    ASSERT_TRUE(RunUntil([&] { return b->status == Status::ComeinBuilding; }));
    ASSERT_EQ(mine->resources.elixir, 0);  // b has paid the last batch

    // Shortened before b starts to work, so that b gets a normal cycle. The due time of a is
    // already stored, so it has to be moved by hand as well.
    ConfigsManager::buildings["ElixirMine"]->workingTime = 1000;
    a->nextUpdateDate = clock.Now();
    Tick(0.01);  // a is paid out while b is still coming in
    ASSERT_EQ(a->status, Status::FinishWorking);
    // An empty stock alone must not remove the mine: b's 10 elixir are still held in its slot and
    // would be lost with it.
    EXPECT_FALSE(mine->removed);
    EXPECT_EQ(b->status, Status::ComeinBuilding);

    ASSERT_TRUE(RunUntil([&] { return b->status == Status::FinishWorking; }));
    EXPECT_EQ(b->resources.elixir, 10);
    EXPECT_TRUE(mine->removed) << "removed once the last payer is paid";
}

TEST_F(WorkerCycle, ClosingTimeReturnsThePaymentOfAUnitComingIn) {
    const auto mine = Build(kElixirMine);
    mine->openTime = DayTime::Day;
    map->dayTime = DayTime::Day;
    const auto unit = SendFromHome(mine);
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::ComeinBuilding; }));
    ASSERT_EQ(mine->resources.elixir, 10);

    map->dayTime = DayTime::Night;
    // Setting the time of day on the map is not enough here; the town is told of the night by a
    // separate call, and the unit of the morning likewise.
    town->OnNewNight();
    EXPECT_EQ(unit->status, Status::GoHome);
    EXPECT_EQ(mine->resources.elixir, 20) << "the payment goes back to the stock";
    // The slot has to be emptied along with the refund, or the same 10 elixir would exist twice.
    EXPECT_EQ(mine->slotsResources.GetResourcesAtSlot(unit->slot), ResourceData::zero);
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::AtHome; }));

    map->dayTime = DayTime::Day;
    unit->OnNewDay();
    ASSERT_TRUE(RunUntil([&] { return unit->status == Status::FinishWorking; }))
        << "no wait for ever at dawn";
    EXPECT_EQ(unit->resources.elixir, 10);
    // The new cycle pays again: the stock went 20, 10, back to 20, and now 10.
    EXPECT_EQ(mine->resources.elixir, 10);
}

TEST_F(WorkerCycle, MovingUpTwiceInAnLShapedLineWalksOnFromWhereTheUnitIs) {
    // The line runs 1 unit along x, turns the corner and goes on 3.3 along z.
    ConfigsManager::buildingSlots[kGoldMine]->waitPath = {{22, 0, 5}, {21, 0, 5}, {21, 0, 8.3f}};
    const auto mine = Build(kGoldMine);
    const auto unit = Hire("Farmer", kHome);
    unit->workingBd = kGoldMine;
    unit->SetPosition({22, 0, 5});
    // The unit is put in line by hand, since the test calls the moves itself instead of letting
    // the cycle queue it.
    mine->waitingUnits.push_back(unit->id);
    // Places: 4 at 3.5 along the line, 3 at 3.7, 1 at 4.1. Speed 2.
    unit->MoveToWaitingSlot(mine, 4);
    Tick(1.0);  // 2.0 along, past the corner
    // Brings the stored position up to the clock first, because the next path starts from it.
    unit->UpdatePosition(clock.Now());
    unit->MoveToWaitingSlot(mine, 3);
    // From 2.0 along the line to place 3 at 3.7 leaves 1.7.
    EXPECT_NEAR(unit->path.distance, 1.7f, 1e-3);
    Tick(0.25);  // 2.5 along
    unit->UpdatePosition(clock.Now());
    EXPECT_NEAR(unit->position.z, 6.5f, 1e-3);
    unit->MoveToWaitingSlot(mine, 1);
    EXPECT_NEAR(unit->path.distance, 1.6f, 1e-3) << "on from where it is, never back round the corner";
    ASSERT_FALSE(unit->path.movePoints.empty());
    // Place 1 lies 4.1 along: 1 up to the corner, then 3.1 along z from 5, which gives 8.1.
    EXPECT_NEAR(unit->path.movePoints.back().z, 8.1f, 1e-3);
}

}  // namespace
}  // namespace thornvale
