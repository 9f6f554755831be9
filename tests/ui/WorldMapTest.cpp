// The world map: markers by location, the money of stored maps read without side effects, entering an
// owned location behind the loading popup, and the explanation for one not owned.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "support/GameFixture.h"
#include "ui/GUIManager.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/GameUiRegistry.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLoading.h"
#include "ui/WorldMap.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

// Registers the whole game UI, so that a click on a marker opens the real popups. Localization is
// static state and is reset at both ends to keep its language out of other tests.
class WorldMapTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Localization::Reset();
        // The expected names and explanations are looked up in the same table as the shown ones,
        // so it has to be loaded before a screen opens.
        Localization::LoadFromResources("English");
        manager = &root.Add<GUIManager>();
        RegisterGameUi(*manager);
    }
    void TearDown() override {
        Localization::Reset();
        GameFixture::TearDown();
    }
    // Set up the profile or the store before calling this, since the markers take their state as
    // the screen opens. It checks with EXPECT because gtest's ASSERT macros work only in functions
    // that return void.
    WorldMap& Show() {
        auto* screen = dynamic_cast<WorldMap*>(manager->SetScreen(WorldMap::kScreenName));
        EXPECT_TRUE(screen);
        Frames(0.1f);
        return *screen;
    }
    void Frames(float seconds, float dt = 0.05f) {
        // The small slack keeps rounding in the summed float from adding a step: 0.1 seconds at
        // 0.05 gives two steps, not three.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            root.Step(dt);
            root.StepTweens(dt);
        }
    }
    // A stored map of `factory` with `money`, as a pause would have left it.
    void StoreMap(const std::string& factory, double money) {
        auto map = MapData::CreateNewData(factory);
        map->money = Money(money, Currency::none);
        // The key is made from the factory, not the location: money stored for "quarry" is what
        // the Quarry Ridge marker shows.
        store->SetString(SaveDocuments::MapKey(factory), map->ToDocument());
    }
    UIRoot root;
    GUIManager* manager = nullptr;
};

TEST_F(WorldMapTest, MarkersShowIconNameAndStoredMoneyWithoutLoadingAnyMap) {
    GameData::GenerateNewData();
    auto& profile = *GameData::Instance;
    ASSERT_TRUE(profile.UnlockLocation("Quarry Ridge", false));
    // Added directly to get an owned location that is still locked, which must show the lock and
    // hide its name.
    profile.locations.push_back(LocationData("Harbor Bay", true));  // owned, still locked
    profile.location = "Quarry Ridge";
    StoreMap("quarry", 1234567);
    // StoreMap built a real map to write it out. Clearing the current map and the records leaves
    // the store as the only source for the money, and the snapshots below start from a clean
    // state.
    MapData::current.reset();
    MapData::Records().Clear();
    const auto keysBefore = store->Keys();
    const std::size_t records = MapData::Records().Count();

    WorldMap& world = Show();
    auto* pellet = world.map->Find<Location>("Pellet Valley");
    auto* quarry = world.map->Find<Location>("Quarry Ridge");
    auto* harbor = world.map->Find<Location>("Harbor Bay");
    ASSERT_TRUE(pellet && quarry && harbor);
    // Three looks are told apart: the location being played takes sprite 1, an open one its own
    // finishSprite, and a locked one sprite 0.
    EXPECT_EQ(quarry->locationIcon->spriteName, world.locationLockSprites[1]) << "the one being played";
    EXPECT_EQ(pellet->locationIcon->spriteName, pellet->finishSprite);
    EXPECT_EQ(harbor->locationIcon->spriteName, world.locationLockSprites[0]);
    EXPECT_TRUE(harbor->lockedLook);
    EXPECT_FALSE(harbor->locationText->ActiveSelf());
    EXPECT_EQ(quarry->locationText->Text(), GUIUtils::GetLocationDisplayName("Quarry Ridge"));
    EXPECT_EQ(quarry->moneyText->Text(), GUIUtils::FormatMoney(Money(1234567, Currency::none)) + "$");
    EXPECT_EQ(pellet->moneyText->Text(), GUIUtils::FormatMoney(Money()) + "$") << "nothing stored: 0";

    EXPECT_FALSE(MapData::current) << "showing money makes no map current";
    EXPECT_EQ(MapData::Records().Count(), records);
    EXPECT_EQ(store->Keys(), keysBefore) << "no empty map is stored for a location without one";
}

