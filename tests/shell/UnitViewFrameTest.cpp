// A unit view frame by frame in the pellet map, on the recording canvas: mounts and carts, working items
// carried in hand, the waiters of the tavern, and the bars of the needs being charged and just charged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "shell/UnitView.h"
#include "shell/Waiter.h"
#include "support/MapViewFixture.h"
#include "support/VectorMatchers.h"
#include "town/StressData.h"
#include "town/TownData.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

constexpr int kFarmSlot = 1, kTavernSlot = 3;

class UnitViewFrameTest : public MapViewFixture {
  protected:
    // A unit outside the record list, so only its view moves it.
    std::shared_ptr<UnitData> Put(int id, const std::string& kind, int townId, Vector3 at) {
        auto unit = std::make_shared<UnitData>(id, kind, townId, 0);
        unit->position = at;
        town->units.push_back(unit);
        return unit;
    }
    // The images drawn in the next frame whose path starts with `prefix`, in drawing order.
    std::vector<DrawCommand> DrawnNext(const std::string& prefix) {
        canvas.ClearCommands();
        Step();
        std::vector<DrawCommand> out;
        for (const auto& c : canvas.CommandsOf(DrawCommand::Kind::Image))
            if (c.name.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Builds the tavern with nobody in town who could go and sit in it.
    std::shared_ptr<BuildingData> EmptyTavern() {
        const auto tavern = Build(kTavernSlot);
        for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
        Step();
        return tavern;
    }
    // Where in the frame's drawing order the first image with that prefix came.
    std::size_t OrderOf(const std::string& prefix) const {
        const auto& all = canvas.Commands();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].kind == DrawCommand::Kind::Image && all[i].name.rfind(prefix, 0) == 0) return i;
        return all.size();
    }
};

TEST_F(UnitViewFrameTest, AMountedUnitRidesOnlyWhileItWalks) {
    Load();
    const auto raider = Put(950, "Raider", 2, {-10, 0, 0});
    raider->MoveTo(clock.Now(), {{-10, 0, 0}, {10, 0, 0}}, 1);
    raider->status = Status::MoveToBuilding;
    Step();
    const UnitView* view = Town().GetUnitById(raider->id);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Mount(), "horse");
    EXPECT_TRUE(view->MountShown());

    // The mount walks under its rider, who sits on its back, drawn after it and higher up.
    const auto horse = DrawnNext("units/horse_walk_");
    ASSERT_EQ(horse.size(), 1u);
    const auto rider = canvas.CommandsOf(DrawCommand::Kind::Image, "units/raider_ride_0");
    ASSERT_EQ(rider.size(), 1u);
    EXPECT_LT(OrderOf("units/horse_"), OrderOf("units/raider_ride_0"));
    EXPECT_LT(rider[0].rect.Bottom(), horse[0].rect.Bottom());
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Image, "units/raider_walk_0").empty());

    // In a fight, and standing, it is on foot and the mount is out of sight.
    for (const Status status : {Status::Fighting, Status::Idle}) {
        raider->status = status;
        Step();
        EXPECT_FALSE(view->MountShown()) << int(status);
        EXPECT_TRUE(DrawnNext("units/horse_").empty()) << int(status);
        EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Image, "units/raider_ride_0").empty())
            << int(status);
    }

    // A kind without a mount never rides.
    const auto warrior = Put(951, "Warrior", 0, {0, 0, 5});
    warrior->MoveTo(clock.Now(), {{0, 0, 5}, {10, 0, 5}}, 1);
    warrior->status = Status::MoveToBuilding;
    Step();
    EXPECT_TRUE(Town().GetUnitById(warrior->id)->Mount().empty());
    EXPECT_FALSE(Town().GetUnitById(warrior->id)->MountShown());
}

