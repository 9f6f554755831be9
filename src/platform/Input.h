#pragma once
// Player input as events from the machine, and the per-frame state the toolkit and the views read.
// Pointer 0 is the mouse or the first finger, pointer 1 the second finger (pinch). The Escape key is
// the device's back key; the window's close button is a Quit event, which the game answers with its
// quit hook (which saves).
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/Vector2.h"

namespace thornvale {

struct InputEvent {
    enum class Kind {
        PointerDown,  // `pointer` pressed at `position`
        PointerMove,  // `pointer` moved to `position` (held or hovering)
        PointerUp,    // `pointer` released at `position`
        Wheel,        // `wheel` notches at `position`: positive zooms in
        Back,         // the back key (Escape)
        Key,          // any other key: `key` is its name ("F11", "Space")
        Quit,         // the window's close button or the system asked the game to end
        Resized,      // the drawable area changed to `position` (width, height)
        Minimized,    // the game went to the background
        Restored,     // the game came back
    };
    InputEvent(Kind kind_, int pointer_ = 0, Vector2 position_ = {}, float wheel_ = 0, std::string key_ = {})
        : kind(kind_), pointer(pointer_), position(position_), wheel(wheel_), key(std::move(key_)) {}

    Kind kind;
    int pointer = 0;
    Vector2 position;
    float wheel = 0;
    std::string key;
};

// Where events come from: the window, or a script in tests.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Every event since the last call, oldest first.
    virtual std::vector<InputEvent> Poll() = 0;
};

// Events queued by a test and handed out at the next Poll.
class ScriptedInput final : public InputSource {
  public:
    void Push(InputEvent event) { queued_.push_back(std::move(event)); }
    void Press(Vector2 at, int pointer = 0) { Push({InputEvent::Kind::PointerDown, pointer, at}); }
    void Move(Vector2 to, int pointer = 0) { Push({InputEvent::Kind::PointerMove, pointer, to}); }
    void Release(Vector2 at, int pointer = 0) { Push({InputEvent::Kind::PointerUp, pointer, at}); }
    void Wheel(Vector2 at, float notches) { Push({InputEvent::Kind::Wheel, 0, at, notches}); }
    void Back() { Push({InputEvent::Kind::Back}); }
    void Quit() { Push({InputEvent::Kind::Quit}); }
    std::vector<InputEvent> Poll() override;

  private:
    std::deque<InputEvent> queued_;
};

// What the pointers and keys did during one frame, built from that frame's events.
class InputState {
  public:
    static constexpr int kPointers = 2;

    // Forgets the last frame's presses, releases, wheel and keys, keeps what is held, then applies `events`.
    void BeginFrame(const std::vector<InputEvent>& events);

    bool Held(int pointer = 0) const { return Valid(pointer) && pointers_[pointer].held; }
    bool Pressed(int pointer = 0) const { return Valid(pointer) && pointers_[pointer].pressed; }
    bool Released(int pointer = 0) const { return Valid(pointer) && pointers_[pointer].released; }
    Vector2 Position(int pointer = 0) const {
        return Valid(pointer) ? pointers_[pointer].position : Vector2{};
    }
    // Where the pointer was held at the start of this frame (for drags).
    Vector2 PreviousPosition(int pointer = 0) const {
        return Valid(pointer) ? pointers_[pointer].previous : Vector2{};
    }
    // How many pointers are held: 2 while pinching.
    int TouchCount() const;
    float Wheel() const { return wheel_; }
    bool BackPressed() const { return back_; }
    bool QuitRequested() const { return quit_; }
    bool KeyPressed(const std::string& key) const;
    const std::vector<InputEvent>& Events() const { return events_; }

  private:
    struct Pointer {
        bool held = false;
        bool pressed = false;
        bool released = false;
        Vector2 position;
        Vector2 previous;
    };
    static bool Valid(int pointer) { return pointer >= 0 && pointer < kPointers; }

    std::array<Pointer, kPointers> pointers_{};
    float wheel_ = 0;
    bool back_ = false;
    bool quit_ = false;
    std::vector<InputEvent> events_;
};

}  // namespace thornvale
