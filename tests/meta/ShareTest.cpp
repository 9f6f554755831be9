/*
 * Checks that a shared picture is one taken after the request, and that the social service gets
 * the right calls in the right order. The request clears the old file, EndOfFrame takes the
 * picture through the capture, and a later Update passes its path on. The tests step through
 * frames by hand and compare the recorded calls.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../platform/TempFolder.h"
#include "meta/AnalyticsManager.h"
#include "meta/ShareManager.h"
#include "platform/desktop/LoggingSocial.h"

namespace thornvale {
namespace {

// Writes a picture named by the frame it was taken in, or fails when told to.
class FakeCapture final : public ScreenCapture {
  public:
    bool SavePng(const std::string& file) override {
        ++captures;
        if (fail) return false;
        WriteWholeFile(file, "frame " + std::to_string(captures));
        return true;
    }
    int captures = 0;
    bool fail = false;
};

TEST(Share, TheNewPictureReplacesTheOldOneAndReachesTheShareSheetWithTextAndType) {
    TempFolder folder;
    FakeCapture capture;
    RecordingSocial social;
    ShareManager share(capture, social, folder.Path().string());
    WriteWholeFile(folder / "screenshot.png", "old picture");

    share.ShareScreenshotWithText("Come and build yours!");
    EXPECT_FALSE(std::filesystem::exists(folder / "screenshot.png"));  // the old one goes at once
    share.Update(0.1);
    EXPECT_TRUE(social.calls.empty());  // nothing shared before this frame's picture exists
    share.EndOfFrame();
    share.Update(0.02);
    EXPECT_TRUE(social.calls.empty());  // looked at every 0.05 s
    // The two steps since the picture was taken add up to 0.06 s, past the 0.05 s interval, so
    // this call looks and finds the file.
    share.Update(0.04);
    const std::string path = (folder / "screenshot.png").string();
    EXPECT_EQ(social.calls, std::vector<std::string>{"share " + path + " image/* Come and build yours!"});
    EXPECT_EQ(ReadWholeFile(path), "frame 1");
    EXPECT_FALSE(share.IsSharing());

    // A second share waits for its own picture, not the first one's.
    share.ShareScreenshotWithText("again");
    // If the request had left the first share's file on disk, this call would find it and send
    // frame 1 again.
    share.Update(0.1);
    EXPECT_EQ(social.calls.size(), 1u);
    share.EndOfFrame();
    share.Update(0.1);
    ASSERT_EQ(social.calls.size(), 2u);
    EXPECT_EQ(ReadWholeFile(path), "frame 2");
}

TEST(Share, AFailedCaptureSharesNothing) {
    TempFolder folder;
    FakeCapture capture;
    capture.fail = true;
    RecordingSocial social;
    ShareManager share(capture, social, folder.Path().string());
    share.ShareScreenshotWithText("text");
    share.EndOfFrame();
    // A full second is many looking intervals, so the silence comes from the failed capture and
    // not from looking too early. The failure must also end the share.
    share.Update(1);
    EXPECT_TRUE(social.calls.empty());
    EXPECT_FALSE(share.IsSharing());
}

TEST(Share, TheDesktopShareSheetTellsThePlayerWhereThePictureIs) {
    LoggingSocial social("thornvale-no-such-opener");
    std::string told;
    social.tellPlayer = [&](const std::string& message) { told = message; };
    social.Share("/data/thornvale/screenshot.png", "text", "image/*");
    EXPECT_NE(told.find("/data/thornvale/screenshot.png"), std::string::npos);
}

TEST(Share, AppActivationsInitialiseTheSocialServiceOnce) {
    RecordingSocial social;
    AnalyticsManager::ReportAppActivation(social);
    AnalyticsManager::ReportAppActivation(social);
    // The order counts: initialisation comes before the first activation, and the second report
    // adds only its activation.
    EXPECT_EQ(social.calls, (std::vector<std::string>{"initialise", "activation", "activation"}));
}

}  // namespace
}  // namespace thornvale
