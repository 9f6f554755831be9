#pragma once
// How a view raises a popup it cannot build itself (the popups live in the UI layer above the views):
// by the popup's class name and its arguments, as the popup registry takes them.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace thornvale {

using OpenPopupByName = std::function<void(const std::string& className, std::vector<std::any> args)>;

}  // namespace thornvale
