#pragma once
// The information popup: a title and a text, shown as they stand. Its close button and its backdrop
// close it; `OnClose` runs when it is dismissed.
#include <functional>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"

namespace thornvale {

class PopupInfo : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupInfo";
    const char* ClassName() const override { return kClassName; }

    PopupInfo();

    Label* titleText = nullptr;
    Label* infoText = nullptr;
    std::function<void()> OnClose;

    // args: title, text (std::string each).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnDismiss() override;
};

}  // namespace thornvale
