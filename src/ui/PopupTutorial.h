#pragma once
// The tutorial's message: a box at the bottom of the screen that types its text out one character
// every 0.02 s, a picture beside it, and a marker inviting a tap once a tap-to-go-on text is whole. A
// markup tag ("[...]") is passed in one step, so it never shows half typed; the labels draw no markup,
// so tags are left out of what is shown.
#include <cstddef>
#include <string>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class PopupTutorial : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupTutorial";
    const char* ClassName() const override { return kClassName; }

    static constexpr float kTypeDelay = 0.02f;

    PopupTutorial();

    Label* messageText = nullptr;
    Sprite* sprite = nullptr;
    Node* nextObj = nullptr;
    Button* btnNext = nullptr;
    // The player tapped on after the whole text was shown.
    bool ready = false;

    // args: the message (std::string).
    void OnCreate(const PopupArgs& args) override;
    void ShowMessage(const std::string& msg, const std::string& image, bool tapToNext);
    // Sets `ready`, only once typing has stopped.
    void OnNextBtnClick();

    bool Typing() const { return typing_; }
    // The part typed so far, tags included.
    std::string Typed() const { return msg_.substr(0, shown_); }
    // Text without its markup tags, as the label shows it.
    static std::string WithoutTags(const std::string& text);

  protected:
    void Update(float dt) override;

  private:
    void TypeStep();
    // Shows the marker of a tap-to-go-on text that is whole.
    void InviteTap();

    std::string msg_;
    std::size_t at_ = 0;     // byte index of the character reached
    std::size_t shown_ = 0;  // bytes shown
    bool typing_ = false;
    bool tapToNext_ = false;
    float wait_ = 0;
};

}  // namespace thornvale
