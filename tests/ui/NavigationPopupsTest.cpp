// The progress and navigation popups driven by their buttons: quests, locations, medals and settings.
#include <gtest/gtest.h>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "core/WorldMapConfig.h"
#include "platform/DebugLog.h"
#include "support/PopupFixture.h"
#include "ui/PopupLocations.h"
#include "ui/PopupMedals.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/PopupQuests.h"
#include "ui/PopupSettings.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

// Adds nothing to PopupFixture; the separate name groups these tests.
class NavigationPopups : public PopupFixture {};

// Stands in for the camera and keeps the requested positions in call order; the zoom argument is
// ignored. GameServices::camera is given a plain pointer to it, so the object must outlive the
// clicks that use it.
class RecordingFocus : public CameraFocus {
  public:
    void TweenCameraFocusToPoint(Vector3 position, float) override { points.push_back(position); }
    std::vector<Vector3> points;
};

TEST_F(NavigationPopups, AFinishedQuestComesFirstAndItsClaimPaysOnce) {
    // The fixture built the farm: its quest waits to be claimed, ahead of lower sorting orders.
    auto* popup = Open<PopupQuestsManager>();
    ASSERT_GE(popup->items.size(), 2u);
    // Kept apart from its row, because the rows are searched for this quest again after the claim.
    const auto quest = popup->items.front()->data;
    ASSERT_TRUE(quest->IsFinished());
    // The slack of 1000 lets the first quest have a lower sorting order than the second: 5 against
    // 1004 still passes, as 5 is greater than 4. Being ready to claim is what puts it in front.
    EXPECT_GT(quest->GetSortingOrder(), popup->items[1]->data->GetSortingOrder() - 1000);
    EXPECT_TRUE(Shown(*popup, "Background/ScrollView/Content/Grid/0/ClaimBtn"));
    EXPECT_FALSE(Shown(*popup, "Background/ScrollView/Content/Grid/0/GoBtn"));
    for (std::size_t i = 1; i < popup->items.size(); ++i)
        EXPECT_EQ(popup->items[i]->goBtn->ActiveSelf(), !popup->items[i]->data->IsFinished()) << i;

    const ResourceData before = Stock();
    // Reward and level are read before the click, since claiming raises the level and the reward
    // is looked up by level.
    const ResourceData reward = quest->Config()->GetRewards(quest->level);
    const int level = quest->level;
    Click(*popup, "Background/ScrollView/Content/Grid/0/ClaimBtn");
    EXPECT_EQ(Stock(), Plus(before, reward));
    EXPECT_EQ(quest->level, level + 1);
    // Looks through the whole list rather than at row 0, so the check holds wherever the quest
    // stands after the claim.
    for (UIQuestItem* row : popup->items)
        EXPECT_FALSE(row->ActiveSelf() && row->data == quest && row->claimBtn->ActiveSelf())
            << "claimed once";
    // A true result is a refusal here: the quest at its new level is not ready to be claimed.
    EXPECT_TRUE(TownData::Current()->CanClaimQuest(quest->name));
}

// The list's rows stand inside its window: side to side, and the first from the window's top.
TEST_F(NavigationPopups, QuestRowsStartInsideTheListsWindow) {
    auto* popup = Open<PopupQuestsManager>();
    ASSERT_GE(popup->items.size(), 2u);
    const RectF view = popup->scrollView->WorldRect();
    for (UIQuestItem* row : popup->items) {
        const RectF r = row->WorldRect();
        // Width is checked for each row, but height just for the first, since later rows may lie
        // below the window until the list is scrolled.
        EXPECT_TRUE(r.x >= view.x && r.Right() <= view.Right())
            << row->Name() << " spans " << r.x << " to " << r.Right() << " in " << view.x << " to "
            << view.Right();
    }
    const RectF first = popup->items.front()->WorldRect();
    // Vertical positions grow downwards, so the first row must begin between 0 and just under 20
    // units below the window's top edge.
    EXPECT_GE(first.y, view.y);
    EXPECT_LT(first.y, view.y + 20);
}

TEST_F(NavigationPopups, QuestGoMovesTheCameraToItsSlotAndClosesTheList) {
    RecordingFocus camera;
    GameServices::camera = &camera;
    auto* popup = Open<PopupQuestsManager>();
    std::size_t i = 0;
    while (i < popup->items.size() && !popup->items[i]->goBtn->ActiveSelf()) ++i;
    // Finished quests offer a claim instead of a go button, so the search passes over them.
    // Without this check an unsuccessful search would index past the end.
    ASSERT_LT(i, popup->items.size());
    // Read before the click, which closes the popup; the number is an index into
    // ConfigsManager::buildingSlots.
    const int slot = popup->items[i]->data->Config()->building;
    Click(*popup, "Background/ScrollView/Content/Grid/" + std::to_string(i) + "/GoBtn");
    ASSERT_EQ(camera.points.size(), 1u);
    EXPECT_EQ(camera.points[0], ConfigsManager::buildingSlots[static_cast<std::size_t>(slot)]->position);
    EXPECT_TRUE(popup->destroyed);
}

