/*
 * Shows a title and message while steering the camera to a moving target. OnCreate fills the texts
 * and stores the target function, which Update then asks for a position after the base update. A
 * missing position ends the notice, so the target's own answer decides how long it stays open.
 */
#include "ui/PopupNoticeMsg.h"

#include "ui/GameServices.h"
#include "ui/PopupLayout.h"

namespace thornvale {

PopupNoticeMsg::PopupNoticeMsg() : PopupBase(kClassName) {
    constexpr Vector2 kSize{460, 200};
    // No backdrop: the player watches the target on the map behind the notice.
    Sprite& bg = layout::AddBackground(*this, kSize);
    bg.localPosition = {0, 300};
    title = &layout::AddLabel(bg, "Title", {0, -kSize.y / 2 + 34}, {kSize.x - 100, 40}, 26);
    messageText = &layout::AddLabel(bg, "MessageText", {0, 24}, {kSize.x - 50, kSize.y - 90}, 21);
    layout::AddCloseButton(bg, kSize).onClick.Add([this](Button&) { Dismiss(); });
}

void PopupNoticeMsg::OnCreate(const PopupArgs& args) {
    const auto* titleArg = Arg<std::string>(args, 0);
    title->SetText(titleArg ? *titleArg : std::string());
    const auto* message = Arg<std::string>(args, 1);
    ShowMessage(message ? *message : std::string());
    const auto* follow = Arg<NoticeTarget>(args, 2);
    target = follow ? *follow : NoticeTarget();
}

void PopupNoticeMsg::ShowMessage(std::string message) {
    msg = std::move(message);
    messageText->SetText(msg);
}

void PopupNoticeMsg::Update(float dt) {
    PopupBase::Update(dt);
    if (destroyed) return;
    // An empty function counts as a lost target, so a notice created without one closes on its
    // first update.
    const std::optional<Vector3> position = target ? target() : std::nullopt;
    if (!position) {
        Dismiss();
        return;
    }
    if (GameServices::camera) GameServices::camera->TweenCameraFocusToPoint(*position, 0);
}

}  // namespace thornvale
