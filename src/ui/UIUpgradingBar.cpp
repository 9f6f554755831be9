/*
 * Shows a timed record that it polls every frame through a weak pointer, so the bar does not keep
 * the record alive. Refresh and the skip click both go through Running, which forgets a record
 * that is gone or flagged as removed. A click charges the coins first and only then calls the
 * callback that finishes the record.
 */
#include "ui/UIUpgradingBar.h"

#include <algorithm>

#include "core/GameData.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"

namespace thornvale {

UIUpgradingBar::UIUpgradingBar(std::string name, Vector2 barSize) : Widget(std::move(name)) {
    size = barSize;
    const float skipWidth = 120;
    progressBar = &Add<ProgressBar>("ProgressBar");
    // With the default 400 x 56 the bar is 268 wide around x = -66, from -200 to 68, and the
    // button spans 80 to 200, which leaves the gap of 12.
    progressBar->size = {barSize.x - skipWidth - 12, 26};
    progressBar->localPosition = {-(skipWidth + 12) / 2, 0};
    progressBar->foreground = "ui/bar_fill_blue";
    timeText = &layout::AddLabel(*progressBar, "TimeText", {0, 0}, {progressBar->size.x - 16, 24}, 16);
    timeText->color = colors::kInk;
    skipBtn = &layout::AddButton(*this, "SkipBtn", {barSize.x / 2 - skipWidth / 2, 0}, {skipWidth, barSize.y},
                                 "", true);
    // The button's own caption becomes the price label. It has to be looked up as "Label" before
    // it is renamed.
    costText = skipBtn->Find<Label>("Label");
    costText->SetName("CostText");
    costText->size.x = skipWidth - 44;
    costText->localPosition = {14, 0};
    auto& coin = skipBtn->Add<Sprite>("Coin");
    coin.spriteName = "icons/coin";
    coin.size = {26, 26};
    coin.depth = 3;
    coin.localPosition = {-skipWidth / 2 + 24, 0};
    freeLabel = &layout::AddLabel(*skipBtn, "FreeLabel", {0, 0}, {skipWidth - 16, barSize.y - 12}, 22);
    freeLabel->color = colors::kCream;
    freeLabel->SetKey("btn_skip_free");
    skipBtn->onClick.Add([this](Button&) { OnSkipClick(); });
}

void UIUpgradingBar::SetData(const std::shared_ptr<BuildingUpgradeData>& data,
                             std::function<void()> OnFinishClick) {
    data_ = data;
    onFinishClick_ = std::move(OnFinishClick);
    Refresh();
}

// A record flagged as removed counts as gone even while someone else still holds it.
std::shared_ptr<BuildingUpgradeData> UIUpgradingBar::Data() const {
    auto data = data_.lock();
    return data && !data->removed ? data : nullptr;
}

std::shared_ptr<BuildingUpgradeData> UIUpgradingBar::Running() {
    auto data = Data();
    if (!data) data_.reset();
    return data;
}

void UIUpgradingBar::Update(float) {
    // Once Running has reset the weak pointer it reads as expired, so later frames skip the
    // refresh.
    if (!data_.expired()) Refresh();
}

void UIUpgradingBar::Refresh() {
    const auto data = Running();
    if (!data) {
        progressBar->value = 1;
        cost_ = 0;
        skipBtn->SetActive(false);
        return;
    }
    const DateTime now = GameData::Now();
    // A record can still be there after its end date: progress stays within 0 to 1 and the time
    // left stops at zero.
    progressBar->value = std::clamp(data->GetCurrentProgress(now), 0.0f, 1.0f);
    timeText->SetText(GUIUtils::FormatTimeSpan(std::max(data->nextUpdateDate - now, TimeSpan{})));
    cost_ = TownData::GetSkipCost(*data);
    skipBtn->SetActive(true);
    costText->SetText(std::to_string(cost_));
    costText->SetActive(cost_ > 0);
    skipBtn->Find("Coin")->SetActive(cost_ > 0);
    freeLabel->SetActive(cost_ == 0);
}

void UIUpgradingBar::OnSkipClick() {
    // This shared pointer keeps the record alive while the callback runs.
    const auto data = Running();
    if (!data) {  // finished or dropped since the bar last looked: nothing to pay for
        Refresh();
        return;
    }
    const std::int64_t cost = TownData::GetSkipCost(*data);
    const auto& profile = GameData::Instance;
    // A price of 0 skips the profile altogether. A paid skip needs a profile, and when the coins
    // are refused the callback is not called and the record runs on.
    if (cost <= 0 || (profile && profile->CheckAndSpendCoin(cost))) {
        if (onFinishClick_) onFinishClick_();
    }
    Refresh();
}

}  // namespace thornvale
