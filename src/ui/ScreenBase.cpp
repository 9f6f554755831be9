/*
 * Runs a screen's one-time setup before its first data refresh, then refreshes on each activation.
 */
#include "ui/ScreenBase.h"

namespace thornvale {

void ScreenBase::OnActive() {
    if (!isFirstTimeUpdateData) {
        isFirstTimeUpdateData = true;
        firstTimeInit();
    }
    SyncGameData();
}

void ScreenBase::firstTimeInit() {
    if (testGroup) testGroup->SetActive(false);
}

}  // namespace thornvale
