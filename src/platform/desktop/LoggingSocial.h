#pragma once
// The desktop's social service: nothing leaves the machine; each call is written to the debug log. A
// share tells the player where the file is and opens its folder with the desktop's `xdg-open` when that
// is installed; nothing is copied or sent anywhere.
#include <functional>
#include <string>

#include "platform/SocialService.h"

namespace thornvale {

class LoggingSocial final : public SocialService {
  public:
    // `folderOpener` is looked up on PATH; tests name one that does not exist, or a script of their own.
    explicit LoggingSocial(std::string folderOpener = "xdg-open") : folderOpener_(std::move(folderOpener)) {}

    void Initialise() override;
    void ReportActivation() override;
    void Share(const std::string& file, const std::string& text, const std::string& mimeType) override;

    // Tells the player where the shared file is; by default it is logged.
    std::function<void(const std::string& message)> tellPlayer;

  private:
    std::string folderOpener_;
};

}  // namespace thornvale
