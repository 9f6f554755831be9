/*
 * Turns amounts, times and names into the texts the interface shows. The resource and hourly texts
 * are built on the money format, so a change to its shortening shows in all of them. The name
 * functions look up a localization key, most of them made from a fixed prefix and the given name.
 */
#include "ui/GUIUtils.h"

#include <algorithm>
#include <cmath>

#include "core/GameData.h"
#include "core/Numeric.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/NumberFormat.h"
#include "ui/widgets/TextFormat.h"

namespace thornvale {

// Amounts under 1000, negative ones included, are written out in full. Larger ones are cut to
// about four leading digits and scaled: 12,345 has a logarithm of about 4.09, so k is 1, p is 10,
// the amount becomes 12,340 and the text 12.34K.
std::string GUIUtils::FormatMoney(std::int64_t num) {
    if (num < 1000) return FormatGrouped(num);
    // The digit count comes from a single-precision logarithm, as the amounts always have.
    const float log = static_cast<float>(std::log10(static_cast<double>(static_cast<float>(num))));
    const int k = static_cast<int>(std::max(0.0f, log - 3.0f));
    std::int64_t p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    // Cutting downwards first keeps the text from showing more than there is.
    num -= num % p;
    const double value = static_cast<double>(num);
    if (num >= 1'000'000'000) return FormatDecimals(value / 1e9, 2) + "B";
    if (num >= 1'000'000) return FormatDecimals(value / 1e6, 2) + "M";
    return FormatDecimals(value / 1000.0, 2) + "K";
}

std::string GUIUtils::FormatMoney(const Money& money) {
    // Keeps about three digits: two decimals below 10, one below 100, none from there on.
    const int decimals = money.value >= 100 ? 0 : (money.value >= 10 ? 1 : 2);
    return FormatDecimals(money.value, decimals) + CurrencySuffix(money.c);
}

std::string GUIUtils::FormatResource(const ResourceData& res, bool nagative) {
    const std::pair<const char*, std::int64_t> parts[] = {
        {"Gold: ", res.gold}, {"Food: ", res.food}, {"Elixir: ", res.elixir}, {"Capacity: ", res.cargo}};
    std::string out;
    for (const auto& [label, amount] : parts) {
        // Zero and negative amounts are left out, so the result is empty when nothing is positive.
        // The minus sign comes from the flag, not from the amount.
        if (amount <= 0) continue;
        if (!out.empty()) out += ", ";
        out += label;
        if (nagative) out += '-';
        out += FormatMoney(amount);
    }
    return out;
}

// Shows the time within a day: 90 seconds give 00:01:30, and whole days are not shown.
std::string GUIUtils::FormatTimeSpan(TimeSpan t) {
    const std::int64_t hours = t.ticks / TimeSpan::kTicksPerHour % 24;
    const std::int64_t minutes = t.ticks / TimeSpan::kTicksPerMinute % 60;
    const std::int64_t seconds = t.ticks / TimeSpan::kTicksPerSecond % 60;
    return FormatText("{0,0:D2}:{1,0:D2}:{2,0:D2}", {hours, minutes, seconds});
}

// Only the larger unit is kept: 59 seconds give 59s, 90 seconds give 1m.
std::string GUIUtils::FormatDuration(double seconds) {
    if (seconds >= 60) return FormatText("{0}m", {TruncateToInt64(seconds / 60)});
    return FormatText("{0}s", {TruncateToInt64(seconds)});
}

// Scales one cycle to the 3,600,000 milliseconds of an hour: 5 gold per 60,000 ms gives 300 gold
// an hour. There is no value for a cycle without length, which would divide by zero, or when no
// amount is positive.
std::optional<std::string> GUIUtils::FormatHourlyRate(const ResourceData& perCycle,
                                                      std::int64_t workingTimeMs) {
    if (workingTimeMs <= 0) return std::nullopt;
    const std::string text =
        FormatResource(perCycle * 3'600'000.0 / static_cast<double>(workingTimeMs), false);
    if (text.empty()) return std::nullopt;
    return text + "/H";
}

bool GUIUtils::UpdateCoinTextColor(Label& label, std::int64_t cost) {
    // Without game data the player counts as having no coins, so only a cost of zero or less is
    // covered.
    const std::int64_t coins = GameData::Instance ? GameData::Instance->coin : 0;
    const bool enough = coins >= cost;
    label.color = enough ? colors::kWhite : Color::Hex(0xFF0000);
    return enough;
}

std::string GUIUtils::GetBuildingDisplayName(std::string_view building) {
    return Localization::Get(building);
}

std::string GUIUtils::GetUnitDisplayName(std::string_view unit) {
    return Localization::Get(unit);
}

std::string GUIUtils::GetBuildingUpgradeItem(std::string_view item) {
    return Localization::Get(FormatText("building_upgrade_item_name_{0}", {item}));
}

std::string GUIUtils::GetBuildingUpgradeItemDesc(std::string_view item) {
    return Localization::Get(FormatText("building_upgrade_item_desc_{0}", {item}));
}

std::string GUIUtils::GetFactoryDisplayName(std::string_view factoryName) {
    return Localization::Get("factory_name_" + std::string(factoryName));
}

std::string GUIUtils::GetLocationDisplayName(std::string_view location) {
    return Localization::Get("location_name_" + std::string(location));
}

std::string GUIUtils::GetWorkshopDisplayName(std::string_view name) {
    return Localization::Get("workshop_name_" + std::string(name));
}

}  // namespace thornvale
