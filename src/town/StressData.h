#pragma once
// A unit's needs, each a whole number from 0 (empty) to 100 (full), and their per-level configured form.
//
// A table may hold only some needs: a building's table lists just the needs it restores. Entries keep
// the order in which they were added, which is also their order in documents. The same type carries a
// unit's current needs, a building's recharge and a day's loss.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/OrderedMap.h"
#include "platform/Event.h"
#include "platform/Json.h"

namespace thornvale {

class StressData {
    // A need is stored by kind, a small number standing for its name, so a unit's table is a few bytes
    // a need instead of a named entry each.
    struct Need {
        std::uint16_t kind;
        int value;
        bool operator==(const Need&) const = default;
    };

  public:
    static constexpr std::string_view HUNGER = "hunger";
    static constexpr std::string_view HEALTH = "health";
    static constexpr std::string_view COMFORT = "comfort";
    static constexpr std::string_view WEALTH = "wealth";
    static constexpr std::string_view SPIRITUALITY = "spirituality";
    static constexpr std::string_view ENTERTAINMENT = "entertainment";
    // Display order, and the starting order of the search for a recharge building.
    static constexpr std::array<std::string_view, 6> TYPES{HUNGER, HEALTH,       COMFORT,
                                                           WEALTH, SPIRITUALITY, ENTERTAINMENT};
    static constexpr int MAX_VALUE = 100;

    // Raised after ClaimValue has clamped the needs. Never saved; a copied table starts with no handlers.
    Event<> OnValueChanged;

    StressData() = default;

    // Every need of TYPES set to MAX_VALUE, in TYPES order for needs not yet present.
    void Fill();

    // The need's value, or 0 when the table does not hold it.
    int GetValue(std::string_view type) const;
    // Sets a need, appending it when absent.
    void SetValue(std::string_view type, int value);
    bool HasValue(std::string_view type) const { return Find(type) != nullptr; }
    // value -= amount, unclamped. Throws std::out_of_range when the table lacks the need.
    void ReduceValue(std::string_view type, int amount);
    // Clamps every present need to 0..MAX_VALUE, then raises OnValueChanged.
    void ClaimValue();

    // Sum of the present values divided by their count, truncating; MAX_VALUE for an empty table.
    int GetAvengeValue() const;
    // The smallest of MAX_VALUE and the present values.
    int GetMinValue() const;

    int Hunger() const { return GetValue(HUNGER); }
    int Health() const { return GetValue(HEALTH); }
    int Comfort() const { return GetValue(COMFORT); }
    int Wealth() const { return GetValue(WEALTH); }
    int Spirituality() const { return GetValue(SPIRITUALITY); }
    int Entertainment() const { return GetValue(ENTERTAINMENT); }

    // In place, per need of `delta`. Every need of `delta` must be present here, else std::out_of_range
    // is thrown and nothing changes. Sums saturate at the int limits.
    StressData& operator+=(const StressData& delta);
    StressData& operator-=(const StressData& delta);
    // Copies with the change applied; the in-place forms above are the ones that change a unit.
    [[nodiscard]] StressData operator+(const StressData& delta) const;
    [[nodiscard]] StressData operator-(const StressData& delta) const;
    // New tables with each value scaled; products saturate, quotients truncate towards zero.
    // Dividing by zero throws std::invalid_argument.
    [[nodiscard]] StressData operator*(int factor) const;
    [[nodiscard]] StressData operator/(int divisor) const;

    // Same needs with the same values in the same order.
    bool operator==(const StressData& other) const { return values_ == other.values_; }

    std::size_t Count() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }

    // Walks the needs in table order as (name, value) pairs.
    class Iterator {
      public:
        using value_type = std::pair<std::string_view, int>;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        value_type operator*() const { return {NameOf(at_->kind), at_->value}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator&) const = default;

      private:
        friend class StressData;
        explicit Iterator(const Need* at) : at_(at) {}
        const Need* at_ = nullptr;
    };
    Iterator begin() const { return Iterator(values_.data()); }
    Iterator end() const { return Iterator(values_.data() + values_.size()); }

    // Document form: an object keyed by need name, in stored order; null reads as an empty table.
    void ReadJson(const JsonNode& j, const JsonPath& path);
    void WriteJson(Json& j) const;
    void WriteJsonText(std::string& out) const;

  private:
    // The kind of a need's name: the six TYPES are 0 to 5, any other name gets the next free number
    // the first time a table stores it. FindKind never hands out a number.
    static std::uint16_t KindOf(std::string_view name);
    static std::optional<std::uint16_t> FindKind(std::string_view name);
    static std::string_view NameOf(std::uint16_t kind);

    const Need* Find(std::uint16_t kind) const;
    Need* Find(std::uint16_t kind);
    const Need* Find(std::string_view name) const;
    Need* Find(std::string_view name);
    void CheckHasAll(const StressData& delta) const;

    std::vector<Need> values_;
};

// Per need, one value per level (level 0 first): a unit kind's daily loss, for example.
class StressCost {
  public:
    OrderedMap<std::vector<int>> needs;

    // One entry per need of this table: the value at `level`, or the last one past the end; a need
    // with an empty list reads 0. A negative level throws std::out_of_range.
    StressData GetStressData(int level) const;

    bool operator==(const StressCost&) const = default;

    void ReadJson(const JsonNode& j, const JsonPath& path) { needs.ReadJson(j, path); }
    void WriteJson(Json& j) const { needs.WriteJson(j); }
    void WriteJsonText(std::string& out) const { needs.WriteJsonText(out); }
};

std::ostream& operator<<(std::ostream& out, const StressData& stress);

}  // namespace thornvale
