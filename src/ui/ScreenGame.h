#pragma once
// The game screen: the heads-up display over the map. The player's coins, the town's food, gold and
// elixir, the map's name, level and experience (or the level-up button), the day or night with its
// progress, the days left before a town in deficit is lost, the lucky spin's regeneration, running
// buffs, and the buttons that open the game's popups. It is also the layer of the short-lived marks
// that follow the world (floating money and numbers, speech bubbles) and converts world points to UI
// points for every view that places UI over the map.
//
// Coins, name, resources and the pulses refresh on frames in which the data changed; the level, the
// day clock and the lucky spin follow the clock every frame. While no map is current (loading) the
// map's parts keep what they showed.
#include <functional>
#include <string>

#include "core/Money.h"
#include "core/Vector3.h"
#include "ui/BuffIcon.h"
#include "ui/BuildingUpgradeGroup.h"
#include "ui/HidenTreasureBtn.h"
#include "ui/ScreenBase.h"
#include "ui/UIResourceBar.h"
#include "ui/WorldMarks.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/NodeTweens.h"
#include "ui/widgets/ProgressBar.h"

namespace thornvale {

// Where the map camera shows a world point, in window pixels (the space the UI tree is placed in).
using ViewProjection = std::function<Vector2(Vector3)>;

class ScreenGame : public ScreenBase {
  public:
    static constexpr const char* kName = "Game";

    ScreenGame();
    ~ScreenGame() override;

    // The screen, while one exists.
    static ScreenGame* Instance;

    // The map camera's projection; none puts every world point at the screen's origin.
    ViewProjection viewProjection;
    // Run after the level-up button raised the level: opens the level-up reward when one is due.
    std::function<void()> checkLevelUpReward;

    UIResourceBar* resourcesBar = nullptr;
    Label* locationText = nullptr;
    Label* loseCountText = nullptr;
    Label* coinText = nullptr;
    Sprite* luckySpinCooldown = nullptr;
    Node* medalBtn = nullptr;
    ProgressBar* levelBar = nullptr;
    Label* levelText = nullptr;
    Label* expText = nullptr;
    Label* dayText = nullptr;
    ProgressBar* dayProgress = nullptr;
    Button* levelUpBtn = nullptr;
    TweenScale* mapBtnTween = nullptr;
    TweenScale* questBtnTween = nullptr;
    BuffIconsGroup* buffIcons = nullptr;
    HidenTreasureBtn* treasureBtn = nullptr;
    // The slide-in upgrade panel of the market and the workshops (`Show(true, slot)` opens it).
    BuildingUpgradeGroup* upgradeGrp = nullptr;

    void SyncGameData() override;

    // The UI point (this screen's local units) of a world point.
    Vector2 GetUIPosByWorldPos(Vector3 worldPos) const;
    // "+1.5k$" rising from a world point.
    FloatingText& CreateMoneyUpText(const Money& money, Vector3 pos);
    // "+12" (or "-12") rising from a world point, in `clor`.
    FloatingText& CreateUIText(int value, Vector3 pos, Color clor);
    // A speech bubble over `owner` for `duration` seconds (0: until the owner goes).
    TalkPopup& CreateTalkPopup(std::string text, WorldAnchor owner, float duration);

    // The buttons' actions.
    void OnWorldMapClick();
    void OnStaffClick();
    void OnCombatantsClick();
    void OnMapNameClick();
    void OnLevelUpClick();

  protected:
    void Update(float dt) override;

  private:
    void UpdateLevel();
    void UpdateDay();
    void UpdateLuckySpin();
    static void SetPulse(TweenScale& tween, bool on);

    Node* marks_ = nullptr;  // floating texts and bubbles, under the HUD's widgets
};

}  // namespace thornvale
