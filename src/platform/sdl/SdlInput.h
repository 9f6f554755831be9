#pragma once
// Input from SDL's event queue. The mouse is pointer 0; fingers are pointers 0 and 1 in the order they
// touch (SDL's mouse events made from touches are dropped, so a finger never counts twice).
#include <SDL.h>

#include <map>
#include <optional>

#include "platform/Input.h"

namespace thornvale {

class SdlInput final : public InputSource {
  public:
    std::vector<InputEvent> Poll() override;
    // Turns one SDL event into ours; nothing for events the game does not use.
    std::optional<InputEvent> Translate(const SDL_Event& event);

  private:
    std::optional<int> FingerPointer(SDL_FingerID finger, bool allocate);
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace thornvale
