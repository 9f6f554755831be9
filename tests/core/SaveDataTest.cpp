/*
 * Covers the life of the stored profile and maps: writing, reading, repairing, replacing and
 * backing up documents, and the rules on the live objects that change what is stored. Text goes
 * from the key-value store through ParseDocument into GameData or MapData, and a document that is
 * refused moves to a backup key while a new object takes its place. The tests share static state:
 * GameData::Instance, MapData::current, the two modified flags and ConfigsManager. They therefore
 * reset a flag before each act they check, and load the profile before using the instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/ElixirOfferData.h"
#include "core/GameCommonConfig.h"
#include "core/Numeric.h"
#include "core/SaveDocuments.h"
#include "core/TownCommonConfig.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;

// RichProfile returns a profile that is not installed as GameData::Instance, whereas RichMap goes
// through CreateNewData and so also replaces MapData::current.
class SaveData : public GameFixture {
  protected:
    // Fills the nested records and picks values such as music off and tutorial 4, because a field
    // lost in reading shows up only if its value differs from the one a fresh object has.
    std::shared_ptr<GameData> RichProfile() {
        auto p = std::make_shared<GameData>();
        p->dailyReward = std::make_shared<DailyRewardData>(kStart);
        p->dailyReward->day = 3;
        p->luckySpin = std::make_shared<LuckySpinData>(kStart);
        p->luckySpin->turn = 2;
        p->balloon = std::make_shared<BalloonData>(kStart);
        p->flyingReward = std::make_shared<FlyingRewardData>(kStart);
        p->settings = std::make_shared<SettingsData>();
        p->settings->music = false;
        p->eventData = std::make_shared<EventData>();
        p->eventData->crIssues.emplace_back(2, EventData::Status::Actived, -1);
        p->eventData->activedIssues = {1, 2};
        p->eventData->lastIssue = EventData::IssueData(1, EventData::Status::WaitResult, 0);
        p->medals.push_back({"medal_gold", 2});
        p->tutorial = 4;
        p->tutorialMax = 6;
        p->tutorialEventIndex = 1;
        // Needs more than 32 bits, so a balance narrowed on the way to the text or back would be
        // noticed.
        p->coin = 1LL << 40;
        p->location = "Pellet Valley";
        p->locations = {{"Pellet Valley", false}, {"Quarry Ridge", true}};
        p->level = std::make_shared<LevelData>();
        p->level->level = 3;
        p->level->time = 12.5;
        return p;
    }

    // The amounts 12.5 and 0.25 are exact in binary, so their text does not depend on rounding.
    // The second block point has an empty list, which must survive the trip as well.
    std::shared_ptr<MapData> RichMap() {
        auto map = MapData::CreateNewData("pellet");
        map->money = Money(12.5, Currency::k);
        map->finished = false;
        map->lockDay = true;
        map->dayTime = DayTime::Night;
        map->offerElixir = std::make_shared<ElixirOfferData>();
        map->offerElixir->offerRate = 0.25f;
        map->path.points = {{{0, 0, 0}, {1}}, {{5, 0, 0}, {0}}};
        map->blockPath.points = {{{2, 0, -1}, {1}}, {{2, 0, 1}, {}}};
        map->outMapPoints = {{-10, 0, 0}, {10, 0, 0}};
        auto unit = std::make_shared<UnitData>(1, "Worker", 0, 2);
        unit->path.movePoints = {{0, 0, 0}, {3, 0, 4}};
        map->towns[0]->units.push_back(unit);
        map->towns[0]->day = 4;
        return map;
    }
};

// Compares text with text, so the nested types need no equality of their own: a value that is
// written but not read back makes the second text differ.
TEST_F(SaveData, DocumentsWriteReadAndWriteTheSameText) {
    const std::string profile = RichProfile()->ToDocument();
    EXPECT_EQ(GameData::ParseDocument(profile)->ToDocument(), profile);
    const std::string map = RichMap()->ToDocument();
    EXPECT_EQ(MapData::ParseDocument(map)->ToDocument(), map);
    // The currency is stored as a number, k being 1, so renumbering the enumerators would change
    // what stored amounts mean.
    EXPECT_THAT(map, HasSubstr(R"("money":{"value":12.5,"c":1})"));
    EXPECT_THAT(map, HasSubstr(R"("resouces":null)"));
}

TEST_F(SaveData, ReadingAStoredMapLeavesTheGameAlone) {
    const std::string text = RichMap()->ToDocument();
    // Building the map has set current, so both places are emptied first; whatever is found in
    // them afterwards can only come from the parse.
    MapData::current.reset();
    MapData::Records().Clear();
    const auto map = MapData::ParseDocument(text);
    EXPECT_EQ(map->money, Money(12.5, Currency::k));
    EXPECT_EQ(MapData::current, nullptr);
    EXPECT_TRUE(MapData::Records().Empty());
}

TEST_F(SaveData, LoadRepairsMissingRecordsAndKeepsTheRest) {
    // Covers the ways a record can be lacking: a key that is absent, such as level, an explicit
    // null and an empty list. The coins and the tutorial step must come through the repair
    // unchanged.
    store->SetString("data", R"({"coin": 77, "tutorial": 2, "locations": [], "settings": null})");
    GameData::Load();
    const auto& p = *GameData::Instance;
    EXPECT_EQ(p.coin, 77);
    EXPECT_EQ(p.tutorial, 2);
    ASSERT_TRUE(p.settings && p.eventData && p.level && p.luckySpin && p.dailyReward && p.balloon &&
                p.flyingReward);
    EXPECT_TRUE(p.settings->sound && p.settings->music && p.settings->vibrate);
    ASSERT_EQ(p.locations.size(), 1u);  // an empty list would break every tick
    // The document names no location, so the answer comes from the one entry that the repair put
    // into the list.
    EXPECT_EQ(p.GetLastFactoryName(), "pellet");
}

TEST_F(SaveData, UnreadableDocumentsAreKeptUnderABackupKeyAndStartedAnew) {
    // Two kinds of failure: this text is valid JSON with a value of the wrong type, and the next
    // is not JSON at all.
    store->SetString("data", R"({"coin": "lots"})");
    store->SetString("factory_data_pellet", "{not json");
    GameData::Load();
    EXPECT_EQ(GameData::Instance->coin, ConfigsManager::commonConfig->startCoin);
    const auto map = MapData::LoadData("pellet");
    EXPECT_EQ(MapData::current, map);
    EXPECT_EQ(map->towns.size(), 1u);
    // The stamp is the manual clock's time with seven decimals, which makes the backup key
    // predictable. The text is kept exactly as it was, so nothing in it is lost when the new
    // profile takes over.
    EXPECT_EQ(store->GetString("data.unreadable-20260314T090000.0000000"), R"({"coin": "lots"})");
    EXPECT_EQ(store->GetString("factory_data_pellet.unreadable-20260314T090000.0000000"), "{not json");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("data.coin"));
    EXPECT_THAT(errors[1], HasSubstr("factory_data_pellet"));
}

TEST_F(SaveData, LostMapsAreReplacedAndStoredOnesResume) {
    GameData::Load();
    auto map = RichMap();
    MapData::SaveData(*map);
    // Saving also changes the live object: the map is marked offline, and the flag is stored with
    // it.
    EXPECT_TRUE(map->isOffline);
    auto loaded = MapData::LoadData("pellet");
    EXPECT_EQ(loaded->money, map->money);
    EXPECT_TRUE(loaded->isOffline);
    // A finished map is not resumed even though its document is readable. The next load returns a
    // new map with zero money in place of the stored 12.5 k.
    loaded->finished = true;
    MapData::SaveData(*loaded);
    EXPECT_EQ(MapData::LoadData("pellet")->money, Money::zero);
}

TEST_F(SaveData, NewMapStartsItsDayClockAndFirstTownFromACopyOfTheStartStock) {
    const auto map = MapData::CreateNewData("pellet");
    EXPECT_EQ(MapData::current, map);
    EXPECT_EQ(map->crTime, kStart);
    EXPECT_EQ(map->dayClock->nextUpdateDate, kStart.AddMinutes(ConfigsManager::town->dayInGameMin));
    ASSERT_EQ(map->towns.size(), 1u);
    const auto& town = *map->towns[0];
    EXPECT_EQ(town.foeLevels, ConfigsManager::town->enemyFoeStartStatus);
    // The offer rates run parallel to the foe levels, with one rate of zero for each entry.
    EXPECT_EQ(town.offerElixirRates, std::vector<double>(town.foeLevels.size(), 0.0));
    // Copied before the first town's food is raised by 500. If the town shared the configured
    // stock, the configuration would no longer equal this copy, and the second town would start
    // with the extra food.
    const ResourceData start = ConfigsManager::town->startResources;
    map->towns[0]->resources.food += 500;
    EXPECT_EQ(ConfigsManager::town->startResources, start);
    map->UnlockTown(kStart);
    EXPECT_EQ(map->towns[1]->index, 1);
    EXPECT_EQ(map->towns[1]->resources, start);
    EXPECT_EQ(map->GetWorkshopByIndex(1), map->towns[1]);
    // An index outside the list gives null instead of failing; with two towns, 2 is the first one
    // past the end.
    EXPECT_EQ(map->GetWorkshopByIndex(-1), nullptr);
    EXPECT_EQ(map->GetWorkshopByIndex(2), nullptr);
}

// Runs through four states in turn: profile and map present, a store that refuses writes, no map,
// and no profile either. Each step relies on what the one before it left in the store.
TEST_F(SaveData, PauseWritesProfileAndMapTogetherOrNotAtAll) {
    GameData::Load();
    MapData::CreateNewData("pellet");
    GameData::Instance->coin = 9;
    ConfigsManager::OnApplicationPause();
    EXPECT_TRUE(MapData::current->isOffline);
    EXPECT_EQ(GameData::ParseDocument(*store->GetString("data"))->coin, 9);
    EXPECT_TRUE(MapData::ParseDocument(*store->GetString("factory_data_pellet"))->isOffline);

    // The live balance is now 10 while the store holds 9. The failed save must throw and leave the
    // 9 readable.
    GameData::Instance->coin = 10;
    store->SetFailWrites(true);
    EXPECT_THROW(ConfigsManager::OnApplicationQuit(), StoreError);
    store->SetFailWrites(false);
    EXPECT_EQ(GameData::ParseDocument(*store->GetString("data"))->coin, 9);

    MapData::current.reset();  // no map: only the profile
    // The earlier map document has to go first, or the key list could not show that this pause
    // wrote the profile alone.
    store->DeleteKey("factory_data_pellet");
    ConfigsManager::OnApplicationPause();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"data"});
    GameData::Instance.reset();  // no profile: nothing
    store->DeleteKey("data");
    ConfigsManager::OnApplicationPause();
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(SaveData, CoinsLocationsAndTutorial) {
    GameData::Load();
    GameData& p = *GameData::Instance;
    // A refused purchase takes nothing, and a price equal to the whole balance is accepted: 5
    // coins do not buy at 6 but do at 5.
    p.coin = 5;
    EXPECT_FALSE(p.CheckAndSpendCoin(6));
    EXPECT_EQ(p.coin, 5);
    EXPECT_TRUE(p.CheckAndSpendCoin(5));
    EXPECT_EQ(p.coin, 0);

    p.location.clear();
    // This getter also writes: an empty location is filled in with the name of the first one.
    EXPECT_EQ(p.GetCurrentFactoryName(), "pellet");
    EXPECT_EQ(p.location, "Pellet Valley");
    p.location = "Gone Away";  // no longer on the world map: play the first map there is
    EXPECT_EQ(p.GetCurrentFactoryName(), "pellet");

    // The flag is static and is set by other calls, so it is cleared before each act whose effect
    // on it is checked.
    GameData::modified = false;
    EXPECT_FALSE(p.UnlockLocation("Pellet Valley", false));  // owned and unlocked
    // The second argument is the locked state of a new entry. The result tells whether the list
    // changed, which is not the same as the modified flag: the later unlock returns true and
    // leaves the flag alone.
    EXPECT_TRUE(p.UnlockLocation("Quarry Ridge", true));     // appended, locked
    EXPECT_TRUE(GameData::modified);
    EXPECT_TRUE(p.HasUnlockableLocation());
    GameData::modified = false;
    EXPECT_TRUE(p.UnlockLocation("Quarry Ridge", false));  // owned and locked: unlocked quietly
    EXPECT_FALSE(GameData::modified);
    EXPECT_FALSE(p.HasUnlockableLocation());

    MapData::CreateNewData("pellet");  // an older location's map: never gains the next one
    p.level->level = 99;
    ConfigsManager::buildingSlots.clear();
    p.CheckUnlockNextLocation();
    EXPECT_EQ(p.locations.size(), 2u);

    // From 3 the step to 4 stays within the maximum of 5, so the result is false and nothing is
    // marked modified. From 5 the step passes the maximum, which rises to 6, and the result is
    // true.
    p.tutorial = 3;
    p.tutorialMax = 5;
    EXPECT_FALSE(p.IncreaseTutIndex(true));
    EXPECT_EQ(p.tutorial, 4);
    EXPECT_FALSE(GameData::modified);
    p.tutorial = 5;
    EXPECT_TRUE(p.IncreaseTutIndex(false));
    EXPECT_EQ(p.tutorialMax, 6);
    EXPECT_TRUE(GameData::modified);
}

// The location list's go button: refused with its reason, and a refused act changes nothing.
TEST_F(SaveData, GoingToALocationAsksFirst) {
    GameData::Load();
    GameData& p = *GameData::Instance;
    p.location = "Pellet Valley";
    p.UnlockLocation("Quarry Ridge", true);  // gained, still shown locked: it may be entered
    // The order matters: Quarry Ridge is the one case that moves the player, so it comes last.
    // Placed earlier, it would make Pellet Valley a legal destination instead of the place the
    // player is already in.
    const struct {
        const char* name;
        std::optional<Refusal::Code> refused;
    } cases[] = {
        {"Nowhere", Refusal::Code::NoSuchLocation},
        {"Harbor Bay", Refusal::Code::NotOwned},
        {"Pellet Valley", Refusal::Code::AlreadyThere},
        {"Quarry Ridge", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::modified = false;
        const std::string before = p.location;
        const auto check = p.CanGoToLocation(c.name);
        // Called even when the check has refused, to show that the act enforces the rule itself
        // and does not rely on its caller to ask. The check is taken first because a successful
        // move changes its answer.
        p.GoToLocation(c.name);
        if (c.refused) {
            ASSERT_TRUE(check);
            EXPECT_EQ(check->code, *c.refused);
            EXPECT_EQ(p.location, before);
            EXPECT_FALSE(GameData::modified);
        } else {
            EXPECT_FALSE(check);
            EXPECT_EQ(p.location, c.name);
            EXPECT_TRUE(GameData::modified);
        }
    }
    p.location.clear();  // an empty location is the first one's
    ASSERT_TRUE(p.CanGoToLocation("Pellet Valley"));
    EXPECT_EQ(p.CanGoToLocation("Pellet Valley")->code, Refusal::Code::AlreadyThere);
}

TEST_F(SaveData, MapMoneySearchesAndAdvertGate) {
    auto map = MapData::CreateNewData("pellet");
    MapData::modified = false;
    // Adding nothing is not a change and must not mark the map as modified.
    map->AddMoney(Money::zero, "test");
    EXPECT_FALSE(MapData::modified);
    // Amounts in different units are compared by value: 4999 is one short of 5 k, and adding 1
    // makes the purchase possible and leaves exactly zero.
    map->money = Money(4999, Currency::none);
    EXPECT_FALSE(map->CheckAndSpendMoney(Money(5, Currency::k)));
    map->AddMoney(Money(1, Currency::none), "test");
    EXPECT_TRUE(map->CheckAndSpendMoney(Money(5, Currency::k)));
    EXPECT_EQ(map->money, Money::zero);

    map->outMapPoints = {{2000, 0, 0}, {5, 0, 0}, {-5, 0, 0}};
    EXPECT_EQ(map->GetNearestOutMapPoint({0, 0, 0}), Vector3(5, 0, 0));  // first of equals
    // The search has a limited reach. The closest point, at x 2000, is about 1581 away, and the
    // result is a default vector, which a caller cannot tell from a real point at the origin.
    EXPECT_EQ(map->GetNearestOutMapPoint({1500, 0, 1500}), Vector3());
    EXPECT_EQ(MapData::FindNearestBuilding({}, {}), nullptr);

    // Area ids count from 1. From x 2 the area at x 3 is nearer, giving 2; once a town holds area
    // 2 the answer is 1, and with both taken it is 0, meaning none is free.
    ConfigsManager::fightingAreaPos = {{0, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(map->GetNearestFightingArea({2, 0, 0}), 2);
    auto area = std::make_shared<FightingAreaData>();
    area->id = 2;
    map->towns[0]->fightingAreas.push_back(area);
    EXPECT_EQ(map->GetNearestFightingArea({2, 0, 0}), 1);
    area = std::make_shared<FightingAreaData>();
    area->id = 1;
    map->towns[0]->fightingAreas.push_back(area);
    EXPECT_EQ(map->GetNearestFightingArea({2, 0, 0}), 0);

    // With one town and workshopCount at 2 the gate stays shut. Only the name changes before it
    // opens, so the threshold does not hold back every map.
    ConfigsManager::commonConfig->ads.workshopCount = 2;
    EXPECT_FALSE(map->IsShowInterstinialAds());
    map->name = "quarry";
    EXPECT_TRUE(map->IsShowInterstinialAds());
}

TEST_F(SaveData, ElixirOfferWaitsWhileTheWatchedTownIsHostileAndRetiresOldOffers) {
    auto map = MapData::CreateNewData("pellet");
    auto& town = *map->towns[0];
    // Town ids count from 1, so this watches the first entry of the lists below. A foe level of 1
    // makes that town hostile and 0 does not.
    ConfigsManager::town->offerElixirTownId = 1;
    ConfigsManager::town->offerRate = {0.1f, 0.2f};
    ConfigsManager::town->offerShowDelayMins = 3;
    town.foeLevels = {1};
    town.offerElixirRates = {0};
    std::vector<float> offers;
    map->OnElixirOffered.Add([&](float rate) { offers.push_back(rate); });

    map->CreateElixirOffer();
    const auto first = map->offerElixir;
    map->CreateElixirOffer();
    // A second offer does not stack on the first. The old record is flagged as removed, which is
    // how a pass over the record list knows to drop it without running it.
    EXPECT_TRUE(first->removed);

    clock.Advance(TimeSpan::FromMinutes(3));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_TRUE(offers.empty());  // hostile: only rescheduled
    // The hostile town costs one more full delay of 3 minutes, and the offer itself stays in
    // place.
    EXPECT_EQ(map->offerElixir->nextUpdateDate, clock.Now().AddMinutes(3));

    town.foeLevels = {0};
    clock.Advance(TimeSpan::FromMinutes(3));
    map->ProcessFactoryData(clock.Now(), false);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_GE(offers[0], 0.1f);
    EXPECT_LE(offers[0], 0.2f);
    map->offerElixir->Accept();
    // The rate is offered as a float and kept as a double, so it is brought back to float before
    // comparing.
    EXPECT_FLOAT_EQ(static_cast<float>(town.offerElixirRates[0]), offers[0]);

    ConfigsManager::town->offerElixirTownId = 7;  // a town the lists do not know: no offer, no failure
    clock.Advance(TimeSpan::FromMinutes(3));
    map->ProcessFactoryData(clock.Now(), false);
    EXPECT_EQ(offers.size(), 1u);
}

TEST_F(SaveData, SaveDocumentKeys) {
    EXPECT_EQ(SaveDocuments::KindOfKey("data"), DocumentKind::Profile);
    EXPECT_EQ(SaveDocuments::KindOfKey("factory_data_pellet"), DocumentKind::Map);
    // The prefix without a map name after it is not a map key.
    EXPECT_EQ(SaveDocuments::KindOfKey("factory_data_"), DocumentKind::Unknown);
    // A backup must not be taken for the live profile, although its key begins with the same word.
    EXPECT_EQ(SaveDocuments::KindOfKey("data.unreadable-20260101T000000"), DocumentKind::Backup);
    EXPECT_EQ(SaveDocuments::KindOfKey("colour"), DocumentKind::Unknown);
}

// Documents that parse but would crash the game or leave it without a map: refused with the field named,
// kept under a backup key, and started anew.
TEST_F(SaveData, NullRecordsAndOutOfRangeValuesAreRefusedWithTheFieldNamed) {
    GameData::Load();
    auto good = Json::parse(RichMap()->ToDocument());
    good["towns"][0]["buildings"] = Json::array({Json::parse(R"({"id": 1, "name": "Farm"})")});
    // Shows that the base document is accepted, so each changed copy below is refused because of
    // its one change.
    ASSERT_EQ(SaveDocuments::Problem("factory_data_pellet", good.dump()), std::nullopt);
    // Works on a fresh copy each time, so the cases do not add up. The pointer may name a key that
    // is not there yet, such as items, which is then created.
    const auto with = [&](const std::string& pointer, Json value) {
        Json j = good;
        j[Json::json_pointer(pointer)] = std::move(value);
        return j.dump();
    };
    struct Case {
        std::string key, text, says;
    };
    // The expected text is a fragment of the message, enough to pin the path to the field. The
    // number 1e999 is too large for a double and fails while the text is being parsed, so its
    // message gives a line and not a field. A profile level of 0 is refused like -1.
    const Case cases[] = {
        {"factory_data_pellet", "null", "map: expected an object"},
        {"factory_data_pellet", "[]", "map: expected an object"},
        {"factory_data_pellet", with("/dayClock", nullptr), "map.dayClock"},
        {"factory_data_pellet", with("/towns", Json::array({nullptr})), "map.towns[0]"},
        {"factory_data_pellet", with("/towns", Json::array()), "map.towns: expected at least one town"},
        {"factory_data_pellet", with("/name", ""), "map.name"},
        {"factory_data_pellet", with("/towns/0/buildings/0", nullptr), "map.towns[0].buildings[0]"},
        {"factory_data_pellet", with("/towns/0/buildings/0/index", -1), "map.towns[0].buildings[0].index"},
        {"factory_data_pellet", with("/towns/0/buildings/0/items", Json{{"plough", -2}}),
         "map.towns[0].buildings[0].items.plough"},
        {"factory_data_pellet", with("/towns/0/units/0/level", -1), "map.towns[0].units[0].level"},
        {"factory_data_pellet", with("/towns/0/day", -3), "map.towns[0].day"},
        {"factory_data_pellet", "{\"money\": {\"value\": 1e999}}", "line 1"},
        {"data", "null", "data: expected an object"},
        {"data", R"({"level": {"level": -1}})", "data.level.level"},
        {"data", R"({"level": {"level": 0}})", "data.level.level"},
        {"data", R"({"level": {"level": 2, "exp": -5}})", "data.level.exp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const auto problem = SaveDocuments::Problem(c.key, c.text);
        ASSERT_TRUE(problem);
        EXPECT_THAT(*problem, HasSubstr(c.says));
    }

    // Loading keeps the text and starts anew, as for unreadable text.
    store->SetString("data", "null");
    // The document is well formed and fails only on its null town, so this shows that a refused
    // value takes the same route to a backup as broken text.
    store->SetString("factory_data_pellet", with("/towns", Json::array({nullptr})));
    GameData::Load();
    EXPECT_EQ(GameData::Instance->coin, ConfigsManager::commonConfig->startCoin)
        << "a new profile, not an empty one";
    const auto map = MapData::LoadData("pellet");
    EXPECT_EQ(map->towns.size(), 1u);
    EXPECT_EQ(map->name, "pellet");
    EXPECT_EQ(store->GetString("data.unreadable-20260314T090000.0000000"), "null");
    EXPECT_TRUE(store->HasKey("factory_data_pellet.unreadable-20260314T090000.0000000"));
}

// The stamp alone is not unique: the second failure at the same time gets the suffix -2. A
// millisecond later the stamp itself differs, .0010000 in its seven decimals, and no suffix is
// needed.
TEST_F(SaveData, BackupKeysNeverReplaceOneAnother) {
    store->SetString("data", "{broken");
    GameData::Load();
    store->SetString("data", "{broken again");
    GameData::Load();  // in the same tick of the clock
    clock.Advance(TimeSpan::FromMilliseconds(1));
    store->SetString("data", "{and again");
    GameData::Load();
    EXPECT_EQ(store->GetString("data.unreadable-20260314T090000.0000000"), "{broken");
    EXPECT_EQ(store->GetString("data.unreadable-20260314T090000.0000000-2"), "{broken again");
    EXPECT_EQ(store->GetString("data.unreadable-20260314T090000.0010000"), "{and again");
}

TEST_F(SaveData, BonusesAtTheEndOfTheRangeSaturate) {
    GameData::Load();
    MapData::CreateNewData("pellet");
    BuildingData farm;
    farm.name = "Farm";
    // Both ends of the range are tried, as the bonus arithmetic could overflow in either
    // direction. Two of the calls have no expectation of their own and only have to run without
    // overflowing.
    for (const std::int64_t huge :
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        farm.profit = farm.capacity = huge;
        farm.GetWorkingResources(nullptr);  // no overflow: the sanitizer watches
        farm.GetWorkingCost(nullptr);
        EXPECT_FALSE(std::isnan(farm.GetPrice()));
    }
    farm.profit = farm.capacity = std::numeric_limits<std::int64_t>::max();
    EXPECT_GT(farm.GetWorkingResources(nullptr).food, std::int64_t{1} << 50) << "saturated, not wrapped";
    // At the limit there is no room for another 5 percent, so the value stays where it is.
    EXPECT_EQ(ApplyPercentTruncating(std::numeric_limits<std::int64_t>::max(), 5),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ApplyPercentTruncating(10, std::numeric_limits<std::int64_t>::max()),
              std::numeric_limits<std::int64_t>::max());
    // The percentage is added to the value and is not a share of it: 10 and 50 give 15, not 5.
    EXPECT_EQ(ApplyPercentTruncating(10, 50), 15);
}

}  // namespace
}  // namespace thornvale
