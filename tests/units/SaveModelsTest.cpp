// The town document: every record kind written, read back and written again, key for key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

// Counts from one fixed tick value instead of a clock, so equal arguments give equal dates and an
// expectation such as At(9, 2) can be compared exactly with what the fixture stored.
DateTime At(int hour, int minute) {
    return DateTime::FromTicks(638'000'000'000'000'000).AddHours(hour).AddMinutes(minute);
}

// One town with every field and list filled, so a field left out of a Fields list or read into the wrong
// member shows up as a changed text.
std::shared_ptr<TownData> RichTown() {
    auto town = std::make_shared<TownData>();
    town->index = 0;
    town->day = 4;
    // Food is negative and gold is past the 32-bit range, so a reader that dropped the sign or
    // narrowed the number would change the text.
    town->resources = {.food = -5, .gold = 1'000'000'000'000, .elixir = 7, .cargo = 2};
    town->rdSeed = 12345;
    town->foeLevels = {1, 0};
    town->offerElixirRates = {0.5, 0.25};
    // Knight goes in before Archer, against alphabetical order. The key check expects the same
    // order back, so a container or writer that sorts its keys fails it.
    town->unitLevels["Knight"] = 3;
    town->unitLevels["Archer"] = 1;
    town->lockingBuildings = {2, 5};
    town->loseDay = 3;
    town->generateUnitId = 9;
    town->generateFightingAreaId = 2;

    auto farm = std::make_shared<BuildingData>();
    farm->id = 1;
    farm->index = 1;
    farm->name = "Farm";
    // Again out of alphabetical order on purpose of the key check: "well" has to stay ahead of
    // "barn".
    farm->items["well"] = 2;
    farm->items["barn"] = 1;
    farm->staff = 3;
    farm->capacity = 21;
    farm->speed = 10;
    // Five billion does not fit in 32 bits, so this also checks the width of the profit field.
    farm->profit = 5'000'000'000;
    farm->unlockTime = At(8, 15);
    farm->ownerUnits = {1, 2};
    farm->waitingUnits = {2};
    farm->workingUnits = {1};
    // The three buildings cover the three states of this optional list: filled here, absent on the
    // market, present but empty on the camp.
    farm->occupyUnits = std::vector<int>{0, 7};
    farm->resources = {.food = 40};
    // Slot 1 is skipped. The document must then hold just the keys "0" and "2", with no entry made
    // up for the gap.
    farm->slotsResources.SetResourcesSlot(0, {.food = 4});
    farm->slotsResources.SetResourcesSlot(2, {.gold = 1});
    auto build = std::make_shared<BuildingUpgradeData>();
    build->type = BuildingUpgradeData::UpgradeType::UpgradeItem;
    build->name = "well";
    build->level = 2;
    build->startTime = At(9, 0);
    build->nextUpdateDate = At(9, 30);
    farm->upgrades.push_back(build);
    // Nothing here sets ignoreOffline, yet the round-trip test expects it to be true on this
    // record, so the value comes from the record itself and not from the fixture.
    auto hire = std::make_shared<BuildingUpgradeData>();
    hire->type = BuildingUpgradeData::UpgradeType::HireUnit;
    hire->name = "Knight";
    hire->level = 1;
    farm->upgrades.push_back(hire);
    farm->openTime = DayTime::Night;
    farm->removed = true;
    town->buildings.push_back(farm);

    auto market = std::make_shared<BuildingData>();  // occupyUnits stays absent
    market->id = 2;
    market->name = "Market";
    auto customers = std::make_shared<CustomerSpawnerData>();
    customers->building = 2;
    customers->customers = {4, 5};
    // The largest date is an extreme that has to survive as text without overflow or rounding; the
    // round-trip test compares it again through the typed model.
    customers->nextUpdateDate = DateTime::MaxValue();
    market->customerSpawner = customers;
    town->buildings.push_back(market);

    auto camp = std::make_shared<BuildingData>();
    camp->id = 3;
    camp->name = "CombatantSpawner";
    camp->townId = 1;
    camp->occupyUnits = std::vector<int>{};  // present but empty
    auto enemies = std::make_shared<CombatantSpawnerData>();
    enemies->buildingId = 3;
    enemies->turn = 2;
    enemies->autoSpawnTurn = 5;
    enemies->levelMax = 3;
    enemies->levelMaxCount = 1;
    enemies->lastTimeOccupy = At(7, 45);
    camp->combatantSpawner = enemies;
    town->buildings.push_back(camp);

    auto knight = std::make_shared<UnitData>(1, "Knight", 0, 2);
    knight->status = UnitData::Status::Fighting;
    knight->lastStatus = UnitData::Status::AtHome;
    knight->fromBd = 1;
    knight->fromSlot = 0;
    knight->slot = 4;
    knight->workingBd = 1;
    knight->lastWorikingBd = 2;
    knight->targetUnit = 7;
    knight->fightingAreaId = 1;
    knight->dropBuilding = 2;
    knight->resources = {.gold = 3};
    // Leaves comfort at 35, the number the round-trip test reads back, while the other needs are
    // left as they were built.
    knight->stress.ReduceValue(StressData::COMFORT, 65);
    knight->combat = std::make_shared<UnitCombatData>();
    knight->combat->unitId = 1;
    knight->combat->health = 40;
    knight->combat->healthMax = 230;
    knight->combat->attackBase = 12;
    knight->combat->attackFinish = 15;
    knight->combat->died = true;
    knight->combat->unitsTargetingSelf = {7};
    knight->combat->target = 7;
    knight->combat->dance = 2;
    // 0.1f has no exact binary form, so the text must carry enough digits to give the same float
    // again; the test compares it with EXPECT_EQ, without a tolerance.
    knight->combat->danceTime = 0.1f;
    knight->position = {1.5f, 0, -2.25f};
    knight->contactingUnits = {7, 8};
    // The first leg runs 3 along x and 4 along z, so it is 5 long; the second adds 1.5. The stored
    // distance is therefore 6.5, which the round-trip test expects.
    knight->path.AddPoints({{0, 0, 0}, {3, 0, 4}, {3, 0, 5.5f}});
    knight->locked = true;
    knight->startTime = At(9, 1);
    knight->nextUpdateDate = At(9, 2);
    town->units.push_back(knight);
    // This unit gets no combat record, so the list holds one unit with the pointer set and one
    // where it must come back null.
    town->units.push_back(std::make_shared<UnitData>(7, "Orc", 1, 0));

    town->fightingAreas.push_back(std::make_shared<FightingAreaData>());
    town->fightingAreas[0]->id = 1;
    town->fightingAreas[0]->position = {4, 0, 1};
    town->fightingAreas[0]->direction = {-1, 0, 0};
    // The keys are text and "3" is added before "0", so neither numeric nor alphabetical sorting
    // can pass the order check.
    town->fightingAreas[0]->units["3"] = 1;
    town->fightingAreas[0]->units["0"] = 7;

    auto gold = std::make_shared<BuffData>(BuffData::BuffType::X2Gold);
    gold->startTime = At(6, 0);
    gold->nextUpdateDate = At(6, 10);
    town->buffs.push_back(gold);
    town->buffs.push_back(std::make_shared<BuffData>(BuffData::BuffType::X2Offline));

    auto quest = std::make_shared<QuestData>();
    quest->name = "Knight_2";
    quest->progress = 3;
    quest->level = 1;
    quest->received = 1;
    town->quests.push_back(quest);
    return town;
}

// Returns the keys in the order the document iterates them, so a comparison covers order as well
// as presence. An empty pointer means the root. A pointer that leads nowhere makes at() throw,
// which fails the test instead of passing as an empty list.
std::vector<std::string> KeysAt(const Json& document, const char* pointer) {
    std::vector<std::string> keys;
    for (const auto& item : document.at(Json::json_pointer(pointer)).items()) keys.push_back(item.key());
    return keys;
}

TEST(SaveModels, RichTownWritesEveryFieldInOrderAndReadsBackToTheSameText) {
    const std::string first = ToJsonText(*RichTown());
    const auto again = FromJsonText<TownData>(first, "town");
    EXPECT_EQ(ToJsonText(again), first);

    // The town, its units, upgrades, spawners and buffs write these four keys ahead of their own.
    // Buildings, stress, combat, path, fighting areas and quests have no such prefix, so their
    // lists below are given bare.
    const std::vector<std::string> base = {"nextUpdateDate", "startTime", "ignoreOffline", "removed"};
    // Takes the list by value, so the shared keys are inserted into a copy that is then returned.
    const auto withBase = [&](std::vector<std::string> own) {
        own.insert(own.begin(), base.begin(), base.end());
        return own;
    };
    // A field that is never written is missing from both texts, and the comparison above still
    // passes. These exact lists catch that, along with an extra key or a changed order; a new
    // saved field has to be added here at its place.
    const struct {
        const char* pointer;
        std::vector<std::string> keys;
    } cases[] = {
        {"", withBase({"index", "day", "resources", "rdSeed", "units", "buildings", "fightingAreas",
                       "foeLevels", "offerElixirRates", "buffs", "unitLevels", "quests", "lockingBuildings",
                       "loseDay", "generateUnitId", "generateFightingAreaId"})},
        {"/buildings/0",
         {"id",
          "index",
          "name",
          "townId",
          "items",
          "staff",
          "capacity",
          "speed",
          "profit",
          "unlockTime",
          "ownerUnits",
          "waitingUnits",
          "workingUnits",
          "occupyUnits",
          "resources",
          "slotsResources",
          "upgrades",
          "customerSpawner",
          "combatantSpawner",
          "openTime",
          "removed"}},
        {"/buildings/0/items", {"well", "barn"}},
        {"/buildings/0/slotsResources", {"0", "2"}},
        {"/buildings/0/upgrades/0", withBase({"type", "name", "level"})},
        {"/buildings/1/customerSpawner", withBase({"building", "customers"})},
        {"/buildings/2/combatantSpawner",
         withBase({"buildingId", "turn", "autoSpawnTurn", "levelMax", "levelMaxCount", "lastTimeOccupy"})},
        {"/units/0", withBase({"id",
                               "name",
                               "level",
                               "townId",
                               "status",
                               "lastStatus",
                               "fromBd",
                               "fromSlot",
                               "slot",
                               "workingBd",
                               "lastWorikingBd",
                               "targetUnit",
                               "fightingAreaId",
                               "dropBuilding",
                               "resources",
                               "stress",
                               "combat",
                               "position",
                               "contactingUnits",
                               "path",
                               "locked"})},
        {"/units/0/stress", {"hunger", "health", "comfort", "wealth", "spirituality", "entertainment"}},
        {"/units/0/combat",
         {"unitId", "health", "healthMax", "attackBase", "attackFinish", "died", "unitsTargetingSelf",
          "target", "dance", "danceTime"}},
        {"/units/0/path", {"movePoints", "distance"}},
        {"/fightingAreas/0", {"id", "position", "direction", "units"}},
        {"/fightingAreas/0/units", {"3", "0"}},
        {"/unitLevels", {"Knight", "Archer"}},
        {"/buffs/0", withBase({"type"})},
        {"/quests/0", {"name", "progress", "level", "received"}},
    };
    // Parses the written text directly, so the keys checked are those in the document and not
    // those the typed reader happens to accept.
    const Json document = Json::parse(first);
    for (const auto& c : cases) EXPECT_EQ(KeysAt(document, c.pointer), c.keys) << c.pointer;

    // A few values through the typed model, where a swapped member would still round-trip.
    ASSERT_EQ(again.units.size(), 2u);
    const UnitData& knight = *again.units[0];
    EXPECT_EQ(knight.status, UnitData::Status::Fighting);
    EXPECT_EQ(knight.lastWorikingBd, 2);
    EXPECT_EQ(knight.stress.Comfort(), 35);
    EXPECT_EQ(knight.combat->danceTime, 0.1f);
    EXPECT_EQ(knight.nextUpdateDate.Get(), At(9, 2));
    EXPECT_FLOAT_EQ(knight.path.distance, 6.5f);
    EXPECT_EQ(again.units[1]->combat, nullptr);
    EXPECT_EQ(again.buildings[0]->slotsResources.GetResourcesAtSlot(2), (ResourceData{.gold = 1}));
    EXPECT_EQ(again.buildings[0]->upgrades[1]->type, BuildingUpgradeData::UpgradeType::HireUnit);
    EXPECT_TRUE(again.buildings[0]->upgrades[1]->ignoreOffline);
    EXPECT_EQ(again.buildings[1]->customerSpawner->nextUpdateDate.Get(), DateTime::MaxValue());
    EXPECT_EQ(again.buffs[1]->type, BuffData::BuffType::X2Offline);
}

// The optional must tell "no list" from "a list with nobody in it". Writing an absent list as an
// empty one, or reading an empty one as absent, would merge the two states and fail one of the
// checks below.
TEST(SaveModels, AbsentOccupationListStaysDistinctFromAnEmptyOne) {
    const auto again = FromJsonText<TownData>(ToJsonText(*RichTown()), "town");
    EXPECT_EQ(again.buildings[0]->occupyUnits, (std::vector<int>{0, 7}));
    EXPECT_FALSE(again.buildings[1]->occupyUnits.has_value());
    ASSERT_TRUE(again.buildings[2]->occupyUnits.has_value());
    EXPECT_TRUE(again.buildings[2]->occupyUnits->empty());
    // The market has a customer spawner but no combatant spawner; the missing one must come back
    // as null, not as a record filled with defaults.
    EXPECT_EQ(again.buildings[1]->combatantSpawner, nullptr);
}

TEST(SaveModels, WrongValueDeepInsideIsRejectedWithItsPath) {
    const std::string text = ToJsonText(*RichTown());
    // Each case puts one wrong value into a good document: an enum number outside its range, text
    // or a bool where a whole number belongs, a fraction for a whole number, or a plain number for
    // a date. The last column is the path the error must name, with list positions in brackets and
    // map keys after a dot.
    const struct {
        const char* pointer;
        Json value;
        const char* path;
    } cases[] = {
        {"/units/0/status", 28, "town.units[0].status"},
        {"/units/1/lastStatus", -1, "town.units[1].lastStatus"},
        {"/units/0/combat/health", "full", "town.units[0].combat.health"},
        {"/units/0/stress/comfort", 3.5, "town.units[0].stress.comfort"},
        {"/buildings/0/upgrades/1/type", 3, "town.buildings[0].upgrades[1].type"},
        {"/buildings/0/occupyUnits/1", true, "town.buildings[0].occupyUnits[1]"},
        {"/buildings/0/openTime", 3, "town.buildings[0].openTime"},
        {"/buildings/2/combatantSpawner/lastTimeOccupy", 5,
         "town.buildings[2].combatantSpawner.lastTimeOccupy"},
        {"/buffs/0/type", 5, "town.buffs[0].type"},
        {"/fightingAreas/0/units/3", "one", "town.fightingAreas[0].units.3"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, so the damage does not add up and the reader cannot stop at
        // an earlier case's value.
        Json document = Json::parse(text);
        // This form of operator[] creates a missing key instead of failing, so a pointer has to
        // match the document's spelling exactly to replace the value it is meant to.
        document[Json::json_pointer(c.pointer)] = c.value;
        try {
            FromJsonText<TownData>(document.dump(), "town");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const JsonError& error) {
            // rfind with position 0 matches at the very start of the message only. The colon
            // closes the path, so an error that names a longer path, such as a child of the field,
            // does not pass for the field itself.
            EXPECT_EQ(std::string(error.what()).rfind(std::string(c.path) + ":", 0), 0u) << error.what();
        }
    }
}

TEST(SaveModels, TimedRecordsEnterTheRecordListOnceAndKeepNoOwnerAlive) {
    // The record list is shared by the whole process, so it is emptied first; otherwise records
    // left by another test would spoil the count of 4.
    MapData::Records().Clear();
    auto unit = std::make_shared<UnitData>(1, "Knight", 0, 0);
    auto building = std::make_shared<BuildingData>();
    auto upgrade = std::make_shared<BuildingUpgradeData>();
    auto customers = std::make_shared<CustomerSpawnerData>();
    auto enemies = std::make_shared<CombatantSpawnerData>();
    // The second pass repeats every call: eight calls in all must still leave four records, since
    // a record listed twice would have its action run twice.
    for (int pass = 0; pass < 2; ++pass) {
        unit->InitUpdateAction();
        upgrade->InitUpdateAction(building);
        customers->InitUpdateAction();
        enemies->InitUpdateAction();
    }
    EXPECT_EQ(MapData::Records().Count(), 4u);
    for (const auto& record : MapData::Records().Snapshot()) {
        ASSERT_TRUE(record->updateAction);
        // None of these records was put into a town, so the actions also have to cope with an
        // owner that cannot be found.
        record->updateAction();
    }
    // The list holds the records; their actions hold neither the record nor the building.
    const std::weak_ptr<UnitData> weakUnit = unit;
    const std::weak_ptr<BuildingData> weakBuilding = building;
    unit.reset();
    building.reset();
    // The upgrade is still listed and was given this building, so the building can only expire
    // here if the upgrade's action keeps no strong reference to it.
    EXPECT_TRUE(weakBuilding.expired());
    EXPECT_FALSE(weakUnit.expired());  // still in the list
    MapData::Records().Clear();
    // With the list cleared nothing else may own the unit. An action that captured its own record
    // would form a cycle, and the unit would never be freed.
    EXPECT_TRUE(weakUnit.expired());
}

TEST(SaveModels, FightingAreaStandsHalfASpacingAlongItsDirection) {
    // Has to be in place before the areas are built, because their constructor takes the spacing
    // from this config.
    ConfigsManager::combat = std::make_shared<CombatConfig>();
    ConfigsManager::combat->fightingAreaSize = {4, 0, 2};
    // The point moves by 1, half of the 2 given for z, even though this step runs along x, where
    // the size is 4. The direction's length does not count: 3 here and 0.5 below both give a step
    // of 1.
    EXPECT_EQ(FightingAreaData(1, {1, 0, 1}, {3, 0, 0}).position, (Vector3{2, 0, 1}));
    EXPECT_EQ(FightingAreaData(2, {1, 0, 1}, {0, 0, -0.5f}).position, (Vector3{1, 0, 0}));
    // No axis to step along: the area stays on its point rather than at NaN.
    const FightingAreaData still(3, {1, 0, 1}, {});
    EXPECT_EQ(still.position, (Vector3{1, 0, 1}));
    EXPECT_EQ(still.id, 3);
    // The config is static, so it is dropped again to keep it from reaching tests that run later.
    ConfigsManager::combat.reset();
}

}  // namespace
}  // namespace thornvale
