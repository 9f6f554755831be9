#pragma once
// One unit as a row of the unit list, the unit detail and the hiring panel: name, level, status,
// upkeep, its needs (UIUnitStressInfo) and combat figures (UIUnitCombatInfo), and the command buttons
// the list shows by its mode. Every command asks the town at click time, so a row that has not
// refreshed since the unit changed never acts on what it last showed.
//
// Nodes of a row: NameText, LevelText, StatusText, ResPerDayText, Icon, StressInfo, CombatInfo, and the
// buttons BtnAssign, BtnCancelTask, BtnFight, BtnMerge, BtnCancelMerge, BtnFire.
#include <functional>
#include <memory>

#include "town/StressData.h"
#include "ui/GameDataObject.h"
#include "ui/UIUnitStressInfo.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class BuildingData;
class UnitData;

// A warrior's combat figures, rewritten every frame while it shows a unit.
class UIUnitCombatInfo : public Widget {
  public:
    explicit UIUnitCombatInfo(std::string name = "CombatInfo");

    Label* attackBaseText = nullptr;
    Label* healthText = nullptr;
    Label* attackTypeText = nullptr;
    Label* movementTypeText = nullptr;
    Label* skillsText = nullptr;
    Label* elixirMineText = nullptr;
    Label* emotionDowngradeText = nullptr;

    void SetData(const std::shared_ptr<UnitData>& unit);
    void Show();

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    std::shared_ptr<UnitData> data_;
};

// The average needs of the listed units as six bars, each in a child of "Container" named after its need.
class UIOverallStressLevel : public Widget {
  public:
    explicit UIOverallStressLevel(std::string name = "OverallStress");

    Node* container = nullptr;

    void SetData(const StressData& data);
    // A need's bar value (0 … 1).
    float Value(std::string_view need) const;
};

class UIUnitInfoItem : public GameDataObject {
  public:
    explicit UIUnitInfoItem(std::string name = "Row");

    Label* nameText = nullptr;
    Label* levelText = nullptr;
    Label* statusText = nullptr;
    Label* resPerDayText = nullptr;
    Sprite* icon = nullptr;
    UIUnitStressInfo* stressInfo = nullptr;
    UIUnitCombatInfo* combatInfo = nullptr;
    Button* assignTaskBtn = nullptr;
    Button* cancelTaskBtn = nullptr;
    Button* fightBtn = nullptr;
    Button* mergeBtn = nullptr;
    Button* cancelMergeBtn = nullptr;
    Button* fireBtn = nullptr;
    // The assign and fight buttons run it; the merge and cancel-merge buttons the other two.
    std::function<void()> OnAssignTask;
    std::function<void()> OnMerge;
    std::function<void()> OnCancelMerge;

    void SetData(const std::shared_ptr<UnitData>& unit, const std::shared_ptr<BuildingData>& workingBd);
    void SetMiningCommand(const std::shared_ptr<BuildingData>& building);
    void SetFightCommand(const std::shared_ptr<UnitData>& target);
    void SetDefaultCommand();
    void SetNoneCommand();
    void SetMergeUnit(const std::shared_ptr<UnitData>& first);
    void CancelMergeUnit();
    // Whether this row's unit may merge now: with the chosen first unit when there is one.
    bool GetMergeBtnStatus() const;
    const std::shared_ptr<UnitData>& Unit() const { return data_; }
    void SyncGameData() override;

  protected:
    void OnDisable() override;

  private:
    void OnFireBtnClick();
    static bool IsFreeForOrders(const UnitData& unit);

    std::shared_ptr<UnitData> data_;
    std::shared_ptr<BuildingData> workingBd_;
    std::shared_ptr<UnitData> targetUnit_;
};

// The average of each need over `units` (integer division); the filled table when there are none.
StressData CalculateStressOverall(const std::vector<std::shared_ptr<UnitData>>& units);
// "icons/icon_unit_" + the unit kind.
std::string UnitIcon(const std::string& unit);

}  // namespace thornvale
