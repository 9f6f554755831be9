/*
 * Plays out the life of buildings in a fixture town: work time, upgrades, waiting lines, hiring
 * and the removal of exhausted mines. Tests edit the shared ConfigsManager tables, put up
 * buildings with Build and units with Hire, and then let time pass with Tick or RunUntil.
 * Buildings and units refer to each other, so several tests change one side and check the other,
 * such as the units in line when their mine disappears.
 */
#include <gtest/gtest.h>

#include "support/FixtureTown.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitConfig.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

class Buildings : public FixtureTown {};

// The expected values follow workingTime * 100 / (100 + speed) in whole numbers: with speed 21,
// 100000 / 121 gives 826. At speed -100 the divisor would be 0 and below that negative, so 1 is
// used and the result is 100000.
TEST_F(Buildings, WorkTimeUses64BitsAndADivisorOfAtLeastOne) {
    struct Case {
        int workingTime;
        std::int64_t speed;
        double expected;
    };
    const Case cases[] = {
        {1000, 0, 1000},
        {1000, 100, 500},
        {1000, 21, 826},                    // truncating
        {2'000'000'000, 0, 2'000'000'000},  // the product would overflow 32 bits
        {1000, -100, 100'000},              // divisor clamped to 1
        {1000, -250, 100'000},
    };
    const auto farm = Build(kFarm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workingTime);
        // The farm was built before the loop yet follows this change, as the configuration is read
        // at the time of the call.
        ConfigsManager::buildings["Farm"]->workingTime = c.workingTime;
        farm->speed = c.speed;
        EXPECT_DOUBLE_EQ(farm->GetWorkTime(nullptr), c.expected);
    }
    ConfigsManager::buildings["Farm"]->workingTime = 0;
    farm->speed = 0;
    EXPECT_EQ(farm->GetWorkingResourcesPerH(nullptr), ResourceData::zero);  // no infinite rate
}

TEST_F(Buildings, ItemStepsCompoundAndAMissingStepStillAdvancesTheLevel) {
    const auto farm = Build(kFarm);
    auto& plough = *ConfigsManager::buildings["Farm"]->items.Find("plough");
    // The list is read by the level held before the upgrade: 10 for the first, 0 for the second,
    // nothing for the third. The level must still rise each time, or the item could never reach
    // its maximum of 3.
    plough.capacity = {10, 0};  // no entry for level 2
    farm->UpgradeItem("plough");
    EXPECT_EQ(farm->capacity, 10);
    farm->UpgradeItem("plough");
    EXPECT_EQ(farm->capacity, 10);  // a step of 0 leaves it unchanged
    farm->UpgradeItem("plough");
    EXPECT_EQ(farm->capacity, 10);
    EXPECT_EQ(farm->GetUpradeItemLevel("plough"), 3);
    EXPECT_FALSE(farm->GetUpgradeItemCost("plough"));  // at the maximum: no cost
    EXPECT_EQ(farm->GetUpgradeItemTime("plough"), 0);
}

TEST_F(Buildings, WaitingCapacityAndOpeningTime) {
    const auto farm = Build(kFarm);  // 2 working slots, 3 waiting places each
    farm->waitingUnits = {1, 2, 3, 4, 5, 6};
    farm->workingUnits = {7};
    // Six waiting units fill the places, but one of the two working slots is still free, so one
    // more unit can be taken. The eighth unit closes that gap.
    EXPECT_TRUE(farm->HasWaitSlot(true));
    farm->workingUnits.push_back(8);
    EXPECT_FALSE(farm->HasWaitSlot(true));
    farm->workingUnits.pop_back();
    farm->openTime = DayTime::Night;
    map->dayTime = DayTime::Day;
    EXPECT_FALSE(farm->HasWaitSlot(true));
    // Passing false leaves the opening time out of the decision, so the closed farm still reports
    // room.
    EXPECT_TRUE(farm->HasWaitSlot(false));
}

TEST_F(Buildings, WaitingPlacesAndShortSlotListsFallBack) {
    auto& slot = *ConfigsManager::buildingSlots[kFarm];
    slot.waitPath = {{0, 0, 0}, {2, 0, 0}};
    const auto farm = Build(kFarm);
    // Place 3 stands 0.6 short of the end of a path 2 long, and the walk added for it ends on that
    // same point.
    EXPECT_FLOAT_EQ(farm->GetDistanceInWaitingPath(3), 1.4f);
    SimplePath walk;
    farm->AddWaitingPath(walk, 3, 0);
    ASSERT_FALSE(walk.movePoints.empty());
    EXPECT_FLOAT_EQ(walk.movePoints.back().x, 1.4f);
    // Slot 50 is past the three working places and every inside path list.
    const Vector3 place = farm->GetWorkingPosition(50);
    EXPECT_LE(std::abs(place.x - 10), 1.0f);
    EXPECT_EQ(farm->GetPickItemPath(50), nullptr);
    EXPECT_EQ(farm->GetWorkingPath(50), nullptr);
    EXPECT_EQ(farm->GetMoveOutPath(50), nullptr);
}

TEST_F(Buildings, TimedRecordsKeepRealTimeWhileAwayButWalksAreShifted) {
    ConfigsManager::buildings["Farm"]->items.Find("plough")->cost.time = {30};
    const auto farm = Build(kFarm);
    farm->BeginUpgradeItem("plough");
    ASSERT_TRUE(farm->GetUpgradingItem("plough"));
    const auto walker = Hire("Farmer", kHome);
    walker->SetStatusMoveToBuilding(farm);
    const DateTime walkDue = walker->nextUpdateDate;

    // An hour passes while the town is offline. The upgrade of 30 seconds counts that time and
    // finishes; the walk has its due date moved by the full hour, so it has as much left as
    // before.
    map->isOffline = true;
    Tick(3600);
    EXPECT_EQ(farm->GetUpradeItemLevel("plough"), 1);  // finished on schedule during the break
    EXPECT_TRUE(farm->upgrades.empty());
    EXPECT_EQ(walker->status, Status::MoveToBuilding);  // walk progress is unchanged
    EXPECT_NEAR((walker->nextUpdateDate.Get() - walkDue).TotalHours(), 1.0, 1e-6);
}

TEST_F(Buildings, HiringAndFinishingAtOnce) {
    ConfigsManager::units["Farmer"]->cost.time = {60};
    const auto farm = Build(kFarm);
    farm->BeginHireUnit("Farmer", 0);
    // Hiring takes 60 seconds here, so there is only a running record and no unit yet.
    EXPECT_TRUE(farm->ownerUnits.empty());
    // A hire record is running at this point, so the call must match the item it is given and
    // leave the hire alone.
    farm->FinishUpgradeItem("plough");  // no running record: nothing happens
    EXPECT_EQ(farm->GetUpradeItemLevel("plough"), 0);
    farm->FinishHireItem("Farmer", 0);
    EXPECT_EQ(farm->ownerUnits.size(), 1u);
    EXPECT_TRUE(farm->upgrades.empty());
}

TEST_F(Buildings, AnExhaustedMineRemovesItselfSendsItsLineHomeAndStartsTheElixirOffer) {
    const auto mine = Build(kElixirMine);
    mine->resources = ResourceData{.elixir = 10};
    const auto payer = Hire("Farmer", kHome);
    payer->SetStatusMoveToBuilding(mine);
    // The first unit has to be at work before the others set out, so that the mine runs dry with
    // units still on their way or in line.
    ASSERT_TRUE(RunUntil([&] { return payer->status == Status::Working; }));
    const auto waiter = Hire("Farmer", kHome);
    waiter->SetStatusMoveToBuilding(mine);
    const auto owned = Hire("Farmer", kElixirMine);  // a mine worker of its own, sent to queue there
    // Hired into the mine, the unit belongs there already; it has to leave before it can walk back
    // like a visitor.
    owned->LeaveBuilding();
    owned->SetStatusMoveToBuilding(mine);
    bool removedRaised = false;
    mine->OnRemoved.Add([&] { removedRaised = true; });
    const auto offerBefore = map->offerElixir;

    ASSERT_TRUE(RunUntil([&] { return mine->removed; }));
    EXPECT_TRUE(removedRaised);
    EXPECT_TRUE(mine->waitingUnits.empty());
    EXPECT_EQ(waiter->status, Status::MoveToBuilding);
    EXPECT_EQ(waiter->workingBd, kHome);
    EXPECT_EQ(owned->status, Status::Idle);  // its own building is gone: no loop back into it
    ASSERT_TRUE(map->offerElixir);
    // Compared with the offer held before the mine ran out, so an offer that was already there
    // does not pass for the new one.
    EXPECT_NE(map->offerElixir, offerBefore);
}

TEST_F(Buildings, PullingOutTheLastWorkerOfAnEmptyMineStillRemovesIt) {
    const auto mine = Build(kElixirMine);
    mine->resources = ResourceData{};
    const auto worker = Hire("Farmer", kElixirMine);
    ASSERT_EQ(worker->status, Status::Working);
    // No time passes between this call and the check, so the departure itself must trigger the
    // removal.
    worker->GoOutMap(UnitData::LeaveTownReason::Fired);
    EXPECT_TRUE(mine->removed);
}

}  // namespace
}  // namespace thornvale
