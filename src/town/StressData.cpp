#include "town/StressData.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "core/LevelList.h"

namespace thornvale {

namespace {

int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void StressData::Fill() {
    // Every unit holds a full table: sized once rather than grown to twice the needs.
    values_.reserve(TYPES.size());
    for (const auto type : TYPES) SetValue(type, MAX_VALUE);
}

int StressData::GetValue(std::string_view type) const {
    const int* value = values_.Find(type);
    return value ? *value : 0;
}

void StressData::SetValue(std::string_view type, int value) {
    values_.Set(type, value);
}

void StressData::ReduceValue(std::string_view type, int amount) {
    int* value = values_.Find(type);
    if (!value) throw std::out_of_range("stress table has no need \"" + std::string(type) + "\"");
    *value = SaturateToInt(std::int64_t{*value} - amount);
}

void StressData::ClaimValue() {
    for (const auto type : TYPES)
        if (int* value = values_.Find(type)) *value = std::clamp(*value, 0, MAX_VALUE);
    OnValueChanged.Raise();
}

int StressData::GetAvengeValue() const {
    // An empty table has no average; answering "full" keeps an empty table from reading as low stress.
    if (values_.empty()) return MAX_VALUE;
    std::int64_t sum = 0;
    for (const auto& entry : values_) sum += entry.second;
    return SaturateToInt(sum / static_cast<std::int64_t>(values_.size()));
}

int StressData::GetMinValue() const {
    int lowest = MAX_VALUE;
    for (const auto& entry : values_) lowest = std::min(lowest, entry.second);
    return lowest;
}

void StressData::CheckHasAll(const StressData& delta) const {
    for (const auto& entry : delta.values_)
        if (!values_.Contains(entry.first))
            throw std::out_of_range("stress table has no need \"" + entry.first + "\"");
}

StressData& StressData::operator+=(const StressData& delta) {
    CheckHasAll(delta);
    for (const auto& [type, amount] : delta.values_) {
        int& value = *values_.Find(type);
        value = SaturateToInt(std::int64_t{value} + amount);
    }
    return *this;
}

StressData& StressData::operator-=(const StressData& delta) {
    CheckHasAll(delta);
    for (const auto& [type, amount] : delta.values_) {
        int& value = *values_.Find(type);
        value = SaturateToInt(std::int64_t{value} - amount);
    }
    return *this;
}

StressData StressData::operator+(const StressData& delta) const {
    StressData result(*this);
    result += delta;
    return result;
}

StressData StressData::operator-(const StressData& delta) const {
    StressData result(*this);
    result -= delta;
    return result;
}

StressData StressData::operator*(int factor) const {
    StressData result(*this);
    for (auto& entry : result.values_) entry.second = SaturateToInt(std::int64_t{entry.second} * factor);
    return result;
}

StressData StressData::operator/(int divisor) const {
    if (divisor == 0) throw std::invalid_argument("stress table divided by zero");
    StressData result(*this);
    // In 64 bits so that the lowest int divided by -1 saturates instead of overflowing.
    for (auto& entry : result.values_) entry.second = SaturateToInt(std::int64_t{entry.second} / divisor);
    return result;
}

StressData StressCost::GetStressData(int level) const {
    CheckLevelNotNegative(level);
    StressData result;
    for (const auto& [type, perLevel] : needs) result.SetValue(type, AtLevelOr(perLevel, level, 0));
    return result;
}

std::ostream& operator<<(std::ostream& out, const StressData& stress) {
    Json j;
    stress.WriteJson(j);
    return out << j.dump();
}

}  // namespace thornvale
