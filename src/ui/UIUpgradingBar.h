#pragma once
// The progress of a running construction, upgrade or hire, with its time left and a button that
// finishes it at once for coins (free when the price table says 0). The price
// shown follows the clock every frame, but a click prices the skip again at that moment and does
// nothing once the record has finished or been dropped, so a click in the frame a record ends never
// spends coins on it.
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"
#include "units/BuildingUpgradeData.h"

namespace thornvale {

class UIUpgradingBar : public Widget {
  public:
    explicit UIUpgradingBar(std::string name = "UpgradingBar", Vector2 size = {400, 56});

    ProgressBar* progressBar = nullptr;
    Label* timeText = nullptr;
    Button* skipBtn = nullptr;
    Label* costText = nullptr;
    Label* freeLabel = nullptr;

    // Follows `data` from now on. `OnFinishClick` finishes the record once the skip is paid for (the
    // bar has charged the coins: it must not charge again).
    void SetData(const std::shared_ptr<BuildingUpgradeData>& data, std::function<void()> OnFinishClick);
    // The record followed, or null once it finished or was dropped.
    std::shared_ptr<BuildingUpgradeData> Data() const;
    // The price shown, from the last refresh.
    std::int64_t Cost() const { return cost_; }

    // The skip button's action.
    void OnSkipClick();

  protected:
    void Update(float dt) override;

  private:
    // Null (and forgotten) once the record is gone or removed.
    std::shared_ptr<BuildingUpgradeData> Running();
    void Refresh();

    std::weak_ptr<BuildingUpgradeData> data_;
    std::int64_t cost_ = 0;
    std::function<void()> onFinishClick_;
};

}  // namespace thornvale
