// The windowed game on recording stand-ins: the loading screen, the map drawn through the camera, input
// reaching the camera, and the close button saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/MapData.h"
#include "platform/AdService.h"
#include "platform/RecordingCanvas.h"
#include "shell/PlaySession.h"
#include "support/GameFixture.h"

namespace thornvale {
namespace {

class PlaySessionTest : public GameFixture {
  protected:
    void Step() {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
    }
    void LoadMap(PlaySession& session) {
        session.Start();
        for (int i = 0; i < 200 && session.Loading(); ++i) Step();
        ASSERT_FALSE(session.Loading());
    }

    ScriptedInput input;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FrameLoop loop{input, canvas};
};

TEST_F(PlaySessionTest, ShowsLoadingThenTheMapWithItsBuildingsAndMusic) {
    PlaySession session(loop, audio, false);
    session.Start();
    Step();
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Text).empty());
    EXPECT_EQ(canvas.CommandsOf(DrawCommand::Kind::Text).front().name.rfind("Loading ", 0), 0u);
    LoadMap(session);
    canvas.ClearCommands();
    Step();
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Image, "buildings/Home_base").empty());
    EXPECT_GT(session.Renderer().SpritesDrawn(), 10u);
    EXPECT_TRUE(canvas.CommandsOf(DrawCommand::Kind::Text).empty())
        << "no outlines or names without debug drawing";
    EXPECT_EQ(audio.Music(), "Music/pellet");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);

    // Buildings are drawn far ones first: each sprite's foot (116 px down its 176) is no higher on screen
    // than the next one's.
    std::vector<DrawCommand> sprites;
    for (const auto& c : canvas.CommandsOf(DrawCommand::Kind::Image))
        if (c.name.rfind("buildings/", 0) == 0) sprites.push_back(c);
    for (std::size_t i = 0; i + 1 < sprites.size(); ++i)
        EXPECT_LE(sprites[i].rect.y + sprites[i].rect.h * 116 / 176,
                  sprites[i + 1].rect.y + sprites[i + 1].rect.h * 116 / 176 + 1e-3)
            << i;
}

TEST_F(PlaySessionTest, DebugDrawingOutlinesSlotsGraphsFightingAreasAndExits) {
    PlaySession session(loop, audio, true);
    LoadMap(session);
    canvas.ClearCommands();
    Step();
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Text, "Farm").empty());
    EXPECT_GE(canvas.CommandsOf(DrawCommand::Kind::StrokePolygon).size(), 16u)
        << "slot footprints and fighting areas";
    EXPECT_GE(canvas.CommandsOf(DrawCommand::Kind::StrokeCircle).size(), 2u) << "exit points";
    EXPECT_FALSE(canvas.CommandsOf(DrawCommand::Kind::Line).empty()) << "graph edges";

    // Framed on what is drawn: every building whole in the view and the lot centred, every name whole
    // and drawn after (over) the buildings.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& sprite : canvas.CommandsOf(DrawCommand::Kind::Image)) {
        left = std::min(left, sprite.rect.x), right = std::max(right, sprite.rect.Right());
        top = std::min(top, sprite.rect.y), bottom = std::max(bottom, sprite.rect.Bottom());
    }
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 540);
    EXPECT_NEAR((left + right) / 2, 270, 30);
    EXPECT_NEAR((top + bottom) / 2, 480, 30);
    std::size_t lastSprite = 0, firstName = canvas.Commands().size();
    for (std::size_t i = 0; i < canvas.Commands().size(); ++i) {
        const DrawCommand& c = canvas.Commands()[i];
        if (c.kind == DrawCommand::Kind::Image) lastSprite = i;
        if (c.kind != DrawCommand::Kind::Text) continue;
        firstName = std::min(firstName, i);
        EXPECT_GE(c.rect.x, 0) << c.name;
        EXPECT_LE(c.rect.Right(), 540) << c.name;
    }
    EXPECT_LT(lastSprite, firstName);
}

TEST_F(PlaySessionTest, DragMovesTheCameraTapPlaysTheClickAndCloseSaves) {
    PlaySession session(loop, audio, false);
    LoadMap(session);
    const Vector3 focus = session.Rig().camera.focus;
    input.Press({270, 480});
    Step();
    input.Move({200, 400});
    Step();
    input.Release({200, 400});
    Step();
    EXPECT_NE(session.Rig().camera.focus.x, focus.x);
    EXPECT_TRUE(audio.Sounds().empty());
    input.Press({100, 100});
    input.Release({100, 100});
    Step();
    EXPECT_EQ(audio.Sounds(), (std::vector<std::string>{"Sounds/button"}));

    ASSERT_FALSE(store->GetString("factory_data_pellet"));
    input.Quit();
    Step();
    EXPECT_FALSE(loop.Running());
    EXPECT_TRUE(store->GetString("factory_data_pellet")) << "the close button goes through the quit hook";
}

// Counts the interstitials asked for.
class InterstitialCount final : public AdService {
  public:
    void ShowInterstitial() override { ++interstitials; }
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void()>) override {}
    int interstitials = 0;
};

// The town view's unlock control asks the shell for an interstitial, which waits out the cooldown from
// start-up and from the previous one; the control that skips the upgrade panel asks for none.
TEST_F(PlaySessionTest, UnlockingATownAsksForAnInterstitialOnlyOnceTheCooldownHasPassed) {
    auto ads = std::make_shared<InterstitialCount>();
    Ads::Install(ads);
    PlaySession session(loop, audio, false);
    const DateTime start = clock.Now();
    LoadMap(session);
    ASSERT_EQ(ConfigsManager::commonConfig->ads.cooldownMin, 5);
    ASSERT_EQ(ConfigsManager::commonConfig->ads.workshopCount, 2);
    ASSERT_TRUE(session.View() && session.View()->Town());
    TownView& town = *session.View()->Town();
    std::vector<int> panels;  // the upgrade panel, asked for by name
    session.openPopup = [&](const std::string& name, std::vector<std::any> args) {
        if (name == "BuildingUpgradeGroup" && args.size() == 1) panels.push_back(std::any_cast<int>(args[0]));
    };

    struct Unlock {
        double minutes;  // after start
        bool showPanel;  // the control with the upgrade panel
        int shown;       // interstitials asked for by then
    };
    // The first map allows them from its second town on; each unlock adds one.
    for (const Unlock& u : {Unlock{3, true, 0}, Unlock{6, true, 1}, Unlock{7, false, 1},
                            Unlock{10.9, true, 1}, Unlock{11.1, true, 2}}) {
        clock.Set(start.AddMinutes(u.minutes));
        if (u.showPanel)
            town.OnWorkshopUnlock(clock.Now());
        else
            town.OnWorkshopUnlockNotShowUpgrade(clock.Now());
        EXPECT_EQ(ads->interstitials, u.shown) << u.minutes << " min";
    }
    EXPECT_EQ(MapData::current->towns.size(), 6u);
    EXPECT_EQ(panels, (std::vector<int>{1, 2, 4, 5})) << "the new town's panel";
    Ads::Install(nullptr);
}

}  // namespace
}  // namespace thornvale
