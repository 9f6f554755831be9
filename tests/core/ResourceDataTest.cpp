/*
 * Exercises the four-amount resource bundle: in-place changes, arithmetic that stops at the int64
 * limits, scaling by a double, the ratio of two bundles, comparisons and the JSON form. Positional
 * initializers fill food, gold, elixir, cargo in that order, so expected values depend on the
 * declaration order of the fields. The comparisons follow two separate rules, one for a bundle
 * against a bundle and one for a bundle against a plain number.
 */
#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

#include "core/ResourceData.h"
#include "platform/Json.h"

namespace thornvale {
namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

static_assert(std::is_const_v<decltype(ResourceData::zero)>, "the shared zero bundle must be read-only");

TEST(ResourceData, StaticsHoldZerosAndTheThreePickableKinds) {
    EXPECT_EQ(ResourceData::zero, (ResourceData{0, 0, 0, 0}));
    ASSERT_EQ(ResourceData::RES_TYPES.size(), 3u);
    // This order is not that of the fields, and cargo is absent, so an index into this list is not
    // a field position.
    EXPECT_EQ(ResourceData::RES_TYPES[0], "gold");
    EXPECT_EQ(ResourceData::RES_TYPES[1], "food");
    EXPECT_EQ(ResourceData::RES_TYPES[2], "elixir");
}

TEST(ResourceData, InPlaceChanges) {
    ResourceData r{.food = 5, .gold = 10, .elixir = 15, .cargo = 20};
    r.Add({.food = 1, .gold = -2, .elixir = 3, .cargo = 0});
    EXPECT_EQ(r, (ResourceData{6, 8, 18, 20}));
    // Removing may go below zero: gold 8 - 10 leaves -2, with no floor at 0.
    r.Remove({.food = 6, .gold = 10, .elixir = 0, .cargo = 1});
    EXPECT_EQ(r, (ResourceData{0, -2, 18, 19}));
    r.RemoveFood(4);
    EXPECT_EQ(r.food, -4);
    // The argument is an upper bound for each field and never raises one: food stays at -4 under a
    // bound of 0, while elixir falls from 18 to 7.
    r.Clamp({.food = 0, .gold = 0, .elixir = 7, .cargo = 100});
    EXPECT_EQ(r, (ResourceData{-4, -2, 7, 19}));
    r.Clear();
    EXPECT_EQ(r, ResourceData::zero);
}

TEST(ResourceData, IntegerArithmeticSaturates) {
    ResourceData r{.food = kMax, .gold = kMin, .elixir = 1, .cargo = -1};
    r.Add({.food = 1, .gold = -1, .elixir = kMax, .cargo = kMin});
    EXPECT_EQ(r, (ResourceData{kMax, kMin, kMax, kMin}));
    r.Remove({.food = -1, .gold = 1, .elixir = kMin, .cargo = kMax});
    EXPECT_EQ(r, (ResourceData{kMax, kMin, kMax, kMin}));
    r.RemoveFood(kMin);
    EXPECT_EQ(r.food, kMax);
    // -kMin does not fit in an int64, so gold and cargo stop at kMax; -kMax fits and stays exact.
    EXPECT_EQ(-r, (ResourceData{-kMax, kMax, -kMax, kMax}));
    EXPECT_EQ((-ResourceData{1, -2, 0, 3}), (ResourceData{-1, 2, 0, -3}));
}

TEST(ResourceData, ScalesWithHalvesToEven) {
    struct Case {
        ResourceData in;
        double factor;
        ResourceData product;
    };
    // In the third row the fields round separately: -1.5 to -2, 3.5 to 4, 0.5 to 0.
    const Case cases[] = {
        {{.food = 3}, 0.5, {.food = 2}},  // 1.5 -> 2
        {{.food = 5}, 0.5, {.food = 2}},  // 2.5 -> 2
        {{.food = -3, .gold = 7, .elixir = 1, .cargo = 10}, 0.5, {-2, 4, 0, 5}},
        {{.food = 4, .gold = -4}, 1e300, {kMax, kMin, 0, 0}},
    };
    for (const auto& [in, factor, product] : cases) EXPECT_EQ(in * factor, product) << in;

    EXPECT_EQ((ResourceData{.food = 5, .gold = 7, .elixir = -9}) / 2.0, (ResourceData{2, 4, -4, 0}));
    // Division by zero saturates; 0 / 0 is 0.
    EXPECT_EQ((ResourceData{.food = 5, .gold = -5}) / 0.0, (ResourceData{kMax, kMin, 0, 0}));

    ResourceData r{.food = 10};
    r *= 1.5;
    r /= 4;
    EXPECT_EQ(r.food, 4);  // 15 / 4 = 3.75
}

TEST(ResourceData, RatioUsesTheFirstDivisorAmountOfAtLeastOne) {
    struct Case {
        ResourceData b, c;
        double ratio;
    };
    // The divisor alone picks the field. In the second row food is 0 and is passed over, so cargo
    // gives 6 / 2 = 3 and not gold's 20 / 5 = 4. With no divisor amount of at least 1 the ratio is
    // 0.
    const Case cases[] = {
        {{.food = 10, .gold = 20}, {.gold = 4}, 5},
        {{.food = 9, .gold = 20, .cargo = 6}, {.gold = 5, .cargo = 2}, 3},  // cargo before gold
        {{.food = 9, .elixir = 3}, {.food = -5, .elixir = 2}, 1.5},
        {{.food = 9}, {.food = 0, .gold = -1}, 0},
        {{.food = 9}, ResourceData::zero, 0},
    };
    for (const auto& [b, c, ratio] : cases) EXPECT_DOUBLE_EQ(b / c, ratio) << b << " / " << c;
}

TEST(ResourceData, BundleComparisonsHoldFieldByField) {
    const ResourceData r{.food = 1, .gold = 2, .elixir = 3, .cargo = 4};
    EXPECT_TRUE(r >= r);
    EXPECT_TRUE(r <= r);
    EXPECT_FALSE(r > r);
    EXPECT_FALSE(r < r);
    const ResourceData lower{.food = 0, .gold = 1, .elixir = 2, .cargo = 4};
    EXPECT_FALSE(r > lower);  // cargo is not greater
    EXPECT_TRUE(r >= lower);
    EXPECT_TRUE(lower <= r);
    EXPECT_FALSE(lower < r);
    EXPECT_TRUE((lower < ResourceData{5, 5, 5, 5}));
    EXPECT_TRUE((ResourceData{5, 5, 5, 5}) > lower);
    // Neither order holds between bundles that differ in opposite directions.
    const ResourceData a{.food = 1}, b{.gold = 1};
    EXPECT_FALSE(a >= b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b >= a);
}

TEST(ResourceData, ComparesWithAWholeNumber) {
    // Here the fields need not all exceed the number, as food 5 beside three zeros shows. Nor does
    // the total decide: 5 and -1 add up to 4 yet fail.
    const std::pair<ResourceData, bool> holdsSomething[] = {
        {{.food = 5}, true},
        {{.food = 5, .gold = -1}, false},
        {{.food = 5, .gold = 1, .elixir = -1}, true},
        {ResourceData::zero, false},
        {{.cargo = kMin}, false},
    };
    for (const auto& [r, expected] : holdsSomething) EXPECT_EQ(r > 0, expected) << r;

    EXPECT_TRUE((ResourceData{.elixir = -1}) < 0);
    EXPECT_FALSE(ResourceData::zero < 0);
    EXPECT_TRUE((ResourceData{3, 3, 3, 2}) < 3);
    EXPECT_TRUE((ResourceData{kMax, kMin, 0, 0}) > kMin);  // no overflow in the differences
}

TEST(ResourceData, JsonUsesFieldNames) {
    const ResourceData r{.food = 1, .gold = -2, .elixir = 3, .cargo = kMax};
    const std::string text = ToJsonText(r);
    // The largest cargo must come out digit for digit; passing through a double would turn it into
    // 2^63.
    EXPECT_EQ(text, R"({"food":1,"gold":-2,"elixir":3,"cargo":9223372036854775807})");
    EXPECT_EQ(FromJsonText<ResourceData>(text, "resources"), r);
}

}  // namespace
}  // namespace thornvale
