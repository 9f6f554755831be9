// The window's composition on recording stand-ins: the loading popup in front of the map load, the UI
// keeping presses from the camera, and the shell's popups opened by class name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../platform/TempFolder.h"
#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/SaveDocuments.h"
#include "meta/EventData.h"
#include "platform/RecordingCanvas.h"
#include "platform/desktop/BreakCardAds.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "ui/GameServices.h"
#include "ui/GameWindow.h"
#include "ui/PopupBreakCard.h"
#include "ui/PopupInfo.h"
#include "ui/PopupSettings.h"
#include "ui/ScreenGame.h"
#include "ui/WorldMap.h"

namespace thornvale {
namespace {

// A popup of any class name, standing in for one that is built elsewhere.
class StubPopup : public PopupBase {
  public:
    explicit StubPopup(std::string className) : PopupBase(className), className_(std::move(className)) {}
    const char* ClassName() const override { return className_.c_str(); }
    void OnCreate(const PopupArgs& args) override { opened.push_back(args); }
    static inline std::vector<PopupArgs> opened;

  private:
    std::string className_;
};

class GameWindowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        DebugLog::SetSink([this](LogLevel, std::string_view message) { log.emplace_back(message); });
        StubPopup::opened.clear();
    }
    void Step() {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void LoadMap(GameWindow& window) {
        window.Start();
        for (int i = 0; i < 300 && window.Loading(); ++i) Step();
        ASSERT_FALSE(window.Loading());
        Frames(10);  // the loading popup fades out
    }
    void Drag(Vector2 from, Vector2 to) {
        input.Press(from);
        Step();
        input.Move(to);
        Step();
        input.Release(to);
        Step();
    }
    long Logged(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    ScriptedInput input;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FrameLoop loop{input, canvas};
    std::vector<std::string> log;
};

TEST_F(GameWindowTest, TheLoadingPopupFadesInBeforeTheLoadAndGoesWhenTheMapIsShown) {
    GameWindow window(loop, audio, false);
    window.Start();
    Step();
    PopupLoading* popup = window.LoadingPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->label->Text(), "Loading 0%");
    EXPECT_FALSE(window.Session().Shell().IsLoading()) << "the load waits for the popup's fade";
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Text, "Loading 0%").empty());

    std::vector<std::string> shown;
    for (int i = 0; i < 300 && window.Loading(); ++i) {
        Step();
        if (shown.empty() || shown.back() != popup->label->Text()) shown.push_back(popup->label->Text());
    }
    ASSERT_FALSE(window.Loading());
    ASSERT_TRUE(MapData::current);
    EXPECT_EQ(shown.back(), "Loading 100%");
    EXPECT_EQ(window.Manager().activedPopupCount, 0);

    Frames(10);
    canvas.ClearCommands();
    Step();
    EXPECT_FALSE(popup->ActiveInHierarchy());
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Home_base").empty());
    // (The game screen's texts show now; neither of the loading popup's is left.)
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Text, popup->label->Text()).empty());
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Text, popup->tipText->Text()).empty());
}

TEST_F(GameWindowTest, APressThatStartsOverAPopupNeverMovesTheCamera) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    auto* info = dynamic_cast<PopupInfo*>(
        window.OpenPopup(PopupInfo::kClassName, {std::string("Millbrook"), std::string("A town.")}));
    ASSERT_TRUE(info);
    Frames(10);
    const WorldCamera before = window.Session().Rig().camera;

    Drag({270, 480}, {150, 300});  // starts on the panel
    Drag({20, 20}, {200, 300});    // starts on the dimmed backdrop, which is the popup too
    input.Wheel({270, 480}, 2);
    Step();
    EXPECT_EQ(window.Session().Rig().camera.focus.x, before.focus.x);
    EXPECT_EQ(window.Session().Rig().camera.focus.z, before.focus.z);
    EXPECT_EQ(window.Session().Rig().camera.orthoSize, before.orthoSize);
    EXPECT_EQ(window.Manager().activedPopupCount, 1) << "a drag is no tap on the backdrop";

    info->Dismiss();
    Frames(10);
    Drag({270, 480}, {150, 300});
    EXPECT_NE(window.Session().Rig().camera.focus.x, before.focus.x) << "with no popup the map pans";
}

