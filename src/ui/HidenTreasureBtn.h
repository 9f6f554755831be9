#pragma once
// The hidden treasure button: shown only while the installed ad service has a rewarded break ready; a
// tap opens the treasure popup.
#include "platform/AdService.h"
#include "ui/widgets/Button.h"

namespace thornvale {

class HidenTreasureBtn : public Node {
  public:
    explicit HidenTreasureBtn(std::string name = "HidenTreasureBtn");

    Button* btn = nullptr;

  protected:
    void Update(float dt) override;
};

}  // namespace thornvale
