// The map's views on a recording canvas: unit views follow the town's units by id and place themselves
// on their paths, slot views show their state and open the right popup when tapped, and every handler a
// view attaches goes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "platform/RecordingCanvas.h"
#include "shell/MapComponents.h"
#include "shell/PlaySession.h"
#include "support/MapViewFixture.h"
#include "support/VectorMatchers.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

constexpr int kFarm = 1, kMarket = 2, kTavern = 3, kElixirMine = 4, kCustomers = 5, kRaiders = 6,
              kBarracks = 8, kSawmill = 9, kEastFarm = 15;

// A slot view's pictures in drawing order.
std::vector<std::string> Pictures(const BuildingSlotView& slot) {
    std::vector<std::string> pictures;
    for (const auto& layer : slot.Layers()) pictures.push_back(layer.picture);
    return pictures;
}
bool Shows(const BuildingSlotView& slot, const std::string& picture) {
    const auto pictures = Pictures(slot);
    return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
}

class MapViewTest : public MapViewFixture {};

TEST_F(MapViewTest, UnitViewsFollowTheTownsUnitsByIdThroughRemovalsAndAddsInOneFrame) {
    Load();
    Build(kFarm);
    Step();
    for (const auto& unit : town->units) EXPECT_TRUE(Town().GetUnitById(unit->id)) << unit->id;
    const std::size_t before = Town().Units().size();

    // One unit leaves and another joins between two frames, with no dirty flag: same count, other ids.
    const auto leaving = town->AddUnit("Warrior", kFarm, 0, {0, 0, 0}, false);
    Step();
    ASSERT_TRUE(Town().GetUnitById(leaving->id));
    MapData::modified = GameData::modified = false;
    town->RemoveUnit(leaving);
    const auto joining = town->AddUnit("Warrior", kFarm, 0, {0, 0, 0}, false);
    EXPECT_TRUE(Town().GetUnitById(joining->id)) << "a unit gets its view as it joins";
    MapData::modified = GameData::modified = false;
    Step();
    EXPECT_FALSE(Town().GetUnitById(leaving->id));
    ASSERT_TRUE(Town().GetUnitById(joining->id));
    EXPECT_EQ(Town().GetUnitById(joining->id)->Data(), joining);
    EXPECT_EQ(Town().Units().size(), before + 1);
    for (const auto& [id, view] : Town().Units()) EXPECT_FALSE(view->Data()->removed);

    // A unit put in the list without the town's event still gets a view at the next frame.
    auto quiet = std::make_shared<UnitData>(joining->id + 100, "Warrior", 0, 0);
    town->units.push_back(quiet);
    Step();
    EXPECT_TRUE(Town().GetUnitById(quiet->id));
}

TEST_F(MapViewTest, AUnitViewStandsAtItsSampledPathPositionFacingItsWayAndWalks) {
    Load();
    // A unit outside the record list: only the view moves it.
    auto unit = std::make_shared<UnitData>(900, "Warrior", 0, 0);
    unit->position = {-10, 0, 0};
    town->units.push_back(unit);
    // Walking east along +x: heading 90°, drawn facing right on this camera only if its screen x grows.
    unit->MoveTo(clock.Now(), {{-10, 0, 0}, {10, 0, 0}}, 1);
    unit->status = UnitData::Status::MoveToBuilding;
    for (int i = 0; i < 30; ++i) Step();
    const UnitView* view = Town().GetUnitById(unit->id);
    ASSERT_TRUE(view);
    const Vector3 sampled = unit->GetCurrentPosition(clock.Now());
    EXPECT_TRUE(Near(view->position, sampled));
    EXPECT_GT(sampled.x, -10) << "it has walked";
    EXPECT_NEAR(view->rotationY, 90, 1);
    EXPECT_EQ(view->AnimStatus(), 1);

    // It is drawn with the walking pose, both frames appearing as it walks.
    std::set<std::string> poses;
    for (int i = 0; i < 20; ++i) {
        canvas.ClearCommands();
        Step();
        for (const auto& c : canvas.CommandsOf(DrawCommand::Kind::Image))
            if (c.name.rfind("units/warrior_", 0) == 0) poses.insert(c.name);
    }
    EXPECT_TRUE(poses.contains("units/warrior_walk_0"));
    EXPECT_TRUE(poses.contains("units/warrior_walk_1"));

    // Turned back west it is mirrored.
    unit->position = unit->GetCurrentPosition(clock.Now());
    unit->MoveTo(clock.Now(), {{-20, 0, 0}}, 1);
    for (int i = 0; i < 30; ++i) Step();
    canvas.ClearCommands();
    Step();
    const auto drawn = canvas.Commands();
    const bool mirrored = std::any_of(drawn.begin(), drawn.end(), [](const DrawCommand& c) {
        return c.name.rfind("units/warrior_walk", 0) == 0 && c.mirrored;
    });
    EXPECT_NEAR(Town().GetUnitById(unit->id)->rotationY, 270, 1);
    EXPECT_TRUE(mirrored);
}

