#include <gtest/gtest.h>

#include "meta/EventConfig.h"
#include "meta/EventData.h"
#include "support/FixtureTown.h"
#include "town/QuestConfig.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

using Type = QuestConfig::QuestType;
using Status = EventData::Status;

class RandomEvents : public FixtureTown {
  protected:
    void SetUp() override {
        FixtureTown::SetUp();
        events = GameData::Instance->eventData;
        ConfigsManager::events["pellet"].clear();
    }

    // An event with `options` options whose results pay `gold` times the option's number.
    static EventConfig& AddEvent(Type type, int building, const std::string& name, int level, int options = 2,
                                 std::int64_t gold = 10) {
        auto config = std::make_shared<EventConfig>();
        config->condition.type = type;
        config->condition.building = building;
        config->condition.name = name;
        config->condition.level = level;
        for (int k = 0; k < options; ++k) {
            config->options.push_back({});
            config->results.push_back({ResourceData{.gold = gold * (k + 1)}, "result"});
        }
        ConfigsManager::events["pellet"].push_back(config);
        return *config;
    }

    std::vector<int> Offered() const {
        std::vector<int> list;
        for (const auto& issue : events->crIssues) list.push_back(issue.issue);
        return list;
    }

    std::shared_ptr<EventData> events;
};

TEST_F(RandomEvents, OfferedOneAtATimeInIndexOrderOnlyWhenTheConditionHolds) {
    AddEvent(Type::HireUnit, 0, "Farmer", 1);             // 0: needs a level-1 farmer living in town
    AddEvent(Type::UnlockBuilding, kFarm, "", 0);         // 1
    AddEvent(Type::UnlockBuilding, kFarm, "", 0);         // 2: met by the same change as 1
    AddEvent(Type::UpgradeBuilding, kFarm, "plough", 2);  // 3

    events->CheckActive();
    EXPECT_TRUE(Offered().empty());
    const auto farm = Build(kFarm);  // the completion asks once: only the lower index
    EXPECT_EQ(Offered(), (std::vector<int>{1}));
    farm->UpgradeItem("plough");  // level 1: not yet 3's, but another qualifying change offers 2
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2}));
    farm->UpgradeItem("plough");
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2, 3}));

    town->SetUnitLevel("Farmer", 1);  // a recorded level with no living farmer does not qualify
    EXPECT_EQ(Offered().size(), 3u);
    Hire("Farmer", kHome);
    town->SetUnitLevel("Farmer", 1);
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(events->activedIssues, (std::vector<int>{1, 2, 3, 0}));

    // Finished issues are never offered again, on any map.
    for (const int i : {0, 1, 2, 3}) events->ChooseOption(i, -1);
    town->SetUnitLevel("Farmer", 1);
    EXPECT_TRUE(events->crIssues.empty());
}

TEST_F(RandomEvents, ChooseWaitAndApplyPaysTheChosenResultOnceEvenWhenNegative) {
    AddEvent(Type::UnlockBuilding, kFarm, "", 0, 2, -30);
    Build(kFarm);
    ASSERT_EQ(events->GetActivedIssue(), 0);
    EXPECT_EQ(events->CheckResults(), -1);  // offered, nothing chosen yet
    EXPECT_FALSE(events->ApplyResult(0));

    events->ChooseOption(0, 1);
    EXPECT_EQ(events->crIssues.front().status, Status::WaitResult);
    EXPECT_EQ(events->GetActivedIssue(), -1);
    EXPECT_EQ(events->CheckResults(), 0);
    EXPECT_TRUE(events->ApplyResult(0));
    EXPECT_FALSE(events->ApplyResult(0));  // a second dismissal in the same frame
    EXPECT_EQ(town->resources.gold, -60);  // below zero: a risky choice costs what it says
    EXPECT_TRUE(events->crIssues.empty());
    ASSERT_TRUE(events->lastIssue);
    EXPECT_EQ(events->lastIssue->option, 1);
}

TEST_F(RandomEvents, AnOptionWithoutAResultAndAnEventWithoutOptionsFinishSilently) {
    AddEvent(Type::UnlockBuilding, kFarm, "", 0, 2).results.pop_back();
    AddEvent(Type::UnlockBuilding, kFarm, "", 0, 0);
    Build(kFarm);
    events->CheckActive();
    ASSERT_EQ(Offered(), (std::vector<int>{0, 1}));
    events->ChooseOption(0, 1);
    events->ChooseOption(1, -1);  // no options: the close button is all there is
    EXPECT_EQ(events->CheckResults(), -1);
    EXPECT_TRUE(events->crIssues.empty());
    EXPECT_EQ(town->resources.gold, 0);
}

TEST_F(RandomEvents, IssuesPastTheCurrentMapsListAreLeftAloneAfterAMapSwitch) {
    for (int i = 0; i < 3; ++i) AddEvent(Type::UnlockBuilding, kFarm, "", 0);
    Build(kFarm);
    events->CheckActive();
    events->CheckActive();
    events->ChooseOption(1, 0);
    ASSERT_EQ(Offered(), (std::vector<int>{0, 1, 2}));

    ConfigsManager::events["pellet"].resize(1);  // the new map has one event
    EXPECT_EQ(events->GetActivedIssue(), 0);
    events->ChooseOption(0, -1);
    EXPECT_EQ(events->GetActivedIssue(), -1);  // 2 cannot be shown here
    EXPECT_EQ(events->CheckResults(), -1);
    EXPECT_FALSE(events->ApplyResult(1));
    ASSERT_EQ(events->crIssues.size(), 2u);
    EXPECT_EQ(events->crIssues[0].status, Status::WaitResult);
    EXPECT_EQ(events->crIssues[1].status, Status::Actived);
    EXPECT_EQ(town->resources.gold, 0);
}

}  // namespace
}  // namespace thornvale
