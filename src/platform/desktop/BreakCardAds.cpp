/*
 * Runs one rewarded card at a time, using a shared flag that the card's callback lowers.
 */
#include "platform/desktop/BreakCardAds.h"

namespace thornvale {

bool BreakCardAds::IsRewardedVideoReady() const {
    return !NoAdsSet() && presenter_ && !*showing_;
}

void BreakCardAds::ShowRewardedVideo(std::function<void()> onWatched) {
    if (!IsRewardedVideoReady()) return;
    *showing_ = true;
    presenter_([showing = showing_, reward = std::move(onWatched), done = false](bool watched) mutable {
        if (done) return;  // a card that reports twice rewards once
        done = true;
        *showing = false;
        // The flag is already down here, so the reward may itself start another video.
        if (watched && reward) reward();
    });
}

}  // namespace thornvale
