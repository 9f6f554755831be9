/*
 * Checks how resource names become paths, and what happens when nothing lies there. The loader
 * asks the recording audio and canvas whether a path exists. A hit gives the path back, while a
 * miss gives nothing and writes one log line per path. In these fakes a picture is absent until it
 * is set, but a sound is present until it is marked missing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/DebugLog.h"
#include "platform/RecordingCanvas.h"
#include "shell/GameResources.h"

namespace thornvale {
namespace {

class GameResourcesTest : public ::testing::Test {
  protected:
    GameResourcesTest() {
        // Catches the log for the tests. The old sink is put back in the destructor's body, before
        // `log` is destroyed, so no later message reaches a dead list.
        previous_ = DebugLog::SetSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    ~GameResourcesTest() override { DebugLog::SetSink(previous_); }
    long Logged(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    RecordingAudio audio;
    RecordingCanvas canvas;
    GameResources assets{audio, canvas};
    std::vector<std::string> log;

  private:
    DebugLog::Sink previous_;
};

TEST_F(GameResourcesTest, EachPrefixFindsItsResourceAndAMissingOneGivesNothingLoggedOnce) {
    canvas.SetImage("units/farmer_idle_0", {32, 40});
    canvas.SetImage("carts/CartFarm", {40, 30});
    canvas.SetImage("icons/icon_unit_Farmer", {32, 32});
    canvas.SetImage("icons/buildings/icon_building_Farm", {32, 32});
    canvas.SetImage("icons/buildings/icon_building_item_plough", {32, 32});
    canvas.SetImage("icons/events/storm", {32, 32});
    audio.SetMissing("Music/quarry");
    audio.SetMissing("Sounds/none");

    EXPECT_EQ(assets.LoadAudioClip("pellet"), "Music/pellet");
    EXPECT_EQ(assets.LoadSound("button"), "Sounds/button");
    // The name is looked up by its first idle picture, but the path comes back without the
    // `_idle_0` ending.
    EXPECT_EQ(assets.GetCharacterVisualPrefab("farmer"), "units/farmer");
    EXPECT_EQ(assets.GetCartPrefab("Farm"), "carts/CartFarm");
    EXPECT_EQ(assets.LoadUnitIconTexture("Farmer"), "icons/icon_unit_Farmer");
    EXPECT_EQ(assets.LoadBuildingIconTexture("Farm"), "icons/buildings/icon_building_Farm");
    EXPECT_EQ(assets.LoadBuildingItemIconTexture("plough"), "icons/buildings/icon_building_item_plough");
    EXPECT_EQ(assets.LoadEventIconTexture("storm"), "icons/events/storm");
    EXPECT_TRUE(log.empty());

    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_FALSE(assets.LoadAudioClip("quarry"));
        EXPECT_FALSE(assets.LoadSound("none"));
        EXPECT_FALSE(assets.GetCharacterVisualPrefab("dragon"));
        EXPECT_FALSE(assets.GetHorseVisualPrefab("pony"));
        EXPECT_FALSE(assets.LoadBuildingIconTexture("Castle"));
    }
    // Five different misses, each asked for twice: the second round adds no line.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(Logged("resource missing: Music/quarry"), 1);
    EXPECT_EQ(Logged("resource missing: units/dragon_idle_0"), 1);
}

TEST_F(GameResourcesTest, BuildingMusicIsCachedMissesIncluded) {
    audio.SetMissing("Music/Mill");
    EXPECT_FALSE(assets.GetWorkshopAudioClip("Mill"));
    EXPECT_EQ(assets.GetWorkshopAudioClip("Farm"), "Music/Farm");
    // The clip vanishes after it was found, so only a cached answer can still return it.
    audio.SetMissing("Music/Farm");
    EXPECT_EQ(assets.GetWorkshopAudioClip("Farm"), "Music/Farm") << "kept from the first look";
    EXPECT_EQ(assets.workshopAudioClips.size(), 2u);
    EXPECT_TRUE(assets.workshopAudioClips.contains("Mill")) << "a miss is remembered too";
}

}  // namespace
}  // namespace thornvale
