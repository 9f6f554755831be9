/*
 * Keeps the hooks through which popups reach the shell, the camera and the sound, and passes ad
 * calls on to `Ads::Get()`. GameWindow sets several of them, so Reset must null them all for the
 * next user.
 */
#include "ui/GameServices.h"

#include "core/MapData.h"
#include "platform/Services.h"
#include "shell/GameShell.h"

namespace thornvale {

GameShell* GameServices::shell = nullptr;
UrlOpener* GameServices::urls = nullptr;
ShareManager* GameServices::share = nullptr;
CameraFocus* GameServices::camera = nullptr;
std::function<BuildingSlotView*(int)> GameServices::buildingSlot;
std::function<void(const SettingsData&)> GameServices::applySettings;
std::string GameServices::storeUrl;

bool GameServices::IsRewardedVideoReady() {
    return Ads::Get().IsRewardedVideoReady();
}

void GameServices::ShowRewardedVideo(std::function<void()> onWatched) {
    // Held weakly, so waiting for the ad does not keep a left map alive. lock() gives null once
    // that map is gone, and the comparison stops one that still lives but was replaced.
    std::weak_ptr<MapData> map = MapData::current;
    Ads::Get().ShowRewardedVideo([map, onWatched = std::move(onWatched)] {
        const auto now = map.lock();
        if (!now || now != MapData::current) return;
        if (onWatched) onWatched();
    });
}

void GameServices::InitFactory() {
    if (shell) shell->InitFactory();
}

void GameServices::Reset() {
    shell = nullptr;
    urls = nullptr;
    share = nullptr;
    camera = nullptr;
    buildingSlot = nullptr;
    applySettings = nullptr;
    storeUrl.clear();
}

void ResetAllServices() {
    GameServices::Reset();
    Services::Reset();
}

}  // namespace thornvale
