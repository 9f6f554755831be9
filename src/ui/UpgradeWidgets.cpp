/*
 * Lays out a price button and a skip bar and fills them with what their callers and the town
 * answer. CostButton only displays: SetCost and SetCheck touch different labels, so their order
 * does not matter. UpgradeSkipBar shares ownership of a building and its record, redraws them
 * every frame in Show, and lets go of the record after a successful skip or of both when disabled.
 * In both classes a check that holds a value is a refusal.
 */
#include "ui/UpgradeWidgets.h"

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {
constexpr Color kRefusalColor = Color::Hex(0xB03A2E);
}

CostButton::CostButton(std::string name, Vector2 size, const std::string& captionKey)
    : Button(std::move(name)) {
    this->size = size;
    depth = 1;
    spriteName = "ui/button_green_normal";
    type = Sprite::Type::Sliced;
    border = {14, 12, 14, 14};
    // Positions scale with the height, and y grows downwards. At a height of 60 the caption is
    // centred at -15, the price at 12, the time at 44 and the reason at 66; the lower edge is at
    // 30, so a panel must leave room below the button for the last two.
    caption = &layout::AddLabel(*this, "Label", {0, -size.y / 4}, {size.x - 16, size.y / 2}, 20);
    caption->color = colors::kCream;
    caption->SetKey(captionKey);
    costText = &layout::AddLabel(*this, "CostText", {0, size.y / 5}, {size.x - 16, size.y / 3}, 16);
    costText->color = colors::kCream;
    timeText = &layout::AddLabel(*this, "TimeText", {0, size.y / 2 + 14}, {size.x, 22}, 16);
    reasonText = &layout::AddLabel(*this, "ReasonText", {0, size.y / 2 + 36}, {size.x + 120, 22}, 15);
    reasonText->color = kRefusalColor;
}

void CostButton::SetCost(const std::optional<ResourceData>& cost, std::int64_t seconds) {
    costText->SetText(cost ? GUIUtils::FormatResource(*cost, false)
                           : Localization::Get("btn_upgrade_level_max"));
    // Without a duration the label is hidden, not emptied; its old text is replaced before it
    // shows again.
    timeText->SetActive(seconds > 0);
    if (seconds > 0) timeText->SetText(GUIUtils::FormatDuration(static_cast<double>(seconds)));
}

void CostButton::SetCheck(const Check& check) {
    // An empty check enables the button and also clears the reason left by an earlier refusal.
    isEnabled = !check;
    reasonText->SetText(check ? check->reason : std::string());
}

UpgradeSkipBar::UpgradeSkipBar(std::string name, Vector2 size) : Widget(std::move(name)) {
    this->size = size;
    bar = &Add<ProgressBar>("Bar");
    bar->size = {size.x - 120, 28};
    bar->localPosition = {-60, 0};
    bar->foreground = "ui/bar_fill_amber";
    timeText = &layout::AddLabel(*this, "TimeText", {-60, 0}, {size.x - 130, 26}, 17);
    timeText->color = colors::kCream;
    skipBtn = &layout::AddButton(*this, "BtnSkip", {size.x / 2 - 52, 0}, {100, 44}, "btn_skip", true);
    skipBtn->FindChild("Label")->localPosition = {0, -9};
    costText = &layout::AddLabel(*skipBtn, "CostText", {0, 10}, {90, 20}, 15);
    costText->color = colors::kCream;
    freeLabel = &layout::AddLabel(*skipBtn, "FreeLabel", {0, 10}, {90, 20}, 15);
    freeLabel->color = colors::kCream;
    freeLabel->SetKey("btn_skip_free");
    skipBtn->onClick.Add([this](Button&) { Skip(); });
}

void UpgradeSkipBar::SetData(const std::shared_ptr<BuildingData>& building,
                             const std::shared_ptr<BuildingUpgradeData>& record) {
    building_ = building;
    record_ = record;
    Show();
}

// The town is asked again here, so the answer does not depend on what the button showed last.
// Dropping the record before Show disables the button, and a second call returns false. The
// modified flags are set only after a skip that went through.
bool UpgradeSkipBar::Skip() {
    const auto town = TownData::Current();
    if (!town || !record_ || town->CanSkipUpgrade(building_, record_)) return false;
    town->SkipUpgrade(building_, record_);
    record_.reset();
    Show();
    MapData::modified = true;
    GameData::modified = true;
    return true;
}

void UpgradeSkipBar::Show() {
    if (!record_) {
        // Button::Click refuses a disabled button, so without a record no tap reaches Skip.
        skipBtn->isEnabled = false;
        return;
    }
    const DateTime now = GameData::Now();
    bar->value = record_->GetCurrentProgress(now);
    const TimeSpan left = record_->nextUpdateDate - now;
    // A record past its date but not yet finished shows zero, not a negative time.
    timeText->SetText(GUIUtils::FormatTimeSpan(left < TimeSpan() ? TimeSpan() : left));
    const std::int64_t cost = TownData::GetSkipCost(*record_);
    costText->SetText(std::to_string(cost));
    costText->SetActive(cost > 0);
    freeLabel->SetActive(cost <= 0);
    const auto town = TownData::Current();
    // Asked on every frame, so the button follows the town's answer without a new SetData.
    skipBtn->isEnabled = town && !town->CanSkipUpgrade(building_, record_);
}

void UpgradeSkipBar::Update(float dt) {
    Widget::Update(dt);
    Show();
}

// Releases the shared pointers so that a hidden bar keeps neither object alive; after it is
// enabled again the bar needs a new SetData.
void UpgradeSkipBar::OnDisable() {
    building_.reset();
    record_.reset();
}

}  // namespace thornvale
