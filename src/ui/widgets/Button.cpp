/*
 * Turns pointer events into clicks and tints, and keeps a toggle's value in step with its
 * checkmark. Press and release only change the look; the action runs from OnClick through Click,
 * which refuses a disabled or inactive button and then goes through sound, Clicked and the onClick
 * handlers in that order. One click sound is shared by all buttons.
 */
#include "ui/widgets/Button.h"

namespace thornvale {
namespace {

struct ClickSound {
    Audio* audio = nullptr;
    std::string path;
};

ClickSound& InstalledClickSound() {
    static ClickSound sound;
    return sound;
}

Color Multiply(Color a, Color b) {
    // Adding 127 rounds to the nearest value: 200 x 200 gives 157, where plain division would give
    // 156. White (255) leaves a channel unchanged.
    auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

Button::Button(std::string name) : Sprite(std::move(name)) {
    interactive = true;
    cornerRadius = 12;
}

void Button::InstallClickSound(Audio* audio, std::string path) {
    InstalledClickSound() = {audio, std::move(path)};
}

bool Button::Click() {
    if (!isEnabled || !ActiveInHierarchy()) return false;
    const ClickSound& sound = InstalledClickSound();
    if (!silent && sound.audio && !sound.path.empty()) sound.audio->PlaySound(sound.path);
    Clicked();
    onClick.Raise(*this);
    return true;
}

bool Button::OnPointerDown(const PointerEvent&) {
    pressed_ = isEnabled;
    return true;
}

bool Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    return true;
}

bool Button::OnClick(const PointerEvent&) {
    Click();
    return true;
}

void Button::OnDisable() {
    // Otherwise a button hidden while held down would still look pressed when it is shown again.
    pressed_ = false;
    hovered_ = false;
}

void Button::Draw(Canvas& canvas) {
    // The tint is put into `color` only for the base class's drawing and taken back afterwards;
    // left in place it would darken further with each frame. Disabled wins over pressed, and
    // pressed over hovered.
    const Color base = color;
    if (!isEnabled)
        color = Multiply(base, disabledColor);
    else if (pressed_)
        color = Multiply(base, pressedColor);
    else if (hovered_)
        color = Multiply(base, hoverColor);
    Sprite::Draw(canvas);
    color = base;
}

void Toggle::SetValue(bool value, bool notify) {
    // Set before the comparison, so the mark is corrected even when the value is unchanged;
    // handlers hear only real changes.
    if (Node* mark = Checkmark()) mark->SetActive(value);
    if (value == value_) return;
    value_ = value;
    if (notify) onChange.Raise(value_);
}

void Toggle::Start() {
    if (Node* mark = Checkmark()) mark->SetActive(value_);
}

Node* Toggle::Checkmark() {
    // Looked up on first need; while no such child exists, each call searches again.
    if (!checkmark) checkmark = FindChild("Checkmark");
    return checkmark;
}

}  // namespace thornvale
