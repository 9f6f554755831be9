/*
 * Turns one frame's events into pointer, wheel and key state that can be read until the next
 * BeginFrame. A source such as ScriptedInput gives up its queue in order. BeginFrame first clears
 * what lasts a single frame, then applies the list, so a later position replaces an earlier one.
 */
#include "platform/Input.h"

#include <algorithm>

namespace thornvale {

std::vector<InputEvent> ScriptedInput::Poll() {
    std::vector<InputEvent> out(queued_.begin(), queued_.end());
    queued_.clear();
    return out;
}

void InputState::BeginFrame(const std::vector<InputEvent>& events) {
    for (auto& p : pointers_) {
        p.pressed = p.released = false;
        p.previous = p.position;
    }
    wheel_ = 0;
    back_ = quit_ = false;
    events_ = events;
    for (const auto& e : events) {
        using Kind = InputEvent::Kind;
        const bool pointerEvent =
            e.kind == Kind::PointerDown || e.kind == Kind::PointerMove || e.kind == Kind::PointerUp;
        // Events of a third finger change no pointer, yet stay in events_.
        if (pointerEvent && !Valid(e.pointer)) continue;
        switch (e.kind) {
            case Kind::PointerDown: {
                auto& p = pointers_[e.pointer];
                p.held = p.pressed = true;
                // Setting previous as well keeps a new touch from counting as a drag: lifted at x
                // 10 and pressed at x 200, it moves 0, not 190.
                p.position = p.previous = e.position;
                break;
            }
            case Kind::PointerMove:
                pointers_[e.pointer].position = e.position;
                break;
            case Kind::PointerUp: {
                auto& p = pointers_[e.pointer];
                // A release without a press is not reported; a tap within one frame ends with
                // pressed and released both set and held false.
                if (p.held) p.released = true;
                p.held = false;
                p.position = e.position;
                break;
            }
            case Kind::Wheel:
                wheel_ += e.wheel;
                pointers_[0].position = e.position;
                break;
            case Kind::Back:
                back_ = true;
                break;
            case Kind::Quit:
                quit_ = true;
                break;
            default:
                break;
        }
    }
}

int InputState::TouchCount() const {
    return static_cast<int>(
        std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; }));
}

bool InputState::KeyPressed(const std::string& key) const {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const InputEvent& e) { return e.kind == InputEvent::Kind::Key && e.key == key; });
}

}  // namespace thornvale
