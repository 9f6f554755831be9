// Every service the program installs comes back to its start state through one reset.
#include <gtest/gtest.h>

#include "meta/AnalyticsManager.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/EventLogSink.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "ui/GameServices.h"
#include "ui/PopupNoticeMsg.h"

namespace thornvale {
namespace {

// Always ready, so a false answer after the reset can only mean that this service is no longer
// installed.
class AlwaysReadyAds final : public AdService {
  public:
    void ShowInterstitial() override {}
    bool IsRewardedVideoReady() const override { return true; }
    void ShowRewardedVideo(std::function<void()>) override {}
};

class StillCamera final : public CameraFocus {
  public:
    void TweenCameraFocusToPoint(Vector3, float) override {}
};

TEST(Services, OneResetPutsEveryInstalledServiceBack) {
    // A fixed date far in the past, so that it cannot be mistaken for the system's time once the
    // clock is put back.
    const ManualClock clock(DateTime::FromParts(2001, 2, 3));
    StillCamera camera;
    Clock::Install(&clock);
    Preferences::Install(std::make_shared<MemoryPreferenceStore>());
    Resources::Install(std::make_shared<MemoryResources>());
    int logged = 0;
    DebugLog::SetSink([&](LogLevel, std::string_view) { ++logged; });
    AnalyticsManager::InstallSink(std::make_shared<MemoryEventLogSink>());
    Ads::Install(std::make_shared<AlwaysReadyAds>());
    // The clock and the camera are installed as plain pointers to locals, so the reset also has to
    // drop them before this function returns.
    GameServices::camera = &camera;
    GameServices::storeUrl = "store";
    // These two checks show that the installed services were really in use; without them the reset
    // could pass without having changed anything.
    ASSERT_EQ(Clock::Current().Now(), clock.Now());
    ASSERT_TRUE(GameServices::IsRewardedVideoReady());

    ResetAllServices();
    EXPECT_NE(Clock::Current().Now(), clock.Now()) << "the system clock again";
    EXPECT_EQ(Preferences::Current(), nullptr);
    EXPECT_EQ(Resources::Installed(), nullptr);
    EXPECT_EQ(AnalyticsManager::Sink(), nullptr);
    EXPECT_FALSE(GameServices::IsRewardedVideoReady());
    EXPECT_EQ(GameServices::camera, nullptr);
    EXPECT_TRUE(GameServices::storeUrl.empty());
    // SetSink returns the sink it replaces, which is the only way used here to look at the current
    // one. An empty result means that the counting sink was gone already.
    const auto previous = DebugLog::SetSink({});
    EXPECT_FALSE(previous) << "the debug log writes to standard error again";
    EXPECT_EQ(logged, 0);
}

}  // namespace
}  // namespace thornvale
