// Reading, checking and re-writing the building, unit and combat configuration tables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/CombatConfig.h"
#include "core/OrderedMap.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

// Write, read back, write again: the two texts must be equal, so no field is lost or reshaped.
template <class T>
void ExpectRoundTrip(const T& value) {
    // Comparing texts lets one helper serve any type that can be written and read as JSON, without
    // asking it for an equality operator.
    const std::string first = ToJsonText(value);
    const std::string second = ToJsonText(FromJsonText<T>(first, "again"));
    EXPECT_EQ(first, second);
}

// The message of the JsonError thrown while reading `text`, or "" when it reads.
template <class T>
std::string ReadError(const std::string& text) {
    // The name "file" becomes the first part of the path in the message, which the test of wrong
    // values relies on. Exceptions of other types are not caught and fail the test.
    try {
        FromJsonText<T>(text, "file");
    } catch (const JsonError& error) {
        return error.what();
    }
    return "";
}

// The sample mixes the awkward shapes: null next to absent fields, lists of different lengths
// within one item, a null inside a list, and buildings that leave out nearly everything.
constexpr const char* kBuildings = R"({
  "Farm": {
    "unlockCost": {"food": [100], "gold": [5], "time": [30]},
    "workingTime": 4000,
    "workingResources": {"food": 10},
    "workingCost": null,
    "items": {
      "well": {"cost": {"food": [10, 20, 40], "time": [5, 10, 20]}, "staff": [1, 2],
               "capacity": [10, 10, 0], "nightOpen": [false, true], "staffName": "Farmer",
               "requireItem": [{"field": 1, "barn": 2}, null]},
      "field": {"cost": {"gold": [1]}, "unlimitLevel": true, "requireBuilding": ["Home"]}
    },
    "numWorkingSlots": [1, 2, 4],
    "resourcesDropTargets": ["Market"],
    "openTime": 1
  },
  "Temple": {"stress": {"spirituality": 20, "hunger": 5}, "primityBuilding": "Church", "unitSpeedScale": 0.5},
  "Barracks": {"units": ["Knight"]},
  "CustomerSpawner": {"customerSpawner": {"spawnTime": [10, 20]}},
  "Camp": {"combatantSpawner": {"spawnChances": [0.5], "autoSpawnDelay": [[3.5, 7], null],
                                "autoSpawnUnits": [["Orc", "Troll"]]}}
})";

