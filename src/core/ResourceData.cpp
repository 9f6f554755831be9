#include "core/ResourceData.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>

#include "core/Numeric.h"

namespace thornvale {
namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t ScaleAndRound(std::int64_t amount, double factor) {
    return RoundToInt64(static_cast<double>(amount) * factor);
}

int SignOfDifference(std::int64_t amount, std::int64_t v) {
    return (amount > v) - (amount < v);
}

}  // namespace

void ResourceData::Add(const ResourceData& delta) {
    food = SaturatingAdd(food, delta.food);
    gold = SaturatingAdd(gold, delta.gold);
    elixir = SaturatingAdd(elixir, delta.elixir);
    cargo = SaturatingAdd(cargo, delta.cargo);
}

void ResourceData::Remove(const ResourceData& delta) {
    food = SaturatingSubtract(food, delta.food);
    gold = SaturatingSubtract(gold, delta.gold);
    elixir = SaturatingSubtract(elixir, delta.elixir);
    cargo = SaturatingSubtract(cargo, delta.cargo);
}

void ResourceData::RemoveFood(std::int64_t amount) {
    food = SaturatingSubtract(food, amount);
}

void ResourceData::Clamp(const ResourceData& limit) {
    food = std::min(food, limit.food);
    gold = std::min(gold, limit.gold);
    elixir = std::min(elixir, limit.elixir);
    cargo = std::min(cargo, limit.cargo);
}

ResourceData ResourceData::operator*(double factor) const {
    return {ScaleAndRound(food, factor), ScaleAndRound(gold, factor), ScaleAndRound(elixir, factor),
            ScaleAndRound(cargo, factor)};
}

ResourceData ResourceData::operator/(double divisor) const {
    const auto divide = [divisor](std::int64_t amount) {
        return RoundToInt64(static_cast<double>(amount) / divisor);
    };
    return {divide(food), divide(gold), divide(elixir), divide(cargo)};
}

ResourceData ResourceData::operator-() const {
    // The most negative amount has no positive twin; it becomes the largest one.
    return {SaturatingSubtract(0, food), SaturatingSubtract(0, gold), SaturatingSubtract(0, elixir),
            SaturatingSubtract(0, cargo)};
}

double ResourceData::operator/(const ResourceData& divisor) const {
    const std::pair<std::int64_t, std::int64_t> candidates[] = {
        {divisor.food, food}, {divisor.cargo, cargo}, {divisor.gold, gold}, {divisor.elixir, elixir}};
    for (const auto& [by, amount] : candidates) {
        if (by >= 1) return static_cast<double>(amount) / static_cast<double>(by);
    }
    return 0;
}

bool ResourceData::operator>(const ResourceData& o) const {
    return food > o.food && gold > o.gold && elixir > o.elixir && cargo > o.cargo;
}

bool ResourceData::operator>=(const ResourceData& o) const {
    return food >= o.food && gold >= o.gold && elixir >= o.elixir && cargo >= o.cargo;
}

bool ResourceData::operator<(const ResourceData& o) const {
    return food < o.food && gold < o.gold && elixir < o.elixir && cargo < o.cargo;
}

bool ResourceData::operator<=(const ResourceData& o) const {
    return food <= o.food && gold <= o.gold && elixir <= o.elixir && cargo <= o.cargo;
}

bool ResourceData::operator>(std::int64_t v) const {
    return SignOfDifference(food, v) + SignOfDifference(gold, v) + SignOfDifference(elixir, v) +
               SignOfDifference(cargo, v) >
           0;
}

bool ResourceData::operator<(std::int64_t v) const {
    return food < v || gold < v || elixir < v || cargo < v;
}

std::ostream& operator<<(std::ostream& out, const ResourceData& r) {
    return out << "{food " << r.food << ", gold " << r.gold << ", elixir " << r.elixir << ", cargo "
               << r.cargo << "}";
}

}  // namespace thornvale
