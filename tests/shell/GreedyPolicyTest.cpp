// The headless player's judgement: it keeps its gold for short upgrades before long ones, takes the
// elixir offer only when its moves need elixir, and merges warriors once it has as many as it may hire.
#include <gtest/gtest.h>

#include "core/TownCommonConfig.h"
#include "shell/GreedyPolicy.h"
#include "support/TownFixture.h"

namespace thornvale {
namespace {

class GreedyChoices : public TownFixture {
  protected:
    static constexpr int kBarracks = 6;

    void SetUp() override {
        TownFixture::SetUp();
        AddSlot("Barracks", {0, 0, 10});
    }

    void BuildEverySlot() {
        for (int slot = 1; slot <= kBarracks; ++slot) Build(slot);
    }

    std::shared_ptr<UnitData> IdleWarrior(int level) {
        const auto unit = town->AddUnit("Warrior", kBarracks, level, {}, false);
        unit->status = UnitData::Status::Idle;
        return unit;
    }
};

TEST_F(GreedyChoices, ALongUpgradeTakesOnlyTheGoldTheShortMovesDoNotNeed) {
    BuildEverySlot();
    // Every upgrade takes two hours except the farm's fields, whose one level left is short but dearer
    // than the plough: cheapest first would sink the fields' gold into the plough.
    for (auto& [name, config] : ConfigsManager::buildings)
        if (config)
            for (auto& [item, itemConfig] : config->items) {
                itemConfig.cost.time.assign(10, 7200);
                itemConfig.cost.gold.assign(10, 5000);
            }
    auto& fields = *ConfigsManager::buildings["Farm"]->items.Find("fields");
    fields.cost = ResourceCostConfig{.food = {}, .gold = {800, 800}, .elixir = {}, .time = {20, 20}};
    auto& plough = *ConfigsManager::buildings["Farm"]->items.Find("plough");
    plough.cost = ResourceCostConfig{.food = {}, .gold = {300, 300}, .elixir = {}, .time = {7200, 7200}};
    town->GetBuildingBySlot(kFarm2)->items.Set("fields", 2);  // the second farm's is at its last level
    town->resources = ResourceData{.food = 100000, .gold = 1000, .elixir = 100000};

    EXPECT_EQ(GreedyPolicy::Act(), "upgrade Farm fields");
    // Once the fields upgrade runs, its gold is spent and the plough may have what is left.
    town->resources.gold = 1000;
    EXPECT_EQ(GreedyPolicy::Act(), "upgrade Farm plough");
}

TEST_F(GreedyChoices, TheElixirOfferIsWorthTakingOnlyWhenTheOpenMovesNeedElixir) {
    BuildEverySlot();  // the home's research asks for elixir once the mine and barracks stand
    town->resources.elixir = 0;
    EXPECT_TRUE(GreedyPolicy::WantsElixir(*town));
    town->resources.elixir = 100000;
    EXPECT_FALSE(GreedyPolicy::WantsElixir(*town));
}

TEST_F(GreedyChoices, WarriorsMergeOnlyAtTheCapAndOnlyInPairsOfOneLevel) {
    Build(kBarracks);
    town->resources = ResourceData{};  // nothing to build, upgrade or hire
    struct Case {
        const char* name;
        int cap;
        std::vector<int> levels;
        std::string move;
    };
    const Case cases[] = {
        {"at the cap, a pair merges", 2, {0, 0}, "merge 2 Warrior 0"},
        {"below the cap, the player hires instead", 3, {0, 0}, ""},
        {"two levels do not merge", 2, {0, 1}, ""},
        {"the pair is found among others", 3, {1, 0, 1}, "merge 2 Warrior 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        town->units.clear();
        ConfigsManager::town->unitCountMax = c.cap;
        for (const int level : c.levels) IdleWarrior(level);
        EXPECT_EQ(GreedyPolicy::Act(), c.move);
    }
}

}  // namespace
}  // namespace thornvale
