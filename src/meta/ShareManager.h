#pragma once
// Shares a picture of the game: the current frame is written as "screenshot.png" in the player's data
// folder and, once the file is there, handed with a text to the share sheet. The share sheet is the
// platform's; on the desktop it only shows where the file is.
#include <string>

#include "platform/ScreenCapture.h"
#include "platform/SocialService.h"

namespace thornvale {

class ShareManager {
  public:
    static constexpr const char* kMimeType = "image/*";

    ShareManager(ScreenCapture& capture, SocialService& social, std::string dataFolder,
                 std::string screenshotName = "screenshot.png");

    // Starts a share: removes the previous picture at once; the capture follows at the end of the frame.
    void ShareScreenshotWithText(const std::string& text);
    // After the frame is drawn: writes the picture of a share in progress.
    void EndOfFrame();
    // Every frame: checks every 0.05 s whether the picture exists and, once it does, shares it.
    void Update(double frameSeconds);

    std::string ScreenshotPath() const;
    bool IsSharing() const { return state_ != State::Idle; }

  private:
    enum class State { Idle, WaitingForFrame, WaitingForFile };

    ScreenCapture& capture_;
    SocialService& social_;
    std::string dataFolder_;
    std::string screenshotName_;
    std::string text_;
    State state_ = State::Idle;
    double sinceCheck_ = 0;
};

}  // namespace thornvale