TEST_F(WorldMapTest, OnAFirstLaunchTheProfileIsReadBeforeTheMarkersAreSet) {
    GameData::GenerateNewData();
    GameData::Instance->UnlockLocation("Quarry Ridge", false);
    GameData::Save();
    // Leaves the profile only in the store, as when the game starts. Markers set before it was
    // read would show Quarry Ridge as not owned.
    GameData::Instance.reset();
    WorldMap& world = Show();
    ASSERT_TRUE(GameData::Instance);
    EXPECT_TRUE(world.map->Find<Location>("Quarry Ridge")->owned);
}

TEST_F(WorldMapTest, AnOwnedLocationIsEnteredBehindTheLoadingPopup) {
    GameData::GenerateNewData();
    // Entry depends on owning the location, not on its lock flag, so this one must open.
    GameData::Instance->locations.push_back(LocationData("Quarry Ridge", true));  // owned though locked
    WorldMap& world = Show();
    int entered = 0;
    world.OnEnterGame = [&] { ++entered; };
    world.map->Find<Location>("Quarry Ridge")->Click();
    // The popup is there as soon as the click returns, while the callback waits for frames; ten
    // steps of 0.05 are enough to reach it, and it must fire once.
    EXPECT_TRUE(manager->popUpContainer->FindChild(PopupLoading::kClassName));
    EXPECT_EQ(entered, 0) << "waits for the loading popup to show";
    Frames(0.5f);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(GameData::Instance->location, "Quarry Ridge");
}

// The camera comes to the location last played, as far as the painted map reaches sideways.
TEST_F(WorldMapTest, TheCameraComesToTheLastLocationWithinThePicture) {
    GameData::GenerateNewData();
    ASSERT_TRUE(GameData::Instance->UnlockLocation("Quarry Ridge", false));
    GameData::Instance->location = "Quarry Ridge";
    WorldMap& world = Show();
    const Location& quarry = *world.map->Find<Location>("Quarry Ridge");
    ASSERT_NE(quarry.localPosition.x, 0);
    EXPECT_EQ(world.map->localPosition.x, 0) << "a picture one screen wide stays put";

    // The map can slide by half of what the picture has beyond the 540 wide screen: (2000 - 540) /
    // 2 = 730 either way, enough to bring the marker to the middle.
    world.ground->size.x = 2000;  // a wider world
    world.FocusOn(quarry);
    EXPECT_EQ(world.map->localPosition.x, -quarry.localPosition.x);
    // The ground moves together with the markers, otherwise they would drift off the places
    // painted on it.
    EXPECT_EQ(world.ground->localPosition.x, world.map->localPosition.x);
    EXPECT_NEAR(quarry.WorldPosition().x, world.WorldPosition().x, 0.01) << "at the middle";
    // Here the reach is (600 - 540) / 2 = 30, so the slide stops there, short of centring the
    // marker. The absolute value leaves the side open.
    world.ground->size.x = 600;  // a little wider: it slides only to the picture's edge
    world.FocusOn(quarry);
    EXPECT_EQ(std::abs(world.map->localPosition.x), 30);
}

TEST_F(WorldMapTest, ALocationNotOwnedExplainsHowToGetIt) {
    GameData::GenerateNewData();
    // Even the starting location is no longer owned, so Pellet Valley can be clicked as a missing
    // one too.
    GameData::Instance->locations.clear();
    const std::string location = GameData::Instance->location;
    WorldMap& world = Show();
    struct Case {
        const char* location;
        std::string text;
    };
    // The config counts levels from 0 while the text counts from 1, hence the added one.
    const int level = ConfigsManager::commonConfig->factoryUnlock.levelRequire + 1;
    // Harbor Bay's text names the workshop, location and level that lead to it; Pellet Valley gets
    // the general text, which takes no values.
    for (const Case& c :
         {Case{"Pellet Valley", Localization::Get("popup_factory_locked_desc_missing")},
          Case{"Harbor Bay",
               Localization::Format("popup_factory_locked_desc",
                                    {GUIUtils::GetWorkshopDisplayName("quarry"),
                                     GUIUtils::GetLocationDisplayName("Quarry Ridge"), level})}}) {
        world.map->Find<Location>(c.location)->Click();
        auto* info = dynamic_cast<PopupInfo*>(manager->popUpContainer->FindChild(PopupInfo::kClassName));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->titleText->Text(), GUIUtils::GetLocationDisplayName(c.location));
        EXPECT_EQ(info->infoText->Text(), c.text);
        EXPECT_FALSE(info->infoText->Text().empty());
        // The popup must be gone before the next case, or FindChild could return the old one with
        // the previous text.
        info->Dismiss();
        Frames(0.3f);
    }
    // Asking about a location must not move the player there.
    EXPECT_EQ(GameData::Instance->location, location);
}

}  // namespace
}  // namespace thornvale
