#pragma once
// Buttons: a picture (or plain rounded rectangle) that runs its click actions when pressed and
// released on itself while enabled. A disabled button looks grey and ignores taps. Every button
// plays the installed click sound on a click unless it is marked silent.
//
// A Toggle is a button that flips `value` on each click, shows its checkmark while on and tells its
// change handlers.
#include <functional>
#include <string>

#include "platform/Audio.h"
#include "platform/Event.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class Button : public Sprite {
  public:
    explicit Button(std::string name = "");

    bool isEnabled = true;
    // No click sound for this button.
    bool silent = false;
    Color hoverColor = Color::Hex(0xF0F0F0);
    Color pressedColor = Color::Hex(0xC8C8C8);
    Color disabledColor = Color::Hex(0x9A9A9A);

    // Run in order on every click of an enabled button.
    Event<Button&> onClick;

    // The sound every button plays when clicked, and where it plays; none until installed.
    static void InstallClickSound(Audio* audio, std::string path);

    // Runs a click as a tap would (for the tutorial and tests); false when disabled.
    bool Click();

    bool OnPointerDown(const PointerEvent&) override;
    bool OnPointerUp(const PointerEvent&) override;
    bool OnClick(const PointerEvent&) override;
    void OnHover(bool over) override { hovered_ = over; }
    void Draw(Canvas& canvas) override;

  protected:
    void OnDisable() override;
    virtual void Clicked() {}

  private:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Toggle : public Button {
  public:
    using Button::Button;

    // Shown while the toggle is on; found as the child "Checkmark" when not set.
    Node* checkmark = nullptr;
    Event<bool> onChange;

    bool Value() const { return value_; }
    // Sets the value; tells the handlers only when it changed and `notify`.
    void SetValue(bool value, bool notify = true);

  protected:
    void Start() override;
    void Clicked() override { SetValue(!value_); }

  private:
    Node* Checkmark();
    bool value_ = false;
};

}  // namespace thornvale
