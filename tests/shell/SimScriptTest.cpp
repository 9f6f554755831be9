/*
 * Feeds SimScript::Parse small scripts with one JSON object per line and checks the operations it
 * returns, or the line and field its errors name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/SimScript.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;

TEST(SimScript, ParsesOperationsInTimeOrder) {
    const auto ops = SimScript::Parse(
        "# comment lines and blank lines are skipped\n"
        "{\"at\": 120, \"do\": \"UnlockBuilding\", \"slot\": 3}\n"
        "\n"
        "{\"at\": 5, \"do\": \"HireUnit\", \"slot\": 2, \"unit\": \"Warrior\", \"level\": 1}\n"
        "{\"at\": 60, \"do\": \"MergeUnits\", \"unit_id\": 4, \"other_id\": 5}\n");
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].op, "HireUnit");
    EXPECT_EQ(ops[0].unit, "Warrior");
    EXPECT_EQ(ops[0].line, 4);
    EXPECT_EQ(ops[1].otherId, 5);
    EXPECT_EQ(ops[2].slot, 3);
}

TEST(SimScript, BadLinesNameTheLineAndTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"do": "UnlockBuilding", "slot": 1})", "line 1: at: missing"},
        {R"({"at": -1, "do": "UnlockBuilding", "slot": 1})", "line 1: at: must not be negative"},
        {R"({"at": 1, "do": "Explode"})", "line 1: do: unknown operation 'Explode'"},
        {R"({"at": 1, "do": "UpgradeBuildingItem", "slot": 1})", "line 1: item: missing"},
        {R"({"at": 1, "do": "UnlockBuilding", "slot": "three"})", "line 1: slot"},
        {R"({"at": 1, "do": "UnlockBuilding", "slot": 1.5})", "line 1: slot"},
        {"{\"at\": 1,", "line 1"},
        {"[]", "line 1: expected an object"},
    };
    for (const auto& [line, message] : cases) {
        try {
            // ADD_FAILURE records a wrongly accepted line and lets the loop go on to the remaining
            // cases; an exception of another type would end the test.
            SimScript::Parse(line);
            ADD_FAILURE() << line << " was accepted";
        } catch (const ScriptError& e) {
            EXPECT_THAT(e.what(), HasSubstr(message)) << line;
        }
    }
}

}  // namespace
}  // namespace thornvale
