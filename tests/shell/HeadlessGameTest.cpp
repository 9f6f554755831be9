// The game run headless on the shipped maps: loading, coming back after time away, repeatable runs, and a
// short greedy game on every map of the world map.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/GameCommonConfig.h"
#include "meta/AnalyticsManager.h"
#include "platform/EventLogSink.h"
#include "shell/GameShell.h"
#include "shell/SceneMapHost.h"
#include "shell/SimDriver.h"
#include "shell/SimReport.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

class HeadlessGame : public GameFixture {
  protected:
    // Runs frames of 1/30 s until the shell has loaded its map.
    void Load(GameShell& shell) {
        shell.InitFactory();
        for (int i = 0; i < 100 && shell.IsLoading(); ++i) {
            clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
            shell.Frame();
            shell.AfterFrame();
        }
        ASSERT_FALSE(shell.IsLoading());
    }
    // The whole store as one text, to compare two runs.
    std::string StoreText() const {
        std::string all;
        for (const auto& key : store->Keys()) all += key + "=" + *store->GetString(key) + "\n";
        return all;
    }
};

TEST_F(HeadlessGame, ANewMapIsBuiltFromTheShippedScene) {
    SceneMapHost scenes;
    GameShell shell(scenes, {});
    Load(shell);
    const auto& map = MapData::current;
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name, "pellet");
    EXPECT_FALSE(ConfigsManager::buildingSlots.empty());
    EXPECT_GE(ConfigsManager::fightingAreaPos.size(),
              static_cast<std::size_t>(ConfigsManager::combat->maxNumOfFighingArea));
    EXPECT_FALSE(map->path.points.empty());
    EXPECT_FALSE(map->outMapPoints.empty());
    const auto town = TownData::Current();
    ASSERT_TRUE(town);
    for (std::size_t i = 0; i < ConfigsManager::buildingSlots.size(); ++i)
        EXPECT_EQ(town->GetBuildingBySlot(static_cast<int>(i)) != nullptr,
                  ConfigsManager::buildingSlots[i]->unlocked)
            << "slot " << i;
    ASSERT_TRUE(town->GetBuildingHome());
}

TEST_F(HeadlessGame, ComingBackAfterTwoHoursShiftsTheRecordsAndOffersTheOfflineReward) {
    SimOptions options;
    options.seconds = 120;
    options.fps = 10;
    options.greedy = true;
    SceneMapHost scenes;
    SimDriver(scenes, options).Run(clock);  // ends with the quit hook
    const auto before = MapData::current->dayClock->nextUpdateDate.Get();
    const auto storedText = store->GetString("factory_data_pellet");
    ASSERT_TRUE(storedText);

    // A restart: nothing survives but the store.
    ResetStatics();
    Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
    ASSERT_TRUE(ConfigsManager::LoadAll().complete);
    Preferences::Install(store);
    clock.Advance(TimeSpan::FromHours(2));
    std::vector<double> offers;
    ShellPopups popups;
    popups.offlineReward = [&](double hours) { offers.push_back(hours); };
    SceneMapHost scenesAgain;
    GameShell shell(scenesAgain, popups);
    Load(shell);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NEAR(offers[0],
                std::min(2.0, static_cast<double>(ConfigsManager::commonConfig->offline.maxTimeHour2)), 0.01);
    // The day clock was frozen while away: it is due two hours (plus the load's frames) later than stored.
    EXPECT_NEAR((MapData::current->dayClock->nextUpdateDate.Get() - before).TotalHours(), 2.0, 0.01);
    const auto town = TownData::Current();
    const ResourceData offline = town->GetOfflineResources(offers[0]);
    EXPECT_TRUE(offline > 0) << "two hours away earn something";
}

