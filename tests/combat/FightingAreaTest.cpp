// Fights from seating to the end: places, the statuses of a fight, timing of hits, deaths, leaving,
// joining, and the end of a fight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "combat/FightingAreaData.h"
#include "support/FightTown.h"
#include "support/VectorMatchers.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

class FightingArea : public FightTown {};

// Slots 0 to 2 belong to team 0 and slots 3 to 5 to team 1. Seating works by unit id alone, so
// this test needs no real units.
TEST_F(FightingArea, SeatsFillLowestFirstAndStandOnTheirPlaces) {
    FightingAreaData area(1, {0, 0, 0}, {1, 0, 0});
    area.position = {0, 0, 0};
    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(area.AddUnit(id, 0));
    EXPECT_FALSE(area.AddUnit(4, 0)) << "a team holds three";
    EXPECT_TRUE(area.AddUnit(5, 1));
    // Units 1, 2 and 3 took slots 0, 1 and 2 in that order, so this frees slot 1, the middle of
    // the row. Unit 6 must land there, not behind unit 3.
    area.RemoveUnit(2);
    EXPECT_TRUE(area.AddUnit(6, 0));
    EXPECT_EQ(area.GetUnitSlot(6), 1) << "the freed lowest slot is reused";
    EXPECT_EQ(area.GetTeam(5), 1);
    EXPECT_EQ(area.GetUnitSlot(99), -1);
    // The question is whether someone may sit against the given unit, so it counts the other team.
    // Units 1, 6 and 3 fill team 0, while team 1 holds unit 5 alone and has room for an opponent
    // of unit 1.
    EXPECT_FALSE(area.CheckCanJointFight(5)) << "the side opposite unit 5 is full";
    EXPECT_TRUE(area.CheckCanJointFight(1));

    ConfigsManager::combat->fightingAreaSize = {4, 0, 2};
    // Half the x size, 4 / 2 = 2, is the distance of a team's row from the centre, and half the z
    // size, 2 / 2 = 1, is the step to a side seat. The first seat of a team is the middle one,
    // then come the two sides. Team 1 mirrors team 0 across the centre.
    EXPECT_TRUE(Near(area.GetSlotPosition(0), Vector3{2, 0, 0}));
    EXPECT_TRUE(Near(area.GetSlotPosition(1), Vector3{2, 0, -1}));
    EXPECT_TRUE(Near(area.GetSlotPosition(2), Vector3{2, 0, 1}));
    EXPECT_TRUE(Near(area.GetSlotPosition(3), Vector3{-2, 0, 0}));
    // Team 0 stands on the positive x side, so looking at its opponents means looking along
    // negative x.
    EXPECT_EQ(area.GetTeamDirection(0), (Vector3{-1, 0, 0}));
}

TEST_F(FightingArea, OneAgainstOneFromContactToTheWinnerResuming) {
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    knight->SetPosition({50, 0, 0});
    brute->SetPosition({50, 0, 0});
    knight->OnContactOtherUnit(brute->id);  // the player's side never starts on contact
    EXPECT_TRUE(town->fightingAreas.empty());
    brute->OnContactOtherUnit(knight->id);
    ASSERT_EQ(town->fightingAreas.size(), 1u);
    const auto area = town->fightingAreas.front();
    EXPECT_EQ(area->GetTeam(brute->id), 0) << "the attacker";
    EXPECT_EQ(area->GetTeam(knight->id), 1);
    auto& knightSteps = Watch(knight);
    auto& bruteSteps = Watch(brute);

    // The brute walks 3 units to its place at speed 10, the knight 1; both prepare 1 s once the brute is
    // there (0.3 s). The ranged brute hits 1 s after that, the melee knight rests 0.5 s first. One hit
    // per second while a dance lasts (2 s). Frames are 50 ms, and a step may wait a frame.
    RunFor(6, 0.05);
    ASSERT_GE(bruteSteps.size(), 2u);
    // Walking 0.3, preparing 1, resting 0.5 and dancing 1 add up to 2.8 s. The expected value sits
    // slightly above that because waiting for a frame can only make a step later.
    EXPECT_NEAR(bruteSteps[0].at, 2.85, 0.15) << "the knight's first blow";
    EXPECT_EQ(bruteSteps[0].health, 10);
    EXPECT_NEAR(bruteSteps[1].at, 3.85, 0.15);
    EXPECT_EQ(bruteSteps[1].health, 0);
    ASSERT_GE(knightSteps.size(), 2u);
    // Without the rest the sum is 0.3 + 1 + 1 = 2.3 s.
    EXPECT_NEAR(knightSteps[0].at, 2.35, 0.15) << "a ranged unit starts at once";
    EXPECT_NEAR(knightSteps[1].at, 3.35, 0.15);
    // Two blows of 5 took the knight from 30 to 20. A third could come at 4.35 s at the earliest,
    // after the brute's death at about 3.85 s.
    EXPECT_EQ(knightSteps.back().health, 20) << "the brute was dead before its next blow";

    // The run stopped at 6 s, between the death at about 3.85 s and the end of the 3 s of lying at
    // about 6.85 s, so the seat must still be taken here.
    EXPECT_EQ(brute->status, Status::LostFight);
    EXPECT_EQ(area->GetTeam(brute->id), 0) << "the dead lie in their seat";
    RunUntil([&] { return brute->status != Status::LostFight; }, 5);
    EXPECT_EQ(brute->status, Status::GoOutMap);
    EXPECT_NEAR((clock.Now() - DateTime(kStart)).TotalSeconds(), 3.85 + 3, 0.2) << "lostFightTime";
    EXPECT_TRUE(town->fightingAreas.empty()) << "the area closes with its last unit";
    // An area id of 0 means that the unit is in no fight.
    EXPECT_EQ(knight->fightingAreaId, 0);
    EXPECT_FALSE(knight->IsInFighting());
    EXPECT_NE(knight->status, Status::MoveToFightingArea);
}

