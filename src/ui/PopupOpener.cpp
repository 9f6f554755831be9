/*
 * Forwards the name and arguments to the popup manager, or logs the name and returns null without
 * one.
 */
#include "ui/PopupOpener.h"

#include "platform/DebugLog.h"
#include "ui/GUIManager.h"

namespace thornvale {

PopupBase* OpenPopupByName(const std::string& className, PopupArgs args) {
    if (GUIManager::instance) return GUIManager::instance->OpenPopupByName(className, std::move(args));
    DebugLog::Log("popup not built yet: " + className);
    return nullptr;
}

}  // namespace thornvale