TEST_F(MapViewTest, SlotLooksFollowTheTownAndClosedBuildingsGreyAtNight) {
    Load();
    BuildingSlotView* farm = Town().GetBuildingBySlot(kFarm);
    BuildingSlotView* market = Town().GetBuildingBySlot(kMarket);
    ASSERT_TRUE(farm && market);
    EXPECT_EQ(farm->GetLook(), BuildingSlotView::Look::Locked);
    EXPECT_TRUE(farm->UnlockButtonShown());
    EXPECT_FALSE(market->UnlockButtonShown()) << "the market waits for the farm";

    town->UnlockBuilding(kFarm, true);
    const auto building = town->GetBuildingBySlot(kFarm);
    ASSERT_TRUE(building);
    if (building->IsInBuilding()) {
        EXPECT_EQ(farm->GetLook(), BuildingSlotView::Look::Construction);
        town->FinishUnlockBuilding(building);
    }
    EXPECT_EQ(farm->GetLook(), BuildingSlotView::Look::Built);
    EXPECT_TRUE(market->UnlockButtonShown()) << "its required slot is unlocked now";
    // Items by level: the farm starts with one field.
    ASSERT_FALSE(farm->Layers().empty());
    EXPECT_EQ(Pictures(*farm).front(), "buildings/Farm_base");
    EXPECT_TRUE(Shows(*farm, "buildings/Farm_item_fields_1"));
    building->items.Set("fields", 3);
    building->OnItemUpgraded.Raise("fields");
    EXPECT_TRUE(Shows(*farm, "buildings/Farm_item_fields_3"));

    // The upgrade popup highlights the next level, pulsing green; disabled, the bought level returns.
    farm->HighLightItemVisual("fields", 4);
    EXPECT_TRUE(Shows(*farm, "buildings/Farm_item_fields_4"));
    EXPECT_FALSE(Shows(*farm, "buildings/Farm_item_fields_3"));
    canvas.ClearCommands();
    Step();
    const auto lit = canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_item_fields_4");
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].color.r, 0);
    EXPECT_GT(lit[0].color.g, 0);
    const float alpha = farm->HighlightAlpha();
    Step(0.5);
    EXPECT_LT(farm->HighlightAlpha(), alpha) << "it fades towards 0.2";
    farm->DisableHighlight("fields", 4);
    EXPECT_TRUE(Shows(*farm, "buildings/Farm_item_fields_3"));
    EXPECT_FALSE(Shows(*farm, "buildings/Farm_item_fields_4"));

    // A building open by day only is grey at night.
    building->openTime = DayTime::Day;
    MapData::current->dayTime = DayTime::Night;
    town->OnNewNightPassed.Raise();
    EXPECT_FALSE(farm->Open());
    canvas.ClearCommands();
    Step();
    const auto layers = canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_base");
    ASSERT_EQ(layers.size(), 1u);
    const auto home = canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Home_base");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_LT(layers[0].color.r, home[0].color.r) << "closed is darker than open at the same hour";
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_lights").empty());
}

