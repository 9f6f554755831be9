#pragma once
// A random event: the offer with one button per option ("Background/Containers/Option<k>", k from 0),
// and later the result of the chosen option, whose rewards are paid however it closes.
#include <vector>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class EventConfig;

class PopupEventActive : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupEventActive";
    const char* ClassName() const override { return kClassName; }

    PopupEventActive();

    Table* containers = nullptr;
    Label* text = nullptr;
    Texture* texture = nullptr;
    std::vector<Button*> options;
    int index = -1;

    // args: the issue index (int). The close button turns the offer down; the backdrop only closes, so
    // the offer comes back.
    void OnCreate(const PopupArgs& args) override;

  protected:
    void Update(float dt) override;

  private:
    void Choose(int option);
};

class PopupEventResult : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupEventResult";
    const char* ClassName() const override { return kClassName; }

    PopupEventResult();

    Table* containers = nullptr;
    Label* issueText = nullptr;
    Label* sollutionText = nullptr;
    Label* resultText = nullptr;
    Label* resourcesBar = nullptr;
    int index = -1;

    // args: the issue index (int).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnDismiss() override;
    void Update(float dt) override;
};

}  // namespace thornvale
