// The records the player profile is made of: their document form, their defaults, and the small
// behaviour of the level and lucky spin records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/SettingsData.h"
#include "meta/EventData.h"
#include "meta/MedalData.h"
#include "meta/TimedBonusConfig.h"
#include "meta/TimedBonusData.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/Random.h"

namespace thornvale {
namespace {

const DateTime kMorning = DateTime::FromParts(2026, 3, 4, 5, 6, 7);

// Writes `value`, expects exactly `expected` (names letter for letter, in document order), then checks
// that reading that text back and writing it again changes nothing.
template <class T>
void ExpectDocument(const T& value, const std::string& expected) {
    const std::string once = ToJsonText(value);
    EXPECT_EQ(once, expected);
    EXPECT_EQ(ToJsonText(FromJsonText<T>(once, "data")), once);
}

// Installs a clock and a common configuration, and a profile owning `locations` locations.
class ProfileModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ConfigsManager::commonConfig = std::make_shared<GameCommonConfig>();
        GameData::Instance = std::make_shared<GameData>();
        GameData::modified = false;
        GlobalRandom::Seed(7);
    }
    void TearDown() override {
        ConfigsManager::Reset();
        GameData::Instance.reset();
        GameData::modified = false;
    }
    GameCommonConfig& Common() { return *ConfigsManager::commonConfig; }
    void OwnLocations(int count) {
        GameData::Instance->locations.assign(static_cast<std::size_t>(count), LocationData("L", false));
    }

    ManualClock clock_{kMorning};
    ScopedClock scopedClock_{clock_};
};

TEST_F(ProfileModelsTest, RichRecordsKeepTheirDocumentText) {
    ExpectDocument(LevelData{.level = 4, .rewared = 2, .time = 0.25, .exp = 17},
                   R"({"level":4,"rewared":2,"time":0.25,"exp":17})");
    ExpectDocument(SettingsData{.sound = false, .music = true, .vibrate = false, .noAds = true},
                   R"({"sound":false,"music":true,"vibrate":false,"noAds":true})");
    ExpectDocument(MedalData{.name = "medal_gold", .quantity = 3}, R"({"name":"medal_gold","quantity":3})");

    EventData events;
    events.lastTimeActive = kMorning;
    events.crIssues = {{2, EventData::Status::Actived, -1}, {5, EventData::Status::WaitResult, 1}};
    events.activedIssues = {0, 2, 5};
    events.lastIssue = EventData::IssueData(0, EventData::Status::WaitResult, 0);
    ExpectDocument(events,
                   R"({"lastTimeActive":"2026-03-04T05:06:07.0000000",)"
                   R"("crIssues":[{"issue":2,"status":1,"option":-1},{"issue":5,"status":2,"option":1}],)"
                   R"("activedIssues":[0,2,5],"lastIssue":{"issue":0,"status":2,"option":0}})");
    events.lastIssue.reset();
    EXPECT_EQ(FromJsonText<EventData>(ToJsonText(events), "data").lastIssue, std::nullopt);

    DailyRewardData daily;
    daily.nextDate = kMorning;
    daily.day = 3;
    ExpectDocument(daily, R"({"nextDate":"2026-03-04T05:06:07.0000000","day":3})");

    LuckySpinData spin;
    spin.rdIndex = 4;
    spin.turn = 2;
    spin.regenTurn = 0.75;
    spin.lastOnlineDate = kMorning;
    spin.enabled = true;
    spin.online = true;
    ExpectDocument(spin, R"({"rdIndex":4,"turn":2,"regenTurn":0.75,)"
                         R"("lastOnlineDate":"2026-03-04T05:06:07.0000000","enabled":true,"online":true})");

    const std::string flight = R"({"nextSpawnDate":"2026-03-04T05:06:07.0000000",)"
                               R"("spawnDate":"2026-03-04T04:00:00.5000000","startY":0.5,"endY":0.125,)"
                               R"("rdIndex":321})";
    const auto fill = [](FlightData& f) {
        f.nextSpawnDate = kMorning;
        f.spawnDate = DateTime::FromParts(2026, 3, 4, 4, 0, 0, 500);
        f.startY = 0.5;
        f.endY = 0.125;
        f.rdIndex = 321;
    };
    BalloonData balloon;
    fill(balloon);
    ExpectDocument(balloon, flight);
    FlyingRewardData flying;
    fill(flying);
    ExpectDocument(flying, flight);
}

