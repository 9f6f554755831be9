/*
 * Pins down Money, a double mantissa paired with a magnitude in which each step stands for a
 * factor of 1000. Construction brings a pair to a normal form, and the arithmetic results are
 * checked in that form too. The cases follow amounts through arithmetic, comparison, printing and
 * JSON, with most of the weight on the edges: deficits, rounding in the lowest magnitude,
 * non-finite numbers and magnitudes past the last named one. Some expected values depend on
 * single-precision powers of ten or on the last bits of a double, so tidier numbers would not do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "core/Money.h"
#include "platform/Json.h"

namespace thornvale {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr auto kTopMagnitude = static_cast<Currency>(std::numeric_limits<std::int32_t>::max());

// Magnitudes past the last named one have no enumerator, so the tests make them from plain
// numbers.
Currency Magnitude(int n) {
    return static_cast<Currency>(n);
}

// Compares against an expected normal form; the mantissa may differ in the last bits of a division.
void ExpectMoney(const Money& actual, double value, Currency c) {
    EXPECT_EQ(actual.c, c) << actual;
    EXPECT_DOUBLE_EQ(actual.value, value) << actual;
}

TEST(Money, ConstructorNormalises) {
    struct Case {
        double value;
        Currency c;
        double expectedValue;
        Currency expectedC;
    };
    // A mantissa of 1000 or more moves up and one below 1 moves down, a step at a time: 1500
    // becomes 1.5k and 0.25m becomes 250k. Fractions are rounded up only in none, so 12.3 turns
    // into 13 while 1.5k keeps its half. 1e308 is 100 times 1000 to the power 102, hence magnitude
    // 102.
    const Case cases[] = {
        {1500, Currency::none, 1.5, Currency::k},
        {0.25, Currency::m, 250, Currency::k},
        {0.0004, Currency::k, 1, Currency::none},       // 0.4 rounds up
        {-3.2, Currency::k, -3200, Currency::none},     // deficits end in none
        {999.9, Currency::none, 1000, Currency::none},  // moving up runs before the rounding
        {0, Currency::k, 0, Currency::none},
        {0, kTopMagnitude, 0, Currency::none},
        {12.3, Currency::none, 13, Currency::none},
        {1e6, Currency::none, 1, Currency::m},
        {2.5e33, Currency::none, 2.5, Currency::ah},
        {1500, Currency::ah, 1.5, Magnitude(12)},  // past the last name the count goes on
        {1e308, Currency::none, 100, Magnitude(102)},
        {5000, kTopMagnitude, 5000, kTopMagnitude},  // the magnitude cannot overflow
        {1, Magnitude(-1), 1, Currency::none},       // a damaged magnitude is brought up to none
    };
    for (const auto& [value, c, expectedValue, expectedC] : cases) {
        SCOPED_TRACE(testing::Message() << value << " in magnitude " << static_cast<int>(c));
        ExpectMoney(Money(value, c), expectedValue, expectedC);
    }
}

TEST(Money, SmallDeficitRoundsToPlainZero) {
    const Money m(-0.0004, Currency::k);
    EXPECT_EQ(m, Money::zero);
    // Rounding -0.4 up gives negative zero, which compares equal to zero, so the sign bit needs a
    // check of its own.
    EXPECT_FALSE(std::signbit(m.value));
    EXPECT_EQ(m.ToString(), "0");
}

TEST(Money, RoundLeavesNonFiniteMantissasAndStops) {
    // Infinity divided by 1000 is still infinity, so moving up until the mantissa is small enough
    // would never end.
    const Money inf(kInf, Currency::none);
    EXPECT_EQ(inf.value, kInf);
    EXPECT_EQ(inf.c, Currency::none);
    const Money nan(kNaN, Currency::k);
    EXPECT_TRUE(std::isnan(nan.value));
    EXPECT_EQ(nan.c, Currency::k);
}

TEST(Money, AddsInTheHigherMagnitude) {
    // The 300 becomes 0.3k before the sum, and swapping the operands below must not change the
    // result.
    ExpectMoney(Money(5, Currency::k) + Money(300, Currency::none), 5.3, Currency::k);
    ExpectMoney(Money(300, Currency::none) + Money(5, Currency::k), 5.3, Currency::k);
    // The sum is normalised again: 999 and 1 make 1000, which is 1k.
    ExpectMoney(Money(999, Currency::none) + Money(1, Currency::none), 1, Currency::k);
    ExpectMoney(Money(600, Currency::k) + Money(600, Currency::k), 1.2, Currency::m);
    ExpectMoney(Money(-3200, Currency::none) + Money(5, Currency::k), 1.8, Currency::k);
    // A far smaller amount vanishes in the larger mantissa.
    ExpectMoney(Money(1, Currency::ah) + Money(1, Currency::none), 1, Currency::ah);
}

TEST(Money, SubtractsAndEndsDeficitsInNone) {
    // The difference is -995k, written out in none as -995000.
    ExpectMoney(Money(5, Currency::k) - Money(1, Currency::m), -995000, Currency::none);
    ExpectMoney(Money(1, Currency::m) - Money(5, Currency::k), 995, Currency::k);
    ExpectMoney(Money(5, Currency::k) - Money(5, Currency::k), 0, Currency::none);
    ExpectMoney(Money(2, Currency::k) - Money(1500, Currency::none), 500, Currency::none);
    // A deficit is the negated forward difference, rounded up in none before the sign changes
    // (1k - 59 lands just above 941 in double precision).
    const Money forward = Money(1, Currency::k) - Money(59, Currency::none);
    // Built from the forward result because the rounding shows: just above 941 goes up to 942, so
    // the deficit is -942 and not -941.
    ExpectMoney(Money(59, Currency::none) - Money(1, Currency::k), -forward.value, Currency::none);
}

TEST(Money, MultipliesAndDividesTheMantissa) {
    ExpectMoney(Money(5, Currency::k) * 3, 15, Currency::k);
    // 5k times 400 is 2000k, which moves up to 2m.
    ExpectMoney(Money(5, Currency::k) * std::int64_t{400}, 2, Currency::m);
    ExpectMoney(Money(1, Currency::k) * 0.5, 500, Currency::none);
    ExpectMoney(Money(5, Currency::k) * 0, 0, Currency::none);
    ExpectMoney(Money(5, Currency::k) * -1, -5000, Currency::none);
    ExpectMoney(Money(5, Currency::k) / 2, 2.5, Currency::k);
    // 333.33 lands in none and is rounded up to 334; the next case lands in k and keeps its
    // fraction.
    ExpectMoney(Money(1, Currency::k) / 3, 334, Currency::none);
    ExpectMoney(Money(1, Currency::m) / std::int64_t{3}, 1000.0 / 3, Currency::k);
    // The magnitude carries amounts far past the double range.
    ExpectMoney(Money(1, Magnitude(200)) * 1e6, 1, Magnitude(202));

    // Runs 2k, 2.5k, 5k, 4k and finally 1k through the four assigning operators.
    Money m(2, Currency::k);
    m += Money(500, Currency::none);
    m *= 2;
    m -= Money(1, Currency::k);
    m /= 4;
    ExpectMoney(m, 1, Currency::k);
}

TEST(Money, OperationsWithNonFiniteResultsLeaveTheLeftOperand) {
    const Money five(5, Currency::k);
    // Each of these would give infinity or NaN, and a stored one would spoil every later sum, so
    // the 5k must come back unchanged. Whole and floating zero are both tried as divisors.
    const Money results[] = {
        five * kInf,
        five * -kInf,
        five * kNaN,
        five / 0,
        five / 0.0,
        five / kNaN,
        five + Money(kInf, Currency::none),
        five - Money(kInf, Currency::none),
        five - Money(kInf, Currency::m),
        five + Money(kNaN, Currency::m),
    };
    for (const Money& result : results) ExpectMoney(result, 5, Currency::k);
}

TEST(Money, RatioOfTwoAmounts) {
    EXPECT_DOUBLE_EQ(Money(5, Currency::k) / Money(1, Currency::none), 5000);
    // Both amounts are brought to one scale first: 1 / 2000 is 0.0005.
    EXPECT_DOUBLE_EQ(Money(1, Currency::none) / Money(2, Currency::k), 0.0005);
    EXPECT_DOUBLE_EQ(Money(3, Currency::m) / Money(1.5, Currency::m), 2);
    // A ratio to nothing is 0 by rule, not infinity.
    EXPECT_EQ(Money(3, Currency::m) / Money::zero, 0);
}

TEST(Money, ComparesWithMoney) {
    const Money twoM(2, Currency::m), k1999(1999, Currency::k), oneK(1, Currency::k);
    // 999.9 is still below 1000 when the move up is decided, so the rounded 1000 stays in none and
    // is not turned into 1k.
    const Money n999(999, Currency::none), n1000(999.9, Currency::none);  // rounds up to 1000 in none
    EXPECT_TRUE(twoM >= k1999);
    EXPECT_FALSE(twoM <= k1999);
    EXPECT_TRUE(k1999 < twoM);
    EXPECT_TRUE(oneK > n999);
    EXPECT_FALSE(oneK < n999);
    EXPECT_TRUE(oneK >= n1000);
    EXPECT_TRUE(oneK <= n1000);
    // The rounded-up 1000 in none equals 1k by conversion but sits below it by magnitude.
    EXPECT_TRUE(n1000 >= oneK);
    // Here `<` and `>=` both hold for the same pair, so neither can be replaced by the negation of
    // the other.
    EXPECT_TRUE(n1000 < oneK);
    EXPECT_FALSE(n1000 > oneK);
    EXPECT_TRUE(Money(5, Currency::k) != Money(5, Currency::m));
    EXPECT_FALSE(Money(5, Currency::k) != Money(5, Currency::k));
    // The constructor has already turned 5000 into 5k, so the two hold the same pair.
    EXPECT_TRUE(Money(5, Currency::k) == Money(5000, Currency::none));
    EXPECT_TRUE(Money(-5, Currency::none) < Money::zero);
}

TEST(Money, ComparesWithWholeNumbers) {
    const Money twoK(2, Currency::k);
    // Whole numbers are compared by full value, so 2k stands level with 2000 and not with 2.
    EXPECT_TRUE(twoK <= 2000);
    EXPECT_TRUE(twoK >= 2000);
    EXPECT_TRUE(twoK == 2000);
    EXPECT_FALSE(twoK != 2000);
    EXPECT_TRUE(twoK > 1999);
    EXPECT_FALSE(twoK > 2000);
    EXPECT_TRUE(twoK < 2001);
    EXPECT_TRUE(twoK != std::int64_t{2001});
    EXPECT_TRUE(Money(7, Currency::none) == 7);
    EXPECT_TRUE(Money::zero >= 0);
}

TEST(Money, PowersOfTenAreSinglePrecision) {
    EXPECT_EQ(Money::GetCurrencyRate(Currency::m, Currency::k), 1000);
    // The rate is 1000 to the power of the steps between the two magnitudes; k to b is two steps
    // up, so 1e-6, rounded to a float.
    EXPECT_EQ(Money::GetCurrencyRate(Currency::k, Currency::b), 1e-6f);
    EXPECT_EQ(Money::GetCurrencyRate(Currency::aa, Currency::none), static_cast<double>(1e12f));
    EXPECT_NE(Money::GetCurrencyRate(Currency::aa, Currency::none), 1e12);
    // Thirteen steps make 1e39, beyond the largest float of about 3.4e38, so the rate is infinite.
    EXPECT_EQ(Money::GetCurrencyRate(Magnitude(13), Currency::none), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Money::GetValue(Currency::k, 2500), 2.5);
    EXPECT_EQ(Money::GetValue(Currency::aa, 1), 1 / static_cast<double>(1e12f));
    // Dividing by that infinite rate leaves 0.
    EXPECT_EQ(Money::GetValue(Magnitude(13), 5), 0);
    // These magnitudes lie 2^32 - 1 apart, which does not fit in 32 bits, so the distance must be
    // taken in a wider type.
    EXPECT_EQ(Money::GetCurrencyRate(kTopMagnitude, Magnitude(std::numeric_limits<std::int32_t>::min())),
              std::numeric_limits<double>::infinity());
}

TEST(Money, PrintsMantissaAndSuffix) {
    // A magnitude without a name prints its number straight after the mantissa, so 5 in magnitude
    // 12 reads "512". Mantissas show at most 15 significant digits, as the 333.333333333333k case
    // does, and very large ones take an exponent.
    const std::pair<Money, const char*> cases[] = {
        {Money(2.5, Currency::k), "2.5k"},
        {Money(999.9, Currency::none), "1000"},
        {Money(1.5, Currency::m), "1.5m"},
        {Money::zero, "0"},
        {Money(-995000, Currency::none), "-995000"},
        {Money(5, Currency::ah), "5ah"},
        {Money(5, Magnitude(12)), "512"},
        {Money(1, Currency::m) / 3, "333.333333333333k"},
        {Money(-1e20, Currency::none), "-1E+20"},
        {Money(kInf, Currency::none), "Infinity"},
    };
    for (const auto& [money, text] : cases) EXPECT_EQ(money.ToString(), text);
    EXPECT_EQ(CurrencySuffix(Currency::none), "");
    EXPECT_EQ(CurrencySuffix(Currency::ag), "ag");
}

TEST(Money, JsonRoundTrip) {
    // The magnitude is saved as its number, with k as 1, and not as its suffix.
    EXPECT_EQ(ToJsonText(Money(2.5, Currency::k)), R"({"value":2.5,"c":1})");
    EXPECT_EQ(ToJsonText(Money::zero), R"({"value":0.0,"c":0})");
    // The endless fraction needs enough digits in the text to compare equal again, and magnitude
    // 40 has no name to lean on.
    const Money samples[] = {Money(1, Currency::m) / 3, Money(-995000, Currency::none),
                             Money(7, Magnitude(40))};
    for (const Money& m : samples) EXPECT_EQ(FromJsonText<Money>(ToJsonText(m), "money"), m) << m;
    ExpectMoney(FromJsonText<Money>(R"({"value":12.5,"c":3})", "money"), 12.5, Currency::b);
    // A fractional magnitude is refused, not cut down to a whole one.
    EXPECT_THROW(FromJsonText<Money>(R"({"value":1,"c":1.5})", "money"), JsonError);
}

}  // namespace
}  // namespace thornvale