TEST(ConfigSchema, BuildingTableReadsFieldsInFileOrder) {
    const auto table = FromJsonText<OrderedMap<BuildingConfig>>(kBuildings, "buildings");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table.begin()->first, "Farm");

    const BuildingConfig& farm = *table.Find("Farm");
    EXPECT_EQ(farm.workingTime, 4000);
    EXPECT_EQ(farm.workingResources, (ResourceData{.food = 10}));
    EXPECT_FALSE(farm.workingCost.has_value());
    EXPECT_FALSE(farm.stress.has_value());
    EXPECT_EQ(farm.openTime, DayTime::Day);
    EXPECT_FLOAT_EQ(farm.unitSpeedScale, 1.0f);  // default when absent
    // Level 3 is past the lists, so their last entries, 100 food and 5 gold, are used and then
    // doubled by the factors. Without factors the cost stays as listed. Time is no resource and is
    // asked for separately.
    EXPECT_EQ(farm.GetUnlockCost(3, {1.0, 2.0}), (ResourceData{.food = 200, .gold = 10}));
    EXPECT_EQ(farm.GetUnlockCost(0, {}), (ResourceData{.food = 100, .gold = 5}));
    EXPECT_EQ(farm.GetUnlockTime(), 30);
    EXPECT_EQ(farm.GetNumWorkingSlot(1), 2);
    EXPECT_EQ(farm.GetNumWorkingSlot(3), 4);  // staff past the table reads its last entry

    // Items keep the file's order, which is the order they are shown and granted in.
    ASSERT_EQ(farm.items.size(), 2u);
    EXPECT_EQ(farm.items.begin()->first, "well");
    const BuildingItemConfig& well = *farm.GetItemConfig("well");
    // The longest lists of the item have three entries, which sets its maximum level although the
    // staff list has only two.
    EXPECT_EQ(well.GetLevelMax(), 3);
    EXPECT_EQ(well.GetUpgradeTime(9), 20);
    // Entry 1 of the food list is 20, times the factor 1.5.
    EXPECT_EQ(well.GetUpgradeCost(1, 0, {1.5}), (ResourceData{.food = 30}));
    EXPECT_EQ(well.GetUpgradeStaff(5), 2);
    EXPECT_FALSE(well.GetNightOpen(0));
    EXPECT_TRUE(well.GetNightOpen(1));
    // Past its end this list reads as false and does not repeat its last entry as costs, times and
    // staff do. Clamping would give true here.
    EXPECT_FALSE(well.GetNightOpen(2));
    ASSERT_NE(well.GetRequireItem(0), nullptr);
    EXPECT_EQ(*well.GetRequireItem(0)->Find("barn"), 2);
    EXPECT_EQ(well.GetRequireItem(1), nullptr);  // null entry
    EXPECT_EQ(well.GetRequireItem(2), nullptr);  // past the end
    // The flag overrides the list length, which would otherwise allow a single level.
    EXPECT_EQ(farm.GetItemConfig("field")->GetLevelMax(), BuildingItemConfig::UNLIMITED_LEVEL_MAX);
    EXPECT_EQ(farm.GetItemConfig("missing"), nullptr);

    const BuildingConfig& temple = *table.Find("Temple");
    ASSERT_TRUE(temple.stress.has_value());
    // Stress entries keep the order of the file as well, so spirituality comes before hunger.
    EXPECT_EQ((*temple.stress->begin()).first, "spirituality");
    EXPECT_TRUE(temple.IsBranchBuilding());
    EXPECT_EQ(temple.GetNumWorkingSlot(3), 3);  // no table: one slot per staff member
    EXPECT_EQ(temple.GetUnlockCost(0, {2.0}), ResourceData::zero);
    // A building that lists units gets a fixed 100 slots instead of one per staff member, and so
    // does the camp with its combatantSpawner below.
    EXPECT_EQ(table.Find("Barracks")->GetNumWorkingSlot(1), 100);
    EXPECT_EQ(table.Find("CustomerSpawner")->customerSpawner->spawnTime, (std::vector<int>{10, 20}));

    const CombatantSpawnerConfig& camp = *table.Find("Camp")->combatantSpawner;
    EXPECT_EQ(table.Find("Camp")->GetNumWorkingSlot(0), 100);
    ASSERT_EQ(camp.autoSpawnDelay.size(), 2u);
    EXPECT_TRUE(camp.autoSpawnDelay[1].empty());  // null: no automatic spawning for that neighbour
    EXPECT_EQ(EntryAt(camp.autoSpawnUnits, 0)->at(1), "Troll");
    // EntryAt answers null past the end and does not clamp, so callers have to check the pointer
    // before they use it.
    EXPECT_EQ(EntryAt(camp.spawnChances, 1), nullptr);

    ExpectRoundTrip(table);
}

// Worker has economy fields and no combat section, and Knight the reverse, so both the present and
// the absent case of each optional part are read.
constexpr const char* kUnits = R"({
  "Worker": {
    "cost": {"gold": [10, 20], "time": [60]},
    "speed": [1.5, 2],
    "resourcesPerDay": {"food": [2, 3]},
    "stressPerDay": {"hunger": [5, 4], "comfort": [2]},
    "workingBuildings": {"Farm": {"duration": [2, 1], "production": [3]}, "Mine": {}},
    "visual": null,
    "visuals": [["worker_a", "worker_b"]]
  },
  "Knight": {
    "requireResearch": {"attack": 2},
    "speed": [3],
    "visual": "knight",
    "horse": "pony",
    "combat": {"health": [100, 150], "attackBase": [10], "healthRegen": null, "attackType": 1,
               "movementType": 1, "dances": [[0, 2], [1]], "skills": [[4, 5], []],
               "haters": [["Orc"]]}
  }
})";