TEST_F(ProfileModelsTest, NewRecordsStartFromTheirDefaults) {
    EXPECT_EQ(ToJsonText(LevelData{}), R"({"level":1,"rewared":1,"time":0.0,"exp":0})");
    EXPECT_EQ(ToJsonText(SettingsData{}), R"({"sound":true,"music":true,"vibrate":true,"noAds":false})");
    // A profile stored before the "no ads" choice existed keeps the adverts' break cards.
    EXPECT_FALSE(FromJsonText<SettingsData>(R"({"sound":true,"music":true,"vibrate":true})", "data").noAds);
    EXPECT_EQ(ToJsonText(EventData{}),
              R"({"lastTimeActive":"0001-01-01T00:00:00.0000000","crIssues":[],"activedIssues":[],)"
              R"("lastIssue":null})");
    EXPECT_EQ(EventData::IssueData{}.option, -1);

    // The first daily gift waits for midnight, even when the profile is made a minute before it.
    const DailyRewardData daily(DateTime::FromParts(2026, 3, 4, 23, 59));
    EXPECT_EQ(daily.nextDate, DateTime::FromParts(2026, 3, 5));
    EXPECT_EQ(daily.day, 0);

    Common().luckySpin.turnStart = 2;
    Common().luckySpin.points = {10, 20, -50};
    const LuckySpinData spin(kMorning);
    EXPECT_EQ(spin.turn, 2);
    EXPECT_EQ(spin.lastOnlineDate, kMorning);
    EXPECT_GE(spin.rdIndex, 0);
    EXPECT_LT(spin.rdIndex, 3);
    EXPECT_EQ(spin.regenTurn, 0);
    EXPECT_FALSE(spin.enabled || spin.online);

    Common().balloon.cooldown = 90;
    Common().flyingReward.cooldown = 30;
    const BalloonData balloon(kMorning);
    const FlyingRewardData flying(kMorning);
    EXPECT_EQ(balloon.nextSpawnDate, kMorning.AddSeconds(90));
    EXPECT_EQ(flying.nextSpawnDate, kMorning.AddSeconds(30));
    EXPECT_EQ(flying.spawnDate, DateTime::MinValue());
    EXPECT_EQ(flying.rdIndex, -1);
    EXPECT_EQ(balloon.rdIndex, -1);
    EXPECT_EQ(flying.startY, 0);

    ConfigsManager::commonConfig.reset();
    EXPECT_THROW(LuckySpinData{kMorning}, std::logic_error);
}

