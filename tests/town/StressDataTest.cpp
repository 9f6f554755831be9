/*
 * Exercises the ordered table of needs and the per-level cost table that yields such tables, using
 * values alone, with no town or clock. Tables are built in code or parsed from short JSON texts,
 * changed by arithmetic, then read back by name, by iteration or as text. Arithmetic may leave a
 * need outside 0 to 100 until ClaimValue clamps it, so several tests check the value both before
 * and after that call. Stored order counts as part of the result, in iteration as well as in the
 * written document.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "town/StressData.h"

namespace thornvale {
namespace {

// Needs are set one by one in the order written, so a test chooses the stored order by the order
// of its entries.
StressData Table(std::initializer_list<std::pair<std::string_view, int>> entries) {
    StressData table;
    for (const auto& [type, value] : entries) table.SetValue(type, value);
    return table;
}

StressData Full() {
    StressData table;
    table.Fill();
    return table;
}

// Walks the table in stored order and copies each name into its own string, so the result doesn't
// depend on the table's lifetime.
std::vector<std::string> Names(const StressData& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) names.emplace_back(entry.first);
    return names;
}

TEST(StressData, FillSetsEveryNeedToFullInDisplayOrder) {
    const StressData full = Full();
    EXPECT_EQ(Names(full), std::vector<std::string>(StressData::TYPES.begin(), StressData::TYPES.end()));
    for (const auto type : StressData::TYPES) EXPECT_EQ(full.GetValue(type), StressData::MAX_VALUE);

    // Needs already present keep their place; the missing ones follow in display order.
    StressData partial = Table({{"wealth", 3}});
    partial.Fill();
    EXPECT_EQ(Names(partial).front(), "wealth");
    EXPECT_EQ(partial.Count(), 6u);
    // Fill also overwrites a need that is already there: 3 became 100.
    EXPECT_EQ(partial.Wealth(), 100);
}

TEST(StressData, AddingAndSubtractingThenClampingKeepsNeedsInRange) {
    StressData unit = Full();
    unit += Table({{"hunger", 30}});
    EXPECT_EQ(unit.Hunger(), 130);  // unclamped until ClaimValue
    unit.ClaimValue();
    EXPECT_EQ(unit.Hunger(), 100);

    // 100 - 150 leaves -50, which the clamp raises to 0.
    unit -= Table({{"health", 150}});
    unit.ClaimValue();
    EXPECT_EQ(unit.Health(), 0);
    EXPECT_EQ(unit.GetMinValue(), 0);

    // The copying forms leave the operand alone.
    const StressData base = Full();
    const StressData lower = base - Table({{"comfort", 40}});
    EXPECT_EQ(lower.Comfort(), 60);
    EXPECT_EQ(base.Comfort(), 100);
    EXPECT_EQ((lower + Table({{"comfort", 5}})).Comfort(), 65);
}

TEST(StressData, ChangingANeedTheTableLacksIsRejectedWithoutPartialChanges) {
    StressData building = Table({{"hunger", 10}});
    const StressData before = building;
    // Hunger is present and comes first, health is missing. Adding entry by entry until the throw
    // would leave hunger at 11, which the comparison with the saved copy below would catch.
    EXPECT_THROW(building += Table({{"hunger", 1}, {"health", 5}}), std::out_of_range);
    EXPECT_THROW(building -= Table({{"comfort", 5}}), std::out_of_range);
    EXPECT_THROW(building.ReduceValue("comfort", 5), std::out_of_range);
    EXPECT_EQ(building, before);

    building.ReduceValue("hunger", 25);
    EXPECT_EQ(building.Hunger(), -15);  // no clamping
}

TEST(StressData, AverageAndMinimum) {
    // The sum is 215, and 215 / 6 = 35.83 is cut to 35.
    EXPECT_EQ(Table({{"hunger", 10},
                     {"health", 20},
                     {"comfort", 30},
                     {"wealth", 40},
                     {"spirituality", 50},
                     {"entertainment", 65}})
                  .GetAvengeValue(),
              35);
    EXPECT_EQ(Table({{"hunger", -7}, {"health", 0}}).GetAvengeValue(), -3);  // truncates towards zero
    EXPECT_EQ(StressData().GetAvengeValue(), StressData::MAX_VALUE);         // empty: no division by zero

    // The minimum is capped at 100, so a lone 120 reads the same as an empty table.
    EXPECT_EQ(Table({{"hunger", 120}}).GetMinValue(), 100);
    EXPECT_EQ(StressData().GetMinValue(), 100);
    EXPECT_EQ(Table({{"hunger", 120}, {"health", 7}}).GetMinValue(), 7);
    // Reading a missing need gives 0, while changing one throws.
    EXPECT_EQ(StressData().GetValue("hunger"), 0);
}

TEST(StressData, ScalingTruncatesTowardsZeroAndSaturates) {
    EXPECT_EQ((Table({{"comfort", 7}}) / 2).Comfort(), 3);
    EXPECT_EQ((Table({{"comfort", -7}}) / 2).Comfort(), -3);
    // Multiplying comes first: 30 * 110 / 100 = 33, and 4 * 110 / 100 = 4.4 is cut to 4.
    EXPECT_EQ((Table({{"hunger", 30}, {"health", 4}}) * 110 / 100), Table({{"hunger", 33}, {"health", 4}}));
    EXPECT_THROW(Table({{"comfort", 7}}) / 0, std::invalid_argument);

    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    EXPECT_EQ((Table({{"hunger", 100}}) * kMax).Hunger(), kMax);
    // The negated minimum is one more than an int can hold, so it stops at the maximum.
    EXPECT_EQ((Table({{"hunger", kMin}}) / -1).Hunger(), kMax);
    StressData big = Table({{"hunger", kMax}});
    big += Table({{"hunger", 1}});
    EXPECT_EQ(big.Hunger(), kMax);
}

TEST(StressData, ClampingRaisesTheEventAndCopiesDoNotInheritHandlers) {
    StressData unit = Full();
    int raised = 0;
    const auto token = unit.OnValueChanged.Add([&] { ++raised; });
    // Every need is already at 100, so the event reports the clamping call itself, not a changed
    // value.
    unit.ClaimValue();
    EXPECT_EQ(raised, 1);

    StressData copy = unit;
    copy.ClaimValue();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(copy.OnValueChanged.Empty());

    unit.OnValueChanged.Remove(token);
    unit.ClaimValue();
    EXPECT_EQ(raised, 1);
}

TEST(StressData, DocumentFormIsAnObjectInStoredOrder) {
    const std::string text = R"({"wealth":5,"hunger":-3,"comfort":100})";
    const auto table = FromJsonText<StressData>(text, "stress");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"wealth", "hunger", "comfort"}));
    EXPECT_EQ(table.Hunger(), -3);
    // The -3 survives the round trip: neither reading nor writing clamps.
    EXPECT_EQ(ToJsonText(table), text);
    EXPECT_TRUE(FromJsonText<StressData>("null", "stress").Empty());

    try {
        FromJsonText<StressData>(R"({"hunger":"full"})", "unit.stress");
        FAIL() << "a text value was accepted";
    } catch (const JsonError& error) {
        // The error must name the full path, the caller's prefix plus the key; the rest of the
        // wording is free.
        EXPECT_NE(std::string(error.what()).find("unit.stress.hunger"), std::string::npos) << error.what();
    }
    EXPECT_THROW(FromJsonText<StressData>("[1,2]", "stress"), JsonError);
    // A fraction is refused rather than cut to 1.
    EXPECT_THROW(FromJsonText<StressData>(R"({"hunger":1.5})", "stress"), JsonError);
}

// Tables store needs by a number per name; a name outside the six must still come back as it was.
TEST(StressData, ANeedOutsideTheSixKeepsItsNameValueAndPlace) {
    const std::string text = R"({"wealth":5,"joy":140,"hunger":-3,"zest":7})";
    auto table = FromJsonText<StressData>(text, "stress");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"wealth", "joy", "hunger", "zest"}));
    EXPECT_EQ(table.GetValue("joy"), 140);
    EXPECT_FALSE(table.HasValue("mirth"));
    EXPECT_EQ(table.GetValue("mirth"), 0);
    table.ClaimValue();  // only the six are clamped
    EXPECT_EQ(ToJsonText(table), R"({"wealth":5,"joy":140,"hunger":0,"zest":7})");

    StressData other;
    // These two are stored in the opposite order to the table's, so the sums below come out right
    // only if needs are matched by name, not by position.
    other.SetValue("zest", 1);
    other.SetValue("joy", 2);
    table += other;
    EXPECT_EQ(table.GetValue("joy"), 142);
    EXPECT_EQ(table.GetValue("zest"), 8);
    EXPECT_FALSE(table == other);
    // The reverse addition fails because this table lacks wealth and hunger.
    EXPECT_THROW(other += table, std::out_of_range);
}

TEST(StressCost, PerLevelTableClampsToTheLastEntry) {
    const auto cost =
        FromJsonText<StressCost>(R"({"health":[1,2,3,4,5],"hunger":[10,20,30,40,50],"comfort":[]})", "cost");
    // Five entries cover levels 0 to 4, so level 7 reads the last one.
    const StressData atSeven = cost.GetStressData(7);
    EXPECT_EQ(Names(atSeven), (std::vector<std::string>{"health", "hunger", "comfort"}));
    EXPECT_EQ(atSeven.Health(), 5);
    EXPECT_EQ(atSeven.Hunger(), 50);
    EXPECT_EQ(atSeven.Comfort(), 0);  // an empty list reads 0
    EXPECT_EQ(cost.GetStressData(1).Hunger(), 20);
    // Only the upper end is clamped; a negative level throws instead of reading the first entry.
    EXPECT_THROW(cost.GetStressData(-1), std::out_of_range);
    EXPECT_EQ(ToJsonText(cost), R"({"health":[1,2,3,4,5],"hunger":[10,20,30,40,50],"comfort":[]})");
}

}  // namespace
}  // namespace thornvale