TEST_F(MapViewTest, ASlotTapOpensThePopupOfItsState) {
    Load();
    // The tutorial keeps the sawmill's slot locked: its button hides and a tap does nothing.
    town->lockingBuildings.push_back(kSawmill);
    Town().GetBuildingBySlot(kSawmill)->UpdateRequireSlot(
        *town, [this](int s) { return Town().GetBuildingBySlot(s); });
    Build(kMarket);
    Build(kElixirMine);
    Build(kBarracks);
    town->UnlockBuilding(kTavern, true);
    const bool tavernBuilding = town->GetBuildingBySlot(kTavern)->IsInBuilding();
    Build(kFarm);
    // Units stand in front of slots and take the tap first; this is about the slots.
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    Step();

    struct Case {
        int slot;
        const char* popup;  // nullptr: no popup
        int index;          // the popup's slot index; -1: it takes the building
    };
    const Case cases[] = {
        {kEastFarm, "PopupBuildBuilding", kEastFarm},  // empty, its required farm is unlocked
        {kSawmill, nullptr, -1},
        {kElixirMine, "PopupMineInfo", -1},
        {kBarracks, "PopupHireUnits", -1},
        {kFarm, "PopupUpgradeBuilding", -1},
        {kTavern, tavernBuilding ? "PopupBuildBuilding" : "PopupUpgradeBuilding",
         tavernBuilding ? kTavern : -1},
        // The market opens the upgrade panel on its entry and bounces; the panel glides the camera.
        {kMarket, kUpgradePanelName, kMarketPanelIndex},
    };
    for (const Case& c : cases) {
        opened.clear();
        BuildingSlotView* slot = Town().GetBuildingBySlot(c.slot);
        ASSERT_TRUE(slot);
        const Vector3 focusBefore = session.Rig().camera.focus;
        TapAt(slot->Position());
        if (!c.popup) {
            EXPECT_TRUE(opened.empty()) << c.slot;
            EXPECT_TRUE(Near(session.Rig().camera.focus, focusBefore)) << "an ignored tap moves nothing";
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << c.slot;
        EXPECT_EQ(opened[0].name, c.popup) << c.slot;
        ASSERT_EQ(opened[0].args.size(), 1u) << c.slot;
        if (c.index >= 0)
            EXPECT_EQ(std::any_cast<int>(opened[0].args[0]), c.index) << c.slot;
        else
            EXPECT_EQ(std::any_cast<std::shared_ptr<BuildingData>>(opened[0].args[0]), slot->Data());
        const auto request = slot->ClickRequest();
        ASSERT_TRUE(request);
        if (c.slot == kMarket) {
            EXPECT_GT(slot->ClickScale(), 1);
            EXPECT_FALSE(request->focus);
            continue;
        }
        // The camera glides onto the slot.
        ASSERT_TRUE(request->focus);
        EXPECT_TRUE(Near(*request->focus, slot->Position()));
        for (int i = 0; i < 30; ++i) Step();
        const WorldCamera& camera = session.Rig().camera;
        const Vector2 at = camera.Project(slot->Position());
        EXPECT_NEAR(at.x, camera.viewport.x / 2, 2) << c.slot;
        EXPECT_NEAR(at.y, camera.viewport.y / 2, 2) << c.slot;
    }

    // A building with neither hires nor items shows its information.
    const BuildingSlotView* spawner = Town().GetBuildingBySlot(5);
    ASSERT_TRUE(spawner && spawner->Data());
    EXPECT_EQ(spawner->ClickRequest()->name, "PopupBuildingInfo");

    // A unit stands in front of the slot behind it and takes the tap: its information opens.
    auto unit = std::make_shared<UnitData>(901, "Warrior", 0, 0);
    unit->position = Town().GetBuildingBySlot(kFarm)->Position();
    town->units.push_back(unit);
    Step();
    opened.clear();
    TapAt(Town().GetUnitById(unit->id)->position);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "PopupUnitInfo");
    EXPECT_EQ(std::any_cast<std::shared_ptr<UnitData>>(opened[0].args[0]), unit);
    town->RemoveUnit(unit);
    Step();

    // A pinch that starts on a slot opens nothing.
    opened.clear();
    const Vector2 at = session.Rig().camera.Project(Town().GetBuildingBySlot(kFarm)->Position());
    input.Press(at);
    input.Press({at.x + 80, at.y + 80}, 1);
    Step();
    input.Release({at.x + 80, at.y + 80}, 1);
    input.Release(at);
    Step();
    EXPECT_TRUE(opened.empty());
}