TEST_F(UnitViewFrameTest, AUnitDroppingFoodOrCargoPushesItsCartAheadOfItOnItsPath) {
    Load();
    Build(kFarmSlot);
    const auto farmer = Put(952, "Farmer", 0, {-20, 0, -8});
    farmer->workingBd = kFarmSlot;
    farmer->resources.food = 6;
    farmer->MoveTo(clock.Now(), {{-20, 0, -8}, {0, 0, -8}}, 1);
    farmer->status = Status::GoingDrop;
    for (int i = 0; i < 15; ++i) Step();
    const UnitView* view = Town().GetUnitById(farmer->id);
    ASSERT_TRUE(view);
    const MineCart* cart = view->Cart();
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->picture, "carts/CartFarm") << "the cart of the building it worked at";
    EXPECT_EQ(view->AnimStatus(), 15);
    const float progress = farmer->GetCurrentProgress(clock.Now());
    EXPECT_TRUE(Near(cart->position, farmer->path.GetPositionByDistance(progress, UnitView::kCartLead)));
    EXPECT_GT(cart->position.x, view->position.x) << "ahead of the unit along its way";
    EXPECT_NEAR(cart->rotationY, 90, 1) << "turned along the path";
    EXPECT_EQ(DrawnNext("carts/CartFarm").size(), 1u);
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Image, "units/farmer_push_0").empty() &&
                 canvas.CommandsOf(DrawCommand::Kind::Image, "units/farmer_push_1").empty());

    // Any other status puts it away; the next drop brings back the same cart.
    farmer->status = Status::MoveToBuilding;
    Step();
    EXPECT_FALSE(view->Cart());
    EXPECT_EQ(view->AnimStatus(), 1);
    EXPECT_TRUE(DrawnNext("carts/").empty());
    farmer->status = Status::GoingDrop;
    Step();
    EXPECT_EQ(view->Cart(), cart);

    // Elixir alone goes by hand, with the resources bar showing.
    farmer->status = Status::MoveToBuilding;
    Step();
    farmer->resources = {};
    farmer->resources.elixir = 4;
    farmer->status = Status::GoingDrop;
    Step();
    EXPECT_FALSE(view->Cart());
    EXPECT_EQ(view->AnimStatus(), 1);
    EXPECT_TRUE(view->ResourcesBarShown());
}

TEST_F(UnitViewFrameTest, AWorkerCarriesItsWorkingItemToItsSpotAndPutsItBack) {
    Load();
    Build(kFarmSlot);
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    Step();
    const BuildingSlotView* slot = Town().GetBuildingBySlot(kFarmSlot);
    ASSERT_TRUE(slot && !slot->WorkingItems().empty() && slot->WorkingItems()[0].active);
    const auto places = [&] {
        std::vector<RectF> rects;
        for (const auto& c : DrawnNext("buildings/Farm_working_item")) rects.push_back(c.rect);
        return rects;
    };
    const auto atRest = places();

    // Picked up at the store, it goes in the hand on the way to the spot: drawn by the unit, not at its
    // place.
    const auto farmer = Put(955, "Farmer", 0, slot->Position() + Vector3{0, 0, 6});
    farmer->workingBd = kFarmSlot;
    farmer->slot = 0;
    farmer->status = Status::PickingItem;
    Step();
    farmer->MoveTo(clock.Now(), {farmer->position, slot->Position() + Vector3{6, 0, 6}}, 1);
    farmer->status = Status::MoveToWorkingSlot;
    Step();
    const UnitView* view = Town().GetUnitById(farmer->id);
    ASSERT_TRUE(view && view->WorkingItem());
    EXPECT_EQ(view->WorkingItem()->slot, slot);
    EXPECT_EQ(view->WorkingItem()->index, 0u);
    const auto carried = places();
    ASSERT_EQ(carried.size(), atRest.size());
    EXPECT_NE(carried, atRest);
    const Vector2 feet = session.Rig().camera.Project(view->position);
    EXPECT_TRUE(std::any_of(carried.begin(), carried.end(), [&](const RectF& r) {
        return std::abs(r.x + r.w / 2 - feet.x) < r.w && r.Bottom() < feet.y && r.Bottom() > feet.y - 3 * r.h;
    })) << "in the hand";

    // At the spot it goes back in place.
    farmer->status = Status::Working;
    Step();
    EXPECT_FALSE(view->WorkingItem());
    EXPECT_EQ(places(), atRest);

    // A guest at the tavern has nothing of the tavern's to carry.
    EXPECT_FALSE(view->GetWorkingItemSlot("Tavern", 0, Status::MoveToWorkingSlot));
    EXPECT_TRUE(view->GetWorkingItemSlot("Farm", 0, Status::MoveToWorkingSlot));
    EXPECT_FALSE(view->GetWorkingItemSlot("Farm", -1, Status::MoveToWorkingSlot)) << "walking: no slot";
}

