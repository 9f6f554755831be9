#pragma once
// The game in a window, on the platform interfaces only: the shell's map load and tick, the camera rig
// and the world renderer placed in the frame loop's stages. The window (or an offscreen surface) and
// its input and audio come from outside, so tests drive a session with a recording canvas.
#include <string>

#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "shell/CameraRig.h"
#include "shell/GameShell.h"
#include "shell/SceneMapHost.h"
#include "shell/WorldRenderer.h"

namespace thornvale {

class PlaySession {
  public:
    PlaySession(FrameLoop& loop, Audio& audio, bool debugDraw);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Starts loading the current location's map.
    void Start();

    GameShell& Shell() { return shell_; }
    CameraRig& Rig() { return rig_; }
    WorldRenderer& Renderer() { return renderer_; }
    bool Loading() const { return shell_.IsLoading() || !framed_; }
    int LoadingPercent() const { return loadingPercent_; }

  private:
    ShellPopups Popups();
    void OnInput(const Frame& frame);
    void OnTick(const Frame& frame);
    void OnDraw(const Frame& frame);
    void DrawLoading(Canvas& canvas) const;
    const Scene* MapScene();

    FrameLoop& loop_;
    Audio& audio_;
    SceneMapHost scenes_;
    GameShell shell_;
    CameraRig rig_;
    WorldRenderer renderer_;
    int loadingPercent_ = 0;
    bool framed_ = false;  // the camera was fitted to the loaded map
};

}  // namespace thornvale
