#pragma once
// The game as the window shows it: the session (shell, camera rig, world renderer) under a UI tree
// with the screen and popup manager. Each frame the UI reads the input first (a press that starts on
// a popup never reaches the camera), the UI steps after the simulation, and it draws over the world.
// The shell's popups open here: the loading popup with its progress, the others by class name when
// they are registered, else a notice in the log.
#include <memory>
#include <string>
#include <vector>

#include "meta/ShareManager.h"
#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/ScreenCapture.h"
#include "platform/SocialService.h"
#include "shell/PlaySession.h"
#include "ui/GUIManager.h"
#include "ui/PopupLoading.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {

class GameWindow : private CameraFocus {
  public:
    GameWindow(FrameLoop& loop, Audio& audio, bool debugDraw);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the loading popup; the map load starts once it has faded in.
    void Start();
    // The player's way in: the world map first; tapping an owned location enters it as Start does.
    void StartAtWorldMap();
    // A location was entered: Start ran.
    bool Started() const { return started_; }
    // From start until the map is shown and the loading popup has gone.
    bool Loading() const { return session_.Loading() || loadingPopup_ != nullptr; }

    PlaySession& Session() { return session_; }
    UIRoot& Root() { return root_; }
    GUIManager& Manager() { return *manager_; }
    PopupLoading* LoadingPopup() const { return loadingPopup_; }

    // The player's "no ads" choice, which the desktop's break cards follow.
    static bool NoAdsChosen();

    // The share button's picture: taken of the whole window once the UI is drawn, written in `dataFolder`
    // and then handed to `social`'s share sheet. Without this a share does nothing.
    void EnableSharing(ScreenCapture& capture, SocialService& social, std::string dataFolder);
    ShareManager* Share() const { return share_.get(); }

    // Opens the registered popup `className`; without one, logs a notice (once per class) and answers null.
    PopupBase* OpenPopup(const std::string& className, PopupArgs args = {});

  private:
    // Notice popups and views move the map camera through this.
    void TweenCameraFocusToPoint(Vector3 position, float zoomSize) override {
        session_.Rig().TweenCameraFocusToPoint(position, zoomSize);
    }
    void AnswerShell();
    void ShowLoading(int percent);
    void OnViews(const Frame& frame);
    void OpenTappedPopups();

    FrameLoop& loop_;
    PlaySession session_;
    UIRoot root_;
    GUIManager* manager_ = nullptr;
    PopupLoading* loadingPopup_ = nullptr;
    bool started_ = false;
    std::vector<int> steps_;
    Subscription popupClosed_;
    std::unique_ptr<ShareManager> share_;
    // Popups the map's views asked for (a tap in this frame's input, a slot's hand-over), opened once the
    // UI has had that input, or after the UI's step.
    std::vector<std::pair<std::string, PopupArgs>> tappedPopups_;
};

}  // namespace thornvale
