/*
 * Puts the tutorial's pointing layer on screen and answers its steps from the UI tree or the map.
 * The hand, mask and blockers are children of one driver node, so `PlaceAt` moves them all by
 * moving that node. A path is looked up among the UI nodes first, and the `TutorialWorld` hooks
 * are asked only when no node has it. `ShowHand` switches the overlay on and `Finish` switches it
 * off, so a step that follows `Finish` shows nothing until `ShowHand` runs again.
 */
#include "ui/TutorialOverlay.h"

#include <cmath>

#include "platform/DebugLog.h"
#include "ui/PopupLoading.h"
#include "ui/widgets/EventListener.h"

namespace thornvale {

namespace {

constexpr Vector2 kBlockerSize{4000, 4000};
constexpr float kBigCanvas = 100000;
constexpr float kRestTime = 0.3f;  // seconds without a move before the hand counts as resting

}  // namespace

TutorialMask::TutorialMask() : Widget("Mask") {
    size = {kBaseSize, kBaseSize};
}

void TutorialMask::Draw(Canvas& canvas) {
    const RectF hole = WorldRect();
    // The bands and the ring both take the node's alpha, so a fading overlay fades as one.
    const Color c = shade.Faded(WorldAlpha());
    // Whole-pixel edges: translucent bands meeting inside one pixel row would both shade it, drawing a line.
    const float left = std::round(hole.x), top = std::round(hole.y);
    const float right = std::round(hole.x + hole.w), bottom = std::round(hole.y + hole.h);
    // The top and bottom bands run the full width, while the side bands fill only the rows between
    // them, so no pixel is shaded twice. For a hole at (100, 200) of 50 x 50 the top band ends at
    // y 200, the bottom one starts at 250, and the side bands cover rows 200 to 250, left of x 100
    // and right of x 150.
    canvas.FillRect({-kBigCanvas, -kBigCanvas, 2 * kBigCanvas, top + kBigCanvas}, c);
    canvas.FillRect({-kBigCanvas, bottom, 2 * kBigCanvas, kBigCanvas}, c);
    canvas.FillRect({-kBigCanvas, top, left + kBigCanvas, bottom - top}, c);
    canvas.FillRect({right, top, kBigCanvas, bottom - top}, c);
    if (hole.w > 0 && hole.h > 0)
        canvas.StrokeRoundedRect(hole, std::min(hole.w, hole.h) * 0.25f, colors::kCream.Faded(WorldAlpha()),
                                 3);
}

TutorialOverlay::TutorialOverlay() : Panel("Tutorial") {
    depth = kDepth;
    sortingOrder = kDepth;
    driver = &Add<Node>("Driver");
    mask = &driver->Add<TutorialMask>();
    const char* names[4] = {"BlockerTop", "BlockerBottom", "BlockerLeft", "BlockerRight"};
    for (int i = 0; i < 4; ++i) {
        auto& blocker = driver->Add<Widget>(names[i]);
        blocker.size = kBlockerSize;
        blocker.depth = 1;
        // A tap here is taken and goes nowhere.
        EventListener::Get(blocker).onClick = [](Node&, const PointerEvent&) {};
        blockers[i] = &blocker;
    }
    hand = &driver->Add<Sprite>("Hand");
    hand->spriteName = "ui/hand";
    hand->size = {48, 48};
    hand->pivot = {14.0f / 48, 4.0f / 48};  // the fingertip
    hand->depth = 1000;
    // With no size yet the blockers meet at the driver, so there is no gap to tap through before
    // `SetHole`.
    SetColliderSize({});
}

// Each blocker's centre lies half the hole plus half its own size from the driver. For a hole of
// 100 x 60 the top one sits at y -(30 + 2000) = -2030 and so ends at -30, and the right one sits
// at x 50 + 2000 = 2050 and starts at 50. Only the axis that borders the hole is changed.
void TutorialOverlay::SetColliderSize(Vector2 size) {
    auto place = [](Widget& w, Vector2 at) { w.localPosition = at; };
    const Vector2 h = kBlockerSize * 0.5f;
    place(*blockers[0], {blockers[0]->localPosition.x, -(size.y / 2 + h.y)});
    place(*blockers[1], {blockers[1]->localPosition.x, size.y / 2 + h.y});
    place(*blockers[2], {-(size.x / 2 + h.x), blockers[2]->localPosition.y});
    place(*blockers[3], {size.x / 2 + h.x, blockers[3]->localPosition.y});
}

void TutorialOverlay::Update(float dt) {
    // The hand taps the air, so the eye finds it.
    bob_ = std::fmod(bob_ + dt, 1.0f);
    // One swing of 6 units either way takes a second. `bob_` wraps at 1, where the sine is back at
    // its start, so the hand does not jump.
    hand->localPosition = handOffset + Vector2{0, 6 * std::sin(bob_ * 2 * 3.14159265f)};

    // A hand that follows a sliding popup or a gliding camera rests after a moment; say where, once.
    const Vector2 place = driver->WorldPosition();
    // The driver is measured and not the hand, whose own bobbing would count as movement.
    // `lastPlace_` starts far off screen, so the first frame counts as a move.
    const Vector2 moved = place - lastPlace_;
    lastPlace_ = place;
    if (!hand->ActiveInHierarchy() || std::abs(moved.x) > 0.5f || std::abs(moved.y) > 0.5f) {
        // Hiding or moving the hand restarts the wait and allows a new log line at the next
        // resting place.
        still_ = 0;
        placeLogged_ = false;
        return;
    }
    still_ += dt;
    // At 60 frames a second the wait is about 18 still frames.
    if (placeLogged_ || still_ < kRestTime) return;
    placeLogged_ = true;
    DebugLog::Log("tutorial: hand at " + std::to_string(std::lround(place.x)) + "," +
                  std::to_string(std::lround(place.y)));
}

UiTutorialView::UiTutorialView(UIRoot& root, GUIManager& manager, Audio* audio, TutorialWorld world)
    : root_(root), manager_(manager), audio_(audio), world_(std::move(world)) {
    overlay_ = &root_.Add<TutorialOverlay>();
    overlay_->driver->localPosition = root_.designSize * 0.5f;
}

// The root outlives the view; its overlay goes with the view so no blocker is left behind.
UiTutorialView::~UiTutorialView() {
    if (overlay_) overlay_->Destroy();
}

Node* UiTutorialView::FindNode(const std::string& path) const {
    return path.empty() ? nullptr : root_.Find(path);
}

// A UI node reports its real state, including whether the popup around it is closing. A map object
// has no such state here, so being found also makes it active, and it never has a button.
TutorialView::ObjectLook UiTutorialView::Look(const std::string& path) {
    ObjectLook look;
    if (Node* node = FindNode(path)) {
        look.exists = true;
        look.active = node->ActiveInHierarchy() && !node->IsDestroyed();
        if (auto* popup = node->GetInParents<PopupBase>()) look.closingPopup = popup->destroyed;
        if (auto* button = dynamic_cast<Button*>(node)) {
            look.hasButton = true;
            look.buttonEnabled = button->isEnabled;
        }
        return look;
    }
    if (world_.find && world_.find(path)) look.exists = look.active = true;
    return look;
}

// False means that the path names nothing at present. A map object that is found answers true even
// when no `focus` hook is set.
bool UiTutorialView::FocusCamera(const std::string& path, float zoom) {
    if (FindNode(path)) return true;  // a UI object is on screen already
    const auto at = world_.find ? world_.find(path) : std::nullopt;
    if (!at) return false;
    if (world_.focus) world_.focus(*at, zoom);
    return true;
}

void UiTutorialView::SetCameraTouch(bool on) {
    cameraTouch_ = on;
    if (world_.setCameraTouch) world_.setCameraTouch(on);
}

// A UI node needs no hooks and gives its position even while it is hidden. A map object needs both
// `find` and `toScreen`.
std::optional<Vector2> UiTutorialView::ScreenPosition(const std::string& path) const {
    if (Node* node = FindNode(path)) return node->WorldPosition();
    if (!world_.find || !world_.toScreen) return std::nullopt;
    const auto at = world_.find(path);
    return at ? world_.toScreen(*at) : std::nullopt;
}

bool UiTutorialView::PlaceAt(const std::string& path, Vector2 offset) {
    const auto screen = path.empty() ? std::nullopt : ScreenPosition(path);
    // The target is converted into the overlay's own units before `offset` is added, so the offset
    // is in those units and not in window pixels. With no target the driver goes back to the
    // middle of the design area and the answer is false.
    overlay_->driver->localPosition =
        screen ? overlay_->WorldToLocal(*screen) + offset : root_.designSize * 0.5f;
    return screen.has_value();
}

void UiTutorialView::ShowHand(bool shown, Vector2 offset, int order) {
    // The overlay goes on even when `shown` is false, because the mask and blockers may be needed
    // without a hand.
    overlay_->SetActive(true);
    overlay_->hand->SetActive(shown);
    // `Update` rebuilds the hand's position from `handOffset` every frame, so a position set on
    // the node alone would be lost. Setting both puts the hand right before the next update.
    overlay_->handOffset = offset;
    overlay_->hand->localPosition = offset;
    overlay_->hand->depth = order;
}

void UiTutorialView::ShowMask(bool shown, float scale) {
    overlay_->mask->SetActive(shown);
    // The scale works on the 5-unit base size: 20 gives a hole 100 units across.
    overlay_->mask->localScale = {scale, scale};
}

void UiTutorialView::SetHole(Vector2 size) {
    overlay_->SetColliderSize(size);
}

bool UiTutorialView::MessageOpen() {
    return popup_ && popup_->ActiveInHierarchy() && !popup_->destroyed;
}

void UiTutorialView::ShowMessage(const std::string& text, const std::string& image, bool tapToNext) {
    // An open message is reused for the new text. One that is hidden or already closing is not,
    // and a new popup is made.
    if (!MessageOpen()) {
        popup_ = manager_.CreatePopup<PopupTutorial>({text});
        if (!popup_) return;
    }
    // The message sits above the blockers, so its tap-to-go-on box can be tapped.
    for (Panel* panel : popup_->GetAllInChildren<Panel>(true)) {
        // Only the last two digits of a depth are carried over: 235 becomes 10000 + 10 + 35 =
        // 10045.
        panel->depth = TutorialOverlay::kDepth + 10 + panel->depth % 100;
        panel->sortingOrder = panel->depth;
    }
    popup_->ShowMessage(text, image, tapToNext);
}

void UiTutorialView::CloseMessage() {
    if (MessageOpen()) popup_->Dismiss();
}

bool UiTutorialView::MessageReady() {
    return MessageOpen() && popup_->ready;
}

void UiTutorialView::SetMessageReady() {
    if (MessageOpen()) popup_->ready = true;
}

void UiTutorialView::DismissOtherPopups() {
    if (manager_.activedPopupCount <= 0 || !manager_.popUpContainer) return;
    for (const auto& child : manager_.popUpContainer->Children()) {
        auto* popup = dynamic_cast<PopupBase*>(child.get());
        // The tutorial's own message stays, and popups that are hidden or already closing are
        // passed over.
        if (!popup || popup == popup_ || !popup->ActiveSelf() || popup->destroyed) continue;
        // A map load must finish: its loading popup stays.
        if (std::string_view(popup->ClassName()) == PopupLoading::kClassName) continue;
        popup->Dismiss();
    }
}

void UiTutorialView::PlaySound(const std::string& name) {
    if (audio_) audio_->PlaySound("Sounds/" + name);
}

void UiTutorialView::RefreshSlotButton(int slot) {
    if (world_.refreshSlot) world_.refreshSlot(slot);
}

void UiTutorialView::SetSortingUnits(int unit1, int unit2) {
    if (world_.sortUnits) world_.sortUnits(unit1, unit2);
}

// Once a UI node has the path the map is not tried, even if the node takes no tap.
bool UiTutorialView::Click(const std::string& path) {
    if (Node* node = FindNode(path)) {
        if (!node->ActiveInHierarchy()) return false;
        if (auto* button = dynamic_cast<Button*>(node)) return button->Click();
        if (auto* listener = node->GetListener(); listener && listener->onClick) {
            // A node that is no button gets a made-up tap at its own position.
            listener->onClick(*node, PointerEvent{node->WorldPosition(), {}, 0});
            return true;
        }
        return false;
    }
    return world_.tap && world_.tap(path);
}

int UiTutorialView::UnitAt(const std::string& path) {
    return world_.unitAt ? world_.unitAt(path) : 0;
}

void UiTutorialView::Finish() {
    CloseMessage();
    overlay_->SetActive(false);
    // A step may have switched camera touch off, so the player gets it back here.
    SetCameraTouch(true);
}

}  // namespace thornvale
