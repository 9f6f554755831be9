#pragma once
// Opens a popup by its registry name through the game's manager, for buttons whose popup may not be
// part of this build yet: an unknown name (or no manager) opens nothing and says so in the log.
#include <string>

#include "ui/PopupBase.h"

namespace thornvale {

PopupBase* OpenPopupByName(const std::string& className, PopupArgs args = {});

}  // namespace thornvale
