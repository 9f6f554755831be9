#pragma once
// The base of every view that shows game data: it rebuilds itself (SyncGameData) in its first frame,
// whenever it is shown again, and in every frame in which the logic marked the profile or the map as
// changed. Frames without changes cost nothing.
#include "ui/widgets/Widget.h"

namespace thornvale {

class GameDataObject : public Panel {
  public:
    using Panel::Panel;

    bool isFirstTimeUpdateData = false;
    bool inited = false;

    // Rebuilds the view from the game data; empty in the base.
    virtual void SyncGameData() {}

  protected:
    void Start() override;
    void OnEnable() override;
    // Subclasses that override it call this first.
    void Update(float dt) override;
};

}  // namespace thornvale
