// The player's claims on quests, gifts, the wheel, flying rewards, events and medals: each query says why a
// claim is refused, a refused act changes nothing, and a claim that passes pays once.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameCommonConfig.h"
#include "meta/EventConfig.h"
#include "support/FixtureTown.h"
#include "town/BuffData.h"
#include "town/QuestConfig.h"

namespace thornvale {
namespace {

using Code = Refusal::Code;

// The case tables use lambdas outside the class, so the members they touch are public here, with
// clock and town re-exported from the base.
class Claims : public FixtureTown {
  public:
    using FixtureTown::clock;
    using FixtureTown::town;

    void SetUp() override {
        FixtureTown::SetUp();
        // Taken after the base set-up, and again on each call, so that it is the profile the
        // current case plays on.
        profile = GameData::Instance;
        auto& common = *ConfigsManager::commonConfig;
        // Two gifts, for days 0 and 1, so day 2 is past the end of the list.
        common.dailyRewards = {{0, 5}, {0, 10}};
        common.luckySpin.points = {3};
        // With a single segment the random draw has only one possible result.
        common.luckySpin.rewardRate = 1;
        common.medals["medal_gold"] = std::make_shared<BuffConfig>(BuffConfig{BuffType::X2Gold, 1800});
        common.flyingReward.duration = 20;
        common.flyingReward.buffDuration = 300;

        ConfigsManager::quests.clear();
        auto quest = std::make_shared<QuestConfig>();
        quest->type = QuestConfig::QuestType::UnlockBuilding;
        // One stage that needs one building: a single Farm makes the quest claimable, and a single
        // claim finishes it.
        quest->requirements = {1};
        quest->sortingOrders = {0};
        quest->rewards = {ResourceData{.gold = 100}};
        ConfigsManager::quests["Farm"] = quest;

        auto event = std::make_shared<EventConfig>();
        event->condition.type = QuestConfig::QuestType::UnlockBuilding;
        event->condition.building = kFarm;
        // Options 0 and 1 exist and 2 does not; -1 closes the event without choosing.
        event->options = {{}, {}};
        event->results = {{ResourceData{.gold = 10}, "ten"}, {ResourceData{.gold = 20}, "twenty"}};
        ConfigsManager::events["pellet"] = {event};

        profile->coin = 0;
        profile->luckySpin->turn = 0;
        profile->medals = {{"medal_gold", 0}};
    }

    // Everything a claim could pay or spend.
    Json Stock() const {
        // Compares the full documents of profile and town, not just the coin, so a change to any
        // field they write shows up. State kept out of the documents is not seen.
        Json stock;
        WriteJsonValue(stock["profile"], *profile);
        WriteJsonValue(stock["town"], *town);
        return stock;
    }

    // Lands exactly on nextDate, so the cases also fix that the gift is ready at that moment and
    // not only after it.
    void AtMidnight() { clock.Advance(profile->dailyReward->nextDate - clock.Now()); }
    void FarmBuilt() { Build(kFarm); }  // counts for the quest, and offers the event
    // SetActive must come before the 20 seconds of flight are over. A failed ASSERT_TRUE leaves
    // only this helper, and the calling case goes on.
    void FlightCaught() {
        profile->flyingReward->Spawn();
        ASSERT_TRUE(profile->flyingReward->SetActive());
    }