TEST_F(UnitViewFrameTest, TheTavernsWaitersPatrolAndStandToServeTheUnitInTheirSlot) {
    Load();
    const auto tavern = EmptyTavern();
    ASSERT_TRUE(tavern);
    std::vector<const Waiter*> waiters;
    for (const Waiter& waiter : Town().Waiters())
        if (waiter.buildingSlot == kTavernSlot) waiters.push_back(&waiter);
    ASSERT_EQ(waiters.size(), 2u);
    ASSERT_EQ(Town().GetBuildingBySlot(kTavernSlot)->waiters.size(), 2u);
    const Vector3 post =
        Town().GetBuildingBySlot(kTavernSlot)->Authored().waiterPaths[0].Get()->Sampled().Curves().front().p1;

    // On patrol: it walks away from its post, pauses, comes back; drawn walking as it goes.
    std::vector<Vector3> seen;
    bool walkDrawn = false;
    for (int i = 0; i < 30 * 12; ++i) {  // a pass out and most of the way home
        if (!DrawnNext("units/waiter_walk_").empty()) walkDrawn = true;
        seen.push_back(waiters[0]->position);
    }
    EXPECT_TRUE(waiters[0]->shown);
    EXPECT_TRUE(walkDrawn);
    const auto far = std::max_element(seen.begin(), seen.end(), [&](Vector3 a, Vector3 b) {
        return Vector3::Distance(a, post) < Vector3::Distance(b, post);
    });
    EXPECT_GT(Vector3::Distance(*far, post), 2) << "it went along its path";
    EXPECT_LT(Vector3::Distance(seen.back(), post), Vector3::Distance(*far, post)) << "and came back";

    // A guest works in slot 0: its waiter stands at its post and does what the guest does.
    const auto guest = Put(953, "Farmer", 0, tavern->position());
    guest->workingBd = kTavernSlot;
    guest->slot = 0;
    guest->startTime = clock.Now();
    guest->nextUpdateDate = clock.Now().AddSeconds(4);
    tavern->workingUnits.push_back(guest->id);
    guest->status = Status::Working;
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Town().GetBuildingBySlot(kTavernSlot)->waiters[0], guest->id);
    EXPECT_TRUE(Near(waiters[0]->position, post));
    EXPECT_EQ(waiters[0]->AnimStatus(), 5);
    EXPECT_EQ(waiters[1]->AnimStatus(), 15) << "the other one patrols on";

    // The guest leaves: its waiter goes back to patrolling.
    std::erase(tavern->workingUnits, guest->id);
    guest->status = Status::MoveOutBuilding;
    Step();
    EXPECT_EQ(waiters[0]->AnimStatus(), 15);

    // A waiter whose working slot is not bought is not there.
    tavern->staff = 1;
    Step();
    EXPECT_TRUE(waiters[0]->shown);
    EXPECT_FALSE(waiters[1]->shown);
}

TEST_F(UnitViewFrameTest, AStayShowsTheNeedsChargingAndThenWhatItCharged) {
    Load();
    const auto tavern = EmptyTavern();
    ASSERT_TRUE(tavern);
    const StressData charge = tavern->GetWorkingStress(nullptr);
    const auto guest = Put(954, "Farmer", 0, tavern->position());
    guest->stress.SetValue(StressData::HUNGER, 30);
    guest->stress.SetValue(StressData::ENTERTAINMENT, 60);
    guest->workingBd = kTavernSlot;
    guest->slot = 0;
    guest->startTime = clock.Now();
    guest->nextUpdateDate = clock.Now().AddSeconds(4);
    tavern->workingUnits.push_back(guest->id);
    guest->status = Status::Working;
    Step();
    const UnitView* view = Town().GetUnitById(guest->id);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->WorkingBar()) << "a stay shows the needs, not the work";

    // One row per need charged, in the building's order, filling as the stay goes on.
    std::vector<std::string> needs;
    for (const auto& row : view->StressCharging()) needs.emplace_back(StressData::TYPES[row.need]);
    std::vector<std::string> expected;
    for (const auto& [need, amount] : charge)
        if (amount > 0) expected.emplace_back(need);
    ASSERT_EQ(needs, expected);
    ASSERT_FALSE(needs.empty());
    clock.Advance(TimeSpan::FromSeconds(2) - TimeSpan::FromSeconds(1.0 / 30));
    Step();
    const auto& hunger = view->StressCharging()[0];
    EXPECT_NEAR(hunger.value, (30 + 0.5f * float(charge.GetValue(needs[0]))) / 100, 0.02f);
    const auto drawn = DrawnNext("icons/need_");
    EXPECT_EQ(drawn.size(), needs.size());

    // The stay ends: the rows go and the amounts charged rise over the unit, then go too.
    guest->AddStress(charge);
    guest->status = Status::FinishWorking;
    Step();
    EXPECT_TRUE(view->StressCharging().empty());
    const auto& shown = view->StressChargedShown();
    EXPECT_GT(shown.timeLeft, 0);
    EXPECT_EQ(shown.texts[0], "+" + std::to_string(charge.Hunger()));
    EXPECT_TRUE(shown.texts[1].empty()) << "a need not charged is left out";
    const auto first = DrawnNext("icons/need_hunger");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Text, shown.texts[0]).empty());
    for (int i = 0; i < 12; ++i) Step();
    const auto later = DrawnNext("icons/need_hunger");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_LT(later[0].rect.y, first[0].rect.y - 1) << "it rises after a moment";
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_TRUE(DrawnNext("icons/need_").empty());
}

}  // namespace
}  // namespace thornvale
