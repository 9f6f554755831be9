// The unit popups driven by clicks, headless, and the faults of stale rows: each test clicks the named
// buttons, steps the frames and looks at the town.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CombatConfig.h"
#include "core/TownCommonConfig.h"
#include "support/PopupTown.h"
#include "ui/BuildingSlotPopups.h"
#include "ui/PopupHireUnits.h"
#include "ui/PopupUnitInfo.h"
#include "ui/PopupUnitsManager.h"

namespace thornvale {
namespace {

// Adds a barracks and a second camp to the popup town and makes units on demand through
// town->AddUnit, so a test names only the units it needs and no hire has to run first.
class UnitPopups : public PopupTown {
  protected:
    // These must match the ids that the two AddSlot calls in SetUp produce, Barracks before
    // CombatantSpawner. Swapping those calls would make every helper build in the wrong slot.
    static constexpr int kBarracks = 6, kCamp = 7;

    void SetUp() override {
        PopupTown::SetUp();
        AddSlot("Barracks", {0, 0, 10});
        AddSlot("CombatantSpawner", {20, 0, 10}, false, 1);
        // The hire test counts its expected remainders from these amounts, so changing them
        // changes its numbers too.
        town->resources = ResourceData{.food = 10000, .gold = 10000, .elixir = 10000};
    }

    // Builds the barracks on the first call only, so several warriors can share it. Level 0 is
    // also what a finished hire gives.
    std::shared_ptr<UnitData> Warrior(int level = 0) {
        if (!town->GetBuildingBySlot(kBarracks)) Build(kBarracks);
        return town->AddUnit("Warrior", kBarracks, level, {}, false);
    }
    // The town id is set after AddUnit and makes the unit an enemy: the player's own lists are
    // asked for with id 0, so a raider with id 1 serves as a target and not as a row.
    std::shared_ptr<UnitData> Raider() {
        if (!town->GetBuildingBySlot(kCamp)) Build(kCamp);
        auto raider = town->AddUnit("Raider", kCamp, 0, {20, 0, 10}, false);
        raider->townId = 1;
        return raider;
    }

    // The arguments are positional: first the target unit, or an empty std::any for the plain
    // list, then the units to show, then true for warriors (the worker list passes false). The
    // frames afterwards give the popup time to open.
    PopupUnitsManager* OpenWarriors(PopupArgs context = {std::any()}) {
        context.push_back(town->GetListCombatantUnits(0));
        context.push_back(true);
        auto* list = manager->CreatePopup<PopupUnitsManager>(std::move(context));
        Frames(0.3f);
        return list;
    }
    // The list's row that shows `unit`, or null.
    UIUnitInfoItem* RowOf(PopupUnitsManager& list, const std::shared_ptr<UnitData>& unit) {
        // Searched anew for nearly every use, because the list can rebuild its rows and a row
        // pointer kept from before would then be stale.
        for (UIUnitInfoItem* row : list.items)
            if (row->Unit() == unit) return row;
        return nullptr;
    }
    // Gives false for a null or hidden button, otherwise whatever Button::Click reports. Declaring
    // this overload hides the base's Click by path, which the using line brings back.
    static bool Click(Button* button) { return button && button->ActiveInHierarchy() && button->Click(); }
    using PopupTown::Click;

    // Skips null entries and units already marked removed, so units used up by a merge are not
    // counted even if they still stand in town->units.
    int CountWarriors(int level) const {
        return static_cast<int>(std::count_if(town->units.begin(), town->units.end(), [&](const auto& u) {
            return u && !u->removed && u->name == "Warrior" && u->level == level;
        }));
    }
};

// Merging takes two clicks: the first chooses a warrior and narrows the other rows to fitting
// partners, the second gives the order and closes the list.
TEST_F(UnitPopups, MergingAPairFromTheListMakesOneWarriorOfTheNextLevel) {
    const auto a = Warrior(), b = Warrior(), veteran = Warrior(1);
    auto* list = OpenWarriors();
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0]->Unit(), veteran);  // newest first
    // With three rows, newest first, the warrior made first sits at index 2, which is why the
    // click below goes to Grid/2.
    EXPECT_EQ(At<UIUnitInfoItem>("PopupUnitsManager/Background/Scroll/Content/Grid/2")->Unit(), a);

