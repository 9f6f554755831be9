#pragma once
// The hidden treasure button: shown only while the ad service has a rewarded break ready; a tap opens
// the treasure popup.
#include "platform/AdService.h"
#include "ui/widgets/Button.h"

namespace thornvale {

class HidenTreasureBtn : public Node {
  public:
    explicit HidenTreasureBtn(std::string name = "HidenTreasureBtn");

    // The game's ad service; none: the button never shows.
    static AdService* ads;

    Button* btn = nullptr;

  protected:
    void Update(float dt) override;
};

}  // namespace thornvale
