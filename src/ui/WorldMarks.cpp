/*
 * Moves and ends two kinds of short-lived marks. FloatingText hands its whole life to two tweens
 * started together in Launch, and the end of the rise destroys it. TalkPopup is driven by its own
 * Update, which counts down the time and asks the anchor for a fresh position each frame, so the
 * bubble stays with a moving object.
 */
#include "ui/WorldMarks.h"

#include "ui/widgets/NodeTweens.h"

namespace thornvale {

FloatingText::FloatingText(std::string name) : Label(std::move(name)) {
    size = {200, 32};
    depth = 4;
    style.size = 24;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
}

void FloatingText::Launch(Vector2 position) {
    localPosition = position;
    auto& rise = GetOrAddTween<TweenPosition>();
    rise.from = position;
    // y grows downwards, so rising means subtracting: a start at 300 ends at 240.
    rise.to = {position.x, position.y - kRise};
    rise.duration = kSeconds;
    rise.ease = TweenEase::EaseOut;
    rise.ignoreTimeScale = false;
    rise.SetOnFinished([this] { Destroy(); }, true);
    rise.ResetToBeginning();
    rise.PlayForward();
    auto& fade = GetOrAddTween<TweenAlpha>();
    fade.from = 1;
    fade.to = 0;
    // Same length as the rise, so the text has faded out when the rise destroys it.
    fade.duration = kSeconds;
    fade.ease = TweenEase::EaseIn;
    fade.ignoreTimeScale = false;
    fade.ResetToBeginning();
    fade.PlayForward();
}

TalkPopup::TalkPopup(std::string name) : Sprite(std::move(name)) {
    bg = this;
    spriteName = "ui/speech_bubble";
    type = Type::Sliced;
    border = {12, 12, 12, 12};
    size = {180, 56};
    // The pivot is the bottom middle, so the position is where the bubble points and the label's
    // centre lies at minus half the height. The tail hangs from its top and overlaps the bubble by
    // one unit.
    pivot = {0.5f, 1.0f};
    depth = 4;
    auto& tail = Add<Sprite>("Tail");
    tail.spriteName = "ui/speech_tail";
    tail.size = {16, 10};
    tail.pivot = {0.5f, 0};
    tail.localPosition = {0, -1};
    tail.depth = 4;
    label = &Add<Label>("Label");
    label->size = {size.x - 20, size.y - 14};
    label->localPosition = {0, -size.y / 2};
    label->depth = 5;
    label->color = colors::kInk;
    label->style.size = 18;
    label->style.hAlign = HAlign::Center;
    label->style.vAlign = VAlign::Middle;
    label->style.wrap = true;
    label->style.shrink = true;
}

void TalkPopup::Show(std::string msg, WorldAnchor ownerAnchor, float duration, WorldToUi toUi) {
    owner = std::move(ownerAnchor);
    toUi_ = std::move(toUi);
    label->SetText(std::move(msg));
    left_ = duration > 0 ? duration : 0;
    // The anchor and the converter must be stored before this, as Place uses both; an object
    // already gone removes the bubble at once.
    if (!Place()) Destroy();
}

bool TalkPopup::Place() {
    // An unset anchor counts as a gone object; calling an empty std::function would throw.
    const std::optional<Vector3> at = owner ? owner() : std::nullopt;
    if (!at) return false;
    const Vector2 point = toUi_ ? toUi_(*at) : Vector2{};
    localPosition = {point.x, point.y - kLift};
    return true;
}

void TalkPopup::Update(float dt) {
    // A limit of 0 skips the countdown. With 0.05 seconds and frames of 0.02 the bubble goes in
    // the third frame, and the return avoids placing it again.
    if (left_ > 0) {
        left_ -= dt;
        if (left_ <= 0) {
            Destroy();
            return;
        }
    }
    if (!Place()) Destroy();
}

}  // namespace thornvale
