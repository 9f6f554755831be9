#pragma once
// The hiring panel of a building that hires units: one tile per unit kind the town may hire there
// (research permitting), the selected kind's row, its price and hiring time, the warrior count against
// the cap, and the hire in progress with its skip.
//
// Nodes: Background/{NameText, Icon, HireUnitGroup/{Items/<i>, UnitInfo, UnitCountText, OwnedText,
// BtnHire, HireProgressBar/BtnSkip}, BtnClose}.
#include <memory>

#include "ui/GameDataObject.h"
#include "ui/PopupBase.h"
#include "ui/UIUnitInfoItem.h"
#include "ui/UpgradeWidgets.h"
#include "ui/widgets/Layout.h"

namespace thornvale {

// One unit kind's tile: "Icon" and "LevelText" ("lv.2"); a tap selects it.
class HireUnitItem : public Widget {
  public:
    explicit HireUnitItem(std::string name = "Item");

    Sprite* icon = nullptr;
    Label* levelText = nullptr;
    std::shared_ptr<UnitData> data;  // a preview unit of the kind, at the town's level for it
    std::function<void(HireUnitItem&)> OnClicked;

    void SetData(const std::shared_ptr<UnitData>& unit);
};

class HireUnitGroup : public GameDataObject {
  public:
    explicit HireUnitGroup(std::string name = "HireUnitGroup");

    CostButton* hireBtn = nullptr;
    Grid* grid = nullptr;
    UIUnitInfoItem* unitInfoItem = nullptr;
    Sprite* selectItemObj = nullptr;
    Label* unitCountText = nullptr;
    Label* ownedText = nullptr;
    UpgradeSkipBar* hireProgressBar = nullptr;

    void SetBuilding(const std::shared_ptr<BuildingData>& building);
    void Select(HireUnitItem& item);
    const std::shared_ptr<UnitData>& Selected() const { return selectedItem_; }
    bool Maxed() const { return maxed_; }
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    // Hires when the town allows it at this moment.
    void OnHireClick();

    std::shared_ptr<BuildingData> buildingData_;
    std::shared_ptr<UnitData> selectedItem_;
    bool maxed_ = false;
};

class PopupHireUnits : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupHireUnits";
    const char* ClassName() const override { return kClassName; }

    PopupHireUnits();

    Label* nameText = nullptr;
    Sprite* icon = nullptr;
    HireUnitGroup* hireUnitGroup = nullptr;

    // args: the building (std::shared_ptr<BuildingData>).
    void OnCreate(const PopupArgs& args) override;
};

}  // namespace thornvale
