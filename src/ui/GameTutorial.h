#pragma once
// The tutorial in the window: once the first location's map has loaded and the player has steps left,
// it puts the tutorial's overlay over the UI and runs the step machine in every frame's views stage,
// after the UI. Scene objects are found in the map's scene by name path; "Map/Town/Units/<name>" is
// the unit of that name the tutorial holds still, else the newest one.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/FrameLoop.h"
#include "shell/PopupOpener.h"
#include "tutorial/TutorialManager.h"
#include "ui/TutorialOverlay.h"

namespace thornvale {

class GameWindow;
class UnitData;

class GameTutorial {
  public:
    // Adds its frame step to `loop` after the window's own.
    GameTutorial(GameWindow& window, FrameLoop& loop);
    ~GameTutorial();
    GameTutorial(const GameTutorial&) = delete;
    GameTutorial& operator=(const GameTutorial&) = delete;

    // One frame of the views: starts the driver on the tutorial's map, stops it on another.
    void Frame(float dt);
    TutorialManager* Driver() { return driver_.get(); }

  private:
    std::optional<Vector3> Find(const std::string& path) const;
    // The unit a "Map/Town/Units/<name>" path names, or null.
    std::shared_ptr<UnitData> FindUnit(const std::string& path) const;
    // The slot of the building the step's masked hand points at, if it points at one.
    std::optional<int> MaskedBuildingSlot() const;
    // The unit the step's masked hand points at, if it points at one.
    std::shared_ptr<UnitData> MaskedUnit() const;
    void Stop();

    GameWindow& window_;
    FrameLoop& loop_;
    int step_ = 0;
    std::unique_ptr<UiTutorialView> view_;
    std::unique_ptr<TutorialManager> driver_;
    std::string map_;                  // the map the driver runs on
    std::function<bool()> popupOpen_;  // the window's own answer, given back when the tutorial goes
    NamedPopupOpener openPopup_;       // the window's opener of the map's popups, likewise
};

}  // namespace thornvale