TEST_F(ProfileModelsTest, WrongValuesAreRejectedWithTheirPath) {
    struct Case {
        std::function<void()> read;
        std::string path;
    };
    const std::vector<Case> cases = {
        {[] { FromJsonText<LevelData>(R"({"rewared":"1"})", "data"); }, "data.rewared"},
        {[] { FromJsonText<LevelData>(R"({"exp":1.5})", "data"); }, "data.exp"},
        {[] { FromJsonText<SettingsData>(R"({"vibrate":1})", "data"); }, "data.vibrate"},
        {[] { FromJsonText<EventData>(R"({"crIssues":[{"status":1},{"status":3}]})", "data"); },
         "data.crIssues[1].status"},
        {[] { FromJsonText<EventData>(R"({"lastIssue":{"option":"none"}})", "data"); },
         "data.lastIssue.option"},
        {[] { FromJsonText<EventData>(R"({"activedIssues":{}})", "data"); }, "data.activedIssues"},
        {[] { FromJsonText<LuckySpinData>(R"({"lastOnlineDate":"yesterday"})", "data"); },
         "data.lastOnlineDate"},
        {[] { FromJsonText<DailyRewardData>(R"({"day":true})", "data"); }, "data.day"},
        {[] { FromJsonText<FlyingRewardData>(R"({"startY":"top"})", "data"); }, "data.startY"},
        {[] { FromJsonText<BalloonData>(R"({"nextSpawnDate":5})", "data"); }, "data.nextSpawnDate"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "accepted a wrong value at " << c.path;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

TEST_F(ProfileModelsTest, LevelGainsExperienceUpToTheTableAndTheCap) {
    Common().level.expPerLevel = {10, 20};
    Common().level.levelPerLocation = 5;
    struct Case {
        int locations, level, exp, add;
        int wantLevel, wantExp;
        bool wantCanUpgrade;
    };
    const std::vector<Case> cases = {
        {1, 1, 0, 4, 1, 4, false},           // below the table's amount
        {1, 1, 8, 5, 1, 10, true},           // capped at the amount, which allows the level-up
        {1, 3, 19, 1, 3, 20, true},          // levels past the table use its last entry
        {1, 5, 0, 1, 5, 0, false},           // at the cap experience is held at 0
        {1, 7, 3, 1, 5, 0, false},           // above the cap (a location lost to a bad save) is pinned to it
        {2, 5, 0, 1, 5, 1, false},           // a second location lifts the cap
        {1, 2, 5, 2147483647, 2, 20, true},  // a huge gain is capped, not overflowed
    };
    for (const Case& c : cases) {
        OwnLocations(c.locations);
        GameData::modified = false;
        LevelData data{.level = c.level, .rewared = 1, .time = 0, .exp = c.exp};
        data.AddExp(c.add);
        EXPECT_EQ(data.level, c.wantLevel) << "level " << c.level << " +" << c.add;
        EXPECT_EQ(data.exp, c.wantExp) << "level " << c.level << " +" << c.add;
        EXPECT_EQ(data.CanUpgradeLevel(), c.wantCanUpgrade) << "level " << c.level << " +" << c.add;
        EXPECT_TRUE(GameData::modified);
    }

    EXPECT_FALSE(LevelData{}.HasReward());
    EXPECT_TRUE((LevelData{.level = 3, .rewared = 2}).HasReward());
    OwnLocations(3);
    EXPECT_EQ(LevelData{}.GetLevelMax(), 15);
}

class LuckySpinTest : public ProfileModelsTest {
  protected:
    void SetUp() override {
        ProfileModelsTest::SetUp();
        Common().luckySpin.turnMax = 3;
        Common().luckySpin.cooldownSec = 600;
        Common().luckySpin.points = {10, -50, 0};
    }
    LuckySpinData OnlineWithTurns(int turns) {
        LuckySpinData spin(kMorning);
        spin.turn = turns;
        spin.SetOnline();
        return spin;
    }
};

TEST_F(LuckySpinTest, PlayTimeRegeneratesTurnsUpToTheMaximum) {
    LuckySpinData spin = OnlineWithTurns(1);
    EXPECT_TRUE(spin.enabled);
    clock_.Advance(TimeSpan::FromMinutes(25));
    EXPECT_DOUBLE_EQ(spin.UpdateTurn(), 0.5);
    EXPECT_EQ(spin.turn, 3);
    EXPECT_EQ(spin.lastOnlineDate, kMorning.AddSeconds(1200));

    // Full: an hour of play gives nothing and keeps the stored progress.
    clock_.Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(spin.UpdateTurn(), 0);
    EXPECT_EQ(spin.turn, 3);
    EXPECT_DOUBLE_EQ(spin.regenTurn, 0.5);

    // A rewarded video's excess is lowered to the maximum at the next check.
    spin.turn = 7;
    EXPECT_EQ(spin.UpdateTurn(), 0);
    EXPECT_EQ(spin.turn, 3);
}

TEST_F(LuckySpinTest, TimeAwayAndRepeatedSwitchesKeepProgressHonest) {
    LuckySpinData spin = OnlineWithTurns(0);
    EXPECT_FALSE(spin.enabled);
    clock_.Advance(TimeSpan::FromSeconds(300));
    // Entering another map while online goes on counting from where it was.
    spin.SetOnline();
    EXPECT_DOUBLE_EQ(spin.UpdateTurn(), 0.5);

    spin.SetOffline();
    EXPECT_DOUBLE_EQ(spin.regenTurn, 0.5);
    EXPECT_FALSE(spin.online);
    // A quit right after a pause does not lose the banked progress.
    spin.SetOffline();
    EXPECT_DOUBLE_EQ(spin.regenTurn, 0.5);

    // A day away regenerates nothing; the banked half turn completes after five minutes of play.
    clock_.Advance(TimeSpan::FromDays(1));
    spin.SetOnline();
    EXPECT_EQ(spin.turn, 0);
    clock_.Advance(TimeSpan::FromSeconds(300));
    EXPECT_DOUBLE_EQ(spin.UpdateTurn(), 0);
    EXPECT_EQ(spin.turn, 1);

    // A clock set back gives no negative progress.
    clock_.Advance(TimeSpan::FromHours(-2));
    EXPECT_EQ(spin.UpdateTurn(), 0);
    EXPECT_EQ(spin.turn, 1);
}

TEST_F(LuckySpinTest, SpinningSpendsATurnAndPaysTheDrawnSegment) {
    LuckySpinData spin = OnlineWithTurns(0);
    EXPECT_EQ(spin.UseTurn(), 0);
    EXPECT_EQ(spin.turn, 0);

    // From full, the spin restarts the regeneration clock.
    spin.turn = 3;
    spin.rdIndex = 1;
    clock_.Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(spin.UseTurn(), -50);
    EXPECT_EQ(spin.turn, 2);
    EXPECT_EQ(spin.lastOnlineDate, clock_.Now());
    EXPECT_GE(spin.rdIndex, 0);
    EXPECT_LT(spin.rdIndex, 3);

    // A segment beyond a wheel that has since shrunk pays nothing.
    spin.rdIndex = 9;
    EXPECT_EQ(spin.UseTurn(), 0);
    EXPECT_EQ(spin.turn, 1);
}

}  // namespace
}  // namespace thornvale
