#pragma once
// A popup: a modal panel above the screen, opened only through GUIManager::CreatePopup and closed by
// Dismiss. With `fadeOnShow` it fades in from 0.2 to 1 over 0.15 s while its child "Background"
// slides up by its own height in 0.1 s, and on Dismiss fades out over 0.2 s while sliding back down.
// A closed popup is deactivated and kept for the next popup of its class.
#include <any>
#include <functional>
#include <vector>

#include "ui/GameDataObject.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/NodeTweens.h"

namespace thornvale {

class GUIManager;

using PopupArgs = std::vector<std::any>;

class PopupBase : public GameDataObject {
  public:
    explicit PopupBase(std::string name);

    // The registry name: "Popups/" + this is the popup's template.
    virtual const char* ClassName() const = 0;

    bool fadeOnShow = true;
    // Run once when the opening fade has finished; set it right after CreatePopup.
    std::function<void()> OnShowFinished;
    // True from the start of Dismiss until the popup is opened again.
    bool destroyed = false;

    // Fills the popup from its arguments; empty in the base.
    virtual void OnCreate(const PopupArgs&) {}
    // Closes the popup; a second call while it closes is ignored.
    void Dismiss();

    // Found on first use and kept.
    Node* Background();
    TweenPosition* SlideTween() const { return tw_; }
    const std::vector<Button*>& Buttons();

  protected:
    // The popup's own closing action, run at the start of Dismiss.
    virtual void OnDismiss() {}
    // The opening slide (in place of the base's refresh on re-activation).
    void OnEnable() override;
    // Stops the slide and hands the popup back to the manager's cache.
    void OnDisable() override;

    // An argument of type T, or null when missing or of another type.
    template <class T>
    static const T* Arg(const PopupArgs& args, std::size_t index) {
        return index < args.size() ? std::any_cast<T>(&args[index]) : nullptr;
    }

  private:
    friend class GUIManager;
    GUIManager* manager_ = nullptr;
    Node* background_ = nullptr;
    bool backgroundLooked_ = false;
    TweenPosition* tw_ = nullptr;
    std::vector<Button*> btns_;
    bool btnsFound_ = false;
};

}  // namespace thornvale
