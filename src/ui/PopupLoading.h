#pragma once
// The loading popup: an optional backdrop colour, optional texts cycled every half second in
// `label`, and a random tip from the tips list. The map loader writes its progress into `label`.
#include <string>
#include <vector>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class PopupLoading : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupLoading";
    const char* ClassName() const override { return kClassName; }

    PopupLoading();

    Sprite* blackSprite = nullptr;
    Label* label = nullptr;
    Label* tipText = nullptr;
    std::vector<std::string> strs;
    int textIndex = 0;

    // args: optional Color for the backdrop, optional std::vector<std::string> of texts to cycle.
    void OnCreate(const PopupArgs& args) override;
    void SetBackgroundColor(Color color);
    void SetTextAnim(std::vector<std::string> texts, float delay);

  private:
    Scheduler::Handle cycle_ = 0;
};

}  // namespace thornvale
