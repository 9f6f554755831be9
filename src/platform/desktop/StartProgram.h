#pragma once
// Starts a desktop helper program (such as xdg-open) with one argument, without a shell, and does not
// wait for it.
#include <string>

namespace thornvale {

// False when `program` is not on PATH (or, when it names a path, does not exist) or cannot be started.
bool StartProgram(const std::string& program, const std::string& argument);

}  // namespace thornvale
