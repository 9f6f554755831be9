/*
 * Fills a title and a text from the popup's arguments and passes the dismissal on to an optional
 * callback.
 */
#include "ui/PopupInfo.h"

#include "ui/PopupLayout.h"

namespace thornvale {

PopupInfo::PopupInfo() : PopupBase(kClassName) {
    constexpr Vector2 kSize{440, 320};
    Sprite& bg = layout::AddPopupPanel(*this, kSize);
    titleText = &layout::AddLabel(bg, "TitleText", {0, -kSize.y / 2 + 40}, {kSize.x - 100, 44}, 28);
    infoText = &layout::AddLabel(bg, "InfoText", {0, 20}, {kSize.x - 60, kSize.y - 120}, 22);
}

void PopupInfo::OnCreate(const PopupArgs& args) {
    const auto* title = Arg<std::string>(args, 0);
    const auto* text = Arg<std::string>(args, 1);
    // A missing argument clears its label, so no text from an earlier opening remains.
    titleText->SetText(title ? *title : std::string());
    infoText->SetText(text ? *text : std::string());
}

void PopupInfo::OnDismiss() {
    if (OnClose) OnClose();
}

}  // namespace thornvale