TEST_F(HeadlessGame, AScriptedRunGivesTheSameStoreForTheSameSeed) {
    const auto run = [&] {
        ResetStatics();
        Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
        EXPECT_TRUE(ConfigsManager::LoadAll().complete);
        store = std::make_shared<MemoryPreferenceStore>();
        Preferences::Install(store);
        clock.Set(kStart);
        GlobalRandom::Seed(42);
        SimOptions options;
        options.seconds = 3600;
        options.fps = 5;
        options.greedy = true;
        options.script = SimScript::Parse(R"({"at": 30, "do": "Research", "item": "elixir"})");
        SceneMapHost scenes;
        SimDriver(scenes, options).Run(clock);
        return StoreText();
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    EXPECT_NE(first.find("factory_data_pellet"), std::string::npos);
}

TEST_F(HeadlessGame, AGreedyEveningSellsTheMarketStockAndTakesQuestsEventsAndTheDailyGift) {
    // Three hours from 22:30, so the first daily gift (due at midnight) falls inside the run.
    clock.Advance(DateTime::FromParts(2026, 3, 14, 22, 30) - clock.Now());
    SimOptions options;
    options.seconds = 3 * 3600;
    options.fps = 5;
    options.greedy = true;
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);

    const auto profile = GameData::ParseDocument(*store->GetString("data"));
    const auto map = MapData::ParseDocument(*store->GetString("factory_data_pellet"));
    ASSERT_TRUE(profile && map && !map->towns.empty());
    const auto& town = *map->towns.front();
    EXPECT_GE(profile->dailyReward->day, 1);
    EXPECT_FALSE(profile->eventData->activedIssues.empty());
    EXPECT_GE(driver.Counters().eventsChosen, 1);
    EXPECT_GE(driver.Counters().medalsActivated, 1) << "a quest stage grants a medal, and the player uses it";
    EXPECT_TRUE(
        std::any_of(town.quests.begin(), town.quests.end(), [](const auto& q) { return q->level > 0; }));

    // Customers came and the cargo the workers brought to the market did not pile up.
    int customers = 0;
    for (const auto& unit : town.units) customers += unit->name == "Customer" ? 1 : 0;
    EXPECT_GT(customers, 0);
    std::shared_ptr<BuildingData> market;
    for (const auto& building : town.buildings)
        if (building->name == "Market") market = building;
    ASSERT_TRUE(market);
    EXPECT_LT(market->resources.cargo, 100);
    EXPECT_GT(town.resources.gold, 0);
    EXPECT_EQ(map->money.value, 0.0);  // no rule adds to the map's money
}

// The first map's neighbour raids, its raiders grow by merging and occupy, and the greedy player's
// warriors answer: every part of it shows in the per-minute report and in the summary.
TEST_F(HeadlessGame, AGreedyHourOfPelletShowsRaidsFightsDeathsLootOccupationsAndMerges) {
    SimOptions options;
    options.seconds = 3600;
    options.fps = 10;
    options.greedy = true;
    std::ostringstream csv;
    options.csv = &csv;
    GlobalRandom::Seed(1);
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);

    const FightLog& fights = driver.Fights();
    EXPECT_GE(fights.fights, 10) << "raids come every few minutes";
    EXPECT_GT(fights.won, 0);
    EXPECT_GT(fights.unitsDied, 0);
    EXPECT_GT(fights.lootGold + fights.lootFood, 0);
    EXPECT_GT(fights.occupations, 0);
    EXPECT_GT(fights.enemyMerges, 0) << "the neighbour's warriors merge";

    // The last minute's row carries the run's totals under their own columns.
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
        return cells;
    };
    std::istringstream lines(csv.str());
    std::string header, row, last;
    std::getline(lines, header);
    while (std::getline(lines, row)) last = row;
    const auto names = split(header), cells = split(last);
    ASSERT_EQ(names.size(), cells.size());
    const auto cell = [&](const std::string& name) {
        const auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? std::string("missing")
                                 : cells[static_cast<std::size_t>(it - names.begin())];
    };
    EXPECT_EQ(cell("fights_lost"), std::to_string(fights.lost));
    EXPECT_EQ(cell("occupations"), std::to_string(fights.occupations));
    EXPECT_NE(cell("occupied"), "missing");
    EXPECT_EQ(cell("enemy_merges"), std::to_string(fights.enemyMerges));
    EXPECT_EQ(cell("merges_after_fights"), std::to_string(fights.mergesAfterFights));

    SimReport report({});
    report.SetFightLog(&fights);
    std::ostringstream summary;
    report.WriteSummary(summary);
    EXPECT_NE(summary.str().find("occupations: " + std::to_string(fights.occupations)), std::string::npos);
    EXPECT_NE(summary.str().find("enemy merges: " + std::to_string(fights.enemyMerges)), std::string::npos);
    EXPECT_NE(summary.str().find(" occupies "), std::string::npos);
    EXPECT_NE(summary.str().find(" merge into level "), std::string::npos);
}

