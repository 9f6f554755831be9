#pragma once
// The tutorial's layer above every screen and popup: a driver node placed on the thing to tap, and
// under it the pointing hand, the darkening with its lit hole, and four invisible blockers that frame
// the hole so a tap anywhere else does nothing. UiTutorialView is the screen side of the step machine:
// it finds objects by path (UI nodes first, then the world through `TutorialWorld`), opens the message
// popup and moves the overlay.
#include <functional>
#include <optional>
#include <string>

#include "core/Vector3.h"
#include "platform/Audio.h"
#include "tutorial/TutorialView.h"
#include "ui/GUIManager.h"
#include "ui/PopupTutorial.h"
#include "ui/widgets/Sprite.h"
#include "ui/widgets/UIRoot.h"

namespace thornvale {

// Darkens the whole screen but a square hole of its own rectangle (scaled with the node), ringed.
class TutorialMask : public Widget {
  public:
    // The hole is this many design units across at scale 1; a step's scale is 0.2 x its largest box
    // side, so the hole matches the box.
    static constexpr float kBaseSize = 5;
    TutorialMask();
    Color shade = Color::Hex(0x000000, 150);
    void Draw(Canvas& canvas) override;
};

class TutorialOverlay : public Panel {
  public:
    static constexpr int kDepth = 10000;  // above every popup layer
    TutorialOverlay();

    Node* driver = nullptr;
    Sprite* hand = nullptr;
    TutorialMask* mask = nullptr;
    Widget* blockers[4] = {};

    // Frames a hole of `size` centred on the driver with the blockers: above, below, left, right.
    void SetColliderSize(Vector2 size);
    Vector2 handOffset;

  protected:
    void Update(float dt) override;

  private:
    float bob_ = 0;
    // The log names where the hand rests once it has stopped moving (the window test taps there).
    Vector2 lastPlace_{-1e9f, -1e9f};
    float still_ = 0;
    bool placeLogged_ = false;
};

// What the UI needs of the map to point into it; unset hooks find nothing and do nothing.
struct TutorialWorld {
    // The world position of the scene object (or unit view) at `path`.
    std::function<std::optional<Vector3>(const std::string& path)> find;
    // A world point in window pixels.
    std::function<std::optional<Vector2>(Vector3 world)> toScreen;
    std::function<void(Vector3 world, float zoom)> focus;
    std::function<void(bool on)> setCameraTouch;
    // Taps the world object at `path` as a player would; false when it takes no tap.
    std::function<bool(const std::string& path)> tap;
    std::function<int(const std::string& path)> unitAt;
    std::function<void(int slot)> refreshSlot;
    std::function<void(int unit1, int unit2)> sortUnits;
};

class UiTutorialView : public TutorialView {
  public:
    UiTutorialView(UIRoot& root, GUIManager& manager, Audio* audio, TutorialWorld world = {});
    ~UiTutorialView() override;
    UiTutorialView(const UiTutorialView&) = delete;
    UiTutorialView& operator=(const UiTutorialView&) = delete;

    TutorialOverlay& Overlay() { return *overlay_; }
    PopupTutorial* Popup() { return MessageOpen() ? popup_ : nullptr; }
    bool CameraTouch() const { return cameraTouch_; }

    ObjectLook Look(const std::string& path) override;
    bool FocusCamera(const std::string& path, float zoom) override;
    void SetCameraTouch(bool on) override;
    bool PlaceAt(const std::string& path, Vector2 offset) override;
    void ShowHand(bool shown, Vector2 offset, int order) override;
    void ShowMask(bool shown, float scale) override;
    void SetHole(Vector2 size) override;
    bool MessageOpen() override;
    void ShowMessage(const std::string& text, const std::string& image, bool tapToNext) override;
    void CloseMessage() override;
    bool MessageReady() override;
    void SetMessageReady() override;
    void DismissOtherPopups() override;
    void PlaySound(const std::string& name) override;
    void StopSound() override {}  // UI sounds are one-shots
    void RefreshSlotButton(int slot) override;
    void SetSortingUnits(int unit1, int unit2) override;
    bool Click(const std::string& path) override;
    int UnitAt(const std::string& path) override;
    void Finish() override;

  private:
    // The UI node at `path` below the root; nothing when the path names none.
    Node* FindNode(const std::string& path) const;
    // Where the object at `path` shows, in window pixels.
    std::optional<Vector2> ScreenPosition(const std::string& path) const;

    UIRoot& root_;
    GUIManager& manager_;
    Audio* audio_;
    TutorialWorld world_;
    TutorialOverlay* overlay_ = nullptr;
    PopupTutorial* popup_ = nullptr;
    bool cameraTouch_ = true;
};

}  // namespace thornvale
