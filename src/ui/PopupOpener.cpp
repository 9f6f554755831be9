#include "ui/PopupOpener.h"

#include "platform/DebugLog.h"
#include "ui/GUIManager.h"

namespace thornvale {

PopupBase* OpenPopupByName(const std::string& className, PopupArgs args) {
    GUIManager* manager = GUIManager::instance;
    if (!manager || !manager->GetPopupPref(className)) {
        DebugLog::Log("popup not built yet: " + className);
        return nullptr;
    }
    DebugLog::Log("popup: " + className);
    return manager->CreatePopup(className, std::move(args));
}

}  // namespace thornvale
