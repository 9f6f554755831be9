#pragma once
// The desktop's social service: nothing leaves the machine; each call is written to the debug log, and a
// share names the file it would have offered.
#include "platform/SocialService.h"

namespace thornvale {

class LoggingSocial final : public SocialService {
  public:
    void Initialise() override;
    void ReportActivation() override;
    void Share(const std::string& file, const std::string& text, const std::string& mimeType) override;
};

}  // namespace thornvale
