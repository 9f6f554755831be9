// Pictures of the game drawn offscreen on the software renderer, compared with the committed ones.
// After an intended change of the look: THORNVALE_UPDATE_GOLDEN=1 build/debug/tests/thornvale_tests
// --gtest_filter='GoldenPicture*' rewrites them (see CONTRIBUTING.md); look at them before committing.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/PlaySession.h"
#include "support/GameFixture.h"
#include "support/GoldenPicture.h"
#include "support/PelletTown.h"
#include "town/StressData.h"
#include "town/TownData.h"
#include "ui/GameUiRegistry.h"
#include "ui/GameWindow.h"
#include "ui/PopupInfo.h"
#include "ui/PopupUnitsManager.h"
#include "ui/PopupUpgradeBuilding.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

class GoldenPicture : public GameFixture {
  protected:
    static SdlOptions Offscreen() { return OffscreenPlatformOptions(); }
    static void ExpectPicture(SdlPlatform& platform, const std::string& name) {
        ExpectGoldenPicture(platform, name);
    }
};

TEST_F(GoldenPicture, LoadingScreenThenTheDebugDrawnFirstMap) {
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    PlaySession session(loop, platform.GetAudio(), true);
    session.Start();
    loop.Step(1.0 / 30);
    ExpectPicture(platform, "loading");
    platform.Present();
    for (int i = 0; i < 200 && session.Loading(); ++i) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
        platform.Present();
    }
    ASSERT_FALSE(session.Loading());
    loop.Step(1.0 / 30);
    ExpectPicture(platform, "pellet_debug");
    platform.Present();
    // A closer look: two notches of the wheel at the town's centre.
    session.Rig().camera.orthoSize /= 2.5f;
    loop.Step(1.0 / 30);
    ExpectPicture(platform, "pellet_debug_zoomed");
}

TEST_F(GoldenPicture, APopupOverTheMap) {
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    GameWindow game(loop, platform.GetAudio(), false);
    const auto frame = [&] {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
    };
    game.Start();
    for (int i = 0; i < 300 && game.Loading(); ++i) {
        frame();
        platform.Present();
    }
    ASSERT_FALSE(game.Loading());
    ASSERT_TRUE(game.OpenPopup(
        PopupInfo::kClassName,
        {std::string("Millbrook"), std::string("A friendly town by the river. Its farms feed the valley.")}));
    for (int i = 0; i < 15; ++i) {  // the loading popup's fade out and the new one's fade and slide in
        frame();
        platform.Present();
    }
    frame();
    ExpectPicture(platform, "popup_over_map");
}

// The upgrade popup of a farm and the warrior list, drawn over a plain ground colour.
TEST_F(GoldenPicture, UpgradePopupAndWarriorList) {
    SdlPlatform platform(Offscreen());
    Localization::LoadFromResources(Localization::kFallbackLanguage);
    for (const char* name : {"Home", "Farm", "Barracks"}) {
        auto slot = std::make_shared<BuildingSlotConfig>();
        slot->name = name;
        slot->unlocked = std::string(name) == "Home";
        ConfigsManager::buildingSlots.push_back(slot);
    }
    GameData::Instance = std::make_shared<GameData>();
    GameData::Instance->level = std::make_shared<LevelData>();
    const auto map = MapData::CreateNewData("pellet");
    const auto town = map->towns.front();
    town->resources = ResourceData{.food = 500, .gold = 500, .elixir = 100};
    town->UnlockBuilding(1, true);
    town->UnlockBuilding(2, true);
    for (int level : {0, 0, 1}) town->AddUnit("Warrior", 2, level, {}, false);

    UIRoot root;
    root.Resize({540, 960});
    auto& manager = root.Add<GUIManager>();
    RegisterGameUi(manager);
    const auto draw = [&](const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            root.Step(1.0f / 30);
            root.StepTweens(1.0f / 30);
        }
        platform.GetCanvas().Clear(Color::Hex(0x7FB24A));
        root.DrawTree(platform.GetCanvas());
        ExpectPicture(platform, name);
        platform.Present();
    };
    auto* upgrade = manager.CreatePopup<PopupUpgradeBuilding>({town->GetBuildingBySlot(1)});
    draw("popup_upgrade_farm");
    upgrade->Dismiss();
    manager.CreatePopup<PopupUnitsManager>({std::any(), town->GetListCombatantUnits(0), true});
    draw("popup_warrior_list");
    Localization::Reset();
}

