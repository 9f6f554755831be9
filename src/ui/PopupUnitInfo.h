#pragma once
// The detail of one unit: its row, and the orders that fit it: attack (an enemy warrior that can be
// attacked, while a fight can open), merge (an own warrior that can merge) and call it out of its
// fight (an own unit in a fight).
//
// Nodes: Background/{Title, Icon, UnitInfo, BtnAttack, BtnMerge, BtnCancel, BtnClose}.
#include <memory>

#include "ui/PopupBase.h"
#include "ui/UIUnitInfoItem.h"

namespace thornvale {

class PopupUnitInfo : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupUnitInfo";
    const char* ClassName() const override { return kClassName; }

    PopupUnitInfo();

    Label* title = nullptr;
    Sprite* icon = nullptr;
    UIUnitInfoItem* unitInfoItem = nullptr;
    Button* cancelBtn = nullptr;
    Button* fightBtn = nullptr;
    Button* mergeBtn = nullptr;
    std::shared_ptr<UnitData> unit;

    // args: the unit (std::shared_ptr<UnitData>).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    void OpenList();
};

}  // namespace thornvale
