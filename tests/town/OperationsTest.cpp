// The player operations' checks: each refused case answers its reason, and its act then changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "core/TownCommonConfig.h"
#include "support/TownFixture.h"

namespace thornvale {
namespace {

using Code = Refusal::Code;

// SetUp, Build and Warrior are public because the case table's lambdas reach them through an
// Operations reference, which protected access would not allow from the class TEST_F derives.
class Operations : public TownFixture {
  public:
    // These numbers are positions in the slot list. TownFixture fills 0 to 5, so the two AddSlot
    // calls in SetUp must stay in this order and come right after the base SetUp.
    static constexpr int kBarracks = 6, kCamp = 7;
    using TownFixture::Build;

    void SetUp() override {
        TownFixture::SetUp();
        AddSlot("Barracks", {0, 0, 10});
        // The last argument puts the camp in town 1, which is why unlocking it or hiring there
        // answers NotYours.
        AddSlot("CombatantSpawner", {20, 0, 10}, false, 1);
        // Plenty of food, gold and elixir, so that a case about something else isn't refused for
        // its cost. Cases about being poor overwrite this.
        town->resources = ResourceData{.food = 10000, .gold = 10000, .elixir = 10000};
    }
    void TearDown() override { TownFixture::TearDown(); }

    // Builds the barracks on the first call and reuses it afterwards, so one case can ask for
    // several warriors. The unit comes straight from AddUnit, so no hire is left waiting for
    // FinishHireUnit.
    std::shared_ptr<UnitData> Warrior(int level = 0) {
        if (!town->GetBuildingBySlot(kBarracks)) Build(kBarracks);
        return town->AddUnit("Warrior", kBarracks, level, {}, false);
    }
};

// One refused operation. The check and the act must name the same operation with the same
// arguments, or the test would compare the reason of one with the effect of another.
struct Case {
    const char* name;
    // Runs on a fresh town before the state is recorded, so what it changes doesn't count against
    // the act.
    std::function<void(Operations&, TownData&)> setUp;
    // Asks the query, then runs the act.
    std::function<Check(TownData&)> check;
    std::function<void(TownData&)> act;
    Code expected;
};

// Each case gets its own town, is asked for its refusal, then has its act run anyway. The map's
// document and the coins must come out the same as just before the act.
TEST_F(Operations, EachRefusedOperationAnswersWhyAndItsActDoesNothing) {
    const auto none = [](Operations&, TownData&) {};
    // The helpers look things up in the town they are given, at the time of the call. A building
    // held from outside the loop would belong to a town that SetUp has since replaced.
    const auto farm = [](TownData& t) { return t.GetBuildingBySlot(Operations::kFarm); };
    const auto home = [](TownData& t) { return t.GetBuildingHome(); };
    const auto barracks = [](TownData& t) { return t.GetBuildingBySlot(Operations::kBarracks); };
    const auto unit = [](TownData& t, int i) { return t.units.at(static_cast<std::size_t>(i)); };
    // The lambdas capture the helpers above by reference, which holds because the table is used
    // only inside this test. Slots 99 and -1 lie on either side of the valid range 0 to 7.
    const Case cases[] = {
        {"unlock slot 99", none, [](TownData& t) { return t.CanUnlockBuilding(99); },
         [](TownData& t) { t.UnlockBuilding(99, false); }, Code::NoSuchSlot},
        {"unlock slot -1", none, [](TownData& t) { return t.CanUnlockBuilding(-1); },
         [](TownData& t) { t.UnlockBuilding(-1, false); }, Code::NoSuchSlot},
        {"unlock a taken slot", none, [](TownData& t) { return t.CanUnlockBuilding(kHome); },
         [](TownData& t) { t.UnlockBuilding(kHome, false); }, Code::SlotTaken},
        {"unlock a neighbour's slot", none, [](TownData& t) { return t.CanUnlockBuilding(kCamp); },
         [](TownData& t) { t.UnlockBuilding(kCamp, false); }, Code::NotYours},
        {"unlock too poor",
         [](Operations&, TownData& t) { t.resources = ResourceData{.food = 100, .gold = 5}; },
         [](TownData& t) { return t.CanUnlockBuilding(kFarm); },
         [](TownData& t) { t.UnlockBuilding(kFarm, false); }, Code::NotEnoughResources},
        {"finish a finished building", none, [&](TownData& t) { return t.CanFinishUnlockBuilding(home(t)); },
         [&](TownData& t) { t.FinishUnlockBuilding(home(t)); }, Code::NotUnderConstruction},
        {"upgrade an unknown item", none,
         [&](TownData& t) { return t.CanUpgradeBuildingItem(home(t), "wings"); },
         [&](TownData& t) { t.UpgradeBuildingItem(home(t), "wings"); }, Code::NoSuchItem},
        {"upgrade while building", [](Operations&, TownData& t) { t.UnlockBuilding(kFarm, false); },
         [&](TownData& t) { return t.CanUpgradeBuildingItem(farm(t), "plough"); },
         [&](TownData& t) { t.UpgradeBuildingItem(farm(t), "plough"); }, Code::UnderConstruction},
        {"upgrade the same item twice at once",
         [&](Operations& f, TownData& t) {
             f.Build(kFarm);
             // The clock doesn't move, so this first upgrade is still running when the same item
             // is asked for again.
             t.UpgradeBuildingItem(farm(t), "plough");
         },
         [&](TownData& t) { return t.CanUpgradeBuildingItem(farm(t), "plough"); },
         [&](TownData& t) { t.UpgradeBuildingItem(farm(t), "plough"); }, Code::AlreadyUpgrading},
        {"upgrade past the last level",
         [&](Operations& f, TownData& t) {
             f.Build(kFarm);
             farm(t)->items.Set("plough", 10);  // its last level
         },
         [&](TownData& t) { return t.CanUpgradeBuildingItem(farm(t), "plough"); },
         [&](TownData& t) { t.UpgradeBuildingItem(farm(t), "plough"); }, Code::MaxLevel},
        {"upgrade without its required item", [](Operations& f, TownData&) { f.Build(kFarm); },
         [&](TownData& t) { return t.CanUpgradeBuildingItem(farm(t), "lanterns"); },
         [&](TownData& t) { t.UpgradeBuildingItem(farm(t), "lanterns"); }, Code::RequirementNotMet},
        {"upgrade too poor",
         [](Operations& f, TownData& t) {
             f.Build(kFarm);
             t.resources = ResourceData{};
         },
         [&](TownData& t) { return t.CanUpgradeBuildingItem(farm(t), "plough"); },
         [&](TownData& t) { t.UpgradeBuildingItem(farm(t), "plough"); }, Code::NotEnoughResources},
        {"research without its required building", none, [](TownData& t) { return t.CanResearch("attack"); },
         [](TownData& t) { t.Research("attack"); }, Code::RequirementNotMet},
        {"hire a warrior at a farm", [](Operations& f, TownData&) { f.Build(kFarm); },
         [&](TownData& t) { return t.CanHireUnit("Warrior", 0, farm(t)); },
         [&](TownData& t) { t.HireUnit("Warrior", 0, farm(t)); }, Code::NotHiredHere},
        {"hire a raider at the barracks", [](Operations& f, TownData&) { f.Build(kBarracks); },
         [&](TownData& t) { return t.CanHireUnit("Raider", 0, barracks(t)); },
         [&](TownData& t) { t.HireUnit("Raider", 0, barracks(t)); }, Code::NotHiredHere},
        {"hire at a neighbour's camp", [](Operations& f, TownData&) { f.Build(kCamp); },
         [](TownData& t) { return t.CanHireUnit("Raider", 0, t.GetBuildingBySlot(kCamp)); },
         [](TownData& t) { t.HireUnit("Raider", 0, t.GetBuildingBySlot(kCamp)); }, Code::NotYours},
        {"hire a level not unlocked", [](Operations& f, TownData&) { f.Build(kBarracks); },
         [&](TownData& t) { return t.CanHireUnit("Warrior", 4, barracks(t)); },
         [&](TownData& t) { t.HireUnit("Warrior", 4, barracks(t)); }, Code::LevelLocked},
        {"hire at the cap",
         [](Operations& f, TownData&) {
             ConfigsManager::town->unitCountMax = 1;
             // One standing warrior fills a cap of 1, so the next hire is one too many.
             f.Warrior();
         },
         [&](TownData& t) { return t.CanHireUnit("Warrior", 0, barracks(t)); },
         [&](TownData& t) { t.HireUnit("Warrior", 0, barracks(t)); }, Code::CapReached},
        {"hire the same twice at once",
         [&](Operations& f, TownData& t) {
             f.Build(kBarracks);
             // This hire is never finished, so a second one of the same kind and level meets it
             // and gets the same code as an item upgraded twice.
             t.HireUnit("Warrior", 0, barracks(t));
         },
         [&](TownData& t) { return t.CanHireUnit("Warrior", 0, barracks(t)); },
         [&](TownData& t) { t.HireUnit("Warrior", 0, barracks(t)); }, Code::AlreadyUpgrading},
        {"hire too poor",
         [](Operations& f, TownData& t) {
             f.Build(kBarracks);
             t.resources = ResourceData{.food = 1000};
         },
         [&](TownData& t) { return t.CanHireUnit("Warrior", 0, barracks(t)); },
         [&](TownData& t) { t.HireUnit("Warrior", 0, barracks(t)); }, Code::NotEnoughResources},
        {"fire a worker",
         [](Operations& f, TownData& t) { t.AddUnit("Farmer", f.Build(kFarm)->id, 0, {}, false); },
         [&](TownData& t) { return t.CanFireUnit(t.units.back()); },
         [&](TownData& t) { t.FireUnit(t.units.back()); }, Code::NotAWarrior},
        {"fire a unit that is not there", none, [](TownData& t) { return t.CanFireUnit(t.GetUnitById(999)); },
         [](TownData& t) { t.FireUnit(t.GetUnitById(999)); }, Code::NoSuchUnit},
        {"fire a warrior already leaving",
         [](Operations& f, TownData&) { f.Warrior()->GoOutMap(UnitData::LeaveTownReason::Fired, 0); },
         [&](TownData& t) { return t.CanFireUnit(t.units.back()); },
         [&](TownData& t) { t.FireUnit(t.units.back()); }, Code::Leaving},
        {"merge a unit with itself", [](Operations& f, TownData&) { f.Warrior(); },
         [&](TownData& t) { return t.CanMergeUnits(t.units.back(), t.units.back()); },
         [&](TownData& t) { t.MergeUnits(t.units.back(), t.units.back()); }, Code::SameUnit},
        {"merge two levels",
         [](Operations& f, TownData& t) {
             // The first warrior joins at level 0 before the kind is raised to 1, and the second
             // joins at level 1. The check then takes the first and last units, which share a kind
             // but not a level.
             f.Warrior(0);
             t.SetUnitLevel("Warrior", 1);
             f.Warrior(1);
         },
         [&](TownData& t) { return t.CanMergeUnits(unit(t, 0), t.units.back()); },
         [&](TownData& t) { t.MergeUnits(unit(t, 0), t.units.back()); }, Code::NotAPair},
        {"merge workers",
         [](Operations& f, TownData& t) {
             // A building's id is also its slot number, so it can be passed where Warrior passes
             // kBarracks.
             const int slot = f.Build(kFarm)->id;
             t.AddUnit("Farmer", slot, 0, {}, false);
         },
         [&](TownData& t) { return t.CanMergeUnits(unit(t, 0), t.units.back()); },
         [&](TownData& t) { t.MergeUnits(unit(t, 0), t.units.back()); }, Code::NotAWarrior},
        {"skip with no coins",
         [&](Operations&, TownData& t) {
             // Leaves the construction pending as the farm's first upgrade, which gives the skip
             // something to pay for. With the coins then at 0, the price can't be met.
             t.UnlockBuilding(kFarm, false);
             GameData::Instance->coin = 0;
         },
         [&](TownData& t) { return t.CanSkipUpgrade(farm(t), farm(t)->upgrades.front()); },
         [&](TownData& t) { t.SkipUpgrade(farm(t), farm(t)->upgrades.front()); }, Code::NotEnoughCoins},
        {"skip nothing", none, [&](TownData& t) { return t.CanSkipUpgrade(home(t), nullptr); },
         [&](TownData& t) { t.SkipUpgrade(home(t), nullptr); }, Code::NothingToSkip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp before the body, so the town at hand is taken down first.
        // The last case's town is left for gtest's own TearDown, which keeps the calls paired.
        TearDown();
        SetUp();
        c.setUp(*this, *town);
        const auto refused = c.check(*town);
        // The lines below read through the refusal, so an operation that is wrongly allowed must
        // stop the test here. The remaining cases then don't run.
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, c.expected) << refused->reason;
        EXPECT_FALSE(refused->reason.empty());
        const std::string before = map->ToDocument();
        // Coins are kept in GameData and not in the town, so they are compared separately from the
        // map's document.
        const std::int64_t coins = GameData::Instance->coin;
        c.act(*town);
        EXPECT_EQ(map->ToDocument(), before);
        EXPECT_EQ(GameData::Instance->coin, coins);
    }
}

// The table above checks codes only. Here food and gold are both at zero, and the text must name
// the two kinds joined by "and".
TEST_F(Operations, ReasonsNameWhatIsShort) {
    town->resources = ResourceData{.food = 0, .gold = 0};
    const auto refused = town->CanUnlockBuilding(kFarm);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, "not enough food and gold");
}

// The steps build on one another: the barracks must stand before it can hire, two hires make the
// pair to merge, and the research needs the barracks. An empty answer from a query means the
// operation is allowed.
TEST_F(Operations, AllowedOperationsPassAndAct) {
    EXPECT_FALSE(town->CanUnlockBuilding(kBarracks));
    town->UnlockBuilding(kBarracks, false);
    const auto barracks = town->GetBuildingBySlot(kBarracks);
    ASSERT_TRUE(barracks);

    // A skip pays the coins its remaining time asks and finishes the construction.
    GameData::Instance->coin = 100;
    const auto build = barracks->upgrades.front();
    // Read before the skip, while time still remains, because the price depends on it. The balance
    // check below expects exactly this amount to leave the 100 coins.
    const std::int64_t cost = TownData::GetSkipCost(*build);
    EXPECT_GT(cost, 0);
    EXPECT_FALSE(town->CanSkipUpgrade(barracks, build));
    town->SkipUpgrade(barracks, build);
    EXPECT_FALSE(barracks->IsInBuilding());
    EXPECT_EQ(GameData::Instance->coin, 100 - cost);

    EXPECT_FALSE(town->CanHireUnit("Warrior", 0, barracks));
    town->HireUnit("Warrior", 0, barracks);
    // Finishing the first hire is what makes room for the second, since a pending hire of the same
    // kind and level would refuse it with AlreadyUpgrading.
    town->FinishHireUnit("Warrior", 0, barracks);
    town->HireUnit("Warrior", 0, barracks);
    town->FinishHireUnit("Warrior", 0, barracks);
    const auto warriors = town->GetUnitsByName("Warrior", 0);
    // The lines below index both warriors, so a missing one must end the test here.
    ASSERT_EQ(warriors.size(), 2u);
    EXPECT_FALSE(town->CanMergeUnits(warriors[0], warriors[1]));
    town->MergeUnits(warriors[0], warriors[1]);
    EXPECT_TRUE(warriors[0]->IsInMerging());
    EXPECT_EQ(town->CanFireUnit(warriors[0])->code, Code::Busy) << "a merging warrior keeps its place";

    EXPECT_FALSE(town->CanResearch("attack")) << "the barracks is standing now";
    town->Research("attack");
    // Research has only begun at this point: the item is listed among the home's running upgrades,
    // with no level gained yet.
    EXPECT_TRUE(town->GetBuildingHome()->GetUpgradingItem("attack"));
}

TEST_F(Operations, LevelUpAndElixirOfferAnswerWhy) {
    auto& level = *GameData::Instance->level;
    level.exp = 0;
    // Checked first because the next line reads the code through the answer, which is empty when
    // levelling up is allowed.
    ASSERT_TRUE(level.CanUpLevel());
    EXPECT_EQ(level.CanUpLevel()->code, Code::CapReached)
        << "a profile owning no location has no room to grow";
    const int before = level.level;
    level.UpLevel();
    EXPECT_EQ(level.level, before);

    // A new offer has no rate yet and answers NoOffer. Giving it a rate of 0.3 below is what turns
    // it into one that can be accepted.
    ElixirOfferData offer;
    EXPECT_EQ(offer.CanAccept()->code, Code::NoOffer) << "nothing has been offered yet";
    offer.offerRate = 0.3f;
    town->foeLevels.at(0) = 0;
    EXPECT_FALSE(offer.CanAccept());
    offer.Accept();
    // The offer was never handed this town, yet Accept writes the rate into it, so it works on the
    // current map that the fixture set up.
    EXPECT_FLOAT_EQ(static_cast<float>(town->offerElixirRates.at(0)), 0.3f);
    // The same offer is now refused although its rate was not reset here, so acceptance counts
    // once.
    ASSERT_TRUE(offer.CanAccept());
    EXPECT_EQ(offer.CanAccept()->reason, "an elixir offer was already accepted");
}

}  // namespace
}  // namespace thornvale
