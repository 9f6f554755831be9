/*
 * Keeps the last cost it was given and derives the button's enabled state from it and the current
 * town's stock. SetCost and SyncGameData both end in UpdateEnabled, so a new price and a changed
 * stock are judged by the same test.
 */
#include "ui/GoldCostButton.h"

#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"

namespace thornvale {

GoldCostButton::GoldCostButton(std::string name, Vector2 buttonSize, bool withTime)
    : GameDataObject(std::move(name)) {
    size = buttonSize;
    button = &layout::AddButton(*this, "Button", {0, 0}, buttonSize, "", true);
    costText = button->Find<Label>("Label");
    costText->SetName("CostText");
    if (withTime) {
        // Shares the height between two lines: with a height of 56 the cost label is 30.8 high and
        // sits 8.96 above the origin, the time 14.56 below it.
        costText->size.y = buttonSize.y * 0.55f;
        costText->localPosition = {0, -buttonSize.y * 0.16f};
        timeText = &layout::AddLabel(*button, "TimeText", {0, buttonSize.y * 0.26f},
                                     {buttonSize.x - 16, buttonSize.y * 0.36f}, 15);
        timeText->color = colors::kCream;
    }
}

void GoldCostButton::SetCost(const std::optional<ResourceData>& cost, double timeCost) {
    cost_ = cost;
    if (cost)
        costText->SetText(GUIUtils::FormatResource(*cost, false));
    else
        costText->SetKey("btn_upgrade_level_max");
    if (timeText) {
        timeText->SetActive(timeCost > 0);
        if (timeCost > 0) timeText->SetText(GUIUtils::FormatDuration(timeCost));
    }
    UpdateEnabled();
}

void GoldCostButton::SyncGameData() {
    UpdateEnabled();
}

void GoldCostButton::UpdateEnabled() {
    const auto town = TownData::Current();
    // The order matters: the cost is dereferenced only after both it and the town are known to
    // exist.
    button->isEnabled = cost_ && town && town->CheckEnoughResource(*cost_);
}

}  // namespace thornvale
