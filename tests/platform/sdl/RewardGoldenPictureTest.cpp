// The reward and event popups drawn offscreen over a plain meadow, each as it first shows, compared
// with the committed pictures (THORNVALE_UPDATE_GOLDEN=1 rewrites them; look at them before committing).
#include <gtest/gtest.h>

#include "meta/EventData.h"
#include "support/GoldenPicture.h"
#include "support/PopupFixture.h"
#include "ui/PopupDailyReward.h"
#include "ui/PopupEvents.h"
#include "ui/PopupLuckySpin.h"
#include "ui/PopupRewards.h"

namespace thornvale {
namespace {

class RewardGoldenPicture : public PopupFixture {
  protected:
    // Shows the popup to the end of its fade and slide, draws the frame and compares it.
    void Draw(PopupBase& popup, const std::string& name) {
        Frames(0.6f);
        platform.GetCanvas().Clear(Color::Hex(0x7FB24A));
        root.DrawTree(platform.GetCanvas());
        ExpectGoldenPicture(platform, name);
        platform.Present();
        popup.Dismiss();
        Frames(0.6f);
    }

    SdlPlatform platform{OffscreenPlatformOptions()};
};

TEST_F(RewardGoldenPicture, OfflineLevelUpVictoryDailyAndSpin) {
    root.Resize({540, 960});
    Draw(*manager->CreatePopup<PopupOfflineReward>({3.0}), "popup_offline");
    Draw(*manager->CreatePopup<PopupLevelUp>({2}), "popup_level_up");
    Draw(*manager->CreatePopup<PopupWinningCombat>({ResourceData{.food = 30, .gold = 45}}), "popup_victory");
    Draw(*manager->CreatePopup<PopupDailyReward>(), "popup_daily");
    Draw(*manager->CreatePopup<PopupLuckySpin>(), "popup_lucky_spin");
}

// The first event of the first map, offered with its picture, then its first option's result.
TEST_F(RewardGoldenPicture, AnEventOfferedAndItsResult) {
    root.Resize({540, 960});
    auto& data = *GameData::Instance->eventData;
    data.crIssues = {{0, EventData::Status::Actived, -1}};
    Draw(*manager->CreatePopup<PopupEventActive>({0}), "popup_event");
    data.crIssues = {{0, EventData::Status::WaitResult, 0}};
    Draw(*manager->CreatePopup<PopupEventResult>({0}), "popup_event_result");
}

}  // namespace
}  // namespace thornvale