// The town at work at a fixed seed and time: buildings by level, workers walking, queueing and working.
// Then the same town at night (closed buildings grey, lit windows), and a staged fight with its markers
// and health bars.
TEST_F(GoldenPicture, PelletTownByDayAtNightAndInAFight) {
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    PlaySession session(loop, platform.GetAudio(), false);
    const auto step = [&](double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        loop.Step(seconds);
        platform.Present();
    };
    session.Start();
    for (int i = 0; i < 200 && session.Loading(); ++i) step(1.0 / 30);
    ASSERT_FALSE(session.Loading());
    const auto town = MapData::current->towns.front();
    BuildPelletTown(*town, 12);
    session.Rig().camera.orthoSize /= 1.6f;
    for (int i = 0; i < 150; ++i) step(0.1);
    ASSERT_EQ(MapData::current->dayTime, DayTime::Day);
    loop.Step(0);
    ExpectPicture(platform, "pellet_day");
    platform.Present();

    for (int i = 0; i < 400 && MapData::current->dayTime != DayTime::Night; ++i) step(1);
    ASSERT_EQ(MapData::current->dayTime, DayTime::Night);
    step(1);
    ExpectPicture(platform, "pellet_night");

    // Back to day for the fight: two warriors against two raiders in the first fighting area.
    for (int i = 0; i < 400 && MapData::current->dayTime != DayTime::Day; ++i) step(1);
    ASSERT_FALSE(ConfigsManager::fightingAreaPos.empty());
    const Vector3 at = ConfigsManager::fightingAreaPos.front();
    auto area = std::make_shared<FightingAreaData>(90, at, Vector3{1, 0, 0});
    town->fightingAreas.push_back(area);
    town->OnFightingAreaCreated.Raise(area);
    int id = 9000;
    for (const auto& [name, side, dx] : {std::tuple{"Warrior", 0, -1.5f}, std::tuple{"Warrior", 0, -1.5f},
                                         std::tuple{"Raider", 2, 1.5f}, std::tuple{"Raider", 2, 1.5f}}) {
        auto unit = std::make_shared<UnitData>(++id, name, side, 0);
        unit->InitCombatData(0);
        unit->position = at + Vector3{dx, 0, float(id % 2) * 1.5f - 0.75f};
        unit->status = UnitData::Status::Fighting;
        town->units.push_back(unit);
    }
    step(1.0 / 30);
    for (const auto& unit : town->units)
        if (unit->id > 9000 && unit->combat)
            unit->combat->healthChanged.Raise(30 + unit->id % 3 * 20, 100, -10);
    // Close up, after the hit flash: fight poses, health bars and the marker under them.
    session.Rig().camera.focus = at;
    session.Rig().camera.orthoSize = 14;
    step(0.2);
    ExpectPicture(platform, "pellet_fight");
}

// Close up by the tavern: a raider riding past, a farmer pushing his cart to drop food, the tavern's two
// waiters (one serving a guest, whose needs fill as the stay goes on) and what another stay just charged.
TEST_F(GoldenPicture, RiderCartWaitersAndStressBars) {
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    PlaySession session(loop, platform.GetAudio(), false);
    const auto step = [&](double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        loop.Step(seconds);
        platform.Present();
    };
    session.Start();
    for (int i = 0; i < 200 && session.Loading(); ++i) step(1.0 / 30);
    ASSERT_FALSE(session.Loading());
    const auto town = MapData::current->towns.front();
    constexpr int kFarm = 1, kTavern = 3;
    for (const int slot : {kFarm, kTavern}) {
        town->UnlockBuilding(slot, true);
        if (const auto b = town->GetBuildingBySlot(slot); b && b->IsInBuilding())
            town->FinishUnlockBuilding(b);
    }
    for (const auto& unit : std::vector(town->units)) town->RemoveUnit(unit);
    step(1.0 / 30);
    const auto tavern = town->GetBuildingBySlot(kTavern);
    const Vector3 at = tavern->position();
    const auto put = [&](int id, const char* kind, int side, Vector3 from, Vector3 to) {
        auto unit = std::make_shared<UnitData>(id, kind, side, 0);
        unit->position = from;
        unit->MoveTo(clock.Now(), {from, to}, 1);
        unit->status = UnitData::Status::MoveToBuilding;
        town->units.push_back(unit);
        return unit;
    };
    put(9101, "Raider", 2, at + Vector3{-4, 0, -16}, at + Vector3{20, 0, -16});
    const auto farmer = put(9102, "Farmer", 0, at + Vector3{-8, 0, -10}, at + Vector3{16, 0, -10});
    farmer->workingBd = kFarm;
    farmer->resources.food = 8;
    farmer->status = UnitData::Status::GoingDrop;
    const auto guest = put(9103, "Farmer", 0, at + Vector3{1, 0, -5}, at + Vector3{1, 0, -5});
    guest->stress.SetValue(StressData::HUNGER, 35);
    guest->workingBd = kTavern;
    guest->slot = 0;
    guest->startTime = clock.Now();
    guest->nextUpdateDate = clock.Now().AddSeconds(8);
    tavern->workingUnits.push_back(guest->id);
    guest->status = UnitData::Status::Working;
    const auto rested = put(9104, "Smith", 0, at + Vector3{13, 0, -1}, at + Vector3{13, 0, -1});
    rested->status = UnitData::Status::Idle;
    session.Rig().camera.focus = at + Vector3{2, 0, -8};
    session.Rig().camera.orthoSize = 18;
    for (int i = 0; i < 30; ++i) step(0.1);
    rested->AddStress(tavern->GetWorkingStress(rested.get()));
    step(0.1);
    ExpectPicture(platform, "pellet_rider_cart_waiters");
}

}  // namespace
}  // namespace thornvale