    std::shared_ptr<GameData> profile;
};

// One claim as three steps: `setUp` brings the state about, `check` asks, and `act` claims without
// looking at the answer. An empty Check means the claim may go ahead. The first test expects
// `refused` before the act, the second after it.
struct ClaimCase {
    const char* name;
    std::function<void(Claims&)> setUp;
    std::function<Check(Claims&)> check;
    std::function<void(Claims&)> act;
    Code refused;  // the answer of a claim that cannot go ahead
};

const std::function<Check(Claims&)> kQuest = [](Claims& t) { return t.town->CanClaimQuest("Farm"); };
const std::function<void(Claims&)> kClaimQuest = [](Claims& t) { t.town->ClaimQuest("Farm"); };
const std::function<Check(Claims&)> kGift = [](Claims& t) { return t.profile->CanReceiveDailyReward(); };
const std::function<void(Claims&)> kTakeGift = [](Claims& t) { t.profile->ReceiveDailyReward(); };
const std::function<Check(Claims&)> kSpin = [](Claims& t) { return t.profile->CanStartLuckySpin(); };
const std::function<void(Claims&)> kDoSpin = [](Claims& t) { t.profile->StartLuckySpin(); };
const std::function<Check(Claims&)> kFlight = [](Claims& t) { return t.profile->CanReceiveFlyingReward(); };
const std::function<void(Claims&)> kTakeFlight = [](Claims& t) { t.profile->ReceiveFlyingReward(false); };
const std::function<Check(Claims&)> kMedal = [](Claims& t) { return t.profile->medals[0].CanActive(); };
const std::function<void(Claims&)> kUseMedal = [](Claims& t) { t.profile->medals[0].Active(); };

// The numbers are captured by value, because the parameters are gone when the returned function
// runs.
std::function<Check(Claims&)> Option(int issue, int option) {
    return [=](Claims& t) { return t.profile->eventData->CanChooseOption(issue, option); };
}
std::function<void(Claims&)> Choose(int issue, int option) {
    return [=](Claims& t) { t.profile->eventData->ChooseOption(issue, option); };
}

TEST_F(Claims, EachRefusedClaimAnswersWhyAndItsActChangesNothing) {
    const auto none = [](Claims&) {};
    const ClaimCase cases[] = {
        {"a quest the map does not have", none, [](Claims& t) { return t.town->CanClaimQuest("Moat"); },
         [](Claims& t) { t.town->ClaimQuest("Moat"); }, Code::NoSuchQuest},
        {"a quest with no progress", none, kQuest, kClaimQuest, Code::NotReady},
        {"a quest with every stage claimed",
         [](Claims& t) {
             t.FarmBuilt();
             t.town->ClaimQuest("Farm");
         },
         kQuest, kClaimQuest, Code::AllClaimed},
        {"a gift before midnight", none, kGift, kTakeGift, Code::NotReady},
        {"a gift the same day as the last",
         [](Claims& t) {
             t.AtMidnight();
             t.profile->ReceiveDailyReward();
             // The gift was taken at midnight, so 23 hours later it is still the same day.
             t.clock.Advance(TimeSpan::FromHours(23));
         },
         kGift, kTakeGift, Code::NotReady},
        {"a gift past the end of the list",
         [](Claims& t) {
             t.profile->dailyReward->day = 2;
             t.AtMidnight();
         },
         kGift, kTakeGift, Code::AllClaimed},
        {"a spin without a turn", none, kSpin, kDoSpin, Code::NoTurn},
        {"a flying reward never caught", [](Claims& t) { t.profile->flyingReward->Spawn(); }, kFlight,
         kTakeFlight, Code::NothingCaught},
        {"a flying reward tapped after it flew away",
         [](Claims& t) {
             t.profile->flyingReward->Spawn();
             // One second more than the flight's duration of 20, so the tap below comes too late.
             t.clock.Advance(TimeSpan::FromSeconds(21));
             t.profile->flyingReward->SetActive();
         },
         kFlight, kTakeFlight, Code::NothingCaught},
        {"an event never offered", none, Option(0, 0), Choose(0, 0), Code::NotOffered},
        {"an event already answered",
         [](Claims& t) {
             t.FarmBuilt();
             t.profile->eventData->ChooseOption(0, 1);
         },
         Option(0, 0), Choose(0, 0), Code::NotOffered},
        {"an option the event does not have", [](Claims& t) { t.FarmBuilt(); }, Option(0, 2), Choose(0, 2),
         Code::NoSuchOption},
        {"an option below -1", [](Claims& t) { t.FarmBuilt(); }, Option(0, -2), Choose(0, -2),
         Code::NoSuchOption},
        {"a medal out of stock", none, kMedal, kUseMedal, Code::NoMedal},
        {"a medal with a negative stock", [](Claims& t) { t.profile->medals[0].quantity = -1; }, kMedal,
         kUseMedal, Code::NoMedal},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once for the whole test. Repeating the pair here gives each
        // case a fresh town and profile, and the framework's own TearDown still closes the last
        // one.
        TearDown();
        SetUp();
        c.setUp(*this);
        const Check answer = c.check(*this);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->code, c.refused);
        EXPECT_FALSE(answer->reason.empty());
        const Json before = Stock();
        // The act runs although the query refused, so it must make the check itself and not rely
        // on its caller.
        c.act(*this);
        EXPECT_EQ(Stock(), before);
    }
}

// `refused` is the answer expected once the claim is used up. The quest has no further stage, so
// it answers AllClaimed; the gift list still has day 1, so the gift answers NotReady until the
// next midnight.
TEST_F(Claims, AClaimThatPassesPaysOnceAndIsThenRefused) {
    const ClaimCase cases[] = {
        {"quest stage", [](Claims& t) { t.FarmBuilt(); }, kQuest, kClaimQuest, Code::AllClaimed},
        {"daily gift", [](Claims& t) { t.AtMidnight(); }, kGift, kTakeGift, Code::NotReady},
        {"spin", [](Claims& t) { t.profile->luckySpin->turn = 1; }, kSpin, kDoSpin, Code::NoTurn},
        {"flying reward", [](Claims& t) { t.FlightCaught(); }, kFlight, kTakeFlight, Code::NothingCaught},
        {"event option", [](Claims& t) { t.FarmBuilt(); }, Option(0, 1), Choose(0, 1), Code::NotOffered},
        {"closing an event", [](Claims& t) { t.FarmBuilt(); }, Option(0, -1), Choose(0, -1),
         Code::NotOffered},
        {"medal", [](Claims& t) { t.profile->medals[0].quantity = 1; }, kMedal, kUseMedal, Code::NoMedal},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        EXPECT_EQ(c.check(*this), std::nullopt);
        const Json before = Stock();
        c.act(*this);
        const Json after = Stock();
        // Shows that the act did something; for a closed event that is the answered issue, not a
        // payment.
        EXPECT_NE(after, before);
        // A second tap in the same frame.
        const Check again = c.check(*this);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->code, c.refused);
        // Compared with the stock after the first claim, so a second payment or a second spent
        // turn would show.
        c.act(*this);
        EXPECT_EQ(Stock(), after);
    }
}

}  // namespace
}  // namespace thornvale