TEST(ConfigSchema, UnitTableReadsFactorsAndCombatSection) {
    const auto table = FromJsonText<OrderedMap<UnitConfig>>(kUnits, "units");
    const UnitConfig& worker = *table.Find("Worker");
    EXPECT_FALSE(worker.visual.has_value());
    EXPECT_EQ(worker.visuals[0][1], "worker_b");
    // Level 5 is past the two entries, so the last one, 20 gold, applies.
    EXPECT_EQ(worker.cost.GetCost(5), (ResourceData{.gold = 20}));
    EXPECT_EQ(worker.cost.GetTime(1), 60);
    EXPECT_FLOAT_EQ(worker.GetSpeed(4), 2.0f);
    ASSERT_TRUE(worker.resourcesPerDay);
    EXPECT_EQ(worker.resourcesPerDay->GetCost(0).food, 2);
    // Optional sections that are absent from the file stay null, so a caller must test them before
    // reading.
    EXPECT_EQ(worker.resourcesWhenDefeated, nullptr);
    ASSERT_TRUE(worker.stressPerDay);
    EXPECT_EQ(worker.stressPerDay->GetStressData(1).Hunger(), 4);
    EXPECT_EQ(worker.combat, nullptr);

    EXPECT_EQ(worker.GetWorkingDuration("Farm", 0), 2);
    // Duration and production are clamped on their own lists: level 7 reads the last duration, 1,
    // and level 1 reads the single production, 3. An empty list or an unlisted building gives 1,
    // which leaves a multiplication unchanged.
    EXPECT_EQ(worker.GetWorkingDuration("Farm", 7), 1);
    EXPECT_EQ(worker.GetWorkingProduction("Farm", 1), 3);
    EXPECT_EQ(worker.GetWorkingProduction("Mine", 0), 1);  // empty lists
    EXPECT_EQ(worker.GetWorkingDuration("Market", 0), 1);  // no entry

    const UnitConfig& knight = *table.Find("Knight");
    EXPECT_EQ(knight.visual, "knight");
    EXPECT_EQ(*knight.requireResearch.Find("attack"), 2);
    ASSERT_TRUE(knight.combat);
    const UnitCombatConfig& combat = *knight.combat;
    EXPECT_EQ(combat.levelMax, 9);  // default when absent
    // Enum fields are stored as numbers in the file; 1 means Ranger here and Rider in the next
    // field.
    EXPECT_EQ(combat.attackType, AttackType::Ranger);
    EXPECT_EQ(combat.movementType, MovementType::Rider);
    EXPECT_EQ(combat.GetHealth(3), 150);
    EXPECT_EQ(combat.GetAttackBase(1), 10);
    // An absent list and a null one both read as 0.
    EXPECT_EQ(combat.GetAttackFinish(1), 0);
    EXPECT_EQ(combat.GetHealthRegen(0), 0);
    // Dances are clamped to the last list, unlike skills, where a level past the end gives null.
    // An empty skill list is a valid entry and differs from that null.
    EXPECT_EQ(combat.GetDances(4), (std::vector<int>{1}));
    EXPECT_EQ(*combat.GetSkills(0),
              (std::vector<UnitSkillType>{UnitSkillType::criticle, UnitSkillType::headshoot}));
    EXPECT_TRUE(combat.GetSkills(1)->empty());
    EXPECT_EQ(combat.GetSkills(2), nullptr);  // skills are not clamped
    // The choice is random, so it is drawn repeatedly; each draw must be a member of the level's
    // list {0, 2}, never its index 1.
    for (int i = 0; i < 20; ++i) {
        const auto dance = combat.GetRandomDance(0);
        ASSERT_TRUE(dance == 0 || dance == 2);
    }
    // With no dances configured there is nothing to draw from, and the result is empty instead of
    // some default number.
    EXPECT_EQ(UnitCombatConfig{}.GetRandomDance(0), std::nullopt);

    ExpectRoundTrip(table);
}

