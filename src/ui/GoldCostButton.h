#pragma once
// The button that buys something for resources: it shows the cost ("Gold: 100") and, when the purchase
// takes time, how long ("5m"). It is enabled only while the current town holds enough of every part
// of the cost; with no cost left (the last level) it says so and stays disabled. It re-checks the
// stock whenever the game data changed.
#include <optional>

#include "core/ResourceData.h"
#include "ui/GameDataObject.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"

namespace thornvale {

class GoldCostButton : public GameDataObject {
  public:
    explicit GoldCostButton(std::string name = "GoldCostButton", Vector2 size = {200, 56},
                            bool withTime = true);

    Button* button = nullptr;
    Label* costText = nullptr;
    Label* timeText = nullptr;  // may be null
    bool hideIfMax = false;

    // `cost` none: nothing left to buy. `timeCost` in seconds; 0 hides the time.
    void SetCost(const std::optional<ResourceData>& cost, double timeCost = 0);
    void SyncGameData() override;

  private:
    void UpdateEnabled();

    std::optional<ResourceData> cost_;
};

}  // namespace thornvale
