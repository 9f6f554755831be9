/*
 * Tests how a town hands out places: working slots and queue places in a building, the building a
 * unit carries goods to or recharges in, and the area a fight takes place in. Helpers put units
 * straight into a queue and read the line back, so a test can start from a chosen state. Each test
 * then changes units, buildings or the shared ConfigsManager settings and asks the town again,
 * often checking what must stay untouched as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combat/CombatConfig.h"
#include "core/TownCommonConfig.h"
#include "support/TownFixture.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

class Placement : public TownFixture {
  protected:
    // Status and slot are written straight into the unit and its id goes to the end of the queue,
    // so the order of calls is the queue order. Slot -1 means a walker without a place.
    std::shared_ptr<UnitData> Queued(const std::shared_ptr<BuildingData>& building, UnitData::Status status,
                                     int slot) {
        const auto unit = PlaceUnit("Worker", building->id);
        unit->status = status;
        unit->slot = slot;
        building->waitingUnits.push_back(unit->id);
        return unit;
    }

    // The places of the units standing in line, in queue order.
    std::vector<int> Places(const BuildingData& building) {
        // A unit coming in is left out because its slot is no longer a place in line, and a
        // negative slot because it holds none. Each queued id must belong to a unit of the town.
        std::vector<int> places;
        for (const int id : building.waitingUnits) {
            const auto unit = town->GetUnitById(id);
            if (unit->status != UnitData::Status::ComeinBuilding && unit->slot >= 0)
                places.push_back(unit->slot);
        }
        return places;
    }
};

TEST_F(Placement, FreeWorkingSlotSkipsTakenSlots) {
    const auto farm = Build(kFarm);
    farm->workingUnits.clear();  // the farmer the farm was completed with
    farm->staff = 3;
    ASSERT_EQ(farm->GetNumWorkingSlot(), 3);
    // Two units work here, so an answer taken from their number would be 2, which is already
    // taken. The free slot is the gap at 1.
    for (const int slot : {0, 2}) {
        const auto unit = PlaceUnit("Worker", kFarm);
        unit->slot = slot;
        farm->workingUnits.push_back(unit->id);
    }
    EXPECT_EQ(town->GetFreeWorkingSlot(*farm), 1);
    const auto third = PlaceUnit("Worker", kFarm);
    third->slot = 1;
    farm->workingUnits.push_back(third->id);
    EXPECT_EQ(town->GetFreeWorkingSlot(*farm), -1);
}

TEST_F(Placement, QueueClosesUpOnlyBehindTheLeaver) {
    const auto farm = Build(kFarm);
    farm->staff = 4;
    // The number 3 is also d's place in line, so closing up by slot number without looking at the
    // status would mix the two.
    const auto comingIn = Queued(farm, UnitData::Status::ComeinBuilding, 3);  // its slot is its working slot
    const auto b = Queued(farm, UnitData::Status::InWaitingSlot, 1);
    const auto c = Queued(farm, UnitData::Status::InWaitingSlot, 2);
    const auto d = Queued(farm, UnitData::Status::InWaitingSlot, 3);
    const auto walker = Queued(farm, UnitData::Status::MoveToBuilding, -1);

    // A slot of -1 is lower than every place, so comparing slots alone would wrongly move the
    // whole line up.
    town->RemoveWaitingUnitFromBuilding(*farm, walker->id);
    EXPECT_EQ(Places(*farm), (std::vector<int>{1, 2, 3})) << "a walker held no place";

    town->RemoveWaitingUnitFromBuilding(*farm, c->id);
    EXPECT_EQ(Places(*farm), (std::vector<int>{1, 2}));
    EXPECT_EQ(comingIn->slot, 3) << "the unit coming in is never pulled back";

    // The unit coming in is ahead of the line although its slot is 3, so both others move up: b
    // from 1 to 0 and d, already pulled up to 2, to 1.
    town->RemoveWaitingUnitFromBuilding(*farm, comingIn->id);
    EXPECT_EQ(Places(*farm), (std::vector<int>{0, 1}));
    EXPECT_EQ(b->slot, 0);
    EXPECT_EQ(d->slot, 1);
    EXPECT_EQ(farm->waitingUnits, (std::vector<int>{b->id, d->id}));
}

// An arrival queues behind a kept last place instead of reading every unit in the queue; through
// arrivals, leavers from the middle and the end, walkers giving up, the head going in, a building whose
// line cannot close up, a line sent home at nightfall and a reload, it answers what reading the queue does.
TEST_F(Placement, KeptLastPlaceInLineAnswersAsTheQueueDoes) {
    const auto farm = Build(kFarm);
    farm->staff = 4;
    const auto mine = Build(kMine);
    ConfigsManager::GetBuildingConfig("ElixirMine")->removeWhenEmpty = true;
    // The reference answer by a full read: the highest place held in the queue, or -1 when nobody
    // stands in line.
    const auto read = [&](const BuildingData& building) {
        int last = -1;
        for (const int id : building.waitingUnits)
            if (const UnitData* unit = town->FindUnit(id)) last = std::max(last, unit->PlaceInLine());
        return last;
    };
    std::vector<std::shared_ptr<UnitData>> f, m;
    for (int i = 0; i < 6; ++i) f.push_back(Queued(farm, UnitData::Status::MoveToBuilding, -1));
    for (int i = 0; i < 4; ++i) m.push_back(Queued(mine, UnitData::Status::MoveToBuilding, -1));
    // The step the tick runs for a walker reaching the line, or for the unit coming in.
    const auto step = [](const std::vector<std::shared_ptr<UnitData>>& units,
                         std::initializer_list<int> which) {
        for (const int i : which) units[static_cast<std::size_t>(i)]->Update();
    };

    // Each step starts from the queues the one before left behind, so changing their order changes
    // the expected numbers.
    struct Step {
        const char* what;
        std::function<void()> act;
        int farmLast, mineLast;  // what reading the queues gives after the step
    };
    const Step steps[] = {
        {"arrivals",
         [&] {
             step(f, {0, 1, 2, 3, 4});
             step(m, {0, 1, 2, 3});
         },
         4, 3},
        {"a leaver from the middle", [&] { f[2]->LeaveBuilding(); }, 3, 3},
        {"the last in line leaves", [&] { f[4]->LeaveBuilding(); }, 2, 3},
        {"a walker gives up", [&] { f[5]->LeaveBuilding(); }, 2, 3},
        {"the head goes in",
         [&] {
             // By now f[0], f[1] and f[3] hold 0, 1 and 2. With f[0] inside, the other two move to
             // 0 and 1.
             f[0]->SetStatusInBuilding(farm, 0);
             step(f, {0});
         },
         1, 3},
        {"an exhausted building's line does not close up",
         [&] {
             // With the stock gone, m[1] leaves place 1 empty while m[2] and m[3] stay at 2 and 3.
             // Lowering the kept last place by one for each leaver would give 2 here instead of 3.
             mine->resources = ResourceData{};
             m[1]->LeaveBuilding();
         },
         1, 3},
        {"its last in line leaves a gap behind", [&] { m[3]->LeaveBuilding(); }, 1, 2},
        {"the next arrival goes behind the gap",
         [&] {
             f[2]->SetStatusMoveToBuilding(farm);
             step(f, {2});
         },
         2, 2},
        {"the line is sent home at nightfall",
         [&] {
             // The farm alone is limited to daytime, so its line empties to -1 while the mine
             // keeps m[0] at 0 and m[2] at 2.
             farm->openTime = DayTime::Day;
             map->dayTime = DayTime::Night;
             town->OnWorkingDayTimeChanged();
         },
         -1, 2},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(read(*farm), s.farmLast) << s.what;
        EXPECT_EQ(read(*mine), s.mineLast) << s.what;
        for (const auto& building : {farm, mine}) {
            // The kept place may be unset, and then the queue has to be read. It is compared
            // before GetLastWaitingPlace is called, so a stale value shows before that call could
            // renew it.
            if (building->lastWaitingPlace) {
                EXPECT_EQ(*building->lastWaitingPlace, read(*building)) << s.what;
            }
            EXPECT_EQ(town->GetLastWaitingPlace(*building, -1), read(*building)) << s.what;
        }
    }
    // Never saved: a loaded line is read again at its first arrival.
    const auto loaded = MapData::ParseDocument(map->ToDocument());
    for (const auto& building : loaded->towns.front()->buildings) EXPECT_FALSE(building->lastWaitingPlace);
}

TEST_F(Placement, DropTargets) {
    Build(kFarm);
    const auto home = town->GetBuildingHome();
    const auto worker = PlaceUnit("Worker", kFarm);
    worker->position = {4, 0, 0};
    worker->resources = ResourceData{.food = 5};
    EXPECT_EQ(town->GetBuildingDropTarget(*worker), home);
    worker->resources.gold = 5;
    EXPECT_FALSE(town->GetBuildingDropTarget(*worker)) << "gold is banked at once";

    const auto raider = PlaceUnit("Raider", kFarm, 1);
    EXPECT_EQ(town->GetBuildingDropTarget(*raider), town->GetBuildingBySlot(kFarm));
    // Cargo needs a market, and without one the answer is empty; it does not fall back to the
    // farm.
    raider->resources.cargo = 2;
    EXPECT_FALSE(town->GetBuildingDropTarget(*raider)) << "no market on this map";
    const auto market = Build(kMarket);
    EXPECT_EQ(town->GetBuildingDropTarget(*raider), market);
}

TEST_F(Placement, RechargeNeedsAValueStrictlyBelowTheThreshold) {
    Build(kTavern);
    ConfigsManager::town->staffChargeStartPercent = 30;
    const auto worker = PlaceUnit("Worker", kFarm);
    // The other needs are full, so hunger decides alone. At exactly 30 it is not below the start
    // value of 30, and no building is given.
    for (const auto need : StressData::TYPES) worker->stress.SetValue(need, 100);
    worker->stress.SetValue(StressData::HUNGER, 30);
    EXPECT_FALSE(town->GetStressChargeBuilding(*worker));
    worker->stress = StressData();
    EXPECT_FALSE(town->GetStressChargeBuilding(*worker)) << "no stress table, no recharge";
}

TEST_F(Placement, FightsOpenOnAFreePointAndJoinAnExistingArea) {
    const auto warrior = PlaceUnit("Warrior", kHome);
    const auto raider = PlaceUnit("Raider", kFarm, 1);
    // The warrior is 5 away from the raider along z, so the difference has x = 0, the border case
    // that still gives direction (1, 0, 0).
    warrior->position = {20, 0, 5};
    raider->position = {20, 0, 0};
    ASSERT_TRUE(town->CheckCanOpenFightWith(*raider));
    town->SetupFighting(warrior, raider, true);
    ASSERT_EQ(town->fightingAreas.size(), 1u);
    const auto area = town->fightingAreas.front();
    EXPECT_EQ(area->id, 1);
    EXPECT_EQ(area->direction, (Vector3{1, 0, 0})) << "dir (0, 0, 5) has x >= 0";
    EXPECT_EQ(raider->fightingAreaId, 1);
    EXPECT_EQ(warrior->fightingAreaId, 1);
    EXPECT_EQ(town->foeLevels[0], 1);

    // The raider already fights in area 1, so this warrior joins it there and the area holds three
    // units.
    const auto second = PlaceUnit("Warrior", kHome);
    town->SetupFighting(second, raider, false);
    EXPECT_EQ(town->fightingAreas.size(), 1u);
    EXPECT_EQ(second->fightingAreaId, 1);
    EXPECT_EQ(area->units.size(), 3u);
}

// Every refusal of a fight, each from the one setup that breaks it; a refused setup changes nothing.
TEST_F(Placement, AFightIsRefusedWithItsReason) {
    using Code = Refusal::Code;
    using Status = UnitData::Status;
    struct Case {
        const char* what;
        std::function<void(UnitData& attacker, UnitData& target)> setUp;
        bool workerAttacks;
        bool sameSide;
        Code code;
    };
    // No area has the id 7 here; a non-zero id on the attacker is enough to make it busy.
    const Case cases[] = {
        {"a worker attacks", [](UnitData&, UnitData&) {}, true, false, Code::NotAWarrior},
        {"two of one side", [](UnitData&, UnitData&) {}, false, true, Code::SameSide},
        {"the attacker is leaving", [](UnitData& a, UnitData&) { a.status = Status::GoOutMap; }, false, false,
         Code::Leaving},
        {"the attacker is merging", [](UnitData& a, UnitData&) { a.status = Status::Merging; }, false, false,
         Code::Busy},
        {"the attacker is seated in a fight", [](UnitData& a, UnitData&) { a.fightingAreaId = 7; }, false,
         false, Code::Busy},
        {"the target lost its fight", [](UnitData&, UnitData& t) { t.status = Status::LostFight; }, false,
         false, Code::TargetUnavailable},
        {"the target is merging", [](UnitData&, UnitData& t) { t.status = Status::GoToMerge; }, false, false,
         Code::TargetUnavailable},
        {"no fighting area may open",
         [](UnitData&, UnitData&) { ConfigsManager::combat->maxNumOfFighingArea = 0; }, false, false,
         Code::NoFightingPlace},
    };
    const int areas = ConfigsManager::combat->maxNumOfFighingArea;
    for (const auto& c : cases) {
        // The last case sets this limit to 0, so it is put back before each setup and again after
        // the loop for the fight that is allowed.
        ConfigsManager::combat->maxNumOfFighingArea = areas;
        const auto attacker = PlaceUnit(c.workerAttacks ? "Worker" : "Warrior", kHome);
        const auto target = PlaceUnit(c.sameSide ? "Warrior" : "Raider", kFarm, c.sameSide ? 0 : 1);
        c.setUp(*attacker, *target);
        const auto refused = town->CanSetupFighting(*attacker, *target);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->code, c.code) << c.what;
        EXPECT_FALSE(refused->reason.empty()) << c.what;
        // Called in spite of the refusal, to show that SetupFighting refuses by itself too. The
        // attacker's area id is not compared with 0 because one case sets it to 7.
        town->SetupFighting(attacker, target, true);
        EXPECT_TRUE(town->fightingAreas.empty()) << c.what;
        EXPECT_EQ(target->fightingAreaId, 0) << c.what;
    }
    ConfigsManager::combat->maxNumOfFighingArea = areas;
    const auto warrior = PlaceUnit("Warrior", kHome);
    const auto raider = PlaceUnit("Raider", kFarm, 1);
    EXPECT_EQ(town->CanSetupFighting(*warrior, *raider), std::nullopt);
}

TEST_F(Placement, NoFreeFightingPointMeansNoFight) {
    // With no point to fight on, neither unit may keep an area id, or it would be tied to a fight
    // that does not exist.
    ConfigsManager::fightingAreaPos.clear();
    const auto warrior = PlaceUnit("Warrior", kHome);
    const auto raider = PlaceUnit("Raider", kFarm, 1);
    town->SetupFighting(warrior, raider, false);
    EXPECT_TRUE(town->fightingAreas.empty());
    EXPECT_EQ(warrior->fightingAreaId, 0);
    EXPECT_EQ(raider->fightingAreaId, 0);
}

TEST_F(Placement, RechargePicksTheStrongerOfTwoEquallyPlacedIdleBuildings) {
    ConfigsManager::town->staffChargeStartPercent = 30;
    struct Case {
        std::string_view need;
        std::string weaker, stronger;
    };
    const Case cases[] = {{StressData::HEALTH, "Bathhouse", "Herbalist"},
                          {StressData::COMFORT, "Playhouse", "Bathhouse"},
                          {StressData::ENTERTAINMENT, "Tavern", "Playhouse"}};
    const auto worker = PlaceUnit("Farmer", kHome);  // a shipped unit: it walks
    worker->position = {0, 0, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        const int weakSlot = static_cast<int>(ConfigsManager::buildingSlots.size());
        // Both slots are 10 away from the worker, on opposite sides, so distance cannot decide.
        // The weaker building is also built first, so taking the first of two equals would give
        // the wrong one.
        AddSlot(c.weaker, {10, 0, 30});
        AddSlot(c.stronger, {-10, 0, 30});
        const auto weak = Build(weakSlot), strong = Build(weakSlot + 1);
        ASSERT_TRUE(weak && strong);
        weak->openTime = strong->openTime = DayTime::All;
        for (const auto need : StressData::TYPES) worker->stress.SetValue(need, 100);
        worker->stress.SetValue(c.need, 10);
        EXPECT_EQ(town->GetStressChargeBuilding(*worker), strong);
        // Takes this pair out of the choice. Otherwise the first case's Bathhouse would still
        // compete when comfort is tested in the second.
        weak->removed = strong->removed = true;
    }
}

}  // namespace
}  // namespace thornvale
