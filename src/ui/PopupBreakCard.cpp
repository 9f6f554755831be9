/*
 * Counts down and reports the outcome through a callback. Presenter passes the callback as the
 * popup's argument, OnCreate stores it, and both the skip button and the expired countdown go
 * through Dismiss, whose OnDismiss hands on watched_.
 */
#include "ui/PopupBreakCard.h"

#include <cmath>

#include "ui/GUIManager.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

std::function<void(PopupBreakCard::Finished)> PopupBreakCard::Presenter(GUIManager& manager) {
    return [&manager](Finished finished) {
        if (!manager.CreatePopup<PopupBreakCard>({finished}) && finished) finished(false);
    };
}

PopupBreakCard::PopupBreakCard() : PopupBase(kClassName) {
    constexpr Vector2 kSize{460, 340};
    // Not "BlackSprite": only the skip button ends the card early.
    Sprite& backdrop = layout::AddBlackSprite(*this, Color::Hex(0x000000, 200));
    backdrop.SetName("Backdrop");
    backdrop.interactive = true;
    Sprite& bg = layout::AddBackground(*this, kSize);
    titleText = &layout::AddLabel(bg, "TitleText", {0, -kSize.y / 2 + 50}, {kSize.x - 60, 50}, 28);
    titleText->SetKey("break_card_title");
    countdownText = &layout::AddLabel(bg, "CountdownText", {0, -10}, {kSize.x - 60, 90}, 24);
    skipButton = &layout::AddButton(bg, "BtnSkip", {0, kSize.y / 2 - 56}, {240, 56}, "break_card_skip", true);
    skipButton->onClick.Add([this](Button&) { Dismiss(); });
}

void PopupBreakCard::OnCreate(const PopupArgs& args) {
    const auto* finished = Arg<Finished>(args, 0);
    // A missing argument yields an empty function, so a reused card cannot keep an earlier
    // callback.
    finished_ = finished ? *finished : Finished();
    left_ = kSeconds;
    watched_ = false;
    ShowCountdown();
}

void PopupBreakCard::ShowCountdown() {
    // Rounded up: 4.2 seconds left shows 5 and 0.3 shows 1, so 0 is not shown while the card still
    // runs.
    countdownText->SetText(
        Localization::Format("break_card_countdown", {static_cast<int>(std::ceil(left_))}));
}

void PopupBreakCard::Update(float dt) {
    PopupBase::Update(dt);
    if (destroyed) return;
    left_ -= dt;
    if (left_ <= 0) {
        left_ = 0;
        // Must be set before Dismiss, which calls OnDismiss directly and reports this value.
        watched_ = true;
        Dismiss();
        return;
    }
    ShowCountdown();
}

void PopupBreakCard::OnDismiss() {
    // Taken out first: the reward action may open another card.
    Finished finished = std::move(finished_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    finished_ = nullptr;
    if (finished) finished(watched_);
}

}  // namespace thornvale
