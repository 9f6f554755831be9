#pragma once
// The popups that hand out one reward: offline income, a level's reward, a won fight's loot, the hidden
// treasure, the flying reward's buff, the elixir offer, and the lost game. Each shows what the player
// gets, a confirm button ("Background/BtnConfirm") and, where the game offers one, a rewarded break
// ("Background/BtnWatchAds") that closes the popup at once and pays the larger reward only when watched
// to the end, on the map that was current at the click.
#include <functional>

#include "core/ResourceData.h"
#include "town/BuffConfig.h"
#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"

namespace thornvale {

// The common layout: a title, the reward text "ResBar", the bonus text "AdsBonusText" and the buttons.
class RewardPopup : public PopupBase {
  public:
    RewardPopup(const char* className, const char* titleKey, bool backdropCloses);

    Label* titleText = nullptr;
    Label* resBar = nullptr;
    Label* adsBonusText = nullptr;
    Button* confirmBtn = nullptr;
    Button* watchAdsBtn = nullptr;

  protected:
    // Shows the bonus button only while a break can be shown and the popup offers one.
    void ShowVideoButton(bool offered);
    void ShowResources(const ResourceData& res);
    virtual void OnConfirm() { Dismiss(); }
    virtual void OnWatchAds() {}
};

class PopupOfflineReward : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupOfflineReward";
    const char* ClassName() const override { return kClassName; }
    PopupOfflineReward();

    ResourceData res;

    // args: offline hours (double).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnDismiss() override;
    void OnWatchAds() override;

  private:
    bool paid_ = false;
};

// Opened for the first level whose reward is pending; closed only by its buttons (the window tells the
// shell when it has closed, so it may be offered again).
class PopupLevelUp : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupLevelUp";
    const char* ClassName() const override { return kClassName; }
    PopupLevelUp();

    int level = 0;

    // args: the level being rewarded (int).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnConfirm() override;
    void OnWatchAds() override;
};

class PopupWinningCombat : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupWinningCombat";
    const char* ClassName() const override { return kClassName; }
    PopupWinningCombat();

    ResourceData money;

    // args: the loot (ResourceData).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnConfirm() override;
    void OnWatchAds() override;
};

// The treasure is paid only after a rewarded break; confirming only closes.
class PopupHidenTreasure : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupHidenTreasure";
    const char* ClassName() const override { return kClassName; }
    PopupHidenTreasure();

    ResourceData res;

    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnWatchAds() override;
};

class PopupFlyingReward : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupFlyingReward";
    const char* ClassName() const override { return kClassName; }
    PopupFlyingReward();

    Label* descText = nullptr;
    Label* normalDurationText = nullptr;
    Label* withAdsDurationText = nullptr;
    BuffType buff = BuffType::X2Gold;

    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnConfirm() override;
    void OnWatchAds() override;
};

// Confirm keeps the offered share; "Background/BtnCancel" declines.
class PopupOfferElixir : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupOfferElixir";
    const char* ClassName() const override { return kClassName; }
    PopupOfferElixir();

    Label* descText = nullptr;
    Button* cancelBtn = nullptr;
    float rate = 0;

    // args: the offered share (float).
    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnConfirm() override;
};

// However it closes, the finished map is replaced by a new one.
class PopupLoseGame : public RewardPopup {
  public:
    static constexpr const char* kClassName = "PopupLoseGame";
    const char* ClassName() const override { return kClassName; }
    PopupLoseGame();

    void OnCreate(const PopupArgs& args) override;

  protected:
    void OnDismiss() override;
};

}  // namespace thornvale
