#pragma once
// The two pieces every build, upgrade and hire panel shows: a button with the price and duration of
// what it buys, and the progress bar of a running construction, upgrade or hire with its coin-priced
// skip. Both decide nothing themselves: the button is enabled by the caller's query, and the skip asks
// the town at click time, so a second tap on a finished record finds nothing to skip.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/Refusal.h"
#include "core/ResourceData.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

namespace thornvale {

class BuildingData;
class BuildingUpgradeData;

// A button with children "Label" (its caption), "CostText", "TimeText" and, below it, "ReasonText".
class CostButton : public Button {
  public:
    CostButton(std::string name, Vector2 size, const std::string& captionKey);

    Label* caption = nullptr;
    Label* costText = nullptr;
    Label* timeText = nullptr;
    Label* reasonText = nullptr;

    // The price ("Food: 40, Gold: 20", or the maximum-level text when there is nothing left to buy)
    // and the duration, shown only when above 0 seconds.
    void SetCost(const std::optional<ResourceData>& cost, std::int64_t seconds);
    // Enabled when `check` passes; otherwise disabled with the refusal's reason under the button.
    void SetCheck(const Check& check);
};

// A bar with children "Bar", "TimeText" and the skip button "BtnSkip" (with "CostText" and
// "FreeLabel"). While it has a record it shows the record's progress, the time left and the skip price.
class UpgradeSkipBar : public Widget {
  public:
    explicit UpgradeSkipBar(std::string name, Vector2 size);

    ProgressBar* bar = nullptr;
    Label* timeText = nullptr;
    Button* skipBtn = nullptr;
    Label* costText = nullptr;
    Label* freeLabel = nullptr;

    // Follows `record` of `building`; both null: follows nothing.
    void SetData(const std::shared_ptr<BuildingData>& building,
                 const std::shared_ptr<BuildingUpgradeData>& record);
    const std::shared_ptr<BuildingUpgradeData>& Record() const { return record_; }
    // Pays the skip and finishes the record when the town allows it now; answers whether it did.
    bool Skip();

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    void Show();

    std::shared_ptr<BuildingData> building_;
    std::shared_ptr<BuildingUpgradeData> record_;
};

}  // namespace thornvale