TEST_F(MapViewTest, FightingAreaMarkersAndMergeEffectsComeAndGo) {
    Load();
    auto area = std::make_shared<FightingAreaData>(1, Vector3{4, 0, 4}, Vector3{0, 0, 1});
    town->fightingAreas.push_back(area);
    town->OnFightingAreaCreated.Raise(area);
    EXPECT_EQ(Town().FightingAreas().size(), 1u);
    canvas.ClearCommands();
    Step();
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Image, "ground/fight_marker").size(), 1u);
    town->OnFightingAreaRemoved.Raise(area);
    EXPECT_TRUE(Town().FightingAreas().empty());

    Build(kFarm);
    town->AddUnit("Warrior", kFarm, 1, {0, 0, 0}, true);
    EXPECT_EQ(Town().MergeEffects().size(), 1u);
    for (int i = 0; i < 70; ++i) Step();
    EXPECT_TRUE(Town().MergeEffects().empty()) << "gone after 2 s";
}

TEST_F(MapViewTest, EveryHandlerGoesWithItsView) {
    Load();
    const auto building = Build(kFarm);
    const auto unit = town->AddUnit("Warrior", kFarm, 0, {0, 0, 0}, false);
    Step();
    ASSERT_TRUE(unit->combat);
    EXPECT_EQ(unit->combat->healthChanged.Count(), 1u);
    EXPECT_EQ(building->OnItemUpgraded.Count(), 1u);
    const auto counts = [&] {
        return std::vector<std::size_t>{town->OnUnitAdded.Count(),           town->OnBuildingUnlocked.Count(),
                                        town->OnFightingAreaCreated.Count(), town->OnNewNightPassed.Count(),
                                        building->OnItemUpgraded.Count(),    unit->OnStressChanged.Count()};
    };
    const auto bound = counts();
    {
        MapView second(*session.MapScene());
        second.SetFactoryData(*MapData::current);
        second.Update(clock.Now(), 0, {});
        const auto both = counts();
        for (std::size_t i = 0; i < both.size(); ++i) EXPECT_GT(both[i], bound[i]) << i;
        second.SetFactoryData(*MapData::current);
        EXPECT_EQ(counts(), both) << "binding again replaces the handlers, never adds to them";
    }
    EXPECT_EQ(counts(), bound) << "a destroyed view leaves nothing attached";

    // The unit's handlers go with its view when the unit leaves.
    town->RemoveUnit(unit);
    Step();
    EXPECT_EQ(unit->combat->healthChanged.Count(), 0u);
    EXPECT_EQ(unit->OnStressChanged.Count(), 0u);
}

TEST_F(MapViewTest, AWaiterServesTheUnitWorkingInItsSlotAndIsReleasedAfter) {
    Load();
    const auto building = Build(kFarm);
    BuildingSlotView* farm = Town().GetBuildingBySlot(kFarm);
    farm->waiters.assign(2, 0);
    auto unit = std::make_shared<UnitData>(900, "Warrior", 0, 0);
    unit->workingBd = kFarm;
    unit->slot = -1;  // walking: no working slot yet
    town->units.push_back(unit);
    unit->status = UnitData::Status::MoveToWorkingSlot;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{0, 0}));

    unit->slot = 1;
    building->workingUnits.push_back(unit->id);
    unit->status = UnitData::Status::Working;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{0, unit->id}));

    // Out of the building: the waiter it had goes back to its patrol.
    std::erase(building->workingUnits, unit->id);
    unit->status = UnitData::Status::MoveOutBuilding;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{0, 0}));

    // A unit whose slot lies beyond the waiters has none; a view that goes releases its waiter.
    unit->slot = 5;
    building->workingUnits.push_back(unit->id);
    unit->status = UnitData::Status::Working;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{0, 0}));
    unit->slot = 0;
    unit->status = UnitData::Status::PickingItem;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{unit->id, 0}));
    unit->removed = true;
    Step();
    EXPECT_EQ(farm->waiters, (std::vector<int>{0, 0}));
}

