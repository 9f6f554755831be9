/*
 * Builds a round icon button and asks the ad service on each update whether it may be seen.
 */
#include "ui/HidenTreasureBtn.h"

#include "ui/PopupOpener.h"

namespace thornvale {

HidenTreasureBtn::HidenTreasureBtn(std::string name) : Node(std::move(name)) {
    btn = &Add<Button>("Btn");
    btn->spriteName = "ui/button_round_normal";
    btn->size = {44, 46};
    btn->cornerRadius = 0;
    auto& icon = btn->Add<Sprite>("Icon");
    icon.spriteName = "icons/treasure";
    icon.size = {30, 30};
    icon.depth = 1;
    icon.localPosition = {0, -2};
    btn->onClick.Add([](Button&) { OpenPopupByName("PopupHidenTreasure"); });
    btn->SetActive(false);
}

void HidenTreasureBtn::Update(float) {
    // Switches the child and not this node, which stays active to go on polling.
    btn->SetActive(Ads::Get().IsRewardedVideoReady());
}

}  // namespace thornvale