    ASSERT_TRUE(Click("PopupUnitsManager/Background/Scroll/Content/Grid/2/BtnMerge"));
    EXPECT_EQ(list->firstMeregeUnit, a);
    EXPECT_TRUE(RowOf(*list, a)->cancelMergeBtn->ActiveSelf());
    EXPECT_TRUE(RowOf(*list, b)->mergeBtn->isEnabled);
    EXPECT_FALSE(RowOf(*list, veteran)->mergeBtn->isEnabled);  // another level
    EXPECT_FALSE(RowOf(*list, b)->fireBtn->isEnabled);

    ASSERT_TRUE(Click(RowOf(*list, b)->mergeBtn));
    EXPECT_TRUE(list->destroyed);
    // The merge takes time in the town, so 120 coarse steps of a quarter second run it out. The
    // two of level 0 become one of level 1, which with the veteran makes 2.
    Frames(30.0f, 0.25f);
    EXPECT_EQ(CountWarriors(0), 0);
    EXPECT_EQ(CountWarriors(1), 2);
}

// An enabled button is only a picture of the last refresh. The click has to check the pair again,
// and these cases reach that check through buttons that are out of date.
TEST_F(UnitPopups, StaleMergeButtonsNeverMergeAnIncompatibleOrTheSameUnit) {
    const auto a = Warrior(), b = Warrior(), c = Warrior();
    auto* list = OpenWarriors();
    ASSERT_TRUE(Click(RowOf(*list, a)->mergeBtn));

    // b starts merging with c elsewhere before the list refreshes: its enabled button is stale.
    town->MergeUnits(b, c);
    // No frame has run since MergeUnits, so the row still looks free. Were the button disabled
    // here, the click would never get to the check under test.
    ASSERT_TRUE(RowOf(*list, b)->mergeBtn->isEnabled);
    // Click reports that the button took the press, not that a merge began; the refusal shows in
    // the open list and the cleared choice.
    EXPECT_TRUE(Click(RowOf(*list, b)->mergeBtn));
    EXPECT_FALSE(list->destroyed);
    EXPECT_FALSE(list->firstMeregeUnit);  // the choice is cleared instead
    EXPECT_FALSE(a->IsInMerging());

    // A new warrior rebuilds the rows; the choice and its filter survive, so a cannot pick itself.
    ASSERT_TRUE(Click(RowOf(*list, a)->mergeBtn));
    // The rows are rebuilt within this call, since the new row is looked up without any frame in
    // between.
    const auto d = Warrior();
    ASSERT_TRUE(RowOf(*list, d));
    EXPECT_EQ(list->firstMeregeUnit, a);
    EXPECT_FALSE(RowOf(*list, a)->mergeBtn->isEnabled);
    EXPECT_TRUE(RowOf(*list, d)->mergeBtn->isEnabled);
    // Enabled by hand so that the click gets past the button and meets the check against merging a
    // unit with itself.
    RowOf(*list, a)->mergeBtn->isEnabled = true;  // as the old rebuild left it
    EXPECT_TRUE(Click(RowOf(*list, a)->mergeBtn));
    EXPECT_FALSE(a->IsInMerging());
    EXPECT_FALSE(list->destroyed);

    // Choosing afresh shows that the refused clicks left the list usable: a and d are both level 0
    // and free, so this pair does merge.
    ASSERT_TRUE(Click(RowOf(*list, a)->mergeBtn));
    ASSERT_TRUE(Click(RowOf(*list, d)->mergeBtn));
    EXPECT_TRUE(a->IsInMerging() && d->IsInMerging());
}

