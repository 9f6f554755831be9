#pragma once
// Opens addresses with the desktop's `xdg-open` when it is installed; otherwise (or when it cannot be
// started) hands the address to `showAddress`, so the game can show it for the player to copy.
#include <functional>
#include <string>

#include "platform/UrlOpener.h"

namespace thornvale {

class XdgUrlOpener final : public UrlOpener {
  public:
    // `program` is looked up on PATH; tests name one that does not exist.
    explicit XdgUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    bool Open(const std::string& url) override;

    // Shows an address that could not be opened; by default it is logged.
    std::function<void(const std::string& url)> showAddress;

  private:
    std::string program_;
};

}  // namespace thornvale