TEST(ConfigSchema, CombatAndSkillFiles) {
    const auto combat = FromJsonText<CombatConfig>(
        R"({"maxNumOfFighingArea": 3, "prepareFightTime": 1.5, "mergeDistance": 0.25,
            "fightingAreaSize": {"x": 2, "y": 0, "z": 0.5},
            "dances": [{"name": "spin", "time": 3}, {"name": "jab", "time": 1}]})",
        "combat");
    EXPECT_EQ(combat.maxNumOfFighingArea, 3);
    EXPECT_FLOAT_EQ(combat.fightingAreaSize.z, 0.5f);
    EXPECT_EQ(combat.GetDance(1)->name, "jab");
    // Two dances are defined, so index 2 is the first one past the end.
    EXPECT_EQ(combat.GetDance(2), nullptr);
    ExpectRoundTrip(combat);

    const auto skills = FromJsonText<std::map<std::string, UnitSkillConfig>>(
        R"({"criticle": {"Params": [25, 1.5]}, "headshoot": {"Params": [2]}})", "unitSkills");
    EXPECT_DOUBLE_EQ(skills.at("criticle").GetParam(1), 1.5);
    EXPECT_DOUBLE_EQ(skills.at("headshoot").GetParam(1), 0);  // missing parameter
    // Walks the whole range of the enum, so a value added without a matching name fails here with
    // its number.
    for (int i = EnumBounds<UnitSkillType>::min; i <= EnumBounds<UnitSkillType>::max; ++i) {
        const auto skill = static_cast<UnitSkillType>(i);
        EXPECT_EQ(ParseUnitSkillType(UnitSkillTypeName(skill)), skill) << i;
    }
    EXPECT_EQ(UnitSkillTypeName(UnitSkillType::reduceDMGTakenRanger), "reduceDMGTakenRanger");
    // Names are matched with their case; the known name starts with a small letter.
    EXPECT_EQ(ParseUnitSkillType("Criticle"), std::nullopt);
}

TEST(ConfigSchema, SlotGeometryRoundTrips) {
    BuildingSlotConfig slot;
    slot.name = "Mine";
    slot.townId = 1;
    slot.position = {1, 0, 2};
    slot.waitPath = {{0, 0, 0}, {0, 0, 3}};
    // The second path stays empty on purpose of the round trip: a path without points must survive
    // it too.
    slot.workingPaths.resize(2);
    slot.workingPaths[0].AddPoints({{0, 0, 0}, {3, 0, 4}});
    slot.hasResources = true;
    slot.resources = {.elixir = 500};
    const auto back = FromJsonText<BuildingSlotConfig>(ToJsonText(slot), "slot");
    EXPECT_EQ(back.waitPath, slot.waitPath);
    // The two points are 3 and 4 apart on x and z, which makes a distance of 5.
    EXPECT_FLOAT_EQ(back.workingPaths[0].distance, 5.0f);
    EXPECT_EQ(back.resources, slot.resources);
    ExpectRoundTrip(slot);
}

TEST(ConfigSchema, WrongValuesAreRejectedWithTheirPath) {
    struct Case {
        std::string text;
        std::string path;
    };
    // Each row breaks one rule: text for a number, a number outside the enum, 1 for a boolean, a
    // fraction for a whole number, a boolean for a number, and a single text for a list. The path
    // must lead to the exact entry, including its list index.
    const std::vector<Case> buildingCases = {
        {R"({"Farm": {"workingTime": "slow"}})", "file.Farm.workingTime"},
        {R"({"Farm": {"openTime": 3}})", "file.Farm.openTime"},
        {R"({"Farm": {"items": {"well": {"nightOpen": [true, 1]}}}})", "file.Farm.items.well.nightOpen[1]"},
        {R"({"Farm": {"items": {"well": {"cost": {"food": [1.5]}}}}})", "file.Farm.items.well.cost.food[0]"},
        {R"({"Farm": {"stress": {"hunger": true}}})", "file.Farm.stress.hunger"},
        {R"({"Farm": {"units": "Knight"}})", "file.Farm.units"},
    };
    for (const auto& c : buildingCases) {
        const std::string error = ReadError<OrderedMap<BuildingConfig>>(c.text);
        // rfind from position 0 can match only at the start, so this is a prefix test. The colon
        // closes the path; without it an error reported deeper down would pass as well.
        EXPECT_EQ(error.rfind(c.path + ":", 0), 0u) << c.text << " -> " << error;
    }
    // The first skill, 4, is valid, so the error has to name the second entry of the inner list.
    const std::string skillError =
        ReadError<OrderedMap<UnitConfig>>(R"({"Knight": {"combat": {"skills": [[4, 15]]}}})");
    EXPECT_EQ(skillError.rfind("file.Knight.combat.skills[0][1]:", 0), 0u) << skillError;
    const std::string typeError =
        ReadError<OrderedMap<UnitConfig>>(R"({"Knight": {"combat": {"attackType": 2}}})");
    EXPECT_EQ(typeError.rfind("file.Knight.combat.attackType:", 0), 0u) << typeError;
}

}  // namespace
}  // namespace thornvale
