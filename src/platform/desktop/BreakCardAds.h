#pragma once
// The desktop's adverts: no network, no interstitials. A rewarded "video" is a short break card shown by
// the game's UI (five seconds with a countdown, and a skip that forfeits the reward); the UI plugs the
// card in with SetPresenter. With "no ads" switched on nothing is ready, so bonus buttons hide.
#include <functional>
#include <memory>

#include "platform/AdService.h"

namespace thornvale {

class BreakCardAds final : public AdService {
  public:
    // Shows the card and calls `finished(true)` when it ran to the end, `finished(false)` when skipped.
    using Presenter = std::function<void(std::function<void(bool watched)> finished)>;

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    void SetNoAds(bool noAds) { noAds_ = noAds; }
    // Asks `setting` at every question, so the player's choice applies as soon as it changes.
    void FollowNoAds(std::function<bool()> setting) { noAdsSetting_ = std::move(setting); }
    bool NoAdsSet() const { return noAds_ || (noAdsSetting_ && noAdsSetting_()); }

    void ShowInterstitial() override {}
    // Ready while ads are on, a card can be shown and no card is showing.
    bool IsRewardedVideoReady() const override;
    // Does nothing unless ready; the reward runs once, after the card, only when it was watched.
    void ShowRewardedVideo(std::function<void()> onWatched) override;

  private:
    Presenter presenter_;
    bool noAds_ = false;
    std::function<bool()> noAdsSetting_;
    // Shared with the card's callback, which may run after this object is gone.
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
};

}  // namespace thornvale
