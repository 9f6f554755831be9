#pragma once
// Opens a web or store address outside the game.
#include <string>
#include <vector>

namespace thornvale {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Only http and https addresses are opened; anything else is refused and answers false.
    virtual bool Open(const std::string& url) = 0;
};

// Remembers the addresses, for tests.
class RecordingUrlOpener final : public UrlOpener {
  public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Whether `url` is an address the game may hand to the system: http(s), no spaces or control characters.
bool IsOpenableUrl(const std::string& url);

}  // namespace thornvale
