/*
 * Stores each table as a short list of (kind, value) pairs searched from the front, and turns need
 * names into kinds through one list of names shared by all tables. Names outside TYPES are added
 * to that list under a mutex and never removed, so a kind keeps its meaning while the program
 * runs. Arithmetic is done in 64 bits and saturated, and may leave 0..100; ClaimValue is the step
 * that brings the six known needs back into range. Reading a document goes through SetValue, and
 * writing turns kinds back into names.
 */
#include "town/StressData.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <ostream>
#include <stdexcept>

#include "core/LevelList.h"

namespace thornvale {

namespace {

// Takes a result already computed in 64 bits: 2147483647 + 1 arrives as 2147483648 and comes back
// as 2147483647.
int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Names of the needs past the six known ones, in the order tables first stored them. Only a document
// or a test brings such a name, so the table stays small; a deque keeps every name where it is.
struct OtherNeedNames {
    std::mutex lock;
    std::deque<std::string> names;
};

OtherNeedNames& OtherNeeds() {
    // Built on first use, so a table filled while other statics are still being set up finds it
    // ready.
    static OtherNeedNames other;
    return other;
}

constexpr std::uint16_t kKnownNeeds = static_cast<std::uint16_t>(StressData::TYPES.size());

}  // namespace

std::optional<std::uint16_t> StressData::FindKind(std::string_view name) {
    // The six known names are constants and are matched without taking the lock.
    for (std::uint16_t kind = 0; kind < kKnownNeeds; ++kind)
        if (TYPES[kind] == name) return kind;
    auto& other = OtherNeeds();
    const std::lock_guard guard(other.lock);
    // Kinds follow the six known ones: the first other name is 6, the second 7.
    for (std::size_t i = 0; i < other.names.size(); ++i)
        if (other.names[i] == name) return static_cast<std::uint16_t>(kKnownNeeds + i);
    return std::nullopt;
}

std::uint16_t StressData::KindOf(std::string_view name) {
    // FindKind has released the lock by the time it returns. It must not be called while the lock
    // is held below, as std::mutex cannot be locked twice by one thread.
    if (const auto kind = FindKind(name)) return *kind;
    auto& other = OtherNeeds();
    const std::lock_guard guard(other.lock);
    // Looked for again under the lock: another thread may have added it since.
    for (std::size_t i = 0; i < other.names.size(); ++i)
        if (other.names[i] == name) return static_cast<std::uint16_t>(kKnownNeeds + i);
    // At most 65535 - 6 = 65529 other names fit; the last gets kind 65534, so the casts to 16 bits
    // never wrap.
    if (other.names.size() >= std::numeric_limits<std::uint16_t>::max() - kKnownNeeds)
        throw std::length_error("too many different need names");
    other.names.emplace_back(name);
    return static_cast<std::uint16_t>(kKnownNeeds + other.names.size() - 1);
}

std::string_view StressData::NameOf(std::uint16_t kind) {
    if (kind < kKnownNeeds) return TYPES[kind];
    auto& other = OtherNeeds();
    const std::lock_guard guard(other.lock);
    // The view stays valid after the lock is released, because names are not removed and adding to
    // the end of a deque does not move its elements. A kind that was never handed out throws.
    return other.names.at(kind - kKnownNeeds);
}

const StressData::Need* StressData::Find(std::uint16_t kind) const {
    for (const Need& need : values_)
        if (need.kind == kind) return &need;
    return nullptr;
}

StressData::Need* StressData::Find(std::uint16_t kind) {
    return const_cast<Need*>(static_cast<const StressData&>(*this).Find(kind));
}

const StressData::Need* StressData::Find(std::string_view name) const {
    // An unknown name gives null and is not registered, so asking for a need does not grow the
    // shared names.
    const auto kind = FindKind(name);
    return kind ? Find(*kind) : nullptr;
}

StressData::Need* StressData::Find(std::string_view name) {
    return const_cast<Need*>(static_cast<const StressData&>(*this).Find(name));
}

void StressData::Fill() {
    // Every unit holds a full table: sized once rather than grown to twice the needs.
    values_.reserve(TYPES.size());
    for (const auto type : TYPES) SetValue(type, MAX_VALUE);
}

int StressData::GetValue(std::string_view type) const {
    const Need* need = Find(type);
    return need ? need->value : 0;
}

void StressData::SetValue(std::string_view type, int value) {
    // An unknown name is registered here. Appending may move the entries, so pointers from Find
    // and iterators taken earlier must not be used afterwards.
    const std::uint16_t kind = KindOf(type);
    if (Need* need = Find(kind))
        need->value = value;
    else
        values_.push_back({kind, value});
}

void StressData::ReduceValue(std::string_view type, int amount) {
    Need* need = Find(type);
    if (!need) throw std::out_of_range("stress table has no need \"" + std::string(type) + "\"");
    // A need of 10 reduced by 30 becomes -20 and stays so until ClaimValue.
    need->value = SaturateToInt(std::int64_t{need->value} - amount);
}

void StressData::ClaimValue() {
    // Only needs of TYPES are clamped; one under another name keeps its value.
    for (Need& need : values_)
        if (need.kind < kKnownNeeds) need.value = std::clamp(need.value, 0, MAX_VALUE);
    OnValueChanged.Raise();
}

int StressData::GetAvengeValue() const {
    // An empty table has no average; answering "full" keeps an empty table from reading as low stress.
    if (values_.empty()) return MAX_VALUE;
    std::int64_t sum = 0;
    for (const Need& need : values_) sum += need.value;
    // The count is made signed first; dividing by the unsigned size would turn a negative sum into
    // a huge number. Values 50, 50 and 51 give 151 / 3 = 50.
    return SaturateToInt(sum / static_cast<std::int64_t>(values_.size()));
}

int StressData::GetMinValue() const {
    // Starting from MAX_VALUE caps the result at 100 and is the answer for an empty table.
    int lowest = MAX_VALUE;
    for (const Need& need : values_) lowest = std::min(lowest, need.value);
    return lowest;
}

void StressData::CheckHasAll(const StressData& delta) const {
    for (const Need& need : delta.values_)
        if (!Find(need.kind))
            throw std::out_of_range("stress table has no need \"" + std::string(NameOf(need.kind)) + "\"");
}

StressData& StressData::operator+=(const StressData& delta) {
    // Checked for all needs before the first change, so a throw leaves no half-applied delta and
    // Find below never returns null. Nothing is appended in the loop, so adding a table to itself
    // works too.
    CheckHasAll(delta);
    for (const Need& change : delta.values_) {
        Need& need = *Find(change.kind);
        need.value = SaturateToInt(std::int64_t{need.value} + change.value);
    }
    return *this;
}

StressData& StressData::operator-=(const StressData& delta) {
    CheckHasAll(delta);
    for (const Need& change : delta.values_) {
        Need& need = *Find(change.kind);
        need.value = SaturateToInt(std::int64_t{need.value} - change.value);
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
    for (Need& need : result.values_) need.value = SaturateToInt(std::int64_t{need.value} * factor);
    return result;
}

StressData StressData::operator/(int divisor) const {
    if (divisor == 0) throw std::invalid_argument("stress table divided by zero");
    StressData result(*this);
    // In 64 bits so that the lowest int divided by -1 saturates instead of overflowing.
    for (Need& need : result.values_) need.value = SaturateToInt(std::int64_t{need.value} / divisor);
    return result;
}

void StressData::ReadJson(const JsonNode& j, const JsonPath& path) {
    // Cleared first, so null gives an empty table and an entry that fails to read leaves those
    // before it in place. Values are not checked against 0..100.
    values_.clear();
    if (j.is_null()) return;
    if (!j.is_object()) ThrowJsonError(path, "expected an object of named entries");
    for (auto it = j.begin(); it != j.end(); ++it) {
        int value = 0;
        ReadJsonValue(it.value(), value, JsonPath(path, it.key()));
        SetValue(it.key(), value);
    }
}

void StressData::WriteJson(Json& j) const {
    // Makes an empty table an empty object instead of leaving what `j` held.
    j = Json::object();
    for (const Need& need : values_) j[std::string(NameOf(need.kind))] = need.value;
}

void StressData::WriteJsonText(std::string& out) const {
    out += '{';
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, NameOf(values_[i].kind));
        out += ':';
        AppendJsonNumber(out, std::int64_t{values_[i].value});
    }
    out += '}';
}

StressData StressCost::GetStressData(int level) const {
    // Checked up front so that a negative level throws even when there are no needs to read.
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