TEST_F(FightingArea, AWaiterSleepsUntilItsOpponentArrivesAndThenPreparesAtOnce) {
    AddKind("Brute", 20, 5, AttackType::Melee);
    ConfigsManager::units["Brute"]->speed = {2};
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    knight->SetPosition({50, 0, 0});
    brute->SetPosition({56, 0, 0});  // 4 units from its place at speed 2: 2 s behind the knight
    town->SetupFighting(knight, brute, true);
    ASSERT_EQ(town->fightingAreas.size(), 1u);
    int knightSteps = 0;
    double bruteArrived = -1, knightPrepared = -1;
    const DateTime start = clock.Now();
    for (int frame = 0; frame < 60 && knightPrepared < 0; ++frame) {
        // The due date has to be read before the tick, because a step that runs inside the tick
        // sets a new one.
        const DateTime due = knight->nextUpdateDate;
        Tick(0.05);
        const double at = (clock.Now() - start).TotalSeconds();
        // A due date that the clock has now reached counts as one step of the knight.
        knightSteps += due <= clock.Now();
        if (bruteArrived < 0 && brute->status != Status::MoveToFightingArea) bruteArrived = at;
        if (knight->status == Status::PrepareFight) knightPrepared = at;
    }
    // This proves that there was a real wait to measure. It also fails if the brute never arrived
    // and the value is still -1.
    ASSERT_GT(bruteArrived, 1.5);
    // The wait lasts about 2 s, or 40 frames of 50 ms, so a knight that looked again in each frame
    // would go far past this limit.
    EXPECT_LE(knightSteps, 6) << "a waiting fighter looks again now and then, not at every step";
    // The knight may be stepped before the brute within a frame and then notices the arrival one
    // frame later. The allowance is therefore one frame of 0.05 s plus a little for rounding.
    EXPECT_NEAR(knightPrepared, bruteArrived, 0.051) << "the arrival wakes it within a frame";
}

TEST_F(FightingArea, TwoAgainstOneWithTheDeadStillSeated) {
    // The knights are weak and the brute has plenty of health, so that both knights die in the
    // same fight and the brute outlives them.
    AddKind("Knight", 6, 1, AttackType::Melee);
    AddKind("Brute", 100, 5, AttackType::Ranger);
    const auto a = Hire("Knight", kHome), b = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    for (const auto& u : {a, b, brute}) u->SetPosition({50, 0, 0});
    town->SetupFighting(a, brute, false);
    // The brute is already seated, so this call puts the second knight into the same area, beside
    // the first, instead of opening another one.
    town->SetupFighting(b, brute, false);
    const auto area = town->fightingAreas.front();
    EXPECT_EQ(area->GetUnitCount(0), 2);
    auto& aSteps = Watch(a);
    RunUntil([&] { return a->combat->died && b->combat->died; }, 10);
    ASSERT_FALSE(aSteps.empty());
    EXPECT_EQ(aSteps.front().health, 3) << "ceil(5 / 2) each while both are ready";
    // Both dead, both seated: the brute's turns find nobody to hit, for lostFightTime.
    RunUntil([&] { return town->fightingAreas.empty(); }, 10);
    EXPECT_TRUE(town->fightingAreas.empty());
    EXPECT_EQ(brute->fightingAreaId, 0);
    EXPECT_FALSE(brute->combat->died);
    EXPECT_FALSE(brute->IsInFighting()) << "the winner goes back to what it did";
}

