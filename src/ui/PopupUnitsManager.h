#pragma once
// The unit list: the town's workers or warriors, one row each, with their average needs. Its mode is
// fixed at opening by its context: none (plain: merge and dismiss), a building (assign warriors to it),
// an enemy unit (send a warrior against it) or an own warrior (merge with it). A merge picks a first
// unit, then a second; the list rebuilds itself when the town gains or loses a unit.
//
// Every order is checked again at click time: a merge only with a partner the first unit can still
// merge with (else the choice is cleared), a fight only while it can still open, an assignment only for
// units that are not removed, leaving or merging.
//
// Nodes: Background/{Title, NumUnitText, ResText, Icon, OverallStress, Scroll/Content/Grid/<i>/Btn...,
// BtnClose}; rows are named by their position, newest unit first ("Grid/0/BtnMerge").
#include <memory>
#include <optional>
#include <vector>

#include "platform/Event.h"
#include "ui/PopupBase.h"
#include "ui/UIUnitInfoItem.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/ScrollView.h"

namespace thornvale {

class PopupUnitsManager : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupUnitsManager";
    const char* ClassName() const override { return kClassName; }

    PopupUnitsManager();

    // Ids listed first, in this order (the tutorial sets it); cleared when the list closes.
    static std::optional<std::vector<int>> sortingUnitIDs;

    std::shared_ptr<BuildingData> workingBd;
    std::shared_ptr<UnitData> targetUnit;
    std::shared_ptr<UnitData> firstMeregeUnit;
    Label* title = nullptr;
    Label* numUnitText = nullptr;
    Label* resText = nullptr;
    Sprite* icon = nullptr;
    Grid* grid = nullptr;
    ScrollView* scrollView = nullptr;
    UIOverallStressLevel* overallStressLevel = nullptr;
    bool isWarriorList = false;
    std::vector<UIUnitInfoItem*> items;

    // args: context (std::shared_ptr<BuildingData>, std::shared_ptr<UnitData> or nothing), the units
    // (std::vector<std::shared_ptr<UnitData>>), and optionally whether they are warriors (bool).
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;
    void InitItems(std::vector<std::shared_ptr<UnitData>> units);
    void ClearMergeUnit();

  protected:
    void OnDismiss() override;
    void OnDisable() override;

  private:
    void OnMerge(const std::shared_ptr<UnitData>& unit);
    void OnAssign(const std::shared_ptr<UnitData>& unit);
    void ShowCount();

    bool showCount_ = false;
    Subscription unitAdded_;
    Subscription unitRemoved_;
};

}  // namespace thornvale
