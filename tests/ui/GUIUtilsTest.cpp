/*
 * Pins down the exact strings the UI shows for amounts, times and names, and the colour of a price
 * the player may not afford. The formatting tests are mostly tables of input and expected text,
 * and each loop streams the input so that a failing row can be told apart. The last two tests work
 * on state shared by the whole program, the current GameData and the localisation table, so they
 * put it back or reset it before they end.
 */
#include <gtest/gtest.h>

#include "core/GameData.h"
#include "ui/GUIUtils.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Localization.h"

namespace thornvale {
namespace {

// Plain numbers are cut to four digits before scaling: 1234567 becomes 1234000, then 1.23M. B is
// the largest unit, so bigger values just grow in front of it, and negative ones get separators
// instead of a unit.
TEST(GUIUtils, FormatMoneyOfWholeNumbers) {
    const struct {
        std::int64_t num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {-5000, "-5,000"},
        {-1, "-1"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1235, "1.24K"},    // four digits kept, then shown with two decimals
        {12349, "12.34K"},  // cut to 12340 first
        {99999, "99.99K"},  // cut to 99990, not rounded up to 100K
        {123456, "123.4K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {2500000000, "2.5B"},
        {1234567890123, "1234B"},
        {std::numeric_limits<std::int64_t>::max(), "9223000000B"},
    };
    for (const auto& c : cases) EXPECT_EQ(GUIUtils::FormatMoney(c.num), c.text) << c.num;
}

// Money keeps about three digits and rounds instead of cutting. 999.7 becomes 1000 and stays in
// its own unit.
TEST(GUIUtils, FormatMoneyOfCash) {
    const struct {
        Money money;
        const char* text;
    } cases[] = {
        {Money(1.5, Currency::k), "1.5k"},      {Money(12.34, Currency::m), "12.3m"},
        {Money(123.4, Currency::b), "123b"},    {Money(7, Currency::none), "7"},
        {Money(0, Currency::none), "0"},        {Money(2.005, Currency::aa), "2.01aa"},
        {Money(999.7, Currency::ah), "1000ah"}, {Money(-40, Currency::none), "-40"},
    };
    for (const auto& c : cases) EXPECT_EQ(GUIUtils::FormatMoney(c.money), c.text) << c.money;
}

TEST(GUIUtils, FormatResourceListsPositiveAmountsGoldFirst) {
    EXPECT_EQ(GUIUtils::FormatResource(ResourceData{.food = 1500, .gold = 20}, false),
              "Gold: 20, Food: 1.5K");
    EXPECT_EQ(GUIUtils::FormatResource(ResourceData{}, false), "");
    EXPECT_EQ(GUIUtils::FormatResource(ResourceData{.gold = 5}, true), "Gold: -5");
    // The flag puts a minus before amounts that are positive; zero and negative ones are dropped,
    // so food at -3 leaves no entry.
    EXPECT_EQ(GUIUtils::FormatResource(ResourceData{.food = -3, .gold = 0, .elixir = 2, .cargo = 4000}, true),
              "Elixir: -2, Capacity: -4K");
}

TEST(GUIUtils, FormatTimeSpanAndDuration) {
    EXPECT_EQ(GUIUtils::FormatTimeSpan(TimeSpan::FromSeconds(3600 + 5 * 60 + 9)), "01:05:09");
    // 25 hours is one day and one hour, and the day is not shown.
    EXPECT_EQ(GUIUtils::FormatTimeSpan(TimeSpan::FromHours(25)), "01:00:00");
    EXPECT_EQ(GUIUtils::FormatTimeSpan(TimeSpan::FromSeconds(59.9)), "00:00:59");
    EXPECT_EQ(GUIUtils::FormatTimeSpan(TimeSpan{}), "00:00:00");
    // -65 seconds splits into -1 minute and -5 seconds, each with its own sign.
    EXPECT_EQ(GUIUtils::FormatTimeSpan(TimeSpan::FromSeconds(-65)), "00:-01:-05");

    // A single unit is shown, cut to a whole number: 3599 / 60 is 59.98, so 59m. Minutes do not
    // turn into hours.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{300, "5m"}, {45, "45s"}, {59.9, "59s"}, {61, "1m"},
                 {60, "1m"},  {0, "0s"},   {3599, "59m"}, {7200, "120m"}};
    for (const auto& c : cases) EXPECT_EQ(GUIUtils::FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(GUIUtils, CoinTextTurnsRedWhenThePlayerIsShort) {
    const auto saved = GameData::Instance;
    GameData::Instance = std::make_shared<GameData>();
    GameData::Instance->coin = 10;
    Label price("Price");
    // Having exactly the price is enough; one coin more turns the text red.
    EXPECT_TRUE(GUIUtils::UpdateCoinTextColor(price, 10));
    EXPECT_EQ(price.color, colors::kWhite);
    EXPECT_FALSE(GUIUtils::UpdateCoinTextColor(price, 11));
    EXPECT_EQ(price.color, Color::Hex(0xFF0000));
    GameData::Instance = saved;
}

TEST(GUIUtils, DisplayNamesComeFromTheLocalisationTable) {
    Localization::Reset();
    Localization::LoadLanguage("English", R"({"Farm": "Farm", "building_upgrade_item_name_fields": "Fields",
        "factory_name_pellet": "Pellet Valley", "location_name_harbor": "The Harbour"})");
    EXPECT_EQ(GUIUtils::GetBuildingDisplayName("Farm"), "Farm");
    EXPECT_EQ(GUIUtils::GetBuildingUpgradeItem("fields"), "Fields");
    EXPECT_EQ(GUIUtils::GetFactoryDisplayName("pellet"), "Pellet Valley");
    EXPECT_EQ(GUIUtils::GetLocationDisplayName("harbor"), "The Harbour");
    // No workshop entry was loaded, so the lookup key itself comes back.
    EXPECT_EQ(GUIUtils::GetWorkshopDisplayName("Millbrook"), "workshop_name_Millbrook");
    Localization::Reset();
}

}  // namespace
}  // namespace thornvale
