// The neighbour's mind: automatic spawns, answers to the player's warriors, raids on mines, wandering,
// occupation and what becomes of an occupier after a fight.
#include <gtest/gtest.h>

#include <memory>

#include "combat/CombatantSpawnerData.h"
#include "core/TownCommonConfig.h"
#include "support/FightTown.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

// Fixture for a fighting town whose neighbour's camp has a spawner with predictable rules. Each
// test edits those rules through the shared pointer, then either advances the clock or calls the
// spawner's hooks directly.
class EnemySpawner : public FightTown {
  protected:
    void SetUp() override {
        FightTown::SetUp();
        auto& camp = *ConfigsManager::buildings["Camp"];
        camp.combatantSpawner = std::make_shared<CombatantSpawnerConfig>();
        rules = camp.combatantSpawner.get();
        // With spawn and merge chances at zero, neither an answer nor a merge happens by chance; a
        // test that wants one sets its chance to 1.
        rules->spawnChances = {0};
        rules->mergeChances = {0};
        rules->occupyCheckTime = {100};
        rules->autoSpawnDelay = {{10, 20}};
        rules->maxLevelRequire = {2};
        rules->aiUnitCountMax = {4};
        rules->autoSpawnUnits = {{"Brute"}};
        ConfigsManager::units["Brute"]->combat->health = {20, 30, 40, 50};
        // Levels run from 0 to 3, one for each of the four health values above.
        ConfigsManager::units["Brute"]->combat->levelMax = 3;
        // The camp stands already; completing it again gives it a spawner, as the registry does.
        town->buildings.erase(std::find(town->buildings.begin(), town->buildings.end(), Camp()));
        town->UnlockBuilding(kCamp, true);
        // Fetched only after the unlock, since that is what gives the camp its spawner.
        spawner = Camp()->combatantSpawner;
    }

    std::shared_ptr<BuildingData> Camp() const { return town->GetBuildingBySlot(kCamp); }

    // Counts living members of neighbouring town 1; a removed unit may still be in the list, so it
    // is skipped.
    int CountEnemies() const {
        int n = 0;
        for (const auto& u : town->units) n += u->townId == 1 && !u->removed;
        return n;
    }

    // Not owned: the Camp config keeps the rules alive, and edits made here in mid-test reach the
    // spawner.
    CombatantSpawnerConfig* rules = nullptr;
    std::shared_ptr<CombatantSpawnerData> spawner;
};

TEST_F(EnemySpawner, TheFirstFiringOnlyArmsTheTimerThenUnitsComeAtTheRulesLevel) {
    ASSERT_TRUE(spawner);
    spawner->levelMax = 3;
    spawner->levelMaxCount = 1;
    Tick(0.1);
    EXPECT_EQ(spawner->autoSpawnTurn, 0);
    EXPECT_EQ(CountEnemies(), 0) << "the first firing spawns nothing";
    EXPECT_EQ(spawner->nextUpdateDate.Get(), clock.Now().AddSeconds(10));
    Tick(10);
    ASSERT_EQ(CountEnemies(), 1);
    EXPECT_EQ(town->units.back()->level, 2) << "one level below levelMax until two of it were made";
    EXPECT_EQ(spawner->nextUpdateDate.Get(), clock.Now().AddSeconds(20)) << "the last delay repeats";
    EXPECT_EQ(spawner->levelMaxCount, 1);
    // Two made meets maxLevelRequire, so the next spawn rises from level 2 to level 3 and takes
    // the count to 3.
    spawner->levelMaxCount = 2;
    Tick(20);
    Tick(0.1);  // the pass may reach a record due this instant only at the next frame
    EXPECT_EQ(town->units.back()->level, 3);
    EXPECT_EQ(spawner->levelMaxCount, 3) << "its own new warriors are counted";

    // Two enemies already stand from the earlier firings, so a cap of 2 must leave the count
    // unchanged when the next delay runs out.
    rules->aiUnitCountMax = {2};
    Tick(20);
    Tick(0.1);
    EXPECT_EQ(CountEnemies(), 2) << "spawning pauses at aiUnitCountMax";
}

TEST_F(EnemySpawner, ThePlayersFirstWarriorIsNeverAnsweredLaterOnesAreAtTheSameLevelOrOneLower) {
    // With no delays listed there are no timed spawns, so every enemy counted below is an answer
    // to a Knight.
    rules->autoSpawnDelay = {{}};
    rules->spawnChances = {1};
    ConfigsManager::units["Knight"]->combat->haters = {{"Brute"}};
    Hire("Knight", kHome);
    EXPECT_EQ(CountEnemies(), 0);
    // The first warrior still uses up a turn, which is why the following ones are answered.
    EXPECT_EQ(spawner->turn, 1);
    for (int i = 0; i < 6; ++i) town->AddUnit("Knight", kHome, 1, {}, false);
    // Six is above the aiUnitCountMax of 4 set in SetUp: that cap does not hold back answers.
    EXPECT_EQ(CountEnemies(), 6);
    for (const auto& u : town->units)
        if (u->townId == 1) {
            EXPECT_TRUE(u->level == 0 || u->level == 1);
        }
    town->AddUnit("Knight", kHome, 0, {}, false);
    EXPECT_EQ(town->units.back()->level, 0) << "never below 0";
}