TEST_F(FightingArea, AJoinerSitsOppositeItsTargetAndFightsIt) {
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    for (const auto& u : {knight, brute}) u->SetPosition({50, 0, 0});
    brute->OnContactOtherUnit(knight->id);  // the brute takes team 0
    const auto area = town->fightingAreas.front();
    ASSERT_EQ(area->GetTeam(brute->id), 0);
    const auto joiner = Hire("Knight", kHome);
    joiner->SetPosition({50, 0, 0});
    ASSERT_TRUE(town->CheckCanOpenFightWith(*brute));
    town->SetupFighting(joiner, brute, true);
    EXPECT_EQ(area->GetTeam(joiner->id), 1) << "with its own side, not against it";
    // The first knight holds slot 3, the first seat of team 1, so the joiner gets the next one.
    EXPECT_EQ(area->GetUnitSlot(joiner->id), 4);
    const int before = brute->combat->health;
    RunFor(3.5, 0.05);
    // By 3.5 s one knight alone has landed a single blow of 10, since its second falls near 3.85
    // s. A loss above 10 therefore needs both knights.
    EXPECT_LT(brute->combat->health, before - 10) << "both knights hit the brute";
    EXPECT_LT(joiner->combat->health, 30) << "the brute shares its blows between its two opponents";
    // A shared blow costs 3, so the loss is a multiple of 3. A single unshared blow of 5 would
    // leave a remainder of 2.
    EXPECT_EQ((30 - knight->combat->health) % 3, 0) << "ceil(5 / 2) a blow";
}

TEST_F(FightingArea, APulledOutFighterEmptiesItsTeamAndEndsTheFight) {
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    for (const auto& u : {knight, brute}) u->SetPosition({50, 0, 0});
    town->SetupFighting(knight, brute, true);
    RunFor(2.5, 0.05);
    ASSERT_TRUE(knight->IsInFighting());
    knight->UpdatePosition(clock.Now());
    knight->LeaveFightingArea();
    EXPECT_EQ(knight->fightingAreaId, 0);
    // The knight was alone on its team. Its exit leaves that team empty, which ends the fight and
    // releases the brute in the same call, without waiting for another step.
    EXPECT_EQ(brute->fightingAreaId, 0) << "the other team won";
    EXPECT_TRUE(town->fightingAreas.empty());
    EXPECT_FALSE(knight->IsInFighting());
    EXPECT_FALSE(brute->IsInFighting());
}

TEST_F(FightingArea, ASeatNamingAVanishedUnitIsNotReadyAndIsFreed) {
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    for (const auto& u : {knight, brute}) u->SetPosition({50, 0, 0});
    town->SetupFighting(knight, brute, false);
    const auto area = town->fightingAreas.front();
    RunFor(2.5, 0.05);
    // The seat keeps the id, but the town can no longer turn that id into a unit. The area has to
    // treat such a seat as not ready instead of failing on the lookup.
    town->RemoveUnit(brute);  // gone without leaving, as a broken save could have it
    EXPECT_FALSE(area->IsUnitReadyInFight(brute->id));
    EXPECT_EQ(area->CountUnitReadyInFight(1), 0);
    knight->UpdatePosition(clock.Now());
    // This exit ends the fight, and the end must also clear the seat whose unit cannot be found.
    // The area leaves the town's list only once it is empty.
    knight->LeaveFightingArea();
    EXPECT_TRUE(town->fightingAreas.empty()) << "the vanished unit's seat went with the fight";
}

TEST_F(FightingArea, AFightSavedMidwayGoesOnAfterLoading) {
    const auto knight = Hire("Knight", kHome);
    const auto brute = Enemy("Brute");
    for (const auto& u : {knight, brute}) u->SetPosition({50, 0, 0});
    town->SetupFighting(knight, brute, true);
    // At 3 s the knight's first blow has landed and its second, at about 3.85 s, has not. The
    // brute is hurt but alive, which makes this a fight in the middle.
    RunFor(3, 0.05);
    ASSERT_TRUE(knight->IsInFighting());
    ASSERT_GT(brute->combat->health, 0);
    // Loading builds new unit objects, so only the ids link the units before and after. The old
    // pointers would go on showing the state from before the save.
    const int knightId = knight->id, bruteId = brute->id;

    MapData::SaveData(*map);
    // Emptying the records and dropping the current map makes sure that the load cannot find the
    // old objects in memory.
    MapData::Records().Clear();
    MapData::current.reset();
    map = MapData::LoadData("pellet");
    map->InitAutoUpdateEvents();
    // The fixture's town still points into the discarded map and has to follow the loaded one
    // before the checks use it.
    town = map->towns.front();
    const auto loadedKnight = town->GetUnitById(knightId);
    const auto loadedBrute = town->GetUnitById(bruteId);
    ASSERT_TRUE(loadedKnight && loadedBrute);
    ASSERT_EQ(town->fightingAreas.size(), 1u);
    EXPECT_EQ(town->fightingAreas.front()->GetTeam(knightId), 0);

    RunUntil([&] { return town->fightingAreas.empty(); }, 20);
    EXPECT_TRUE(town->fightingAreas.empty()) << "the fight ended after the load";
    EXPECT_TRUE(loadedBrute->combat->died);
    EXPECT_FALSE(loadedKnight->IsInFighting());
    EXPECT_EQ(loadedKnight->fightingAreaId, 0);
}

}  // namespace
}  // namespace thornvale
