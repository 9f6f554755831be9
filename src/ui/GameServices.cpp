#include "ui/GameServices.h"

#include "core/MapData.h"
#include "shell/GameShell.h"

namespace thornvale {

GameShell* GameServices::shell = nullptr;
AdService* GameServices::ads = nullptr;
UrlOpener* GameServices::urls = nullptr;
ShareManager* GameServices::share = nullptr;
CameraFocus* GameServices::camera = nullptr;
std::function<void(const SettingsData&)> GameServices::applySettings;
std::string GameServices::storeUrl;

bool GameServices::IsRewardedVideoReady() {
    return ads && ads->IsRewardedVideoReady();
}

void GameServices::ShowRewardedVideo(std::function<void()> onWatched) {
    if (!ads) return;
    std::weak_ptr<MapData> map = MapData::current;
    ads->ShowRewardedVideo([map, onWatched = std::move(onWatched)] {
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
    ads = nullptr;
    urls = nullptr;
    share = nullptr;
    camera = nullptr;
    applySettings = nullptr;
    storeUrl.clear();
}

}  // namespace thornvale
