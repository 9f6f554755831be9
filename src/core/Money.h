#pragma once
// The map's cash: a mantissa with a magnitude suffix, each suffix a factor of 1000.
//
// The amount is `value` x 1000^`c`. Every operation leaves its result in normal form (see Round), which
// the comparisons rely on. Magnitudes past `ah` are allowed; they have no name and print as numbers.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace thornvale {

enum class Currency : std::int32_t { none = 0, k, m, b, aa, ab, ac, ad, ae, af, ag, ah };

// The suffix printed after a mantissa: "" for none, "k" to "ah", and the magnitude's number past ah.
std::string CurrencySuffix(Currency c);

class Money {
  public:
    double value = 0;
    Currency c = Currency::none;

    // (0, none).
    static const Money zero;

    constexpr Money() = default;
    // Sets the fields, then normalises.
    Money(double val, Currency cur);

    template <class Io>
    void Fields(Io& io) {
        io("value", value);
        io("c", c);
    }

    // Normal form: above none, 1 <= value < 1000; in none, a whole number below 1000, or exactly 1000
    // when a mantissa just under 1000 was rounded up; negative amounts always end in none.
    // A non-finite mantissa is left as it is.
    void Round();

    // `l` expressed in magnitude `c`; the power of ten is taken in single precision.
    static double GetValue(Currency c, std::int64_t l);
    // The single-precision factor 10^(3*c1 - 3*c2) that turns a mantissa of magnitude c1 into one of c2.
    static double GetCurrencyRate(Currency c1, Currency c2);

    // The mantissa in general numeric form (up to 15 significant digits) and the suffix: "2.5k", "1000".
    std::string ToString() const;

    // Arithmetic works on the mantissa in the larger of the magnitudes involved. An operation whose
    // result would not be finite (times infinity, divided by zero) answers the left operand unchanged.
    Money operator+(const Money& other) const;
    Money operator-(const Money& other) const;
    // One overload serves int and long too: the number is widened to double either way.
    Money operator*(double factor) const;
    Money operator/(double divisor) const;
    Money& operator+=(const Money& other) { return *this = *this + other; }
    Money& operator-=(const Money& other) { return *this = *this - other; }
    Money& operator*=(double factor) { return *this = *this * factor; }
    Money& operator/=(double divisor) { return *this = *this / divisor; }
    // The ratio of the two amounts; 0 when `other` is zero.
    double operator/(const Money& other) const;

    // > and < compare magnitudes first and are exact for normalised operands only; >= and <= convert
    // with GetCurrencyRate and are the ones to use for affordability.
    bool operator>(const Money& other) const;
    bool operator<(const Money& other) const;
    bool operator>=(const Money& other) const;
    bool operator<=(const Money& other) const;
    bool operator==(const Money& other) const { return c == other.c && value == other.value; }

    bool operator>(std::int64_t v) const { return value > GetValue(c, v); }
    bool operator<(std::int64_t v) const { return value < GetValue(c, v); }
    bool operator>=(std::int64_t v) const { return value >= GetValue(c, v); }
    bool operator<=(std::int64_t v) const { return value <= GetValue(c, v); }
    bool operator==(std::int64_t v) const { return value == GetValue(c, v); }

  private:
    // The normalised (mantissa, magnitude), or this value when that is not finite.
    Money ResultOrUnchanged(double mantissa, Currency magnitude) const;
};

inline constexpr Money Money::zero{};

// The printed form with the exact fields, for logs and test messages.
std::ostream& operator<<(std::ostream& out, const Money& money);

}  // namespace thornvale
