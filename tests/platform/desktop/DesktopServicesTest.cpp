/*
 * Checks two desktop services through callbacks supplied by the tests, so no card is drawn and no
 * browser starts. For rewarded videos the presenter keeps the function it is handed, and the test
 * calls it to end the card; for addresses, a filter comes first, and what passes reaches
 * showAddress when the opener command does not exist.
 */
#include <gtest/gtest.h>

#include "platform/desktop/BreakCardAds.h"
#include "platform/desktop/XdgUrlOpener.h"

namespace thornvale {
namespace {

TEST(BreakCardAds, RewardRunsOnlyWhenTheCardWasWatchedToTheEnd) {
    BreakCardAds ads;
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "no card to show yet";
    std::function<void(bool)> finish;
    // Each card shown overwrites finish, so a later call ends the latest card.
    ads.SetPresenter([&](std::function<void(bool)> done) { finish = std::move(done); });
    EXPECT_TRUE(ads.IsRewardedVideoReady());

    int rewards = 0;
    ads.ShowRewardedVideo([&] { ++rewards; });
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "one card at a time";
    ads.ShowRewardedVideo([&] { rewards += 100; });  // ignored while the card shows
    finish(true);
    finish(true);  // a card reporting twice rewards once
    EXPECT_EQ(rewards, 1);

    ads.ShowRewardedVideo([&] { ++rewards; });
    finish(false);  // skipped: the bonus is forfeited
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ads.IsRewardedVideoReady());

    // No card is showing and the presenter is still set, so only this switch can make the video
    // unavailable.
    ads.SetNoAds(true);
    EXPECT_FALSE(ads.IsRewardedVideoReady());
    ads.ShowInterstitial();  // interstitials are off: nothing to observe, nothing shown
}

TEST(UrlOpener, OnlyPlainWebAddressesAreOpened) {
    for (const char* good : {"https://example.org/thornvale", "http://example.org"})
        EXPECT_TRUE(IsOpenableUrl(good));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://a\nb", "",
                            "-x", "ftp://example.org"})
        EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
}

TEST(XdgUrlOpener, ShowsTheAddressWhenNoOpenerIsInstalled) {
    XdgUrlOpener opener("thornvale-no-such-opener");
    std::vector<std::string> shown;
    opener.showAddress = [&](const std::string& url) { shown.push_back(url); };
    // Showing the address counts as success; a refused one returns false and is never shown.
    EXPECT_TRUE(opener.Open("https://example.org/store"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(shown, (std::vector<std::string>{"https://example.org/store"}));
}

}  // namespace
}  // namespace thornvale