TEST_F(MapViewTest, TheDoorOpensWhileAUnitComesInAndWorkingItemsFollowTheStaff) {
    Load();
    BuildingSlotView* farm = Town().GetBuildingBySlot(kFarm);
    ASSERT_TRUE(farm && farm->HasDoor());
    ASSERT_EQ(farm->WorkingItems().size(), 4u);  // one per working spot
    const auto activeItems = [&] {
        return std::count_if(farm->WorkingItems().begin(), farm->WorkingItems().end(),
                             [](const auto& item) { return item.active; });
    };
    EXPECT_EQ(activeItems(), 0) << "nothing stands on a locked slot";
    const auto building = Build(kFarm);
    ASSERT_GE(building->staff, 1);
    EXPECT_EQ(activeItems(), building->staff);
    building->staff = 3;  // a staff upgrade
    building->OnItemUpgraded.Raise("fields");
    EXPECT_EQ(activeItems(), 3);
    // The town's own units would come and go; this is about one that comes in.
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    Step();
    canvas.ClearCommands();
    Step();
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_working_item").size(), 3u);
    EXPECT_FALSE(farm->DoorPicture());

    auto unit = std::make_shared<UnitData>(902, "Farmer", 0, 0);
    unit->workingBd = kFarm;
    unit->status = UnitData::Status::ComeinBuilding;
    town->units.push_back(unit);
    Step();
    EXPECT_TRUE(farm->DoorOpen());
    ASSERT_TRUE(farm->DoorPicture());
    EXPECT_EQ(*farm->DoorPicture(), "buildings/Farm_door_ajar") << "swinging";
    Step(BuildingSlotView::kDoorSwingSeconds);
    canvas.ClearCommands();
    Step();
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_door_open").size(), 1u);
    // In and on to fetch its item: the door swings shut behind it.
    unit->status = UnitData::Status::GoPickupItem;
    Step();
    EXPECT_FALSE(farm->DoorOpen());
    EXPECT_TRUE(farm->DoorPicture());
    Step(BuildingSlotView::kDoorSwingSeconds);
    EXPECT_FALSE(farm->DoorPicture());
    // The next one to come in opens it from shut.
    unit->status = UnitData::Status::ComeinBuilding;
    Step();
    EXPECT_TRUE(farm->DoorOpen());
    EXPECT_LT(farm->DoorSwing(), 1);

    // A removed building shows nothing, its items neither.
    town->RemoveUnit(unit);
    building->removed = true;
    building->OnRemoved.Raise();
    EXPECT_EQ(activeItems(), 0);
}

TEST_F(MapViewTest, SlotViewsBindInTheOrderTheSlotsWereExportedIn) {
    Load();
    // A slot object switched off in the scene is left out of both lists, so the slots after it keep
    // their indices in both.
    auto& scene = const_cast<Scene&>(*session.MapScene());
    const MapManager* manager = scene.FindComponent<MapManager>();
    ASSERT_TRUE(manager);
    Town().GetBuildingBySlot(kMarket)->Authored().Object().SetActive(false);
    manager->UpdateMapConfig("pellet");
    MapView second(scene);
    const auto& slots = second.Town()->Slots();
    ASSERT_EQ(slots.size(), ConfigsManager::buildingSlots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->Authored().buildingName, ConfigsManager::buildingSlots[i]->name) << i;
        EXPECT_TRUE(Near(slots[i]->Position(), ConfigsManager::buildingSlots[i]->position)) << i;
    }
    EXPECT_NE(slots[kMarket]->Authored().buildingName, "Market");
}

TEST_F(MapViewTest, ANeighboursBuildingShowsSomeSecondsAfterItWasFinished) {
    Load();
    const auto camp = town->GetBuildingBySlot(kRaiders);
    const auto customers = town->GetBuildingBySlot(kCustomers);
    ASSERT_TRUE(camp && customers);
    // The camp was just finished; the customers' camp long ago, so it stands from the first frame.
    camp->unlockTime = MapData::current->crTime;
    customers->unlockTime = MapData::current->crTime.AddSeconds(-3600);
    TownEventHooks hooks;
    hooks.openPopup = [this](const std::string& name, std::vector<std::any> args) {
        opened.push_back({name, std::move(args)});
    };
    MapView second(*session.MapScene(), hooks);
    second.SetFactoryData(*MapData::current);
    // Units stand in front of buildings and take taps first; this is about the camp's own spot.
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    second.Update(GameData::Now(), 0, {});
    const BuildingSlotView& campView = *second.Town()->GetBuildingBySlot(kRaiders);
    const BuildingSlotView& customersView = *second.Town()->GetBuildingBySlot(kCustomers);
    EXPECT_EQ(customersView.GetLook(), BuildingSlotView::Look::Built);
    EXPECT_EQ(customersView.ClickScale(), 1) << "no pop for one already standing";
    EXPECT_EQ(campView.GetLook(), BuildingSlotView::Look::Hidden);
    // Its empty spot takes no tap until it shows.
    const auto tapCamp = [&] {
        const WorldCamera& camera = session.Rig().camera;
        second.Tap(camera.Project(campView.Position()), camera);
    };
    tapCamp();
    EXPECT_TRUE(opened.empty());
    // The delay is drawn from [2, 8) seconds at every look: hidden at 1 s, shown by 8 s with a pop.
    const auto wait = [&](double seconds) {
        Step(seconds);  // the map's clock moves with the tick
        second.Update(GameData::Now(), float(seconds), {});
    };
    wait(1);
    EXPECT_EQ(campView.GetLook(), BuildingSlotView::Look::Hidden);
    wait(7.5);
    EXPECT_EQ(campView.GetLook(), BuildingSlotView::Look::Built);
    EXPECT_TRUE(Shows(campView, "buildings/CombatantSpawner_base"));
    wait(0.05);
    EXPECT_GT(campView.ClickScale(), 1);
    tapCamp();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].args.size(), 1u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<BuildingData>>(opened[0].args[0]), camp);
}

