// The game screen drawn offscreen on the software renderer over a plain meadow, from fixed data, and
// compared with the committed picture (regenerate with THORNVALE_UPDATE_GOLDEN=1, see CONTRIBUTING.md).
#include <gtest/gtest.h>

#include "core/GameCommonConfig.h"
#include "support/GoldenPicture.h"
#include "support/TownFixture.h"
#include "ui/GUIManager.h"
#include "ui/GameUiRegistry.h"
#include "ui/ScreenGame.h"
#include "ui/widgets/Localization.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {
namespace {

class GoldenPictureHud : public TownFixture {
  protected:
    void SetUp() override {
        TownFixture::SetUp();
        // Clears the texts an earlier test may have loaded, so the labels in the picture depend
        // only on the English ones loaded next.
        Localization::Reset();
        ASSERT_TRUE(Localization::LoadFromResources("English"));
    }
    void TearDown() override {
        Localization::Reset();
        TownFixture::TearDown();
    }
};

TEST_F(GoldenPictureHud, TheGameScreenWithEveryPartShowing) {
    auto& profile = *GameData::Instance;
    profile.coin = 12349;
    profile.level->exp = 60;
    profile.locations = {LocationData("Pellet Valley", false)};
    profile.medals = {MedalData{"gold", 1}};
    profile.luckySpin = std::make_shared<LuckySpinData>(GameData::Now());
    profile.luckySpin->enabled = true;
    profile.luckySpin->online = true;
    // Places the last spin 40% of the cooldown ago: with a cooldown of 100 seconds that would be
    // 40 seconds gone and 60 to go.
    profile.luckySpin->lastOnlineDate =
        GameData::Now() - TimeSpan::FromSeconds(ConfigsManager::commonConfig->luckySpin.cooldownSec * 0.4);
    town->resources = {.food = 1234, .gold = 98765, .elixir = 42};
    town->day = 3;
    town->loseDay = 2;
    map->dayTime = DayTime::Day;
    // Two minutes gone and six to go put the clock a quarter of the way through its eight-minute
    // span.
    map->dayClock->startTime = GameData::Now() - TimeSpan::FromMinutes(2);
    map->dayClock->nextUpdateDate = GameData::Now() + TimeSpan::FromMinutes(6);
    auto buff = std::make_shared<BuffData>(BuffType::X2Food);
    // 3725 seconds, or 1 hour, 2 minutes and 5 seconds, so hours, minutes and seconds are all
    // non-zero.
    buff->nextUpdateDate = GameData::Now() + TimeSpan::FromSeconds(3600 + 2 * 60 + 5);
    town->buffs = {buff};

    SdlPlatform platform(OffscreenPlatformOptions());
    UIRoot root;
    auto& manager = root.Add<GUIManager>();
    // Registration comes before SetScreen, which looks the screen up by name.
    RegisterGameUi(manager);
    root.Resize({float(platform.GetCanvas().Width()), float(platform.GetCanvas().Height())});
    ASSERT_TRUE(manager.SetScreen(ScreenGame::kName));
    for (int i = 0; i < 2; ++i) {
        // Steps and tweens advance by a fixed 1/30 second, not by real time, so every run draws
        // the same moment.
        root.Step(1.0f / 30);
        root.StepTweens(1.0f / 30);
    }
    platform.GetCanvas().Clear(Color::Hex(0x7FB24A));
    root.DrawTree(platform.GetCanvas());
    ExpectGoldenPicture(platform, "hud");
}

}  // namespace
}  // namespace thornvale
