/*
 * Carries one share at a time from request to picture to share sheet. A request waits for
 * EndOfFrame to capture the picture, then for Update to find the file. Both ignore calls outside
 * their own state, while a new request starts over with its text.
 */
#include "meta/ShareManager.h"

#include <filesystem>

#include "platform/DebugLog.h"

namespace thornvale {

ShareManager::ShareManager(ScreenCapture& capture, SocialService& social, std::string dataFolder,
                           std::string screenshotName)
    : capture_(capture),
      social_(social),
      dataFolder_(std::move(dataFolder)),
      screenshotName_(std::move(screenshotName)) {}

std::string ShareManager::ScreenshotPath() const {
    return dataFolder_ + "/" + screenshotName_;
}

void ShareManager::ShareScreenshotWithText(const std::string& text) {
    std::error_code error;
    // The old picture goes first, so the wait below can only find the new one.
    std::filesystem::remove(ScreenshotPath(), error);
    // A missing old picture sets no error, so a first share gives no warning.
    if (error) DebugLog::LogWarning("could not remove the old screenshot: " + error.message());
    text_ = text;
    state_ = State::WaitingForFrame;
}

void ShareManager::EndOfFrame() {
    if (state_ != State::WaitingForFrame) return;
    state_ = State::WaitingForFile;
    sinceCheck_ = 0;
    if (!capture_.SavePng(ScreenshotPath())) {
        DebugLog::LogWarning("the screenshot could not be written; nothing is shared");
        state_ = State::Idle;
    }
}

void ShareManager::Update(double frameSeconds) {
    if (state_ != State::WaitingForFile) return;
    sinceCheck_ += frameSeconds;
    // With frames of 0.02 s the file is looked for on every third: 0.04 is too early, 0.06 is
    // enough.
    if (sinceCheck_ < 0.05) return;
    sinceCheck_ = 0;
    std::error_code error;
    if (!std::filesystem::exists(ScreenshotPath(), error)) return;
    // Idle is set before sharing, so a new request made during Share would not be overwritten.
    state_ = State::Idle;
    social_.Share(ScreenshotPath(), text_, kMimeType);
}

}  // namespace thornvale
