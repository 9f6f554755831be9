#pragma once
// What the tutorial's step machine asks of the screen: the camera, the pointing hand with its mask and
// tap blockers, the message popup, and finding objects by their name path. The window's UI implements
// it; tests drive the machine with a fake, so the machine itself never includes a view.
#include <string>

#include "core/Vector2.h"

namespace thornvale {

class TutorialView {
  public:
    virtual ~TutorialView() = default;

    // What is found at a name path (a UI node or a scene object).
    struct ObjectLook {
        bool exists = false;
        bool active = false;        // active in the hierarchy
        bool closingPopup = false;  // a popup counted off and fading out
        bool hasButton = false;
        bool buttonEnabled = false;
    };
    virtual ObjectLook Look(const std::string& path) = 0;

    // Glides the camera to the object at `path` with the orthographic size `zoom`; false when there is
    // no such object (the camera stays where it is).
    virtual bool FocusCamera(const std::string& path, float zoom) = 0;
    // The map camera's own touch input (drag and pinch).
    virtual void SetCameraTouch(bool on) = 0;

    // Places the hand, mask and blockers at the on-screen position of the object at `path`, then moves
    // them by `offset`; with an empty path or no such object, at the origin. Answers whether it was found.
    virtual bool PlaceAt(const std::string& path, Vector2 offset) = 0;
    // The hand, at `offset` from the place above, drawn at `order`.
    virtual void ShowHand(bool shown, Vector2 offset, int order) = 0;
    // The darkening with its lit hole of `scale`.
    virtual void ShowMask(bool shown, float scale) = 0;
    // Taps reach the screen only inside a hole of `size` centred on the place above.
    virtual void SetHole(Vector2 size) = 0;

    // The message popup: opened when none is, then typed out. `tapToNext` shows the marker inviting a
    // tap once the text is whole; the tap sets ready.
    virtual bool MessageOpen() = 0;
    virtual void ShowMessage(const std::string& text, const std::string& image, bool tapToNext) = 0;
    virtual void CloseMessage() = 0;
    virtual bool MessageReady() = 0;
    virtual void SetMessageReady() = 0;
    // Dismisses every open popup but the message popup and those that must keep running.
    virtual void DismissOtherPopups() = 0;

    virtual void PlaySound(const std::string& name) = 0;
    virtual void StopSound() = 0;
    // The unlock button of a building slot follows the town's locked list again.
    virtual void RefreshSlotButton(int slot) = 0;
    // The unit list shows these two units first.
    virtual void SetSortingUnits(int unit1, int unit2) = 0;

    // Auto-play: taps the object at `path` (its tap handler or its button); false when nothing took it.
    virtual bool Click(const std::string& path) = 0;
    // The id of the unit the object at `path` shows, or 0 when it shows none.
    virtual int UnitAt(const std::string& path) = 0;

    // The tutorial is over: hand, mask, blockers and message go, the camera takes touch again.
    virtual void Finish() = 0;
};

}  // namespace thornvale
