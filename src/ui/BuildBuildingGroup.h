#pragma once
// The panel form of the construction popup, shown by the slide-in upgrade panel for a slot that has no
// building yet or one under construction: the building's name and description, the build button with
// its price and time, and while it is built a progress bar with the time left. When the construction
// ends the upgrade panel is reopened for the slot, so it shows the new building's items.
//
// Nodes: BuildGrp/{NameText, DescText, BtnBuild (CostText, TimeText, ReasonText), BuildProgressBar,
// BuildTimeText}.
#include <memory>
#include <string>

#include "ui/GameDataObject.h"
#include "ui/UpgradeWidgets.h"

namespace thornvale {

class BuildingData;

class BuildBuildingGroup : public GameDataObject {
  public:
    BuildBuildingGroup();

    CostButton* buildBtn = nullptr;
    Label* buildCostText = nullptr;  // the build button's price
    Label* nameText = nullptr;
    Label* descText = nullptr;
    ProgressBar* buildProgressBar = nullptr;
    Label* buildTimeText = nullptr;
    int buildingIndex = -1;
    std::string buildingName;
    std::shared_ptr<BuildingData> building;

    // Follows slot `index` of the current town; -1 follows nothing.
    void SetBuildingIndex(int index);
    void SyncGameData() override;

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    // Builds when the town allows it at this moment.
    void OnBuildClick();
    // The bar and the time left of a running construction; true while one runs.
    bool ShowProgress();

    bool wasBuilding_ = false;  // a construction ran when last looked at
};

}  // namespace thornvale