TEST_F(GameWindowTest, ShellPopupsOpenByClassNameAndEventsWaitUntilNoPopupIsOpen) {
    GameWindow window(loop, audio, false);
    window.Manager().RegisterPopup("PopupEventActive",
                                   [] { return std::make_unique<StubPopup>("PopupEventActive"); });
    LoadMap(window);

    // A view's wish by name reaches the registry once the UI has had the frame's input; a class not
    // built yet is a notice, logged once.
    window.Session().OpenPopup(PopupInfo::kClassName, {std::string("Farm"), std::string("Grows food.")});
    Step();
    EXPECT_EQ(window.Manager().activedPopupCount, 1);
    EXPECT_EQ(window.OpenPopup("PopupNobodyBuilt"), nullptr);
    window.Session().OpenPopup("PopupNobodyBuilt");
    Step();
    EXPECT_EQ(Logged("popup not built yet: PopupNobodyBuilt"), 1);

    GameData::Instance->eventData->crIssues.push_back({0, EventData::Status::Actived, -1});
    Frames(3);
    EXPECT_TRUE(StubPopup::opened.empty()) << "an event waits while a popup is open";
    window.Manager().GetAllInChildren<PopupInfo>(false).front()->Dismiss();
    Step();
    ASSERT_EQ(StubPopup::opened.size(), 1u);
    ASSERT_EQ(StubPopup::opened[0].size(), 1u);
    EXPECT_EQ(std::any_cast<int>(StubPopup::opened[0][0]), 0);
    Frames(3);
    EXPECT_EQ(StubPopup::opened.size(), 1u) << "the open event popup holds back the next";
}

TEST_F(GameWindowTest, RewardedBreakIsACardInTheWindowAndTheNoAdsChoiceHidesIt) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    BreakCardAds ads;  // wired as the program wires it
    ads.SetPresenter(PopupBreakCard::Presenter(window.Manager()));
    ads.FollowNoAds(&GameWindow::NoAdsChosen);

    ASSERT_TRUE(ads.IsRewardedVideoReady());
    int rewarded = 0;
    ads.ShowRewardedVideo([&] { ++rewarded; });
    Step();
    EXPECT_EQ(window.Manager().activedPopupCount, 1);
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "one card at a time";
    Frames(int(PopupBreakCard::kSeconds * 30) + 10);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(window.Manager().activedPopupCount, 0);

    GameData::Instance->settings->noAds = true;
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "the choice applies at once";
}

TEST_F(GameWindowTest, VolumesFollowTheSettings) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    EXPECT_EQ(audio.Music(), "Music/pellet");
    struct Case {
        bool music, sound;
        float musicVolume, soundVolume;
    };
    for (const Case& c : {Case{false, true, 0, 1}, Case{true, false, 0.5f, 0}, Case{true, true, 0.5f, 1}}) {
        GameData::Instance->settings->music = c.music;
        GameData::Instance->settings->sound = c.sound;
        window.Session().UpdateMusicVolume();
        window.Session().UpdateSoundVolume();
        EXPECT_EQ(audio.MusicVolume(), c.musicVolume);
        EXPECT_EQ(audio.SoundVolume(), c.soundVolume);
    }
}

TEST_F(GameWindowTest, TheGameScreenShowsOverTheMapAndSeesTheChangesOfItsFrame) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    EXPECT_EQ(window.Manager().CurrentScreen, ScreenGame::kName);
    ASSERT_TRUE(ScreenGame::Instance);
    EXPECT_EQ(ScreenGame::Instance->locationText->Text(), "Pellet Valley");

    // A change made early in a frame (a click comes in with the input) reaches the views of that frame.
    GameData::Instance->coin = 4321;
    GameData::modified = true;
    Step();
    EXPECT_EQ(ScreenGame::Instance->coinText->Text(), "4.32K");
    EXPECT_FALSE(GameData::modified) << "the marks are cleared by the end of the frame";
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Text, "4.32K").empty());
}

// Writes a picture noting whether this frame (since its clear) had drawn the settings popup by then.
class CanvasCapture final : public ScreenCapture {
  public:
    explicit CanvasCapture(RecordingCanvas& canvas) : canvas_(canvas) {}
    bool SavePng(const std::string& file) override {
        const auto& drawn = canvas_.Commands();
        const auto clear = std::find_if(drawn.rbegin(), drawn.rend(), [](const DrawCommand& c) {
            return c.kind == DrawCommand::Kind::Clear;
        });
        const bool shareButton = std::any_of(drawn.rbegin(), clear, [](const DrawCommand& c) {
            return c.kind == DrawCommand::Kind::Text && c.name == "Share";
        });
        WriteWholeFile(file, shareButton ? "frame with the settings popup" : "frame without it");
        ++captures;
        return true;
    }
    int captures = 0;

