#pragma once
// An upgradeable item of a building: its tile in the upgrade grids (BuildingUpgradeItem) and the
// details of the selected one (BuildingUpgradeItemInfo): name, description, what the next level
// gains, the requirements still unmet, and either the upgrade button or the running upgrade.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/GameDataObject.h"
#include "ui/UpgradeWidgets.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class BuildingData;

// One tile, named after its item, with "Icon", "LevelText", "UpgradeGrp", "UnlockGrp" and "Selected".
class BuildingUpgradeItem : public Widget {
  public:
    explicit BuildingUpgradeItem(std::string name = "Item");

    Sprite* icon = nullptr;
    Label* levelText = nullptr;
    Node* upgrdeGrp = nullptr;  // shown for an item that has a level
    Node* unlockGrp = nullptr;  // shown for an item at level 0
    Node* selectedObj = nullptr;
    std::string item;
    std::function<void(BuildingUpgradeItem&)> OnItemClicked;

    void SetData(const BuildingData& building, const std::string& itemName);
};

// Fills `grid` with one tile per item of the building's configuration that is available to unlock, in
// configuration order (reusing the tiles already there, hiding the rest), and answers the tiles shown.
std::vector<BuildingUpgradeItem*> FillItemTiles(Grid& grid, const BuildingData& building,
                                                const std::function<void(BuildingUpgradeItem&)>& onClick);

// The details, with "NameText", "DescText", "Icon", "UpgradeInfoText", "UpgradeRequireText", the
// button "BtnUpgrade" and the bar "UpgradingBar" (its skip: "UpgradingBar/BtnSkip").
class BuildingUpgradeItemInfo : public GameDataObject {
  public:
    explicit BuildingUpgradeItemInfo(std::string name = "ItemInfo");

    Label* nameText = nullptr;
    Label* descText = nullptr;
    Sprite* icon = nullptr;
    CostButton* upgradeBtn = nullptr;
    UpgradeSkipBar* upgradeProgressBar = nullptr;
    Label* upgradeInfoText = nullptr;
    Label* upgradeRequireText = nullptr;

    void SetItem(const std::shared_ptr<BuildingData>& building, const std::string& item);
    void Clear();
    const std::string& Item() const { return item_; }
    void SyncGameData() override;

    // What the next level of `item` gains, one line per step list; empty at the last level.
    static std::string GainText(const BuildingData& building, const std::string& item);
    // "Requires: Plough level 2, ..." for the next level's requirements still unmet; empty when none.
    static std::string UnmetRequirementText(const BuildingData& building, const std::string& item);

  protected:
    void OnDisable() override;

  private:
    // The town's check, then the next level's item requirements.
    Check CanUpgrade() const;
    // Starts the upgrade when the town allows it at this moment.
    void OnUpgradeClick();

    std::shared_ptr<BuildingData> building_;
    std::string item_;
};

}  // namespace thornvale
