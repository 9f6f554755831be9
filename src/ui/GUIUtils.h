#pragma once
// The formats every view shows numbers, money, resources, times and names in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Money.h"
#include "core/ResourceData.h"

namespace thornvale {

class Label;

class GUIUtils {
  public:
    // Below 1000 (negatives included) grouped by thousands: "999", "-5,000". From 1000 on, cut down to
    // four significant digits (never rounded up) and shown in K, M or B: 12349 gives "12.34K".
    static std::string FormatMoney(std::int64_t num);
    // The mantissa with no decimals from 100 on, one from 10, else two, then the suffix: "12.3m".
    static std::string FormatMoney(const Money& money);
    // "Gold: 20, Food: 1.5K": the positive amounts in the order gold, food, elixir, cargo, each with
    // a minus sign when `nagative`. An empty text when nothing is positive.
    static std::string FormatResource(const ResourceData& res, bool nagative);
    // "01:05:09": hours of the day (whole days are not shown), minutes, seconds.
    static std::string FormatTimeSpan(TimeSpan t);
    // "5m" from a minute on (whole minutes), else "45s" (whole seconds).
    static std::string FormatDuration(double seconds);
    // "Food: 2.88K/H": what one unit's `perCycle` makes in an hour of cycles `workingTimeMs` long; nothing
    // when the cycle has no length (or nothing is made), so no rate is shown.
    static std::optional<std::string> FormatHourlyRate(const ResourceData& perCycle,
                                                       std::int64_t workingTimeMs);

    // Colours `label` red when the player's coins are fewer than `cost`, else white; answers whether
    // they suffice.
    static bool UpdateCoinTextColor(Label& label, std::int64_t cost);

    static std::string GetBuildingDisplayName(std::string_view building);
    static std::string GetUnitDisplayName(std::string_view unit);
    static std::string GetBuildingUpgradeItem(std::string_view item);
    static std::string GetBuildingUpgradeItemDesc(std::string_view item);
    static std::string GetFactoryDisplayName(std::string_view factoryName);
    static std::string GetLocationDisplayName(std::string_view location);
    static std::string GetWorkshopDisplayName(std::string_view name);
};

}  // namespace thornvale
