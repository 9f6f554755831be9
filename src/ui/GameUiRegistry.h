#pragma once
// The one place where the window's screens and popups are registered with the manager, so the game,
// its tests and the tutorial all see the same set.
#include "ui/GUIManager.h"

namespace thornvale {

void RegisterGameUi(GUIManager& manager);

}  // namespace thornvale
