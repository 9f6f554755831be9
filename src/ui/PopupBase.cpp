/*
 * Drives a popup's life on one reusable object: OnEnable starts the slide, Dismiss runs the
 * closing action and deactivates the popup, at once or after the fade, and OnDisable hands it to
 * the manager's cache.
 */
#include "ui/PopupBase.h"

#include "ui/GUIManager.h"

namespace thornvale {

PopupBase::PopupBase(std::string name) : GameDataObject(std::move(name)) {}

Node* PopupBase::Background() {
    if (!backgroundLooked_) {
        // The flag, not the pointer, marks the search as done, so a popup without a background is
        // not searched again.
        backgroundLooked_ = true;
        background_ = FindChild("Background");
    }
    return background_;
}

const std::vector<Button*>& PopupBase::Buttons() {
    if (!btnsFound_) {
        btnsFound_ = true;
        btns_ = GetAllInChildren<Button>(true);
    }
    return btns_;
}

void PopupBase::OnEnable() {
    if (!fadeOnShow) return;
    // Undoes the disabling done by the previous Dismiss, since the same object is shown again.
    for (Button* b : Buttons()) b->isEnabled = true;
    Node* bg = Background();
    if (!bg) return;
    if (!tw_) {
        const auto* widget = dynamic_cast<Widget*>(bg);
        // A background that is not a Widget gets height 0 and so does not move.
        const float height = widget ? widget->size.y * widget->localScale.y : 0;
        tw_ = &bg->AddTween<TweenPosition>();
        tw_->to = bg->localPosition;
        tw_->from = bg->localPosition + Vector2{0, height};  // y grows downwards: below its place
        tw_->duration = 0.1f;
        tw_->ignoreTimeScale = false;
        bg->localPosition = tw_->from;
    }
    tw_->PlayForward();
    tw_->ResetToBeginning();
}

void PopupBase::OnDisable() {
    if (tw_) tw_->Stop();
    if (manager_) manager_->CachePopup(*this);
}

void PopupBase::Dismiss() {
    if (destroyed) return;
    OnDismiss();
    destroyed = true;
    if (fadeOnShow) {
        for (Button* b : Buttons()) b->isEnabled = false;
        TweenAlpha& fade = TweenAlpha::Begin(*this, 0.2f, 0.0f);
        fade.SetOnFinished([this] { SetActive(false); });
    } else {
        SetActive(false);
    }
    if (manager_) manager_->OnPopupClosed(*this);
    if (tw_) tw_->PlayReverse();
}

}  // namespace thornvale
