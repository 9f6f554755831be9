#include <gtest/gtest.h>

#include "support/FixtureTown.h"
#include "town/QuestConfig.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

using Type = QuestConfig::QuestType;

class Quests : public FixtureTown {
  protected:
    void SetUp() override {
        FixtureTown::SetUp();
        ConfigsManager::quests.clear();
    }

    static QuestConfig& AddQuest(const std::string& key, Type type, std::vector<int> requirements) {
        auto config = std::make_shared<QuestConfig>();
        config->type = type;
        config->requirements = std::move(requirements);
        for (std::size_t i = 0; i < config->requirements.size(); ++i) {
            config->sortingOrders.push_back(static_cast<int>(i) * 10);
            config->rewards.push_back(ResourceData{.gold = 100 * static_cast<std::int64_t>(i + 1)});
        }
        ConfigsManager::quests[key] = config;
        return *config;
    }
};

TEST_F(Quests, EventsCountCumulativelyAndEachFinishedStagePaysItsRewardOnce) {
    AddQuest("Farm", Type::UnlockBuilding, {1, 3, 5});
    struct Step {
        int events;  // unlock events before the claims
        int claims;  // claims tried
        int progress, level, paid;
        bool claimable;  // after the claims
    };
    // Requirements are running totals: after the first claim, the second stage needs two more events.
    const Step steps[] = {
        {0, 1, 0, 0, 0, false},    // nothing to claim yet: a claim changes nothing
        {1, 0, 1, 0, 0, true},     // first stage reached
        {0, 2, 1, 1, 100, false},  // two claims in one frame pay the one finished stage once
        {1, 0, 2, 1, 100, false},
        {3, 2, 5, 3, 600, false},  // events go on counting while stages wait: both paid in a row, done
        {1, 1, 6, 3, 600, false},  // done: counts on, pays nothing
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.events; ++i) town->CheckUnlockBuildingQuest("Farm");
        for (int i = 0; i < s.claims; ++i) town->ClaimQuest("Farm");
        const auto quest = town->GetQuestByName("Farm");
        ASSERT_TRUE(quest || s.progress == 0);
        EXPECT_EQ(quest ? quest->progress : 0, s.progress);
        EXPECT_EQ(quest ? quest->level : 0, s.level);
        EXPECT_EQ(town->resources.gold, s.paid);
        EXPECT_EQ(town->CountFinishedQuests(), s.claimable ? 1 : 0);
    }
    EXPECT_TRUE(town->GetQuestByName("Farm")->IsDone());
    EXPECT_TRUE(town->GetQuestList().empty());
}

TEST_F(Quests, AnEventCountsOnlyForAQuestOfItsOwnKind) {
    // "plough" is both a building item's quest and, by accident, a building's name.
    AddQuest("plough", Type::UpgradeBuilding, {1});
    AddQuest("Farmer_1", Type::HireUnit, {1});
    town->CheckUnlockBuildingQuest("plough");
    EXPECT_FALSE(town->GetQuestByName("plough"));
    Build(kFarm)->UpgradeItem("plough");
    EXPECT_EQ(town->GetQuestByName("plough")->progress, 1);

    town->AddUnit("Farmer", kHome, 0, {}, false);  // level 0 counts for "Farmer_0" only
    EXPECT_FALSE(town->GetQuestByName("Farmer_1"));
    town->AddUnit("Farmer", kHome, 1, {}, false);
    EXPECT_EQ(town->GetQuestByName("Farmer_1")->progress, 1);
}

TEST_F(Quests, TheListPutsClaimableQuestsFirstAndRecordsOfVanishedQuestsCountAsDone) {
    AddQuest("Farm", Type::UnlockBuilding, {1}).sortingOrders = {5};
    AddQuest("Market", Type::UnlockBuilding, {1}).sortingOrders = {1};
    AddQuest("plough", Type::UpgradeBuilding, {1}).sortingOrders = {3};
    town->CheckUnlockBuildingQuest("Farm");
    std::vector<std::string> names;
    for (const auto& quest : town->GetQuestList()) names.push_back(quest->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Farm", "Market", "plough"}));
    EXPECT_EQ(town->quests.size(), 1u);  // the list's fresh records are not stored

    // An older save's record whose quest is gone from the file: done, not claimable, no crash.
    town->AddQuest("OldQuest")->progress = 9;
    EXPECT_EQ(town->CountFinishedQuests(), 1);
    EXPECT_TRUE(town->GetQuestByName("OldQuest")->IsDone());
    town->ClaimQuest("OldQuest");
    EXPECT_EQ(town->resources.gold, 0);
}

TEST_F(Quests, ValuesByFieldPathFollowFieldsIndexesAndCounts) {
    Build(kFarm);
    for (int i = 0; i < 4; ++i) Hire("Farmer", kHome);
    town->day = 7;
    EXPECT_EQ(town->GetValueByField("day"), Json(7));
    EXPECT_EQ(town->GetValueByField("units/Count"), Json(4));
    EXPECT_EQ(town->GetValueByField("buildings/1/id"), Json(kFarm));
    EXPECT_EQ(town->GetValueByField("units/0/name"), Json("Farmer"));
    EXPECT_EQ(town->GetValueByField("resources/gold"), Json(0));
    for (const char* bad :
         {"nothing", "units/9/name", "units/-1", "units/x", "day/Count", "buildings/0/none", ""})
        EXPECT_FALSE(town->GetValueByField(bad)) << bad;
}

TEST_F(Quests, AStageWithMedalsGrantsThemOnceAndStagesPastTheListGrantNone) {
    AddQuest("Farm", Type::UnlockBuilding, {1, 2, 3}).medals = {{{"medal_gold", 1}, {"medal_food", 2}}};
    for (int i = 0; i < 3; ++i) town->UpdateQuestProgress("Farm");
    const auto medals = [&] {
        std::vector<std::pair<std::string, int>> held;
        for (const auto& m : GameData::Instance->medals) held.emplace_back(m.name, m.quantity);
        return held;
    };
    GameData::Instance->medals.clear();
    const std::int64_t gold = town->resources.gold;
    town->ClaimQuest("Farm");
    town->ClaimQuest("Farm");
    town->ClaimQuest("Farm");
    town->ClaimQuest("Farm");  // done: nothing more
    EXPECT_EQ(town->GetQuestByName("Farm")->level, 3);
    EXPECT_EQ(medals(), (std::vector<std::pair<std::string, int>>{{"medal_gold", 1}, {"medal_food", 2}}));
    EXPECT_EQ(town->resources.gold - gold, 100 + 200 + 300);
}

}  // namespace
}  // namespace thornvale