  private:
    RecordingCanvas& canvas_;
};

TEST_F(GameWindowTest, TheSettingsShareButtonSharesAPictureOfTheWholeFrameWithTheShareText) {
    TempFolder folder;
    CanvasCapture capture(canvas);
    RecordingSocial social;
    GameWindow window(loop, audio, false);
    window.EnableSharing(capture, social, folder.Path().string());
    ASSERT_EQ(GameServices::share, window.Share());
    LoadMap(window);

    // Through the HUD's settings button and the popup's share button, as the player taps them.
    auto tap = [&](Node* node) {
        ASSERT_TRUE(node) << "no such button";
        input.Press(node->WorldPosition());
        Step();
        input.Release(node->WorldPosition());
        Step();
    };
    tap(ScreenGame::Instance->Find("Top/SettingsBtn"));
    Frames(15);  // the popup slides in
    auto* settings = window.Manager().Find<PopupSettings>("Popups/PopupSettings");
    ASSERT_TRUE(settings && settings->ActiveInHierarchy());
    tap(settings->Find("Background/BtnShare"));
    Frames(3);  // the picture is looked for every 0.05 s
    const std::string path = (folder / "screenshot.png").string();
    EXPECT_EQ(capture.captures, 1);
    EXPECT_EQ(ReadWholeFile(path), "frame with the settings popup");
    EXPECT_EQ(social.calls, std::vector<std::string>{"share " + path + " image/* " +
                                                     ConfigsManager::commonConfig->shareText});
}

// A quick click (press and release within one frame) on a slot: the popup it opens does not take the
// same click on its backdrop and close at once.
TEST_F(GameWindowTest, AClickWithinOneFrameOnASlotOpensItsPopupAndItStaysOpen) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    const SceneObject* farm = window.Session().MapScene()->Find("Map/Town/Buildings/Farm");
    ASSERT_TRUE(farm);
    window.Session().Rig().camera.focus = farm->WorldPosition();
    Step();
    const Vector2 at = window.Session().Rig().camera.Project(farm->WorldPosition());
    input.Press(at);
    input.Release(at);
    Frames(10);
    auto* popup = window.Root().Find<PopupBase>("GUIManager/Popups/PopupBuildBuilding");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->ActiveInHierarchy());
    EXPECT_FALSE(popup->destroyed);
}

// The upgrade panel belongs to the game screen; a view asks for it by name like a popup, and it leaves
// nothing over the map once it slid out.
TEST_F(GameWindowTest, TheUpgradePanelOpensOnTheGameScreenByNameAndGoesWhenClosed) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    auto* panel = window.Root().Find<BuildingUpgradeGroup>("GUIManager/Screens/Game/BuildingUpgradeGroup");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(window.OpenPopup("BuildingUpgradeGroup", {1}), nullptr);
    Frames(10);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(panel->buildingIndex, 1);
    EXPECT_TRUE(panel->buildGrp->ActiveInHierarchy());  // the farm's slot is still empty
    EXPECT_EQ(Logged("panel: BuildingUpgradeGroup 1"), 1);
    panel->Close();
    Frames(10);
    EXPECT_FALSE(panel->ActiveInHierarchy());
}

// The player meets the world map first: no map loads until an owned location is tapped, which enters
// it behind the loading popup and shows the game screen.
TEST_F(GameWindowTest, TheWorldMapComesFirstAndATapOnALocationEntersIt) {
    GameWindow window(loop, audio, false);
    window.StartAtWorldMap();
    Frames(5);
    EXPECT_EQ(window.Manager().CurrentScreen, WorldMap::kScreenName);
    EXPECT_FALSE(MapData::current);
    EXPECT_FALSE(window.Started());
    auto* pellet = window.Root().Find<Location>("GUIManager/Screens/WorldMap/Map/Pellet Valley");
    ASSERT_TRUE(pellet);
    ASSERT_TRUE(pellet->owned);
    const Vector2 at = pellet->WorldPosition();
    input.Press(at);
    Step();
    input.Release(at);
    for (int i = 0; i < 300 && (!window.Started() || window.Loading()); ++i) Step();
    EXPECT_EQ(window.Manager().CurrentScreen, ScreenGame::kName);
    ASSERT_TRUE(MapData::current);
    EXPECT_EQ(MapData::current->name, "pellet");
    EXPECT_EQ(GameData::Instance->location, "Pellet Valley");
}

