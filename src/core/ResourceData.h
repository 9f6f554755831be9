#pragma once
// A bundle of the four whole-number amounts: a stock, a cost, a rate, a reward.
//
// A plain value with public fields, so `ResourceData{.food = 5}` builds one. Integer arithmetic
// saturates at the 64-bit limits instead of overflowing.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace thornvale {

class ResourceData {
  public:
    std::int64_t food = 0;
    std::int64_t gold = 0;
    std::int64_t elixir = 0;
    std::int64_t cargo = 0;

    // The kinds a random pick chooses among; cargo is not one of them.
    static constexpr std::array<std::string_view, 3> RES_TYPES{"gold", "food", "elixir"};
    // Four zeros, for comparisons and resets; it cannot be changed.
    static const ResourceData zero;

    template <class Io>
    void Fields(Io& io) {
        io("food", food);
        io("gold", gold);
        io("elixir", elixir);
        io("cargo", cargo);
    }

    void Add(const ResourceData& delta);
    void Remove(const ResourceData& delta);
    void RemoveFood(std::int64_t amount);
    void Clear() { *this = ResourceData{}; }
    // Each amount becomes the smaller of itself and the same amount of `limit`.
    void Clamp(const ResourceData& limit);

    // Each amount scaled and rounded to the nearest whole number, halves to even; results saturate,
    // so dividing by zero gives the limits and 0 / 0 gives 0.
    ResourceData operator*(double factor) const;
    ResourceData operator/(double divisor) const;
    ResourceData& operator*=(double factor) { return *this = *this * factor; }
    ResourceData& operator/=(double divisor) { return *this = *this / divisor; }
    ResourceData operator-() const;

    // The ratio of the first amount of `divisor` that is at least 1, looked for in the order food, cargo,
    // gold, elixir, to the same amount of this bundle; 0 when `divisor` has no such amount.
    double operator/(const ResourceData& divisor) const;

    bool operator==(const ResourceData&) const = default;

    // Per-field orders: true only when the relation holds for all four amounts, so two bundles can be
    // neither >= nor < each other.
    bool operator>(const ResourceData& other) const;
    bool operator>=(const ResourceData& other) const;
    bool operator<(const ResourceData& other) const;
    bool operator<=(const ResourceData& other) const;

    // True when more amounts lie above `v` than below it: `b > 0` asks whether a bundle holds something
    // and owes nothing.
    bool operator>(std::int64_t v) const;
    // True when some amount lies below `v`: `b < 0` asks whether any amount is in deficit.
    bool operator<(std::int64_t v) const;
};

inline constexpr ResourceData ResourceData::zero{};

std::ostream& operator<<(std::ostream& out, const ResourceData& r);

}  // namespace thornvale