// Every shown text and button of a row lies inside the row, and none covers another, in both the plain
// list (merge and dismiss) and the list that sends a warrior against a raider.
TEST_F(UnitPopups, RowsKeepTheirTextsAndButtonsInsideWithoutOverlap) {
    Warrior(1);
    const auto raider = Raider();
    // The loop variable is a copy for each pass, so it can be moved into the popup. The empty
    // std::any gives the plain list, the raider the attack list.
    for (PopupArgs context : {PopupArgs{std::any()}, PopupArgs{raider}}) {
        auto* list = OpenWarriors(std::move(context));
        ASSERT_FALSE(list->items.empty());
        for (UIUnitInfoItem* row : list->items) {
            const RectF box = row->WorldRect();
            std::vector<RectF> parts;
            // A caption lies inside its button and would count as an overlap, so labels directly
            // under a button are left out, as are empty ones.
            for (Label* label : row->GetAllInChildren<Label>(false))
                if (!label->Text().empty() && !dynamic_cast<Button*>(label->Parent()))
                    parts.push_back(label->WorldRect());
            for (Button* button : row->GetAllInChildren<Button>(false)) parts.push_back(button->WorldRect());
            // Guards against a row that shows next to nothing, for which the layout checks below
            // would pass without testing anything.
            ASSERT_GE(parts.size(), 10u);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const RectF& r = parts[i];
                // Half a unit of slack on each side absorbs rounding in the computed rectangles.
                EXPECT_TRUE(r.x >= box.x - 0.5f && r.y >= box.y - 0.5f && r.Right() <= box.Right() + 0.5f &&
                            r.Bottom() <= box.Bottom() + 0.5f)
                    << "part " << i << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                // Starting at i + 1 compares each pair once. Parts may touch: an intersection 40
                // wide and 0.3 high passes, since both sides must exceed 0.5 to count as overlap.
                for (std::size_t j = i + 1; j < parts.size(); ++j) {
                    const RectF o = r.Intersect(parts[j]);
                    EXPECT_FALSE(o.w > 0.5f && o.h > 0.5f) << "parts " << i << " and " << j << " overlap";
                }
            }
            // A warrior is neither a miner nor listed by the walking every unit does.
            EXPECT_EQ(row->combatInfo->elixirMineText->Text(), "");
            EXPECT_EQ(row->combatInfo->movementTypeText->Text(), "");
        }
        // The first list has to go before the second pass opens its own under the same popup
        // class.
        list->Dismiss();
        Frames(0.5f);
    }
}

TEST_F(UnitPopups, AttackFromTheListOpensTheFightOnlyWhileItStillCan) {
    const auto warrior = Warrior();
    const auto raider = Raider();
    auto* list = OpenWarriors({raider});
    UIUnitInfoItem* row = RowOf(*list, warrior);
    ASSERT_TRUE(row && row->fightBtn->ActiveSelf());

    // Contact fights filled every area since the list opened.
    const int areas = ConfigsManager::combat->maxNumOfFighingArea;
    // A cap of zero leaves no room for a fight without staging any. The real value is kept above
    // because the second half needs it back.
    ConfigsManager::combat->maxNumOfFighingArea = 0;
    EXPECT_TRUE(Click(row->fightBtn));
    // An id of 0 means the unit is in no fight; once one opens, both fighters carry the same
    // nonzero id.
    EXPECT_EQ(warrior->fightingAreaId, 0);
    EXPECT_TRUE(town->fightingAreas.empty());
    EXPECT_FALSE(list->destroyed);

    ConfigsManager::combat->maxNumOfFighingArea = areas;
    EXPECT_TRUE(Click(row->fightBtn));
    EXPECT_NE(warrior->fightingAreaId, 0);
    EXPECT_EQ(warrior->fightingAreaId, raider->fightingAreaId);
    EXPECT_TRUE(list->destroyed);
}

// The enemy merged with another of its camp after the list opened: the order closes the list, no fight.
TEST_F(UnitPopups, AttackOnAnEnemyThatIsGoneClosesTheList) {
    const auto warrior = Warrior();
    const auto raider = Raider();
    auto* list = OpenWarriors({raider});
    UIUnitInfoItem* row = RowOf(*list, warrior);
    ASSERT_TRUE(row && row->fightBtn->ActiveSelf());
    // The test still holds the raider, so the object lives on. The order must notice that the unit
    // has left the town, not wait for a null pointer.
    town->RemoveUnit(raider);
    // Unlike the full areas above, which may free up again, a missing target leaves nothing to
    // choose a warrior for, so the list closes.
    EXPECT_TRUE(Click(row->fightBtn));
    EXPECT_TRUE(list->destroyed);
    EXPECT_EQ(warrior->fightingAreaId, 0);
    EXPECT_TRUE(town->fightingAreas.empty());
}