TEST_F(MapViewTest, TownEventsOpenTheirNoticesWithTheirTextsAndTheLeaveSound) {
    session.text = [](const std::string& key) { return "[" + key + "]"; };
    std::vector<std::pair<Money, Vector3>> moneyUps;
    session.moneyUp = [&](const Money& money, Vector3 at) { moneyUps.push_back({money, at}); };
    Load();
    Build(kFarm);
    const auto farmer = town->AddUnit("Farmer", kFarm, 0, {0, 0, 0}, false);
    const auto raider = town->AddUnit("Raider", kRaiders, 0, {0, 0, 0}, false);
    ASSERT_NE(raider->townId, 0);
    Step();

    struct Case {
        std::shared_ptr<UnitData> unit;
        UnitData::LeaveTownReason reason;
        const char* message;  // null: no notice
    };
    const Case cases[] = {
        {farmer, UnitData::LeaveTownReason::Fired, nullptr},
        {farmer, UnitData::LeaveTownReason::LowStress, "[popup_notice_unit_leave_msg_LowStress]"},
        {farmer, UnitData::LeaveTownReason::EmptyResources, "[popup_notice_unit_leave_msg_EmptyResources]"},
        {raider, UnitData::LeaveTownReason::LostFight, nullptr},  // its loot is the shell's to offer
    };
    NoticeTarget follow;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        opened.clear();
        const std::size_t sounds = audio.Sounds().size();
        town->OnUnitRemoved.Raise(c.unit, c.reason);
        if (!c.message) {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(audio.Sounds().size(), sounds);
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, "PopupNoticeMsg");
        ASSERT_EQ(opened[0].args.size(), 3u);
        EXPECT_EQ(std::any_cast<std::string>(opened[0].args[0]), "[Farmer]");
        EXPECT_EQ(std::any_cast<std::string>(opened[0].args[1]), c.message);
        ASSERT_EQ(audio.Sounds().size(), sounds + 1);
        EXPECT_EQ(audio.Sounds().back(), kUnitLeaveSound);
        // The notice follows the leaver while it walks off, and lets go once it has gone.
        follow = std::any_cast<NoticeTarget>(opened[0].args[2]);
        ASSERT_TRUE(follow());
        EXPECT_TRUE(Near(*follow(), farmer->GetCurrentPosition(GameData::Now())));
    }
    farmer->removed = true;
    Step();
    EXPECT_FALSE(follow());

    // An enemy turning foe: its name and each of its hostilities, anchored at its raider camp.
    opened.clear();
    town->OnEnemyFoeStatusChanged.Raise(2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "PopupNoticeMsg");
    EXPECT_EQ(std::any_cast<std::string>(opened[0].args[0]), "[popup_notice_foe_status_changed_title]");
    EXPECT_EQ(std::any_cast<std::string>(opened[0].args[1]),
              "[Bramble Hold] [enemy_foe_status_2] and [enemy_foe_status_3]");
    const auto camp = town->GetBuildingByName("CombatantSpawner", 2);
    ASSERT_TRUE(camp);
    const auto anchor = std::any_cast<NoticeTarget>(opened[0].args[2])();
    ASSERT_TRUE(anchor);
    EXPECT_TRUE(Near(*anchor, Town().GetBuildingBySlot(camp->id)->Position()));

    // The game lost: at the event, and at once when a finished map is bound.
    opened.clear();
    town->OnGameLosed.Raise();
    MapData::current->finished = true;
    session.View()->SetFactoryData(*MapData::current);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "PopupLoseGame");
    EXPECT_EQ(opened[1].name, "PopupLoseGame");
    MapData::current->finished = false;

    // A sale at the market: the market bounces and the money rises from it.
    BuildingSlotView* market = Town().Market();
    ASSERT_TRUE(market);
    town->OnProductSold.Raise(Money(25, Currency::none));
    ASSERT_EQ(moneyUps.size(), 1u);
    EXPECT_EQ(moneyUps[0].first, Money(25, Currency::none));
    EXPECT_TRUE(Near(moneyUps[0].second, market->Position()));
    Step(BuildingSlotView::kClickSeconds / 2);
    EXPECT_GT(market->ClickScale(), 1.02f);
    Step(BuildingSlotView::kClickSeconds);
    EXPECT_EQ(market->ClickScale(), 1);
}

