#pragma once
// The construction offer of a building slot, which the construction popup and its panel form share:
// the price on the build button, the building's name and description, whether a build is offered at
// all, and the build itself.
#include <string>

#include "ui/UpgradeWidgets.h"
#include "ui/widgets/Label.h"

namespace thornvale {

// The price and construction time of the building of `slot` on `button`.
void ShowConstructionCost(CostButton& button, int slot);
// Shows the offer for `slot` (its price, the building's name and description) and the build button
// only where a build is offered; answers the building kind.
std::string ShowConstructionOffer(int slot, CostButton& button, Label& name, Label& description);
// Builds in `slot` when the town allows it at this moment; answers whether it did.
bool BuildInSlot(int slot);

}  // namespace thornvale
