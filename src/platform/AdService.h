#pragma once
// Adverts as the game asks for them. The desktop never contacts a network: its rewarded "video" is an
// in-game break card, and interstitials are off (see platform/desktop/BreakCardAds.h).
#include <functional>
#include <memory>

#include "platform/Services.h"

namespace thornvale {

class AdService {
  public:
    virtual ~AdService() = default;
    // Shows an interstitial when the service has one; the caller never waits for it.
    virtual void ShowInterstitial() = 0;
    // Whether a rewarded video can be shown now: bonus buttons are shown only while this holds.
    virtual bool IsRewardedVideoReady() const = 0;
    // Shows a rewarded video and runs `onWatched` only when it was watched to the end.
    virtual void ShowRewardedVideo(std::function<void()> onWatched) = 0;
};

// No adverts at all: nothing is ready, nothing is shown.
class NoAds final : public AdService {
  public:
    void ShowInterstitial() override {}
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo(std::function<void()>) override {}
};

// The game's ad service, for the shell's interstitials and the popups that offer a bonus. Until the
// program installs one there are no adverts.
class Ads {
  public:
    static void Install(std::shared_ptr<AdService> service) {
        Services::Installed().ads = std::move(service);
    }
    static AdService& Get() {
        static NoAds none;
        const auto& installed = Services::Installed().ads;
        return installed ? *installed : none;
    }
};

}  // namespace thornvale
