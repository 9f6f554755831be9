#pragma once
// The slide-in upgrade panel of the game screen for the market and the workshops: the building's name
// and description, the needs it recharges, its item tiles and the selected item's details. Opening it
// for another slot while open switches it at once; opening it while locked (the tutorial) does nothing.
// While it slides in, the map camera glides onto the building.
//
// A slot without a building, or with one under construction, shows the build section instead of the
// items; when the construction ends the panel reopens on the new building.
//
// Nodes: BuildingUpgradeGroup/{Backdrop, Slide/{BuildingNameText, BuildingDescText, StressInfo,
// BuildingResourcesText, UpgradeGrp/Items/Content/Grid/<item>, UpgradeGrp/ItemInfo/BtnUpgrade,
// UpgradeGrp/ItemInfo/UpgradingBar/BtnSkip, BuildGrp/BtnBuild, BtnClose}}.
#include <memory>
#include <optional>

#include "core/Vector3.h"
#include "ui/BuildBuildingGroup.h"
#include "ui/BuildingUpgradeItemInfo.h"
#include "ui/GameDataObject.h"
#include "ui/UIUnitStressInfo.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/NodeTweens.h"
#include "ui/widgets/ScrollView.h"

namespace thornvale {

class CameraFocus;

class BuildingUpgradeGroup : public GameDataObject {
  public:
    explicit BuildingUpgradeGroup(Vector2 designSize = {540, 960});
    ~BuildingUpgradeGroup() override;

    static BuildingUpgradeGroup* instance;
    // The visible height of the slid-in panel. The market's entry (kMarketPanelIndex, which stands for the
    // map's market slot) slides in as high: the market is built and upgraded here like any slot.
    static constexpr float kEndHeight = 935;
    static constexpr float kSlideTime = 0.25f;

    Widget* bgSprite = nullptr;  // the backdrop: a press closes the panel
    Widget* slide = nullptr;
    TweenPosition* tween = nullptr;
    Node* upgradeGrp = nullptr;
    BuildBuildingGroup* buildGrp = nullptr;
    ScrollView* scrollView = nullptr;
    Grid* grid = nullptr;
    BuildingUpgradeItemInfo* upgradeItemInfo = nullptr;
    Label* buildingNameText = nullptr;
    Label* buildingDescText = nullptr;
    Label* buildingResourcesText = nullptr;
    UIUnitStressInfo* buildingStressInfo = nullptr;
    int buildingIndex = -1;
    bool locked = false;

    void Show(bool show, int index);
    void SetBuildingIndex(int index);
    void SelectItem(BuildingUpgradeItem& tile);
    void Close();
    const std::shared_ptr<BuildingData>& Building() const { return building_; }
    BuildingUpgradeItem* SelectedItem() const { return selectedItem_; }
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    void ClearSelection();

    Vector2 designSize_;
    std::shared_ptr<BuildingData> building_;
    BuildingUpgradeItem* selectedItem_ = nullptr;
    std::optional<Vector3> target_;
};

}  // namespace thornvale