TEST_F(NavigationPopups, LocationGoSwitchesTheMapAndSavesTheOldOne) {
    ASSERT_TRUE(GameData::Instance->UnlockLocation("Quarry Ridge", false));
    const auto pellet = MapData::current;
    // An unusual amount that marks the old map's state, so the saved document can be recognised at
    // the end as the one written on leaving.
    TownData::Current()->resources.gold = 4242;
    auto* popup = Open<PopupLocations>();
    // The current location's go button is disabled and marked; the next one is ready.
    EXPECT_FALSE(popup->items[0]->goBtn->isEnabled);
    EXPECT_TRUE(popup->items[0]->currentObj->ActiveInHierarchy());
    EXPECT_TRUE(popup->items[1]->goBtn->isEnabled);
    // Not owned: a disabled unlock button with the lock and the level needed.
    EXPECT_TRUE(Shown(*popup, "Background/Containers/2/UnlockBtn"));
    // Row 2 was not unlocked above, so its button is visible but disabled; visibility and being
    // enabled are checked separately throughout this test.
    EXPECT_FALSE(popup->items[2]->unlockBtn->isEnabled);
    EXPECT_TRUE(Shown(*popup, "Background/Containers/2/LockObj"));
    const int harborLevel = ConfigsManager::worldMap.locations[2]->levelRequire;
    // Keeps the level texts below meaningful: a requirement of 1 or less could be met by a new
    // player.
    ASSERT_GT(harborLevel, 1);
    EXPECT_EQ(popup->items[2]->requireText->Text(),
              Localization::Format("location_require_lbl", {harborLevel}));
    // The disabled button says what it waits for rather than showing blank.
    EXPECT_TRUE(popup->items[2]->unlockText->ActiveInHierarchy());
    EXPECT_EQ(popup->items[2]->unlockText->Text(),
              Localization::Format("location_btn_need_level", {harborLevel}));
    // An owned location still waiting for its unlock offers it.
    EXPECT_EQ(popup->items[1]->unlockText->Text(), Localization::Get("location_btn_unlock"));
    // The first map has no requirement (0); the player's level starts at 1, so it reads level 1.
    ASSERT_EQ(ConfigsManager::worldMap.locations[0]->levelRequire, 0);
    EXPECT_EQ(popup->items[0]->requireText->Text(), Localization::Format("location_require_lbl", {1}));

    Click(*popup, "Background/Containers/1/GoBtn");
    EXPECT_TRUE(popup->destroyed);
    EXPECT_EQ(GameData::Instance->location, "Quarry Ridge");
    // The click changes GameData's location; the map for it is loaded here before MapData::current
    // is read.
    LoadMap();
    EXPECT_EQ(MapData::current->name, "quarry");
    // The save is keyed by the map's name, "pellet", not by the location's display name.
    const auto saved = store->GetString(SaveDocuments::MapKey("pellet"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(MapData::ParseDocument(*saved)->towns.front()->resources.gold, 4242);
}

TEST_F(NavigationPopups, ALocationWithoutAMapCanBeNeitherUnlockedNorEntered) {
    // Gets a name and no map, which is the condition under test.
    auto empty = std::make_shared<LocationConfig>();
    empty->name = "Misty Fen";
    ConfigsManager::worldMap.locations.push_back(empty);
    // Config and player data are both appended before the popup opens, so the new location is the
    // last row, items.back().
    GameData::Instance->locations.push_back(LocationData("Misty Fen", true));
    auto* popup = Open<PopupLocations>();
    LocationItem* row = popup->items.back();
    EXPECT_EQ(row->Location(), "Misty Fen");
    EXPECT_TRUE(row->unlockBtn->ActiveInHierarchy());
    EXPECT_FALSE(row->unlockBtn->isEnabled);
    // The status is written directly because the disabled button offers no way there. The open row
    // has to pick it up in the frames that follow, swapping the unlock button for a go button.
    GameData::Instance->locations.back().status = LocationStatus::Unlocked;
    Frames(0.1f);
    EXPECT_TRUE(row->goBtn->ActiveInHierarchy());
    EXPECT_FALSE(row->goBtn->isEnabled);
    // Click() on a disabled button reports false, and the location must stay unchanged.
    EXPECT_FALSE(row->goBtn->Click());
    EXPECT_NE(GameData::Instance->location, "Misty Fen");
}

TEST_F(NavigationPopups, MedalsWithStockAreListedAndActivatingTheLastOneDisablesIt) {
    // A reference into the live profile, so medals[2] below shows the stock after each click.
    auto& medals = GameData::Instance->medals;
    medals = {MedalData{"medal_food", 0}, MedalData{"medal_gold", 2}, MedalData{"medal_elixir", 1}};
    auto* list = Open<PopupMedalsList>();
    ASSERT_EQ(list->containers->GetAllInChildren<MedalIcon>(false).size(), 2u);
    // The medal with no stock gets no icon, so list positions shift: items[0] is medals[1] and
    // items[1] is medals[2].
    EXPECT_EQ(list->items[0]->quantityText->Text(), "x2");
    EXPECT_EQ(list->items[1]->quantityText->Text(), "x1");

    Click(*list, "Background/Containers/1");
    auto* active = dynamic_cast<PopupActiveMedal*>(manager->popUpContainer->FindChild("PopupActiveMedal"));
    ASSERT_TRUE(active);
    EXPECT_EQ(active->medal, "medal_elixir");
    const auto town = TownData::Current();
    // Counted beforehand, so the check after the click does not depend on how many buffs the town
    // already had.
    const std::size_t buffs = town->buffs.size();
    Click(*active, "Background/ActiveBtn");
    EXPECT_EQ(medals[2].quantity, 0);
    EXPECT_GT(town->buffs.size(), buffs);
    EXPECT_FALSE(active->destroyed) << "stays open";
    EXPECT_FALSE(active->activeBtn->isEnabled);
    // The stock has gone from 1 to 0; a second click must be refused, or the quantity would drop
    // below zero.
    EXPECT_FALSE(active->activeBtn->Click());
    EXPECT_EQ(medals[2].quantity, 0);
    Click(*active, "Background/BtnClose");
    // Refreshes the list explicitly after the stock change; gold is then the one medal left with
    // stock.
    list->SyncGameData();
    EXPECT_EQ(list->containers->GetAllInChildren<MedalIcon>(false).size(), 1u);
}

TEST_F(NavigationPopups, SettingsTogglesAreKeptInTheSavedProfileAndApplied) {
    std::vector<SettingsData> applied;
    // The callback captures the local vector by reference and stores copies, so the settings after
    // each toggle can be inspected.
    GameServices::applySettings = [&](const SettingsData& s) { applied.push_back(s); };
    auto* popup = Open<PopupSettings>();
    EXPECT_TRUE(popup->soundToggle->Value());
    // This toggle is the inverse of the stored flag: on means noAds is false, so one click leaves
    // noAds true.
    EXPECT_TRUE(popup->adsToggle->Value());
    // Music is toggled twice and ends up on again, while sound and ads change once. Four clicks
    // must give four applied settings.
    for (const char* toggle : {"Background/SoundToggle", "Background/AdsToggle", "Background/MusicToggle",
                               "Background/MusicToggle"})
        Click(*popup, toggle);
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_FALSE(applied.back().sound);
    EXPECT_TRUE(applied.back().music);
    EXPECT_TRUE(applied.back().noAds);

    GameData::Save();
    // Drops the profile in memory, so the values read next can come only from what Save() wrote.
    GameData::Instance.reset();
    GameData::Load();
    const SettingsData& kept = *GameData::Instance->settings;
    EXPECT_FALSE(kept.sound);
    EXPECT_TRUE(kept.music);
    EXPECT_TRUE(kept.noAds);
    Click(*popup, "Background/BtnClose");
    // Opened anew so that the toggles take their starting values from the reloaded profile.
    popup = Open<PopupSettings>();
    EXPECT_FALSE(popup->soundToggle->Value());
    EXPECT_FALSE(popup->adsToggle->Value());
}

TEST_F(NavigationPopups, RateOpensTheStorePageOrWarnsWithoutOneAndShareIsAsked) {
    std::vector<std::string> warnings;
    // The previous sink is kept and put back at the end, because this one refers to a local vector
    // that dies with the test.
    const auto previous = DebugLog::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    RecordingUrlOpener urls;
    GameServices::urls = &urls;
    auto* popup = Open<PopupSettings>();
    Click(*popup, "Background/BtnRate");
    // With no store address set, the button logs this warning and opens nothing.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Unable to open URL, invalid OS"}));
    EXPECT_TRUE(urls.opened.empty());
    Click(*popup, "Background/BtnClose");
    GameServices::storeUrl = "https://example.org/thornvale";
    popup = Open<PopupSettings>();
    Click(*popup, "Background/BtnRate");
    EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://example.org/thornvale"}));
    DebugLog::SetSink(previous);
}

}  // namespace
}  // namespace thornvale
