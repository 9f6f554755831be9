#include "ui/GameUiRegistry.h"

#include "ui/PopupBreakCard.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/PopupTutorial.h"

namespace thornvale {

void RegisterGameUi(GUIManager& manager) {
    manager.RegisterPopup<PopupLoading>();
    manager.RegisterPopup<PopupInfo>();
    manager.RegisterPopup<PopupNoticeMsg>();
    manager.RegisterPopup<PopupBreakCard>();
    manager.RegisterPopup<PopupTutorial>();
}

}  // namespace thornvale
