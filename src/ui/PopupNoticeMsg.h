#pragma once
// The notice popup that follows a scene object: while its target exists the camera
// (`GameServices::camera`; none leaves the camera alone) is moved onto the
// target every frame (so it follows a walking unit), and as soon as the target is gone (the unit
// left or died) the popup closes itself.
#include <functional>
#include <optional>
#include <string>

#include "core/Vector3.h"
#include "shell/PopupOpener.h"
#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"

namespace thornvale {

// What the game's camera offers the notice popup; the window's camera rig implements it.
class CameraFocus {
  public:
    virtual ~CameraFocus() = default;
    // Moves the camera so `position` comes to the centre of the view, zooming to `zoomSize` (0: the
    // close look).
    virtual void TweenCameraFocusToPoint(Vector3 position, float zoomSize) = 0;
};

class PopupNoticeMsg : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupNoticeMsg";
    const char* ClassName() const override { return kClassName; }

    PopupNoticeMsg();

    Label* title = nullptr;
    Label* messageText = nullptr;
    NoticeTarget target;
    std::string msg;

    // args: title (std::string), message (std::string), target (NoticeTarget).
    void OnCreate(const PopupArgs& args) override;
    void ShowMessage(std::string message);

  protected:
    void Update(float dt) override;
};

}  // namespace thornvale
