#pragma once
// The desktop's rewarded "video": a five-second break card with a countdown. Waiting it out earns the
// bonus; the skip button closes it at once and forfeits the bonus. The ad service is told which.
#include <functional>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"

namespace thornvale {

class GUIManager;

class PopupBreakCard : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupBreakCard";
    const char* ClassName() const override { return kClassName; }
    static constexpr float kSeconds = 5.0f;

    using Finished = std::function<void(bool watched)>;
    // What the desktop ad service calls to show a card: opens one through `manager`, and answers
    // `finished(false)` at once when the card cannot be opened.
    static std::function<void(Finished)> Presenter(GUIManager& manager);

    PopupBreakCard();

    Label* titleText = nullptr;
    Label* countdownText = nullptr;
    Button* skipButton = nullptr;

    // args: the Finished callback.
    void OnCreate(const PopupArgs& args) override;
    float SecondsLeft() const { return left_; }

  protected:
    void Update(float dt) override;
    void OnDismiss() override;

  private:
    void ShowCountdown();
    Finished finished_;
    float left_ = 0;
    bool watched_ = false;
};

}  // namespace thornvale
