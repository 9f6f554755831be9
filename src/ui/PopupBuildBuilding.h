#pragma once
// The construction popup of a building slot. It follows the slot through three states: empty (the
// build button with the price and construction time), under construction (the progress bar with its
// skip) and built, when it closes and the slot's next popup opens in its place.
//
// Nodes: Background/{NameText, Icon, DescText, StressInfo, ResourceText, BtnBuild, UpgradingBar,
// BtnClose}; the skip is Background/UpgradingBar/BtnSkip.
#include <memory>
#include <string>

#include "ui/PopupBase.h"
#include "ui/UIUnitStressInfo.h"
#include "ui/UpgradeWidgets.h"

namespace thornvale {

class PopupBuildBuilding : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupBuildBuilding";
    const char* ClassName() const override { return kClassName; }

    PopupBuildBuilding();

    CostButton* buildBtn = nullptr;
    Label* nameText = nullptr;
    Label* descText = nullptr;
    Sprite* icon = nullptr;
    UpgradeSkipBar* upgradingBar = nullptr;
    UIUnitStressInfo* stressInfo = nullptr;
    Label* resourceText = nullptr;
    int buildingIndex = -1;
    std::string buildingName;
    std::shared_ptr<BuildingData> building;

    // args: the building slot id (int).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    // Builds when the town allows it at this moment.
    void OnBuildClick();
};

}  // namespace thornvale
