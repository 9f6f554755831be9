/*
 * Drains SDL's event queue into the game's own input events. Poll hands every waiting event to
 * Translate, which returns one event or drops it. Finger events also pass through FingerPointer,
 * whose map outlives a single Poll, so a finger keeps its pointer number from touch to lift.
 */
#include "platform/sdl/SdlInput.h"

namespace thornvale {

namespace {

// The size of the window's drawable area, for touch positions (SDL gives them in 0..1).
Vector2 DrawableSize(std::uint32_t windowId) {
    // Both sizes stay 0 when the window id is unknown, which puts the touch at 0, 0. With a
    // renderer, its output size is used because that can differ from the window size on
    // high-density displays.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        if (SDL_Renderer* renderer = SDL_GetRenderer(window))
            SDL_GetRendererOutputSize(renderer, &w, &h);
        else
            SDL_GetWindowSize(window, &w, &h);
    }
    return {float(w), float(h)};
}

}  // namespace

std::vector<InputEvent> SdlInput::Poll() {
    std::vector<InputEvent> out;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (auto translated = Translate(event)) out.push_back(std::move(*translated));
    return out;
}

// Looks the finger up first, and only with allocate set hands out the lowest number no tracked
// finger holds. With A on 0 and B on 1, lifting A frees 0; the next finger gets 0 while B stays 1.
std::optional<int> SdlInput::FingerPointer(SDL_FingerID finger, bool allocate) {
    const auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // A finger that found no free number when it touched stays unknown, so its moves and its lift
    // end here without an event.
    if (!allocate) return std::nullopt;
    for (int pointer = 0; pointer < InputState::kPointers; ++pointer) {
        bool used = false;
        for (const auto& [id, p] : fingers_) used = used || p == pointer;
        if (!used) return fingers_[finger] = pointer;
    }
    return std::nullopt;
}

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& e) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            return InputEvent(Kind::Quit);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return InputEvent(Kind::Quit);
                case SDL_WINDOWEVENT_MINIMIZED:
                    return InputEvent(Kind::Minimized);
                case SDL_WINDOWEVENT_RESTORED:
                    return InputEvent(Kind::Restored);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    return InputEvent(Kind::Resized, 0, {float(e.window.data1), float(e.window.data2)});
                default:
                    return std::nullopt;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than the left one produce no pointer events.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return std::nullopt;
            return InputEvent(e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, 0,
                              {float(e.button.x), float(e.button.y)});
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent(Kind::PointerMove, 0, {float(e.motion.x), float(e.motion.y)});
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The position is asked of SDL separately, so it is where the mouse is known to be now
            // rather than a part of the wheel event.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // SDL reports a flipped wheel with its sign reversed; negating it makes one direction
            // mean the same on either setting, so a flipped -0.5 becomes 0.5.
            const float notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            return InputEvent(Kind::Wheel, 0, {float(x), float(y)}, notches);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Only a touch down may claim a number; a move or a lift must belong to a finger
            // already tracked.
            const auto pointer = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (!pointer) return std::nullopt;
            const Vector2 size = DrawableSize(e.tfinger.windowID);
            const Vector2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
            // The number is released after the lookup above, since erasing first would lose the
            // PointerUp. The pointer was copied out of the map, so it is still good below.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::PointerDown
                              : e.type == SDL_FINGERUP ? Kind::PointerUp
                                                       : Kind::PointerMove;
            return InputEvent(kind, *pointer, at);
        }
        case SDL_KEYDOWN:
            // A held key sends repeats; dropping them gives one event per press.
            if (e.key.repeat) return std::nullopt;
            // SDLK_AC_BACK is Android's back button, handled like Escape.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                return InputEvent(Kind::Back);
            return InputEvent(Kind::Key, 0, {}, 0, SDL_GetKeyName(e.key.keysym.sym));
        default:
            return std::nullopt;
    }
}

}  // namespace thornvale
