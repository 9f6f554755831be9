#pragma once
// The information popup of a finished building that has nothing to upgrade or hire: its name,
// description, the needs a visit recharges, what it makes per hour and whether it is open.
//
// Nodes: Background/{NameText, DescText, Icon, StressInfo, ResourceText, OpenTimeText, BtnClose}.
#include <memory>
#include <string>

#include "ui/PopupBase.h"
#include "ui/UIUnitStressInfo.h"

namespace thornvale {

class BuildingData;

class PopupBuildingInfo : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupBuildingInfo";
    const char* ClassName() const override { return kClassName; }

    PopupBuildingInfo();

    Label* nameText = nullptr;
    Label* descText = nullptr;
    Sprite* icon = nullptr;
    UIUnitStressInfo* stressInfo = nullptr;
    Label* resourceText = nullptr;
    Label* openTimeText = nullptr;
    std::string buildingName;
    std::shared_ptr<BuildingData> building;

    // args: the building (std::shared_ptr<BuildingData>).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void OnDisable() override;
};

// The elixir mine: its stock, the units at work against its places, and the button that sends
// warriors there (it opens the warrior list in assign mode).
//
// Nodes: Background/{DescText, ResourceText, WorkingUnitText, BtnMine, BtnClose}.
class PopupMineInfo : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupMineInfo";
    const char* ClassName() const override { return kClassName; }

    PopupMineInfo();

    Label* resourceText = nullptr;
    Label* descText = nullptr;
    Label* workingUnitText = nullptr;
    Button* mineBtn = nullptr;
    std::shared_ptr<BuildingData> building;

    // args: the mine (std::shared_ptr<BuildingData>).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    bool CanSendMiners() const;
};

}  // namespace thornvale
