#pragma once
// The game in a window, on the platform interfaces only: the shell's map load and tick, the camera rig
// and the world renderer placed in the frame loop's stages. The window (or an offscreen surface) and
// its input and audio come from outside, so tests drive a session with a recording canvas.
#include <functional>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "shell/CameraRig.h"
#include "shell/GameResources.h"
#include "shell/GameShell.h"
#include "shell/MapView.h"
#include "shell/PopupOpener.h"
#include "shell/SceneMapHost.h"
#include "shell/WorldRenderer.h"

namespace thornvale {

class PlaySession {
  public:
    PlaySession(FrameLoop& loop, Audio& audio, bool debugDraw);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Starts loading the current location's map and the interstitials' cooldown.
    void Start();

    // The player's switches applied to the audio: music at half volume when on, UI sounds at full;
    // the desktop has nothing to vibrate.
    void UpdateMusicVolume();
    void UpdateSoundVolume();
    void UpdateVibrateVolume() {}

    GameShell& Shell() { return shell_; }
    CameraRig& Rig() { return rig_; }
    WorldRenderer& Renderer() { return renderer_; }
    GameResources& Assets() { return assets_; }
    // The views of the loaded map; null while loading.
    MapView* View() { return view_.get(); }
    bool Loading() const { return shell_.IsLoading() || !framed_; }
    int LoadingPercent() const { return loadingPercent_; }

    // What the UI above the map answers for the shell. An unset answer falls back to a logged notice,
    // and the game takes nothing on the player's behalf. With `ui.loading` set the UI shows the
    // loading progress, so the session draws no loading text of its own.
    ShellPopups ui;
    // Raises a popup by class name (slot and unit taps); unset, the wish is logged.
    NamedPopupOpener openPopup;
    void OpenPopup(const std::string& className, std::vector<std::any> args = {});
    // The texts of the town's notices by key; unset, the keys show.
    TextLookup text;
    // A rising money text at a world point (a sale at the market); unset, nothing shows.
    std::function<void(const Money& money, Vector3 position)> moneyUp;
    // Whether a screen point is over the UI: a press that starts there, or a wheel turned there, never
    // moves the camera.
    std::function<bool(Vector2 screen)> pointerOverUi;
    // Keeps the camera still whatever the pointer does (the tutorial's mask); taps still reach the map.
    bool cameraLocked = false;
    // The running map's scene, once loaded.
    const Scene* MapScene();

  private:
    ShellPopups Popups();
    TownEventHooks TownHooks();
    void OnInput(const Frame& frame);
    void OnTick(const Frame& frame);
    void OnDraw(const Frame& frame);
    void DrawLoading(Canvas& canvas) const;

    FrameLoop& loop_;
    Audio& audio_;
    SceneMapHost scenes_;
    GameShell shell_;
    CameraRig rig_;
    WorldRenderer renderer_;
    GameResources assets_;
    std::unique_ptr<MapView> view_;
    PanArea pan_;
    int loadingPercent_ = 0;
    bool framed_ = false;     // the camera was fitted to the loaded map
    bool pressOnUi_ = false;  // the held pointer went down over the UI
};

}  // namespace thornvale