// Rewards are counted in hours of the town's production, and that figure counts every worker as if it
// worked without a break; the shipped rates must turn it into minutes of real play.
TEST_F(HeadlessGame, RewardsSizedByTheHourlyProductionPayMinutesOfPlayAndNobodyLeavesUnpaid) {
    SimOptions options;
    options.seconds = 30 * 60;
    options.fps = 10;
    options.greedy = true;
    GlobalRandom::Seed(1);
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);
    const auto& sizes = driver.Balance().rewardsAt30;
    ASSERT_GT(sizes.productionHour, 60) << "the hourly figure is worth more than an hour of play";
    EXPECT_LE(sizes.topSpin, 30) << "the best spin pays at most half an hour of play";
    // Near the targets (2 h away: 30 to 60 minutes of play, 8 h: 90 to 150), with room for the noise of
    // one seed: a rate off by a factor of ten is far outside.
    EXPECT_GE(sizes.offline2h, 20);
    EXPECT_LE(sizes.offline2h, 90);
    EXPECT_GT(sizes.offline8h, sizes.offline2h);
    EXPECT_LE(sizes.offline8h, 220);
    EXPECT_EQ(driver.Balance().unpaidLeft, 0) << "the player keeps the next dawn's upkeep";
}

// A player who has gained the next location goes there through the location list's query and act; the
// run then plays the new map, and the old one is saved as it was left.
TEST_F(HeadlessGame, TheGreedyPlayerTravelsToTheLocationItGainedAndPlaysItsMap) {
    GameData::Load();
    GameData& profile = *GameData::Instance;
    profile.location = "Pellet Valley";
    profile.UnlockLocation("Quarry Ridge", true);  // gained; the list still shows it locked
    SimOptions options;
    options.seconds = 60;
    options.fps = 4;
    options.greedy = true;
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);

    ASSERT_TRUE(MapData::current);
    EXPECT_EQ(MapData::current->name, "quarry");
    EXPECT_EQ(profile.location, "Quarry Ridge");
    EXPECT_TRUE(store->GetString("factory_data_pellet")) << "the map left behind is saved";
    const auto& journal = driver.Journal();
    const auto arrived = std::find_if(journal.begin(), journal.end(), [](const std::string& line) {
        return line.find("arrived on map quarry") != std::string::npos;
    });
    ASSERT_NE(arrived, journal.end());
    // The player goes on playing there: the first building of the quarry is placed.
    EXPECT_TRUE(std::any_of(arrived, journal.end(), [](const std::string& line) {
        return line.find("build Terrace") != std::string::npos;
    }));
    std::ostringstream balance;
    driver.Balance().Write(balance);
    EXPECT_NE(balance.str().find("travel: quarry at minute 0"), std::string::npos) << balance.str();
}

