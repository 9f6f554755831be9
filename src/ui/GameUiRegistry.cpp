/*
 * Ties the popup classes and the two screens to the manager, so that they can be opened later.
 * GameWindow's constructor runs it right after adding the manager, because its next steps ask for
 * the game screen by name.
 */
#include "ui/GameUiRegistry.h"

#include "ui/PopupBreakCard.h"
#include "ui/PopupBuildBuilding.h"
#include "ui/PopupBuildingInfo.h"
#include "ui/PopupDailyReward.h"
#include "ui/PopupEvents.h"
#include "ui/PopupHireUnits.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLoading.h"
#include "ui/PopupLocations.h"
#include "ui/PopupLuckySpin.h"
#include "ui/PopupMedals.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/PopupQuests.h"
#include "ui/PopupRewards.h"
#include "ui/PopupSettings.h"
#include "ui/PopupTutorial.h"
#include "ui/PopupUnitInfo.h"
#include "ui/PopupUnitsManager.h"
#include "ui/PopupUpgradeBuilding.h"
#include "ui/ScreenGame.h"
#include "ui/WorldMap.h"

namespace thornvale {

void RegisterGameUi(GUIManager& manager) {
    // Popups go in by type, yet GameWindow opens several by text, such as "PopupLevelUp" or
    // "PopupDailyReward", so renaming a class means changing those strings as well.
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
    // GameWindow looks the screen up under this same kName; were it not found, the projection,
    // level-up and money text hooks would stay unset.
    manager.RegisterScreen(ScreenGame::kName, [] { return std::make_unique<ScreenGame>(); });
    manager.RegisterPopup<PopupOfflineReward>();
    manager.RegisterPopup<PopupLevelUp>();
    manager.RegisterPopup<PopupWinningCombat>();
    manager.RegisterPopup<PopupDailyReward>();
    manager.RegisterPopup<PopupLuckySpin>();
    manager.RegisterPopup<PopupFlyingReward>();
    manager.RegisterPopup<PopupHidenTreasure>();
    manager.RegisterPopup<PopupOfferElixir>();
    manager.RegisterPopup<PopupEventActive>();
    manager.RegisterPopup<PopupEventResult>();
    manager.RegisterPopup<PopupLoseGame>();
    manager.RegisterPopup<PopupQuestsManager>();
    manager.RegisterPopup<PopupLocations>();
    manager.RegisterPopup<PopupMedalsList>();
    manager.RegisterPopup<PopupActiveMedal>();
    manager.RegisterPopup<PopupSettings>();
    // StartAtWorldMap asks for this name and goes straight to Start when it gets no WorldMap back.
    manager.RegisterScreen(WorldMap::kScreenName, [] { return std::make_unique<WorldMap>(); });
}

}  // namespace thornvale