// Each owned location is entered from the world map, one session after another: behind the loading
// popup the map switches to that location's, and the map played before stays stored as it was left. A
// location not owned yet explains how to get it and loads nothing.
TEST_F(GameWindowTest, TheWorldMapEntersEveryOwnedLocationAndALockedOneExplainsWhy) {
    GameData::GenerateNewData();
    ASSERT_TRUE(GameData::Instance->UnlockLocation("Quarry Ridge", false));
    // One session: the world map, a tap on `location`, its map; the player's gold there is `gold`.
    auto play = [&](const std::string& location, const std::string& map, std::int64_t gold,
                    const std::string& notOwned = "") {
        GameWindow window(loop, audio, false);
        window.StartAtWorldMap();
        Frames(5);
        const std::string markers = "GUIManager/Screens/WorldMap/Map/";
        if (!notOwned.empty()) {
            auto* locked = window.Root().Find<Location>(markers + notOwned);
            ASSERT_TRUE(locked && !locked->owned);
            ASSERT_TRUE(locked->Click());
            Frames(10);
            auto* info = window.Root().Find<PopupInfo>("GUIManager/Popups/PopupInfo");
            ASSERT_TRUE(info && info->ActiveInHierarchy());
            EXPECT_FALSE(info->infoText->Text().empty());
            EXPECT_FALSE(window.Started()) << "nothing loads for a location not owned";
            info->Dismiss();
            Frames(10);
        }
        auto* marker = window.Root().Find<Location>(markers + location);
        ASSERT_TRUE(marker && marker->owned) << location;
        ASSERT_TRUE(marker->Click());
        Frames(1);
        EXPECT_TRUE(window.Root().Find("GUIManager/Popups/PopupLoading"))
            << "entered behind the loading popup";
        for (int i = 0; i < 300 && (!window.Started() || window.Loading()); ++i) Step();
        ASSERT_TRUE(MapData::current);
        EXPECT_EQ(MapData::current->name, map);
        EXPECT_EQ(GameData::Instance->location, location);
        EXPECT_EQ(window.Manager().CurrentScreen, ScreenGame::kName);
        TownData::Current()->resources.gold = gold;
        window.Session().Shell().Quit();
    };
    auto storedGold = [&](const std::string& map) -> std::int64_t {
        const auto text = store->GetString(SaveDocuments::MapKey(map));
        return text ? MapData::ParseDocument(*text)->towns.front()->resources.gold : -1;
    };
    play("Pellet Valley", "pellet", 4242);
    play("Quarry Ridge", "quarry", 77, "Harbor Bay");
    EXPECT_EQ(storedGold("pellet"), 4242);
    ASSERT_TRUE(GameData::Instance->UnlockLocation("Harbor Bay", false));
    play("Harbor Bay", "harbor", 5);
    EXPECT_EQ(storedGold("pellet"), 4242);
    EXPECT_EQ(storedGold("quarry"), 77);
    EXPECT_EQ(storedGold("harbor"), 5);
}

// The desktop's Escape is the back key: it goes to the screen when no popup is open and closes none
// (a popup closes by its own buttons or backdrop, so one that must not close, such as the level-up
// reward or a turning wheel, keeps its rule).
TEST_F(GameWindowTest, EscapeIsTheBackKeyAndLeavesOpenPopupsOpen) {
    GameWindow window(loop, audio, false);
    LoadMap(window);
    auto* settings = window.OpenPopup(PopupSettings::kClassName);
    ASSERT_TRUE(settings);
    Frames(10);
    input.Back();
    Frames(10);
    EXPECT_FALSE(settings->destroyed);
    EXPECT_EQ(window.Manager().activedPopupCount, 1);
    settings->Dismiss();
    Frames(10);
    input.Back();  // no popup: the game screen's back does nothing
    Frames(2);
    EXPECT_EQ(window.Manager().CurrentScreen, ScreenGame::kName);
    EXPECT_EQ(window.Manager().activedPopupCount, 0);
}

}  // namespace
}  // namespace thornvale
