#pragma once
// What the game's popups reach outside themselves besides the platform's services (`platform/Services.h`,
// the ads among them): the shell (to load a map, to hear that the level-up popup closed), the address
// opener, the screenshot share, the camera and the settings' effect on sound. The window sets them at
// start-up; a test sets what it needs. Unset ones do nothing.
#include <functional>
#include <memory>
#include <string>

#include "core/SettingsData.h"
#include "platform/AdService.h"
#include "platform/UrlOpener.h"

namespace thornvale {

class BuildingSlotView;
class CameraFocus;
class GameShell;
class MapData;
class ShareManager;

struct GameServices {
    static GameShell* shell;
    static UrlOpener* urls;
    static ShareManager* share;
    static CameraFocus* camera;  // the map camera the notice, quest and upgrade panels move
    // The shown map's view of building slot `slot`, or null (no map shown, no such slot). Look it up when
    // needed rather than keeping it: a map load replaces the views.
    static std::function<BuildingSlotView*(int slot)> buildingSlot;
    // Applies the sound, music and ads switches after the settings popup changed one.
    static std::function<void(const SettingsData&)> applySettings;
    // The game's store page, opened by the settings' rate button; empty: none on this platform.
    static std::string storeUrl;

    // Whether a rewarded break can be offered now, by the installed ad service (`Ads::Get`).
    static bool IsRewardedVideoReady();
    // Shows a rewarded break; `onWatched` runs only when it was watched to the end and the map that was
    // current at the click is still the current one (a reward of a map left meanwhile is dropped).
    static void ShowRewardedVideo(std::function<void()> onWatched);
    // Reloads the current location's map (the lost game, a location change).
    static void InitFactory();

    // Unsets these; `ResetAllServices` also resets the platform's.
    static void Reset();
};

// Puts every installed service back as before anything was installed: the platform's and the UI's. The
// tests run it after each test.
void ResetAllServices();

}  // namespace thornvale