TEST_F(EnemySpawner, RaidsFavourTheFarMineAndAnEnemyWithNoMineWandersAndWaits) {
    const auto near = Build(kElixirMine);  // (30, 0, 0)
    AddSlot("ElixirMine", {90, 0, 10}).hasResources = true;
    ConfigsManager::buildingSlots.back()->resources = ResourceData{.elixir = 20};
    const auto far = Build(7);
    const auto brute = Enemy("Brute");
    brute->SetPosition({20, 0, 0});  // 10 from the near mine, about 71 from the far one
    int farCount = 0;
    // The choice is random, weighted by distance: 71 / (10 + 71) gives about 877 far picks in
    // 1000. The spread is about 10, so a tolerance of 60 leaves ample room for chance.
    for (int i = 0; i < 1000; ++i) farCount += spawner->GetNearestElixirMine(*brute) == far;
    EXPECT_NEAR(farCount, 1000 * 71.0 / 81.0, 60);

    // One mine is emptied and the other removed, covering both ways a mine stops being a target.
    near->resources = ResourceData{};
    far->removed = true;
    brute->SetPosition(near->position());
    brute->SetStatusIdle();
    spawner->OnUnitIdle(*brute);
    EXPECT_EQ(brute->status, Status::MoveAround) << "no mine to raid: it wanders to one";
    EXPECT_EQ(brute->nextUpdateDate.Get(), clock.Now().AddSeconds(1)) << "a walk of no length waits 1 s";
}

TEST_F(EnemySpawner, AnOccupierHoldsAWorkerUntilKilledAndIsNeverMergedAway) {
    const auto farm = Build(kFarm);
    // A single place, free while it holds 0, because unit ids start at 1.
    farm->occupyUnits = std::vector<int>{0};
    const auto worker = Hire("Farmer", kFarm);
    ASSERT_EQ(worker->status, Status::Working);
    const auto occupier = Enemy("Brute");
    const auto twin = Enemy("Brute");  // a merge partner for the occupier
    twin->SetStatusIdle();

    spawner->OnUnitFinishJob(*occupier);
    EXPECT_NE(occupier->status, Status::GoToOccupy) << "foe status 3 is absent: no occupation";
    ConfigsManager::town->enemyFoeLevels = {{1, 2, 3}};
    spawner->OnUnitFinishJob(*occupier);
    ASSERT_EQ(occupier->status, Status::GoToOccupy);
    // The place is taken when the occupier sets out, not when it arrives.
    EXPECT_EQ((*farm->occupyUnits)[0], occupier->id);
    twin->SetStatusIdle();
    spawner->OnUnitFinishJob(*twin);
    EXPECT_NE(twin->status, Status::GoToOccupy) << "occupations are occupyCheckTime apart";

    RunUntil([&] { return occupier->status == Status::Occupying; });
    // Taken only once the occupier has arrived, so anything the worker earned during its walk does
    // not count.
    const ResourceData before = town->resources;
    RunFor(5);
    EXPECT_EQ(worker->status, Status::Working) << "the worker's cycle is held";
    EXPECT_EQ(town->resources, before);

    // A fight interrupts the occupation; the surviving occupier goes back to its place, unmerged.
    rules->mergeChances = {1};
    const auto knight = Hire("Knight", kHome);
    knight->SetPosition({50, 0, 0});
    occupier->SetPosition({50, 0, 0});
    town->SetupFighting(knight, occupier, true);
    RunFor(1);
    // The stored position is only the last one computed, so it is brought up to the clock before
    // the knight leaves.
    knight->UpdatePosition(clock.Now());
    knight->LeaveFightingArea();
    // The merge chance is now 1 and a twin exists, so only the occupation itself keeps the unit
    // from merging.
    EXPECT_EQ(occupier->status, Status::GoToOccupy) << "resumed, not merged";
    EXPECT_FALSE(occupier->removed);
    EXPECT_EQ((*farm->occupyUnits)[0], occupier->id);

    // Killed in a second fight, it leaves and frees the place.
    RunUntil([&] { return occupier->status == Status::Occupying; });
    town->SetupFighting(knight, occupier, true);
    // Both the config and the hired knight's own values are raised; 100 exceeds the Brute's
    // highest health of 50.
    ConfigsManager::units["Knight"]->combat->attackBase = {100};
    knight->combat->attackBase = 100;
    // The loser walks off the map before it is removed, and its place must be free from that
    // moment.
    RunUntil([&] { return occupier->status == Status::GoOutMap; }, 20);
    EXPECT_EQ((*farm->occupyUnits)[0], 0);
    RunUntil([&] { return worker->status != Status::Working; }, 5);
    EXPECT_NE(worker->status, Status::Working) << "the worker's cycle finishes";
}

TEST_F(EnemySpawner, ARemovedUnitLetsGoOfItsPlace) {
    const auto farm = Build(kFarm);
    const auto occupier = Enemy("Brute");
    // The place is filled by hand, so the removal alone is tested, without a walk or a fight.
    farm->occupyUnits = std::vector<int>{occupier->id};
    town->RemoveUnit(occupier);
    EXPECT_EQ((*farm->occupyUnits)[0], 0);
}

TEST_F(EnemySpawner, AnEnemyFromABuildingWithoutASpawnerResumesAfterItsFight) {
    AddBuildingConfig("Hut");
    // The slot belongs to town 1, which makes the hut a neighbour's building like the camp.
    AddSlot("Hut", {70, 0, 10}, true).townId = 1;
    const auto hut = Build(7);
    ASSERT_FALSE(hut->combatantSpawner);
    const auto stray = town->AddUnit("Brute", 7, 0, {50, 0, 0}, false);
    const auto knight = Hire("Knight", kHome);
    knight->SetPosition({50, 0, 0});
    town->SetupFighting(knight, stray, true);
    RunFor(1);
    knight->UpdatePosition(clock.Now());
    knight->LeaveFightingArea();
    // No spawner picks the next task here, so leaving must clear the fight by itself; which status
    // follows is left open.
    EXPECT_EQ(stray->fightingAreaId, 0);
    EXPECT_FALSE(stray->IsInFighting());
}

}  // namespace
}  // namespace thornvale