TEST_F(MapViewTest, AFieldsCropGrowsWithItsWorkerAndUnitsShowTheirMoodAndHandIns) {
    Load();
    const auto farm = Build(kFarm);
    farm->items.Set("fields", 2);
    farm->OnItemUpgraded.Raise("fields");
    BuildingSlotView& view = *Town().GetBuildingBySlot(kFarm);
    const auto farmer = town->AddUnit("Farmer", kFarm, 0, {0, 0, 0}, false);
    farm->workingUnits.assign(1, farmer->id);

    // A crop is half grown while its worker is half way through a work cycle; the other field rests.
    struct Case {
        UnitData::Status status;
        int slot;
        double progress;
        std::vector<int> stages;
    };
    const Case cases[] = {
        {UnitData::Status::Working, 0, 0.1, {1, 0}},       {UnitData::Status::Working, 0, 0.5, {3, 0}},
        {UnitData::Status::Working, 0, 0.99, {4, 0}},      {UnitData::Status::Working, 1, 0.5, {0, 3}},
        {UnitData::Status::FinishWorking, 0, 0.5, {0, 0}},  // the work ended: the crop drops back
    };
    const DateTime now = GameData::Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        farmer->status = c.status;
        farmer->slot = c.slot;
        farmer->startTime = now.AddSeconds(-100 * c.progress);
        farmer->nextUpdateDate = now.AddSeconds(100 * (1 - c.progress));
        view.Update(now, 0);
        EXPECT_EQ(view.CropStages(), c.stages);
    }
    farmer->status = UnitData::Status::Working;
    farmer->slot = 0;
    farmer->startTime = now.AddSeconds(-50);
    farmer->nextUpdateDate = now.AddSeconds(50);
    canvas.ClearCommands();
    Town().Update(now, 0);
    session.Renderer().Draw(canvas, *session.MapScene(), session.Rig().camera, session.View());
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Farm_crops_0_3").size(), 1u);
    farm->workingUnits.clear();

    // A hand-in rises over the building it went to, then goes; a changed mood shows its face.
    farmer->status = UnitData::Status::MoveToBuilding;
    farmer->dropBuilding = kFarm;
    farmer->OnDropResource.Raise(ResourceData{.food = 12, .gold = 3});
    for (const auto need : StressData::TYPES) farmer->stress.SetValue(need, 0);
    farmer->OnStressChanged.Raise(StressData{}, false);
    const UnitView& unit = *Town().GetUnitById(farmer->id);
    EXPECT_EQ(unit.ResourcesUpShown().text, "+12");
    EXPECT_EQ(unit.ResourcesUpShown().icon, "icons/food");
    EXPECT_TRUE(Near(unit.ResourcesUpShown().position, view.Position() + Vector3{0, 1, 0}));
    canvas.ClearCommands();
    Step();
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Text, "+12").size(), 2u) << "the figure and its shadow";
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Image, "effects/emotion_2").size(), 1u);
    Step(UnitView::kResourcesUpSeconds);
    canvas.ClearCommands();
    Step(UnitView::kMoodShowSeconds);
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Text, "+12").empty());
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Image, "effects/emotion_2").empty());
}

}  // namespace
}  // namespace thornvale
