#pragma once
// Short-lived UI marks over the world: a number that floats up and fades ("+1.5k$", "-12"), and a
// speech bubble that follows a world object. Both remove themselves: the number when its rise ends,
// the bubble when its time is up or the object it follows is gone.
#include <functional>
#include <optional>
#include <string>

#include "core/Vector3.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

// Where a world point shows on the UI (local units of the layer the marks live in).
using WorldToUi = std::function<Vector2(Vector3)>;
// A world object's position while it exists; nothing once it is gone.
using WorldAnchor = std::function<std::optional<Vector3>()>;

class FloatingText : public Label {
  public:
    static constexpr float kRise = 60;
    static constexpr float kSeconds = 1.0f;

    explicit FloatingText(std::string name = "FloatingText");
    // Starts the rise from `position`; the text removes itself at the end.
    void Launch(Vector2 position);
};

class TalkPopup : public Sprite {
  public:
    // The bubble sits this far above its object's point, in UI units, whatever the zoom.
    static constexpr float kLift = 100;

    explicit TalkPopup(std::string name = "TalkPopup");

    Sprite* bg = nullptr;
    Label* label = nullptr;
    WorldAnchor owner;

    // Shows `msg` over `owner`; `duration` > 0 removes the bubble after that many seconds.
    void Show(std::string msg, WorldAnchor ownerAnchor, float duration, WorldToUi toUi);

  protected:
    void Update(float dt) override;

  private:
    // Follows the owner; false once it is gone.
    bool Place();

    WorldToUi toUi_;
    float left_ = 0;  // seconds; 0 means no time limit
};

}  // namespace thornvale
