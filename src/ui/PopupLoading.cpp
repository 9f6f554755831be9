#include "ui/PopupLoading.h"

#include "core/ConfigsManager.h"
#include "platform/Random.h"
#include "ui/PopupLayout.h"

namespace thornvale {

PopupLoading::PopupLoading() : PopupBase(kClassName) {
    // Not "BlackSprite": a tap must not close the loading popup.
    blackSprite = &layout::AddBlackSprite(*this, Color::Hex(0x000000, 0));
    blackSprite->SetName("Backdrop");
    blackSprite->interactive = true;  // the game underneath takes no taps while loading
    label = &layout::AddLabel(*this, "Label", {0, 0}, {480, 60}, 32);
    label->color = colors::kCream;
    tipText = &layout::AddLabel(*this, "TipText", {0, 360}, {460, 120}, 20);
    tipText->color = colors::kCream;
}

void PopupLoading::OnCreate(const PopupArgs& args) {
    if (const Color* color = Arg<Color>(args, 0)) SetBackgroundColor(*color);
    if (args.size() > 1)
        if (const auto* texts = Arg<std::vector<std::string>>(args, 1)) SetTextAnim(*texts, 0.5f);
    const auto& tips = ConfigsManager::tips;
    tipText->SetText(tips.empty() ? std::string()
                                  : tips[GlobalRandom::Range(0, static_cast<int>(tips.size()))]);
}

void PopupLoading::SetBackgroundColor(Color color) {
    blackSprite->color = color;
}

void PopupLoading::SetTextAnim(std::vector<std::string> texts, float delay) {
    Tasks().Cancel(cycle_);
    strs = std::move(texts);
    textIndex = 0;
    if (strs.empty()) return;
    label->SetText(strs[0]);
    // Runs while the popup is active: its scheduler stops when the popup closes.
    cycle_ = Tasks().Every(delay, [this] {
        textIndex = (textIndex + 1) % static_cast<int>(strs.size());
        label->SetText(strs[textIndex]);
    });
}

}  // namespace thornvale