TEST_F(UnitPopups, TheMineListAssignsFreeWarriorsOnlyAndStaysOpen) {
    const auto mine = Build(kMine);
    const auto worker = Warrior(), leaver = Warrior();
    // The list is reached through the mine's own popup, so that its assign buttons are bound to
    // this mine.
    ASSERT_TRUE(OpenBuildingSlotPopup(*manager, kMine));
    Frames(0.3f);
    ASSERT_TRUE(Click("PopupMineInfo/Background/BtnMine"));
    Frames(0.3f);
    auto* list = At<PopupUnitsManager>("PopupUnitsManager");
    ASSERT_TRUE(list && IsOpen("PopupUnitsManager"));

    // Lost its fight and is on its way out, but its row has not refreshed.
    leaver->status = UnitData::Status::LostFight;
    // The button accepts the click but the status stays as it was, so the order looks at the
    // unit's present state and not at the row.
    EXPECT_TRUE(Click(RowOf(*list, leaver)->assignTaskBtn));
    EXPECT_EQ(leaver->status, UnitData::Status::LostFight);

    EXPECT_TRUE(Click(RowOf(*list, worker)->assignTaskBtn));
    EXPECT_EQ(worker->status, UnitData::Status::MoveToBuilding);
    EXPECT_EQ(worker->workingBd, mine->id);
    EXPECT_FALSE(list->destroyed);
    // No frame has run since the click, so the row updates as part of the order and a second click
    // cannot assign the worker again.
    EXPECT_FALSE(RowOf(*list, worker)->assignTaskBtn->isEnabled);  // already bound for the mine
}

TEST_F(UnitPopups, SortingAveragesAndTheWorkerList) {
    std::vector<std::shared_ptr<UnitData>> warriors;
    for (int i = 0; i < 8; ++i) warriors.push_back(Warrior());
    // Units named here come first, the last id leading: {6, 2} shows warrior 2, then warrior 6,
    // ahead of warrior 7, which newest first would put on top.
    PopupUnitsManager::sortingUnitIDs = std::vector<int>{warriors[6]->id, warriors[2]->id};
    auto* list = OpenWarriors();
    EXPECT_EQ(list->items[0]->Unit(), warriors[2]);
    EXPECT_EQ(list->items[1]->Unit(), warriors[6]);
    list->Dismiss();
    // The order is static and outlives the popup, so dismissing must clear it or the next list
    // would open with it.
    EXPECT_FALSE(PopupUnitsManager::sortingUnitIDs);
    Frames(0.3f);

    // With no units there is nothing to average and the result is the full value. Below, 50 and 55
    // average 52.5, which is cut to 52.
    EXPECT_EQ(CalculateStressOverall({}).Hunger(), StressData::MAX_VALUE);
    warriors[0]->stress.SetValue(StressData::HUNGER, 50);
    warriors[1]->stress.SetValue(StressData::HUNGER, 55);
    EXPECT_EQ(CalculateStressOverall({warriors[0], warriors[1]}).Hunger(), 52);

    const auto farmer = PlaceUnit("Farmer", kFarm);
    auto* workers = manager->CreatePopup<PopupUnitsManager>({std::any(), town->GetListStaffUnits(0), false});
    Frames(0.3f);
    UIUnitInfoItem* row = RowOf(*workers, farmer);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->mergeBtn->ActiveSelf());
    EXPECT_FALSE(row->fireBtn->ActiveSelf());
}

