#pragma once
// The picture last drawn in the window, written as a PNG file (the share flow uses it).
#include <string>

namespace thornvale {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Writes the last finished frame to `file`; false when there is no frame yet or the file cannot be
    // written.
    virtual bool SavePng(const std::string& file) = 0;
};

}  // namespace thornvale
