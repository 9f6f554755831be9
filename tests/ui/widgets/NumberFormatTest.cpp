/*
 * Checks number and placeholder formatting, mostly through tables of input and expected text that
 * one loop runs through. Each check streams its input as the failure message, so a broken row can
 * be found without a debugger. The number functions take a value and a precision or width, while
 * FormatText picks arguments by index and applies the width and format given inside the braces.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ui/widgets/NumberFormat.h"
#include "ui/widgets/TextFormat.h"

namespace thornvale {
namespace {

// The minimum is the delicate row: its magnitude does not fit in a signed 64-bit integer, so the
// value cannot simply be negated before its digits are grouped.
TEST(NumberFormat, GroupedIntegers) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-5000, "-5,000"},
        {1234567, "1,234,567"},
        {-100000, "-100,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
}

// The double nearest to 1.005 lies slightly below it, yet 1.01 is expected, so rounding must
// follow the decimal digits as written and not the exact binary value. A carry may add a digit
// (99.96 gives 100), and a result of zero loses its minus sign.
TEST(NumberFormat, DecimalsRoundHalfAwayFromZeroAndDropTrailingZeros) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 2, "1.5"},
        {1.0, 2, "1"},
        {1.234, 2, "1.23"},
        {1.235, 2, "1.24"},
        {1.005, 2, "1.01"},
        {-1.005, 2, "-1.01"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {12.34, 1, "12.3"},
        {12.35, 1, "12.4"},
        {99.96, 1, "100"},
        {123.4, 0, "123"},
        {999.5, 0, "1000"},
        {0.001, 2, "0"},
        {-0.001, 2, "0"},
        {0.0, 2, "0"},
        {7.0, 2, "7"},
        {1e20, 2, "100000000000000000000"},
        {0.125, 2, "0.13"},
        {1.23456789e-5, 2, "0"},
        {0.995, 2, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimals(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(NumberFormat, FixedGroupedAndZeroPadded) {
    EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(FormatFixed(1234.5, 1, true), "1,234.5");
    EXPECT_EQ(FormatGrouped(1234.5), "1,235");
    EXPECT_EQ(FormatGrouped(-0.4), "0");
    EXPECT_EQ(FormatZeroPadded(5, 2), "05");
    EXPECT_EQ(FormatZeroPadded(123, 2), "123");
    // The width counts digits only; the minus sign comes on top.
    EXPECT_EQ(FormatZeroPadded(-5, 2), "-05");
    EXPECT_EQ(FormatZeroPadded(0, 1), "0");
    EXPECT_EQ(FormatDecimals(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatDecimals(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

// The arguments are 42, "x", 7, 1.5 and 12345 at indexes 0 to 4. A positive width aligns right and
// a negative one left.
TEST(TextFormat, PlaceholdersPatternsAndWidths) {
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"Loading {0}%", "Loading 42%"},
        {"{1} before {0}", "x before 42"},
        {"{0,0:D2}:{2,0:D2}", "42:07"},
        {"[{0,5}]", "[   42]"},
        {"[{0,-5}]", "[42   ]"},
        {"{{0}} is literal", "{0} is literal"},
        {"{3:0.##}", "1.5"},
        {"{3:0.#}", "1.5"},
        {"{3:0.}", "2"},
        {"{3:F2}", "1.50"},
        {"{4:#,0}", "12,345"},
        {"{4:N0}", "12,345"},
        {"{2:D3}", "007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.pattern, {42, "x", 7, 1.5, 12345}), c.text) << c.pattern;
}

// A placeholder that cannot be parsed or has no argument is copied as it stands. One with a good
// index but an unsuitable format prints the plain value.
TEST(TextFormat, FaultyPatternsNeverThrowAndShowThemselves) {
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"{5} missing", "{5} missing"},
        {"open {0", "open {0"},
        {"close }", "close }"},
        {"{x}", "{x}"},
        {"{-1}", "{-1}"},
        {"{0,abc}", "{0,abc}"},
        {"{0:Q7}", "42"},
        {"{1:D2}", "x"},
        {"{}", "{}"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, {42, "x"}), c.text) << c.pattern;
    EXPECT_EQ(FormatText("{0:D2} {1}", {2.5, true}), "2.5 True");
}

}  // namespace
}  // namespace thornvale
