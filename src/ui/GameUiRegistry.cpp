#include "ui/GameUiRegistry.h"

#include "ui/PopupBreakCard.h"
#include "ui/PopupBuildBuilding.h"
#include "ui/PopupBuildingInfo.h"
#include "ui/PopupHireUnits.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/PopupTutorial.h"
#include "ui/PopupUnitInfo.h"
#include "ui/PopupUnitsManager.h"
#include "ui/PopupUpgradeBuilding.h"
#include "ui/ScreenGame.h"

namespace thornvale {

void RegisterGameUi(GUIManager& manager) {
    manager.RegisterPopup<PopupLoading>();
    manager.RegisterPopup<PopupInfo>();
    manager.RegisterPopup<PopupNoticeMsg>();
    manager.RegisterPopup<PopupBreakCard>();
    manager.RegisterPopup<PopupTutorial>();
    manager.RegisterPopup<PopupBuildBuilding>();
    manager.RegisterPopup<PopupUpgradeBuilding>();
    manager.RegisterPopup<PopupBuildingInfo>();
    manager.RegisterPopup<PopupMineInfo>();
    manager.RegisterPopup<PopupUnitsManager>();
    manager.RegisterPopup<PopupUnitInfo>();
    manager.RegisterPopup<PopupHireUnits>();
    manager.RegisterScreen(ScreenGame::kName, [] { return std::make_unique<ScreenGame>(); });
}

}  // namespace thornvale