TEST_F(HeadlessGame, EveryShippedMapLoadsItsSceneAndPlaysTenGreedyMinutes) {
    const auto maps = KnownMaps();
    ASSERT_GE(maps.size(), 3u);
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        ResetStatics();
        Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
        ASSERT_TRUE(ConfigsManager::LoadAll().complete);
        store = std::make_shared<MemoryPreferenceStore>();
        Preferences::Install(store);
        clock.Set(kStart);
        GlobalRandom::Seed(7);
        errors.clear();
        SimOptions options;
        options.seconds = 600;
        options.fps = 4;
        options.greedy = true;
        options.map = name;
        SceneMapHost scenes;
        SimDriver driver(scenes, options);
        driver.Run(clock);

        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        ASSERT_TRUE(MapData::current);
        EXPECT_EQ(MapData::current->name, name);
        EXPECT_GE(ConfigsManager::buildingSlots.size(), 12u);
        EXPECT_FALSE(MapData::current->outMapPoints.empty());
        // The greedy player found something to build on every map.
        std::size_t placed = 0;
        for (const auto& building : TownData::Current()->buildings)
            if (!ConfigsManager::buildingSlots.at(static_cast<std::size_t>(building->id))->unlocked) ++placed;
        EXPECT_GE(placed, 3u);
        EXPECT_TRUE(store->GetString("factory_data_" + name));
    }

    SimOptions unknown;
    unknown.map = "nowhere";
    SceneMapHost scenes;
    EXPECT_THROW(SimDriver(scenes, unknown).Run(clock), std::invalid_argument);
}

TEST_F(HeadlessGame, AScriptsRefusedLinesAreJournalledWithTheirReasonAndCounted) {
    SimOptions options;
    options.seconds = 60;
    options.fps = 5;
    options.script = SimScript::Parse(
        "{\"at\": 1, \"do\": \"Research\", \"item\": \"attack\"}\n"
        "{\"at\": 2, \"do\": \"UnlockBuilding\", \"slot\": 99}\n"
        "{\"at\": 2, \"do\": \"UnlockBuilding\", \"slot\": 1}\n"
        "{\"at\": 2, \"do\": \"FinishUnlockBuilding\", \"slot\": 1}\n"
        "{\"at\": 3, \"do\": \"MergeUnits\", \"unit_id\": 1, \"other_id\": 1}\n"
        "{\"at\": 4, \"do\": \"FireUnit\", \"unit_id\": 1}\n"
        "{\"at\": 5, \"do\": \"UpLevel\"}\n"
        "{\"at\": 6, \"do\": \"ClaimQuest\", \"name\": \"Moat\"}\n"
        "{\"at\": 6, \"do\": \"ReceiveDailyReward\"}\n"
        "{\"at\": 6, \"do\": \"StartLuckySpin\"}\n"
        "{\"at\": 6, \"do\": \"StartLuckySpin\"}\n"
        "{\"at\": 6, \"do\": \"CatchFlyingReward\"}\n"
        "{\"at\": 6, \"do\": \"ChooseEventOption\", \"issue\": 40, \"option\": 0}\n"
        "{\"at\": 6, \"do\": \"ActiveMedal\", \"name\": \"medal_gold\"}\n");
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);
    const auto& refusals = driver.Refusals();
    ASSERT_EQ(refusals.size(), 11u);
    EXPECT_EQ(refusals[0].line, 1);
    EXPECT_EQ(refusals[0].refusal.code, Refusal::Code::RequirementNotMet);
    EXPECT_EQ(refusals[1].refusal.code, Refusal::Code::NoSuchSlot);
    EXPECT_EQ(refusals[2].refusal.code, Refusal::Code::SameUnit);
    EXPECT_EQ(refusals[3].refusal.code, Refusal::Code::NotAWarrior) << "unit 1 is the farm's first farmer";
    EXPECT_EQ(refusals[4].refusal.code, Refusal::Code::NotEnoughExperience);
    // The claims: a new profile holds one spin turn, and nothing else is due in its first minute.
    const Refusal::Code claims[] = {Refusal::Code::NoSuchQuest, Refusal::Code::NotReady,
                                    Refusal::Code::NoTurn,      Refusal::Code::NothingCaught,
                                    Refusal::Code::NotOffered,  Refusal::Code::NoMedal};
    for (std::size_t i = 0; i < std::size(claims); ++i)
        EXPECT_EQ(refusals[5 + i].refusal.code, claims[i]) << i;
    const auto& journal = driver.Journal();
    const auto line = std::find_if(journal.begin(), journal.end(), [](const std::string& l) {
        return l.find("line 2 UnlockBuilding") != std::string::npos;
    });
    ASSERT_NE(line, journal.end());
    EXPECT_NE(line->find("refused: there is no slot 99"), std::string::npos) << *line;
    EXPECT_NE(std::find_if(journal.begin(), journal.end(),
                           [](const std::string& l) {
                               return l.find("unit 1 Farmer level 0 added") != std::string::npos;
                           }),
              journal.end());
}

