/*
 * Checks how ConfigsManager fills its static tables from JSON text, swaps some of them when a map
 * is entered, and answers searches in them. The fixture puts an in-memory set of files behind
 * Resources. A test changes or erases one of them, runs LoadAll or LoadMapConfig, and compares the
 * returned result, the error log and the tables. Tables, log sink and resource provider are
 * global, so the fixture resets the tables around its tests and puts sink and provider back. The
 * tests without the fixture work on config objects they build themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/TownCommonConfig.h"
#include "core/WorldMapConfig.h"
#include "meta/EventConfig.h"
#include "platform/DebugLog.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"
#include "town/QuestConfig.h"
#include "tutorial/TutorialConfig.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Installs a resource provider and captures the error log; every test starts with empty tables.
class ConfigsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // LoadAll does nothing once the tables are loaded, so without this reset a test could see
        // the tables of an earlier one.
        ConfigsManager::Reset();
        // The sink captures this fixture, so it must not outlive it; the previous sink is kept for
        // TearDown. Messages below the error level are dropped, and the size of errors_ counts
        // errors alone.
        previousSink_ = DebugLog::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
        previousProvider_ = Resources::Installed();
        files_ = std::make_shared<MemoryResources>();
        // A small but complete set; the third location has no map of its own.
        Set("worldMap", R"({"locations": [
            {"name": "First", "factory": "a", "levelRequire": 0},
            {"name": "Second", "factory": "b", "levelRequire": 5},
            {"name": "Third", "factory": "", "levelRequire": 9}]})");
        // The name of an events file is the factory name of its location followed by "Events".
        Set("aEvents", R"([{"text": "storm", "options": [{"text": "wait"}]}])");
        Set("bEvents", "[]");
        // The first location here uses factory "a", yet LoadAll reads the per-map files ending in
        // "pellet". The start map is therefore not taken from the list of locations.
        Set("buildings_pellet", R"({"Home": {"staff": 1}})");
        Set("units_pellet", R"({"Worker": {"speed": [1.5]}})");
        Set("common", R"({"startCoin": 50, "skipUpgradeTimeCost": 2.5,
            "medals": {"medal_gold": {"type": 2, "duration": 600}}})");
        Set("combat", R"({"maxNumOfFighingArea": 2})");
        Set("tutorial", R"({"steps": [], "camSize": 5})");
        Set("town_pellet", R"({"loseDay": 3})");
        Set("quests", R"({"Home": {"type": 0, "requirements": [1]}})");
        Set("quests_pellet", R"({"Home": {"type": 0, "requirements": [1]}})");
        Set("unitSkills", R"({"criticle": {"Params": [10, 2]}})");
        Set("tips", R"(["one", "two"])");
        Resources::Install(files_);
    }

    // The sink goes first because it writes into errors_, which dies with the fixture. The final
    // reset keeps the loaded tables away from the next test.
    void TearDown() override {
        DebugLog::SetSink(previousSink_);
        Resources::Install(previousProvider_);
        ConfigsManager::Reset();
    }

    // The provider handed to Resources is this same object, so a change made after SetUp is seen
    // by the next load. Setting a name that already exists replaces its text.
    void Set(const std::string& file, std::string text) { files_->Set("Configs/" + file, std::move(text)); }
    void Erase(const std::string& file) { files_->Erase("Configs/" + file); }

    std::shared_ptr<MemoryResources> files_;
    std::vector<std::string> errors_;

  private:
    DebugLog::Sink previousSink_;
    std::shared_ptr<const ResourceProvider> previousProvider_;
};

TEST_F(ConfigsManagerTest, ShippedAssetsLoadCompletely) {
    // Takes the place of the in-memory files for this test, so the real assets are read. TearDown
    // puts the earlier provider back as usual.
    Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));

    const ConfigsLoadResult result = ConfigsManager::LoadAll();

    EXPECT_TRUE(result.complete);
    EXPECT_THAT(result.missingFiles, IsEmpty());
    EXPECT_THAT(errors_, IsEmpty());
    const auto& locations = ConfigsManager::worldMap.locations;
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0]->factory, "pellet");
    // A shipped location whose events were not loaded would make GetListEvent throw for its
    // factory, so each one is checked by name.
    for (const auto& location : locations) {
        EXPECT_TRUE(ConfigsManager::events.contains(location->factory)) << location->factory;
    }
    EXPECT_TRUE(ConfigsManager::commonConfig && ConfigsManager::combat && ConfigsManager::tutorial &&
                ConfigsManager::town);
    EXPECT_FALSE(ConfigsManager::buildings.empty());
    EXPECT_FALSE(ConfigsManager::units.empty());
    EXPECT_FALSE(ConfigsManager::quests.empty());
    EXPECT_FALSE(ConfigsManager::unitSkills.empty());
    EXPECT_FALSE(ConfigsManager::tips.empty());

    // Entering the start map right after the full load reads its files a second time, which must
    // work without an error as well.
    EXPECT_TRUE(ConfigsManager::LoadMapConfig("pellet").complete);
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(ConfigsManagerTest, LoadsEventsOnlyForLocationsWithAMap) {
    const ConfigsLoadResult result = ConfigsManager::LoadAll();

    EXPECT_TRUE(result.complete);
    // Factories "a" and "b" have an entry, the second with an empty list. The third location has
    // no factory and adds neither an entry nor a missing file.
    ASSERT_EQ(ConfigsManager::events.size(), 2u);
    EXPECT_EQ(ConfigsManager::GetListEvent("a").size(), 1u);
    EXPECT_THAT(ConfigsManager::GetListEvent("b"), IsEmpty());
    EXPECT_FALSE(ConfigsManager::events.contains(""));
}

TEST_F(ConfigsManagerTest, MissingFilesAreLoggedAndLeaveTheirTablesEmpty) {
    Erase("bEvents");
    Erase("tutorial");

    const ConfigsLoadResult result = ConfigsManager::LoadAll();

    EXPECT_FALSE(result.complete);
    // ElementsAre also checks the order, which is that of loading: events come before the
    // tutorial. The two log lines below follow the same order.
    EXPECT_THAT(result.missingFiles, ElementsAre("bEvents", "tutorial"));
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_THAT(errors_[0], HasSubstr("Configs/bEvents"));
    EXPECT_THAT(errors_[1], HasSubstr("Configs/tutorial"));
    // The entry of a factory whose file is missing is stored, empty.
    ASSERT_TRUE(ConfigsManager::events.contains("b"));
    // The index operator would create an absent entry and make this check pass for nothing, so the
    // presence of the key is asserted first.
    EXPECT_THAT(ConfigsManager::events["b"], IsEmpty());
    // Tables held by pointer stay null when their file is missing, so code that uses them has to
    // be ready for null.
    EXPECT_FALSE(ConfigsManager::tutorial);
    // The load goes on past a missing file.
    EXPECT_TRUE(ConfigsManager::town);
    EXPECT_EQ(ConfigsManager::tips.size(), 2u);
}

struct MalformedCase {
    const char* file;
    const char* text;
    // A piece of text that the error must contain: the path to the bad field, or a description
    // when the file as a whole cannot be read.
    const char* fieldPath;
};

class ConfigsManagerMalformedTest : public ConfigsManagerTest,
                                    public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(ConfigsManagerMalformedTest, StopsTheLoadAtTheFileAndNamesTheField) {
    const MalformedCase& c = GetParam();
    // Only one file is broken per row; the rest of the set stays valid, so the single error must
    // come from this file.
    Set(c.file, c.text);

    const ConfigsLoadResult result = ConfigsManager::LoadAll();

    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.malformedFile, c.file);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr(std::string("Configs/") + c.file + ": "));
    EXPECT_THAT(errors_[0], HasSubstr(c.fieldPath));
    // Tables read before the file are in place; the file's own table and all later ones stay unloaded.
    EXPECT_EQ(ConfigsManager::worldMap.locations.size(), 3u);
    // These checks fit all the rows only because the load has a fixed order: events and units are
    // read before "common", while combat, town and tips come after it. A new row for a later file
    // would need other expectations.
    EXPECT_FALSE(ConfigsManager::commonConfig);
    EXPECT_FALSE(ConfigsManager::combat);
    EXPECT_FALSE(ConfigsManager::town);
    EXPECT_THAT(ConfigsManager::tips, IsEmpty());
}

// The rows cover a wrong type in a nested field, text that breaks off, an array where an object
// belongs, a fraction for a whole number inside a list element, and a plain string where a list is
// expected. Paths join names with dots and show list positions in brackets.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigsManagerMalformedTest,
    ::testing::Values(MalformedCase{"common", R"({"offline": {"minTimeMin": "five"}})", "offline.minTimeMin"},
                      MalformedCase{"common", R"({"startCoin": 50,)", "not valid JSON"},
                      MalformedCase{"common", R"([1, 2])", "top level"},
                      MalformedCase{"aEvents", R"([{"condition": {"level": 1.5}}])", "[0].condition.level"},
                      MalformedCase{"units_pellet", R"({"Worker": {"speed": "fast"}})", "Worker.speed"}));

TEST_F(ConfigsManagerTest, ARepeatedStartUpLeavesTheLoadedTablesUntouched) {
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);
    // Keeps the pointer so that the check below can tell the same object from an equal one that
    // was loaded again.
    const auto common = ConfigsManager::commonConfig;
    Set("common", R"({"startCoin": 999})");
    Set("tips", R"(["changed"])");

    const ConfigsLoadResult again = ConfigsManager::LoadAll();

    // A repeated call still reports complete, so a caller that looks only at that flag goes on as
    // after the first load.
    EXPECT_TRUE(again.repeated);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(ConfigsManager::commonConfig, common);
    EXPECT_EQ(ConfigsManager::commonConfig->startCoin, 50);
    EXPECT_THAT(ConfigsManager::tips, ElementsAre("one", "two"));
}

TEST_F(ConfigsManagerTest, EnteringAMapSwapsOnlyThePerMapTables) {
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);
    const auto common = ConfigsManager::commonConfig;
    const auto combat = ConfigsManager::combat;
    const auto tutorial = ConfigsManager::tutorial;
    // The skill table and the tips are compared as whole tables, so these are copies taken before
    // the switch.
    const auto skills = ConfigsManager::unitSkills;
    const auto tips = ConfigsManager::tips;
    Set("buildings_b", R"({"Mill": {"staff": 2}})");
    // An empty object is a valid unit; fields that are left out are no error.
    Set("units_b", R"({"Miller": {}})");
    Set("town_b", R"({"loseDay": 7})");
    Set("quests_b", R"({"Mill": {"type": 0}})");

    EXPECT_TRUE(ConfigsManager::LoadMapConfig("b").complete);

    EXPECT_TRUE(ConfigsManager::GetBuildingConfig("Mill"));
    // The tables are replaced, not merged: names of the map left behind must no longer be found.
    EXPECT_FALSE(ConfigsManager::GetBuildingConfig("Home"));
    EXPECT_TRUE(ConfigsManager::GetUnitConfig("Miller"));
    EXPECT_EQ(ConfigsManager::town->loseDay, 7);
    EXPECT_TRUE(ConfigsManager::GetQuestConfig("Mill"));
    EXPECT_FALSE(ConfigsManager::GetQuestConfig("Home"));
    EXPECT_EQ(ConfigsManager::worldMap.locations.size(), 3u);
    EXPECT_EQ(ConfigsManager::commonConfig, common);
    EXPECT_EQ(ConfigsManager::combat, combat);
    EXPECT_EQ(ConfigsManager::tutorial, tutorial);
    EXPECT_EQ(ConfigsManager::unitSkills, skills);
    EXPECT_EQ(ConfigsManager::tips, tips);
}

TEST_F(ConfigsManagerTest, AMalformedMapFileLeavesNoTableOfThePreviousMap) {
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);
    Set("buildings_b", R"({"Mill": {}})");
    // The speed is an object instead of a list, which breaks the second of the four files of the
    // map.
    Set("units_b", R"({"Miller": {"speed": {}}})");
    Set("town_b", "{}");
    Set("quests_b", "{}");

    EXPECT_FALSE(ConfigsManager::LoadMapConfig("b").complete);

    // Buildings are read before units, so the new map's buildings are already in place when the
    // load stops.
    EXPECT_TRUE(ConfigsManager::GetBuildingConfig("Mill"));
    EXPECT_THAT(ConfigsManager::units, IsEmpty());
    // The full load had filled this pointer. That it is null now shows that the old map's tables
    // are dropped even when the new load never gets to their files. A caller must not go on with
    // the map after a failed load.
    EXPECT_FALSE(ConfigsManager::town);
    EXPECT_THAT(ConfigsManager::quests, IsEmpty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("Configs/units_b: Miller.speed"));
}

TEST_F(ConfigsManagerTest, LookUps) {
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);

    // Unknown names of the per-map tables answer nothing.
    EXPECT_TRUE(ConfigsManager::GetBuildingConfig("Home"));
    EXPECT_EQ(ConfigsManager::GetBuildingConfig("Nowhere"), nullptr);
    EXPECT_EQ(ConfigsManager::GetUnitConfig("Nobody"), nullptr);
    EXPECT_EQ(ConfigsManager::GetQuestConfig("Nothing"), nullptr);
    // Comparing addresses shows that Buildings() hands out the table itself and not a copy.
    EXPECT_EQ(&ConfigsManager::Buildings(), &ConfigsManager::buildings);

    // The others treat an unknown key or index as the caller's error.
    ASSERT_TRUE(ConfigsManager::GetUnitSkillConfig(UnitSkillType::criticle));
    // Parameters count from 0, so index 1 of [10, 2] is the 2.
    EXPECT_EQ(ConfigsManager::GetUnitSkillConfig(UnitSkillType::criticle)->GetParam(1), 2);
    EXPECT_THROW(ConfigsManager::GetUnitSkillConfig(UnitSkillType::lifeSteal), std::out_of_range);
    EXPECT_THROW(ConfigsManager::GetListEvent(""), std::out_of_range);
    EXPECT_EQ(ConfigsManager::GetEventConfig("a", 0)->text, "storm");
    EXPECT_THROW(ConfigsManager::GetEventConfig("a", 1), std::out_of_range);
    // A negative index must be refused too, not turned into a huge unsigned position that is read
    // without a check.
    EXPECT_THROW(ConfigsManager::GetEventConfig("a", -1), std::out_of_range);
    // The entry for "b" exists but its list is empty, so the index is at fault here and not the
    // key.
    EXPECT_THROW(ConfigsManager::GetEventConfig("b", 0), std::out_of_range);
    EXPECT_EQ(ConfigsManager::commonConfig->GetMedalConfig("medal_gold")->type, BuffType::X2Gold);
    EXPECT_THROW(ConfigsManager::commonConfig->GetMedalConfig("medal_none"), std::out_of_range);
}

// The cost is the factor times (log2 of the minutes + 1), cut to a whole number, and 0 when no
// minutes are left. The + 1 makes the last minute cost one full factor, as its logarithm is 0.
TEST(GameCommonConfigTest, SkipUpgradeCostIsTruncatedSinglePrecision) {
    struct Case {
        float factor;
        int minutes;
        std::int64_t cost;
    };
    // In the last row log2 of 2^20 plus 1 is 21, and 21 x 3e38 is beyond the range of a float. The
    // result must then be the largest 64-bit value, since converting an infinite float to an
    // integer is undefined in C++.
    const Case cases[] = {
        {2.5f, 1, 2},   // log2(1) + 1 = 1
        {2.5f, 8, 10},  // log2(8) + 1 = 4
        {2.5f, 3, 6},   // 2.58496 x 2.5 = 6.46
        {2.5f, 0, 0},
        {2.5f, -30, 0},
        {-2.5f, 8, -10},                                             // truncation is towards zero
        {3e38f, 1 << 20, std::numeric_limits<std::int64_t>::max()},  // the float product overflows
    };
    for (const Case& c : cases) {
        GameCommonConfig config;
        config.skipUpgradeTimeCost = c.factor;
        EXPECT_EQ(config.GetSkipUpgradeCost(c.minutes), c.cost) << c.factor << " x " << c.minutes;
    }
}

TEST(ConfigLookUpsTest, PerLevelListsAndHireQuestKeys) {
    QuestConfig quest;
    quest.requirements = {1, 3};
    // Quest stages count from 0, so stage 1 reads the second number.
    EXPECT_EQ(quest.GetRequirement(1), 3);
    EXPECT_EQ(quest.GetRequirement(5), 3);   // past the end: the last stage
    EXPECT_EQ(quest.GetSortingOrder(2), 0);  // an empty list reads 0 instead of running off its end
    EXPECT_EQ(quest.GetRewards(0), ResourceData{});

    LevelConfig level;
    level.expPerLevel = {10, 20};
    // Levels count from 1 here, unlike the quest stages above: level 1 reads the first entry, and
    // level 3, past the two entries, reads the last.
    EXPECT_EQ(level.GetExpMaxAtLevel(1), 10);
    EXPECT_EQ(level.GetExpMaxAtLevel(3), 20);
    level.levelPerLocation = 5;
    EXPECT_EQ(level.GetLevelMaxByLocationCount(3), 15);
    level.levelPerLocation = std::numeric_limits<int>::max();
    // Three times the largest int does not fit in an int. The limit stays at the largest value
    // instead of wrapping to a negative one.
    EXPECT_EQ(level.GetLevelMaxByLocationCount(3), std::numeric_limits<int>::max());

    EXPECT_EQ(QuestConfig::GetUnitName("Warrior_2"), "Warrior");
    EXPECT_EQ(QuestConfig::GetUnitLevel("Warrior_2"), 2);
    // Unit names may hold "_": the level is the part after the last one.
    EXPECT_EQ(QuestConfig::GetUnitName("Iron_Golem_12"), "Iron_Golem");
    EXPECT_EQ(QuestConfig::GetUnitLevel("Iron_Golem_12"), 12);
    // Only the part after the last "_" is read as the level. Here that is "x", which is no number,
    // so the level is 0 even though 12 stands before it.
    EXPECT_EQ(QuestConfig::GetUnitLevel("Warrior_12_x"), 0);
    EXPECT_EQ(QuestConfig::GetUnitLevel("Warrior_"), 0);
    // A key without "_" is all name and has level 0, so a plain unit name can be passed in as it
    // is.
    EXPECT_EQ(QuestConfig::GetUnitName("Warrior"), "Warrior");
    EXPECT_EQ(QuestConfig::GetUnitLevel("Warrior"), 0);
    EXPECT_EQ(QuestConfig::GetUnitLevel("Warrior_two"), 0);
}

TEST(WorldMapConfigTest, Searches) {
    // Two locations share factory "b", which makes the rule of the first match visible in the
    // searches below.
    const auto world = FromJsonText<WorldMapConfig>(R"({"locations": [
        {"name": "First", "factory": "a"},
        {"name": "Second", "factory": "b"},
        {"name": "Twin", "factory": "b"},
        {"name": "Last", "factory": "z"}]})",
                                                    "worldMap");
    // Turns a search without a result into readable text, so a null pointer can be compared and
    // printed like a name.
    const auto name = [](const std::shared_ptr<LocationConfig>& location) {
        return location ? location->name : std::string("(none)");
    };

    EXPECT_EQ(name(world.GetLocationConfigByName("Second")), "Second");
    EXPECT_EQ(name(world.GetLocationConfigByName("second")), "(none)");  // exact text only
    EXPECT_EQ(name(world.GetLocationConfigByFactory("b")), "Second");    // first match
    EXPECT_EQ(name(world.GetLocationConfigByFactory("q")), "(none)");
    EXPECT_EQ(name(world.GetNextLocationConfigByFactory("a")), "Second");
    // The search finds the first "b" at position 1 and returns the entry after it, even though
    // that one has the same factory. Stepping on by factory from there would give "Twin" again.
    EXPECT_EQ(name(world.GetNextLocationConfigByFactory("b")), "Twin");
    EXPECT_EQ(name(world.GetNextLocationConfigByFactory("z")), "(none)");  // last
    EXPECT_EQ(name(world.GetNextLocationConfigByFactory("q")), "(none)");
    EXPECT_EQ(name(world.GetPrevLocation("Second")), "First");
    EXPECT_EQ(name(world.GetPrevLocation("First")), "(none)");  // first
    EXPECT_EQ(name(world.GetPrevLocation("Nowhere")), "(none)");
    EXPECT_EQ(world.GetFactoryName("Twin"), "b");
    // The searches for a text answer with an empty optional when nothing matches, and the search
    // for a position answers with -1.
    EXPECT_EQ(world.GetFactoryName("Nowhere"), std::nullopt);
    EXPECT_EQ(world.GetLocationByFactory("b"), "Second");
    EXPECT_EQ(world.GetLocationByFactory("q"), std::nullopt);
    EXPECT_EQ(world.GetFactoryIndex("a"), 0);
    EXPECT_EQ(world.GetFactoryIndex("b"), 1);
    EXPECT_EQ(world.GetFactoryIndex("z"), 3);
    EXPECT_EQ(world.GetFactoryIndex("q"), -1);
}

TEST_F(ConfigsManagerTest, EveryFileOfTheStartMapIsNeededAlike) {
    for (const char* file : {"quests_pellet", "town_pellet"}) {
        SCOPED_TRACE(file);
        // The text is copied before the file is erased, so that the end of the pass can put it
        // back and the next pass lacks only its own file.
        const std::string text = *files_->LoadText(std::string("Configs/") + file);
        // The second pass needs this reset, because LoadAll would otherwise count as repeated and
        // never notice the erased file.
        ConfigsManager::Reset();
        Erase(file);
        const ConfigsLoadResult result = ConfigsManager::LoadAll();
        EXPECT_FALSE(result.complete);
        EXPECT_THAT(result.missingFiles, ElementsAre(file));
        EXPECT_EQ(ConfigsManager::Describe(result), std::string("Configs/") + file + " is missing");
        Set(file, text);
    }
}

}  // namespace
}  // namespace thornvale
