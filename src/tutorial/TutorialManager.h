#pragma once
// The tutorial's driver: starts each configured step (unit locks, an added unit, the day clock, locked
// slots, camera, hand, mask, message, sound), tests its completion every frame and moves on. The
// player's progress is the profile's step index, so a new session resumes at the step it left.
#include <memory>
#include <optional>

#include "platform/Json.h"
#include "tutorial/TutorialConfig.h"
#include "tutorial/TutorialView.h"

namespace thornvale {

class TutorialManager {
  public:
    TutorialManager(std::shared_ptr<const TutorialConfig> config, TutorialView& view);
    ~TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // The running driver, if any.
    static TutorialManager* instance;

    // Steps below this index play themselves (0: never).
    int autoFinishIndex = 0;
    // Seconds since the last step completed.
    float duration = 0;

    // Starts the step `index` (the first call resumes at the enclosing step of a sub-step instead).
    void SetTutorialIndex(int index);
    // One frame of `dt` seconds: the clock, auto-play, then the completion test.
    void Frame(float dt);
    void UpdateTutorial(bool init);

    int Index() const { return index_; }
    // The step being played, or null.
    const TutorialConfig::TutorialStepConfig* Step() const;
    // Switched off: every step is done.
    bool Finished() const { return finished_; }

    // The comparison a data condition uses: -1, 0 or 1 for `a` against `b`. Nothing and text that is no
    // whole number count as 0; a money value compares by its amount.
    static int CompareObjects(const std::optional<Json>& a, int b);

  private:
    float Zoom(const TutorialConfig::TutorialStepConfig& step) const;
    void RunStartActions(const TutorialConfig::TutorialStepConfig& step);
    void AddTutorialUnit(const TutorialConfig::AddUnitConfig& add);
    bool IsComplete(const TutorialConfig::TutorialStepConfig& step);
    void AutoPlay(const TutorialConfig::TutorialStepConfig& step);
    void SwitchOff();

    std::shared_ptr<const TutorialConfig> config_;
    TutorialView& view_;
    int index_ = -1;
    bool initialised_ = false;
    bool finished_ = false;
    bool targetFound_ = false;
    bool handTargetFound_ = false;
    float clock_ = 0;               // seconds the driver has run
    float lastAutoAction_ = -1e9f;  // on that clock
};

}  // namespace thornvale