TEST_F(HeadlessGame, TheGreedyPolicyOnlyMakesMovesTheGameCarriesOut) {
    const auto sink = std::make_shared<MemoryEventLogSink>();
    AnalyticsManager::InstallSink(sink);
    SimOptions options;
    options.seconds = 1200;
    options.fps = 5;
    options.greedy = true;
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);
    const auto count = [](const auto& lines, const std::string& what) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    // Every move the policy journals is an act that took effect and logged its gameplay event.
    const auto& journal = driver.Journal();
    const auto& events = sink->Lines();
    EXPECT_GT(count(journal, "s build "), 0);
    EXPECT_EQ(count(journal, "s build "), count(events, "\"unlock_building\""));
    EXPECT_EQ(count(journal, "s upgrade "), count(events, "\"upgrade_building\""));
    EXPECT_EQ(count(journal, "s hire "), count(events, "\"hire_unit\""));
    AnalyticsManager::InstallSink(nullptr);
}

TEST_F(HeadlessGame, ALostMapIsReportedAndStopsTheRun) {
    {
        SceneMapHost scenes;
        GameShell shell(scenes, {});
        Load(shell);
        const auto town = TownData::Current();
        town->resources.food = -1000;
        town->loseDay = 1;
        town->day = 5;
        shell.Pause();
    }
    MapData::current.reset();
    MapData::Records().Clear();
    SimOptions options;
    options.start = clock.Now();
    options.seconds = 900;  // past the next dawn
    options.fps = 5;
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);
    EXPECT_TRUE(driver.MapLost());
    ASSERT_FALSE(driver.Journal().empty());
    EXPECT_NE(driver.Journal().back().find("the map is lost on day 6; the run stops"), std::string::npos)
        << driver.Journal().back();
    std::ostringstream summary;
    SimReport({}).WriteSummary(summary);
    EXPECT_NE(summary.str().find("map pellet, LOST on day 6"), std::string::npos) << summary.str();

    // The next start says why it begins a new map.
    const auto next = MapData::LoadData("pellet");
    EXPECT_FALSE(next->finished);
}

TEST_F(HeadlessGame, ARunThatWouldLeaveTheCalendarIsRefused) {
    SimOptions options;
    options.start = kStart;
    EXPECT_EQ(SimDriver::Problem(options), std::nullopt);
    options.start = *DateTime::Parse("9999-12-30T00:00:00");
    ASSERT_TRUE(SimDriver::Problem(options));
    EXPECT_NE(SimDriver::Problem(options)->find("would pass"), std::string::npos);
    options.start = kStart;
    options.awayHours = 24.0 * 365 * 9000;
    EXPECT_TRUE(SimDriver::Problem(options));
    options.awayHours.reset();
    options.seconds = 1e300;
    EXPECT_TRUE(SimDriver::Problem(options));
}

}  // namespace
}  // namespace thornvale
