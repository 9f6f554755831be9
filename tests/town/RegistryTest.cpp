/*
 * Tests the town's lists of buildings and units: paying for and finishing buildings, hiring,
 * adding and removing units, and finding or counting either. The lists are changed through the
 * town's methods and sometimes directly, and the town is then asked again. Unit ids are found by
 * halving an ordered list and buildings through indexes, so both are checked after changes and
 * after a reload from a document. A removed entry may still be listed, and whether it is answered
 * depends on the question.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "platform/Json.h"
#include "support/TownFixture.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

using Registry = TownFixture;

TEST_F(Registry, UnlockPaysTheCostScaledByHowManyOfThatNameExist) {
    town->resources = ResourceData{.food = 1000, .gold = 1000};
    // A map's own price and scale, fixed here.
    ConfigsManager::GetBuildingConfig("Farm")->unlockCost->gold = {20};
    // The number of farms already there picks the scale: the first costs 20 x 1.0 = 20 and the
    // second 20 x 3.5 = 70.
    ConfigsManager::town->buildingUnlockCostScale = {1.0, 3.5};
    int started = 0;
    town->OnBuildingStartBuild.Add([&](int) { ++started; });

    town->UnlockBuilding(kFarm, false);
    EXPECT_EQ(town->resources.gold, 980);
    // The first farm is still being built, so a slot must count as taken from the start of the
    // work, and the refusal must come before any payment.
    town->UnlockBuilding(kFarm, false);
    EXPECT_EQ(town->resources.gold, 980) << "a slot holds one building, finished or not";
    const auto first = town->GetBuildingBySlot(kFarm);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsInBuilding());
    town->FinishUnlockBuilding(first);
    EXPECT_FALSE(first->IsInBuilding());

    town->UnlockBuilding(kFarm2, false);
    EXPECT_EQ(town->resources.gold, 980 - 70) << "second farm: 20 x 3.5";
    EXPECT_EQ(town->GetBuildingBySlot(kFarm2)->index, 1);
    EXPECT_EQ(started, 2);
}

TEST_F(Registry, UnlockWithTooLittleDoesNothingAndFreeUnlockIsSilentAndFinished) {
    town->resources = ResourceData{.gold = 10};
    town->UnlockBuilding(kMarket, false);
    EXPECT_FALSE(town->GetBuildingBySlot(kMarket));
    EXPECT_EQ(town->resources.gold, 10);

    // The handlers are added after the refused unlock, so the counts belong to Build alone: no
    // start event, since nothing is under construction, and one unlocked event.
    int started = 0, unlocked = 0;
    town->OnBuildingStartBuild.Add([&](int) { ++started; });
    town->OnBuildingUnlocked.Add([&](int) { ++unlocked; });
    const auto market = Build(kMarket);
    ASSERT_TRUE(market);
    EXPECT_FALSE(market->IsInBuilding());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(town->resources.gold, 10);
    // The home slot is flagged unlocked, so a new town has it working.
    ASSERT_TRUE(town->GetBuildingHome());
    EXPECT_FALSE(town->GetBuildingHome()->IsInBuilding());
}

TEST_F(Registry, CompletedMineTakesACopyOfItsSlotStock) {
    const auto mine = Build(kMine);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->resources.elixir, 50);
    // This takes the mine from 50 to 30. If it shared the slot's stock, digging would lower the
    // configured starting amount as well.
    mine->resources.elixir -= 20;
    EXPECT_EQ(ConfigsManager::buildingSlots[kMine]->resources.elixir, 50);
}

TEST_F(Registry, HiringStopsAtTheWarriorCapWhateverTheKind) {
    AddSlot("Barracks", {0, 0, 10});
    const auto home = Build(6);
    ConfigsManager::town->unitCountMax = 1;
    town->resources = ResourceData{.food = 500, .gold = 500, .elixir = 500};
    town->HireUnit("Warrior", 0, home);
    EXPECT_EQ(town->resources, (ResourceData{.food = 470, .gold = 480, .elixir = 490}));
    town->FinishHireUnit("Warrior", 0, home);
    ASSERT_EQ(town->CountWarriors(0), 1);

    // A worker is no warrior, yet one warrior with a cap of 1 blocks this hire too. Unchanged
    // resources show that the refusal comes before the payment.
    town->HireUnit("Worker", 0, home);
    EXPECT_EQ(town->resources, (ResourceData{.food = 470, .gold = 480, .elixir = 490}));
}

TEST_F(Registry, AddUnitHandsOutIdsAndSlotsAndMergesUnlockLevels) {
    const auto farm = Build(kFarm);
    const auto a = town->AddUnit("Worker", kFarm, 0, {}, false);
    const auto b = town->AddUnit("Worker", kFarm, 0, {}, false);
    EXPECT_EQ(b->id, a->id + 1);
    // The farm was completed with its first farmer, who holds slot 0.
    ASSERT_EQ(farm->ownerUnits.size(), 3u);
    EXPECT_EQ(a->fromSlot, 1);
    EXPECT_EQ(b->fromSlot, 2);
    EXPECT_EQ(farm->ownerUnits, (std::vector<int>{farm->ownerUnits[0], a->id, b->id}));
    EXPECT_EQ(a->status, UnitData::Status::Working);

    // The stored level 2 rises to 3 with the arrival of a level 3 unit. The last argument marks it
    // as merged, and unlike a and b it does not start out working.
    town->SetUnitLevel("Warrior", 2);
    const auto merged = town->AddUnit("Warrior", kHome, 3, {}, true);
    EXPECT_EQ(town->GetUnitMaxLevel("Warrior"), 3);
    EXPECT_NE(merged->status, UnitData::Status::Working);

    // The test's own pointer keeps the unit alive, so its flag can be read although the town no
    // longer finds the id.
    town->RemoveUnit(a);
    EXPECT_TRUE(a->removed);
    EXPECT_FALSE(town->GetUnitById(a->id));
    EXPECT_THROW(town->AddUnit("Worker", kTavern, 0, {}, false), std::logic_error);
}

TEST_F(Registry, RemovedOccupierFreesItsPlaceWithoutShorteningTheList) {
    const auto farm = Build(kFarm);
    const auto raider = PlaceUnit("Raider", kFarm, 1);
    // The raider is already on its way out, so its present status no longer tells that it occupied
    // the farm; lastStatus does.
    raider->lastStatus = UnitData::Status::Occupying;
    raider->status = UnitData::Status::GoOutMap;
    // The index in this list is the place held. Writing 0 for the raider keeps 9 at index 2, while
    // erasing the entry would shift it to 1.
    farm->occupyUnits = std::vector<int>{7, raider->id, 9};
    town->NoticeUnitRemoved(raider, UnitData::LeaveTownReason::LostFight);
    EXPECT_EQ(*farm->occupyUnits, (std::vector<int>{7, 0, 9}));
}

TEST_F(Registry, UpgradeAtTheLastLevelCostsNothing) {
    const auto home = town->GetBuildingHome();
    const std::string item = home->GetConfig()->items.begin()->first;
    home->items.Set(item, 100);
    ASSERT_FALSE(home->GetUpgradeItemCost(item));
    const ResourceData before = town->resources;
    town->UpgradeBuildingItem(home, item);
    EXPECT_EQ(town->resources, before);
}

TEST_F(Registry, ResearchIsReadFromTheHomeBuilding) {
    const auto home = town->GetBuildingHome();
    home->items.Set("attack", 2);
    OrderedMap<int> needs;
    needs.Set("attack", 2);
    EXPECT_TRUE(town->CheckRequireResearch(needs));
    // Every need has to be met: attack is at 2 as asked, but the missing elixir level fails the
    // whole set. An empty set asks for nothing and passes.
    needs.Set("elixir", 1);
    EXPECT_FALSE(town->CheckRequireResearch(needs));
    EXPECT_TRUE(town->CheckRequireResearch({}));

    TownData empty;
    EXPECT_EQ(empty.GetResearchLevel("attack"), 0) << "no home building: every research is at 0";
}

TEST_F(Registry, LookUpsAndCounts) {
    const auto farm = Build(kFarm);
    const auto farm2 = Build(kFarm2);
    // Setting the flag directly leaves the building in its list, as it does the warrior below, so
    // finding and counting can give different answers.
    farm2->removed = true;
    const auto worker = PlaceUnit("Worker", kFarm);
    PlaceUnit("Warrior", kHome);
    const auto gone = PlaceUnit("Warrior", kHome);
    gone->removed = true;
    PlaceUnit("Raider", kFarm, 1);

    EXPECT_EQ(town->GetBuildingBySlot(kFarm2), farm2) << "removed buildings are still found by slot";
    EXPECT_EQ(town->GetBuildingByName("Farm", 0), farm);
    EXPECT_EQ(town->CountBuilding("Farm", 0), 1);
    EXPECT_FALSE(town->GetBuildingMarket());
    EXPECT_EQ(town->GetUnitByName("Worker"), worker);
    // Both warriors are found by name, the removed one included, while CountWarriors leaves the
    // removed one out.
    EXPECT_EQ(town->GetUnitsByName("Warrior", 0).size(), 2u);
    EXPECT_EQ(town->CountWarriors(0), 1);
    EXPECT_EQ(town->CountWorkers(0), 3) << "the placed worker and the farmer each farm was completed with";
    EXPECT_EQ(town->GetListCombatantUnits(0).size(), 1u);
    EXPECT_EQ(town->GetListCombatantUnits(1).size(), 1u);
    EXPECT_EQ(town->GetListStaffUnits(0).size(), 3u);
    EXPECT_FALSE(town->GetUnitById(0));
}

// The id look-up halves the list, so the list must stay in id order through every change.
TEST_F(Registry, UnitIdLookUpStaysRightThroughAddsRemovalsAndReads) {
    Build(kFarm);
    std::vector<std::shared_ptr<UnitData>> added;
    for (int i = 0; i < 6; ++i) added.push_back(town->AddUnit("Worker", kFarm, 0, {}, i % 2 == 0));
    town->RemoveUnit(added[2]);
    town->RemoveUnit(added[0]);
    for (const auto& unit : added)
        EXPECT_EQ(town->GetUnitById(unit->id), unit->removed ? nullptr : unit) << "unit " << unit->id;

    // The list changed behind the town's back, after look-ups have packed its ids: an entry replaced
    // in place by a later unit, one dropped and one appended, keeping the length.
    const auto later = std::make_shared<UnitData>(town->generateUnitId++, "Worker", 0, 0);
    const auto latest = std::make_shared<UnitData>(town->generateUnitId++, "Worker", 0, 0);
    // Both ids are noted first because their entries are about to go. One entry leaves the front
    // and one joins the back, so the size stays the same while the remaining entries shift by one;
    // comparing sizes would not reveal stale ids.
    const int replaced = town->units.back()->id;
    const int dropped = town->units.front()->id;
    town->units.back() = later;
    town->units.erase(town->units.begin());
    town->units.push_back(latest);
    EXPECT_FALSE(town->GetUnitById(replaced));
    EXPECT_FALSE(town->GetUnitById(dropped));
    for (const auto& unit : town->units) EXPECT_EQ(town->GetUnitById(unit->id), unit) << "unit " << unit->id;

    // A document whose list is out of order (or holds a null) reads back in id order; the first of two
    // equal ids stays the one found, as a scan of the stored list would find it.
    auto stored = nlohmann::ordered_json::parse(ToJsonText(*town));
    auto& list = stored["units"];
    std::reverse(list.begin(), list.end());
    list.push_back(nullptr);
    // This is a copy, so renaming it leaves the original alone. Put at the very front, it comes
    // before the original with the same id; with the null, the list has two entries more than the
    // town.
    auto twin = list[1];
    twin["name"] = "Twin";
    list.insert(list.begin(), twin);
    TownData read = FromJsonText<TownData>(stored.dump(), "town");
    ASSERT_EQ(read.units.size(), town->units.size() + 2);
    EXPECT_FALSE(read.units.front()) << "nulls go first";
    // Starts at 2 because entry 0 is the null. Less than id + 1 means less or equal, which lets
    // the twin and its original stand side by side.
    for (std::size_t i = 2; i < read.units.size(); ++i)
        EXPECT_LT(read.units[i - 1]->id, read.units[i]->id + 1);
    for (const auto& unit : town->units) {
        const auto found = read.GetUnitById(unit->id);
        ASSERT_TRUE(found) << "unit " << unit->id;
        EXPECT_EQ(found->id, unit->id);
    }
    // Finding the twin shows that sorting kept equal ids in their stored order and that the search
    // settles on the first of them.
    EXPECT_EQ(read.GetUnitById(twin["id"].get<int>())->name, "Twin");

    // A stale id counter never hands out an id that is listed already.
    read.generateUnitId = 1;
    const int highest = read.units.back()->id;
    EXPECT_GT(read.AddUnit("Worker", kFarm, 0, {}, false)->id, highest);
    EXPECT_TRUE(std::is_sorted(read.units.begin() + 1, read.units.end(),
                               [](const auto& a, const auto& b) { return a->id < b->id; }));
}

// What every building look-up answers, as places in the list (-1 for none) and counts.
std::vector<int> BuildingAnswers(const TownData& town, const UnitData& farmer, const UnitData& hungry) {
    // Pointers are compared, so twins with equal contents are told apart. The null test keeps an
    // empty answer from matching a null entry of the list.
    const auto place = [&](const std::shared_ptr<BuildingData>& b) {
        const auto it = std::find(town.buildings.begin(), town.buildings.end(), b);
        return b && it != town.buildings.end() ? static_cast<int>(it - town.buildings.begin()) : -1;
    };
    std::vector<int> answers;
    for (int slot = -1; slot < 12; ++slot) answers.push_back(place(town.GetBuildingBySlot(slot)));
    answers.push_back(place(town.GetBuildingMarket()));
    for (const std::string name : {"Home", "Farm", "Market", "Tavern", "Nowhere"})
        for (const int side : {0, 1}) {
            answers.push_back(place(town.GetBuildingByName(name, side)));
            answers.push_back(town.CountBuilding(name, side));
        }
    answers.push_back(place(town.GetBuildingDropTarget(farmer)));
    answers.push_back(place(town.GetStressChargeBuilding(hungry)));
    return answers;
}

// The same questions answered by a pass over the whole list, the first match in list order.
std::vector<int> BuildingAnswersByScan(const TownData& town, const UnitData& farmer, const UnitData& hungry) {
    const auto& list = town.buildings;
    // Null entries are skipped but removed buildings are not, since look-ups by slot and name
    // still find those; the count below leaves them out.
    const auto first = [&](auto&& match) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && match(*list[i])) return static_cast<int>(i);
        return -1;
    };
    std::vector<int> answers;
    for (int slot = -1; slot < 12; ++slot)
        answers.push_back(first([&](const auto& b) { return b.id == slot; }));
    answers.push_back(first([](const auto& b) { return b.name == "Market"; }));
    for (const std::string name : {"Home", "Farm", "Market", "Tavern", "Nowhere"})
        for (const int side : {0, 1}) {
            answers.push_back(first([&](const auto& b) { return b.name == name && b.townId == side; }));
            answers.push_back(static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& b) {
                return b && b->name == name && b->townId == side && !b->removed;
            })));
        }
    const auto working = town.GetBuildingBySlot(farmer.workingBd);
    const std::vector<std::string> targets =
        working ? working->GetConfig()->resourcesDropTargets : std::vector<std::string>{};
    std::vector<std::shared_ptr<BuildingData>> drops;
    // A drop target must be standing, finished and of a kind the workplace allows. Candidates stay
    // in list order, so that the first of two equally near ones can win.
    for (const auto& b : list)
        if (b && !b->removed && !b->IsInBuilding() &&
            std::find(targets.begin(), targets.end(), b->name) != targets.end())
            drops.push_back(b);
    const auto drop = MapData::FindNearestBuilding(drops, farmer.position);
    answers.push_back(drop ? first([&](const auto& b) { return &b == drop.get(); }) : -1);
    std::vector<std::pair<std::shared_ptr<BuildingData>, int>> hunger;
    for (const auto& b : list) {
        if (!b || b->removed) continue;
        const auto config = b->GetConfig();
        if (config && config->stress && config->stress->GetValue("hunger") > 0 && b->HasWaitSlot(true))
            hunger.emplace_back(b, config->stress->GetValue("hunger"));
    }
    const auto charge =
        hunger.empty() ? nullptr : MapData::current->FindFastestBuildingForWorking(hunger, hungry);
    answers.push_back(charge ? first([&](const auto& b) { return &b == charge.get(); }) : -1);
    return answers;
}

// The look-ups go through indexes of the list; they must answer as the pass over the list does through
// every way the list changes. Twin buildings stand on one spot, so the first in list order must win.
TEST_F(Registry, BuildingLookUpsAnswerAsAPassOverTheListThroughEveryChange) {
    // New slots go to the end, so the three take the old size and the two numbers after it, in the
    // order of the AddSlot calls.
    const int market2 = static_cast<int>(ConfigsManager::buildingSlots.size());
    AddSlot("Market", {0, 0, 5});
    const int tavern2 = market2 + 1;
    AddSlot("Tavern", {5, 0, 5});
    AddSlot("Farm", {5, 0, 0}, false, 1);
    const int rivalFarm = tavern2 + 1;

    const auto farmer = PlaceUnit("Farmer", kFarm);
    farmer->position = {0, 0, 4};
    const auto hungry = PlaceUnit("Farmer", kHome);
    hungry->stress.SetValue("hunger", 0);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The town that is asked. The reload step puts a copy read from the document here and leaves
    // the original as it was.
    std::shared_ptr<TownData> current = town;
    const std::vector<Step> steps = {
        {"a home only", [] {}},
        {"farms, a market and a tavern",
         [&] {
             for (const int s : {kFarm, kFarm2, kMarket, kTavern}) Build(s);
         }},
        {"their twins and a rival's farm",
         [&] {
             for (const int s : {tavern2, market2, rivalFarm}) Build(s);
         }},
        {"the first market and tavern removed",
         [&] {
             // The flag changes the building but not the list, so nothing in the list tells an
             // index about it. By slot the first market is still found, while counts and targets
             // must pass to the twins.
             town->GetBuildingBySlot(kMarket)->removed = true;
             town->GetBuildingBySlot(kTavern)->removed = true;
         }},
        {"and back",
         [&] {
             // The first ones must win over their twins again, so an index must not drop a
             // building for good once it is flagged.
             town->GetBuildingBySlot(kMarket)->removed = false;
             town->GetBuildingBySlot(kTavern)->removed = false;
         }},
        {"the first market dropped from the list",
         [&] {
             // Each later building moves one place down, so positions remembered from before no
             // longer fit.
             town->buildings.erase(
                 std::find(town->buildings.begin(), town->buildings.end(), town->GetBuildingBySlot(kMarket)));
         }},
        {"a second building in a taken slot",
         [&] {
             // The copy keeps the farm's slot number under the name Tavern. By slot the farm still
             // has to win, as it comes first, while by name the copy counts as one more tavern.
             auto twin = std::make_shared<BuildingData>(*town->GetBuildingBySlot(kFarm));
             twin->name = "Tavern";
             town->buildings.push_back(twin);
         }},
        {"read back from its document",
         [&] { current = std::make_shared<TownData>(FromJsonText<TownData>(ToJsonText(*town), "town")); }},
        {"a new map",
         [&] {
             // This is another town with its own list, so nothing kept for the old one may answer.
             // The two asking units come from the old map and are kept alive by the test.
             map = MapData::CreateNewData("pellet");
             current = town = map->towns.front();
         }},
        {"built again",
         [&] {
             // The twin market is built before the one with the lower slot number, so the first by
             // name is not the first by slot.
             for (const int s : {market2, kMarket, kFarm, kTavern}) Build(s);
         }},
    };
    for (const auto& step : steps) {
        step.change();
        // The look-ups answer first, so a stale index would show at the next step's change.
        EXPECT_EQ(BuildingAnswers(*current, *farmer, *hungry),
                  BuildingAnswersByScan(*current, *farmer, *hungry))
            << step.what;
    }
}

}  // namespace
}  // namespace thornvale
