#pragma once
// The upgrade popup of a finished building: a row of item tiles (those available to unlock), the
// details of the selected item with its upgrade button or running upgrade, and the building's
// figures (needs it recharges, stock and price, produce, cycle time, open or closed). While an item is
// selected, the building on the map shows that item's next level highlighted.
//
// Nodes: Background/{NameText, Icon, Items/Content/Grid/<item>, ItemInfo (see
// BuildingUpgradeItemInfo: ItemInfo/BtnUpgrade, ItemInfo/UpgradingBar/BtnSkip), StressInfo,
// BuildingResourcesText, WorkingResourcesText, WorkTimeText, OpenTimeText, BtnTreasure, BtnClose}.
#include <memory>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "ui/BuildingUpgradeItemInfo.h"
#include "ui/PopupBase.h"
#include "ui/UIUnitStressInfo.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/ScrollView.h"

namespace thornvale {

class PopupUpgradeBuilding : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupUpgradeBuilding";
    const char* ClassName() const override { return kClassName; }

    PopupUpgradeBuilding();

    ScrollView* scrollView = nullptr;
    Grid* grid = nullptr;
    Label* nameText = nullptr;
    Sprite* icon = nullptr;
    BuildingUpgradeItemInfo* upgradeItemInfo = nullptr;
    Label* buildingResourcesText = nullptr;
    Label* workingResourcesText = nullptr;
    Label* workTimeText = nullptr;
    Label* openTimeText = nullptr;
    UIUnitStressInfo* buildingStressInfo = nullptr;
    Sprite* selectSprite = nullptr;
    std::shared_ptr<BuildingData> building;
    BuildingUpgradeItem* selectedItem = nullptr;
    int buildingIndex = -1;

    // args: the building (std::shared_ptr<BuildingData>).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;
    void SetBuildingIndex(int index);
    void SelectItem(BuildingUpgradeItem& tile);

  protected:
    void OnDismiss() override;
    void OnDisable() override;

  private:
    // Returns the highlighted item of the map's building to its bought look.
    void ClearHighlight();

    Subscription itemUpgraded_;
    struct Highlight {
        int slot;
        std::string item;
        int level;
    };
    std::optional<Highlight> highlight_;
};

}  // namespace thornvale
