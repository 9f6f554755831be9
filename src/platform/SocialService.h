#pragma once
// The social service: initialised at start-up, told when the app is activated, and the share sheet for a
// file with a text. The desktop stand-in only logs (platform/desktop/LoggingSocial.h).
#include <string>
#include <vector>

namespace thornvale {

class SocialService {
  public:
    virtual ~SocialService() = default;
    virtual void Initialise() = 0;
    virtual void ReportActivation() = 0;
    // Offers `file` (of type `mimeType`, for example "image/png") with `text` to the player's apps.
    virtual void Share(const std::string& file, const std::string& text, const std::string& mimeType) = 0;
};

// Remembers the calls, for tests.
class RecordingSocial final : public SocialService {
  public:
    void Initialise() override { calls.push_back("initialise"); }
    void ReportActivation() override { calls.push_back("activation"); }
    void Share(const std::string& file, const std::string& text, const std::string& mimeType) override {
        calls.push_back("share " + file + " " + mimeType + " " + text);
    }
    std::vector<std::string> calls;
};

}  // namespace thornvale