TEST_F(UnitPopups, HirePaysOnceAndItsSkipAddsTheWarriorOnce) {
    Build(kBarracks);
    ASSERT_TRUE(OpenBuildingSlotPopup(*manager, kBarracks));
    Frames(0.3f);
    ASSERT_TRUE(IsOpen("PopupHireUnits"));
    constexpr const char* kHire = "PopupHireUnits/Background/HireUnitGroup/BtnHire";
    constexpr const char* kSkip = "PopupHireUnits/Background/HireUnitGroup/HireProgressBar/BtnSkip";
    EXPECT_EQ(At<Label>("PopupHireUnits/Background/HireUnitGroup/UnitCountText")->Text(), "0/6");

    EXPECT_TRUE(Click(kHire));
    // The second click comes before any frame and must be refused, or the price of 30 food, 20
    // gold and 10 elixir would be taken twice.
    EXPECT_FALSE(Click(kHire));
    EXPECT_EQ(town->resources, (ResourceData{.food = 9970, .gold = 9980, .elixir = 9990}));
    Frames(0.1f);
    ASSERT_TRUE(At(kSkip)->ActiveInHierarchy());
    // Only the difference in coins is compared, so the test does not depend on the exact price of
    // a skip.
    const std::int64_t coins = GameData::Instance->coin;
    EXPECT_TRUE(Click(kSkip));
    EXPECT_FALSE(Click(kSkip));
    EXPECT_EQ(CountWarriors(0), 1);
    EXPECT_LT(GameData::Instance->coin, coins);
    const std::int64_t paid = coins - GameData::Instance->coin;
    // More frames would reveal a hire that still completes by itself after the skip, or a second
    // charge.
    Frames(0.2f);
    EXPECT_EQ(CountWarriors(0), 1);
    EXPECT_EQ(coins - GameData::Instance->coin, paid);
    EXPECT_TRUE(At(kHire)->ActiveInHierarchy());

    // At the cap the count turns red and the button refuses.
    ConfigsManager::town->unitCountMax = 1;
    // The cap was changed directly in the config, so this flag is raised to have the open popup
    // read it again in the next frame. One warrior against a cap of 1 is full.
    MapData::modified = true;
    Frames(0.05f);
    auto* group = At<HireUnitGroup>("PopupHireUnits/Background/HireUnitGroup");
    EXPECT_TRUE(group->Maxed());
    EXPECT_FALSE(Click(kHire));
    EXPECT_EQ(group->hireBtn->reasonText->Text(), "the town has its most warriors already");
}

TEST_F(UnitPopups, UnitDetailOffersTheOrdersThatFitTheUnit) {
    const auto own = Warrior(), other = Warrior();
    const auto raider = Raider();
    auto* detail = manager->CreatePopup<PopupUnitInfo>({raider});
    Frames(0.3f);
    EXPECT_TRUE(detail->fightBtn->ActiveSelf());
    EXPECT_FALSE(detail->mergeBtn->ActiveSelf());
    EXPECT_FALSE(detail->cancelBtn->ActiveSelf());
    // Attacking needs one of the player's warriors, so the detail hands its unit to the list as
    // the target and closes.
    ASSERT_TRUE(Click("PopupUnitInfo/Background/BtnAttack"));
    EXPECT_TRUE(detail->destroyed);
    auto* list = At<PopupUnitsManager>("PopupUnitsManager");
    ASSERT_TRUE(list && list->targetUnit == raider);
    Frames(0.3f);
    ASSERT_TRUE(Click(RowOf(*list, own)->fightBtn));
    EXPECT_NE(own->fightingAreaId, 0);
    Frames(0.3f);

    // For a unit of one's own that is fighting, the same popup offers to cancel instead of to
    // attack, and it stays open after doing so.
    detail = manager->CreatePopup<PopupUnitInfo>({own});
    Frames(0.3f);
    EXPECT_FALSE(detail->fightBtn->ActiveSelf());
    EXPECT_TRUE(detail->cancelBtn->isEnabled);
    ASSERT_TRUE(Click("PopupUnitInfo/Background/BtnCancel"));
    EXPECT_EQ(own->fightingAreaId, 0);
    EXPECT_TRUE(IsOpen("PopupUnitInfo"));
    detail->Dismiss();
    Frames(0.3f);

    detail = manager->CreatePopup<PopupUnitInfo>({other});
    Frames(0.3f);
    ASSERT_TRUE(Click("PopupUnitInfo/Background/BtnMerge"));
    EXPECT_TRUE(IsOpen("PopupUnitInfo"));  // stays under the list
    list = At<PopupUnitsManager>("PopupUnitsManager");
    // The unit from the detail is already the first of the pair, so the list needs only the click
    // on its partner.
    ASSERT_TRUE(list && list->firstMeregeUnit == other);
}

}  // namespace
}  // namespace thornvale
