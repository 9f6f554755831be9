/*
 * Implements the reward and offer popups on a shared panel with a confirm button and an optional
 * rewarded video. A popup computes its amounts in OnCreate, then calls ShowVideoButton, which
 * settles the layout that later lines may adjust. The video branches start the video and dismiss
 * the popup at once, so their callbacks work on copied values and look up the game state again
 * when they run. Where the payment happens differs: on dismissal for offline income, in the
 * confirm handler or the video callback for most of the others.
 */
#include "ui/PopupRewards.h"

#include <cmath>
#include <sstream>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/AnalyticsManager.h"
#include "town/TownData.h"
#include "ui/BuffIcon.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kRewardsPopupSize{460, 420};

// Uses the record's stream output, which gives the analytics events plain text rather than the
// formatted text shown on screen.
std::string ResourceText(const ResourceData& res) {
    std::ostringstream text;
    text << res;
    return text.str();
}

void LogVideo(const std::string& place, const std::string& reward) {
    AnalyticsManager::LogEvent("watch_video", {{"place", place}, {"reward", reward}});
}

// Extra shares paid for a video on top of the base amount. Without a config it is 0, which leaves
// just the base.
int OfflineBonusRate() {
    return ConfigsManager::commonConfig ? ConfigsManager::commonConfig->offline.watchAdsBonusRate : 0;
}

}  // namespace

RewardPopup::RewardPopup(const char* className, const char* titleKey, bool backdropCloses)
    : PopupBase(className) {
    if (backdropCloses) {
        layout::AddBlackSprite(*this);
    } else {
        // Dims like the backdrop but keeps taps from the game without closing the popup.
        Sprite& dim = layout::AddBlackSprite(*this);
        dim.SetName("Backdrop");
        dim.interactive = true;
        // Reaches 1500 units from the centre on each side, well past the panel, so that taps
        // around it are caught too.
        dim.hitArea = RectF{-1500, -1500, 3000, 3000};
    }
    Sprite& bg = layout::AddBackground(*this, kRewardsPopupSize);
    titleText = &layout::AddLabel(bg, "TitleText", {0, -kRewardsPopupSize.y / 2 + 44},
                                  {kRewardsPopupSize.x - 110, 46}, 28);
    titleText->SetKey(titleKey);
    resBar = &layout::AddLabel(bg, "ResBar", {0, -50}, {kRewardsPopupSize.x - 60, 80}, 26);
    adsBonusText = &layout::AddLabel(bg, "AdsBonusText", {0, 40}, {kRewardsPopupSize.x - 60, 44}, 20);
    confirmBtn = &layout::AddButton(bg, "BtnConfirm", {-110, kRewardsPopupSize.y / 2 - 60}, {190, 60},
                                    "popup_btn_confirm");
    watchAdsBtn = &layout::AddButton(bg, "BtnWatchAds", {110, kRewardsPopupSize.y / 2 - 60}, {190, 60},
                                     "popup_btn_watch_ads", true);
    confirmBtn->onClick.Add([this](Button&) { OnConfirm(); });
    watchAdsBtn->onClick.Add([this](Button&) { OnWatchAds(); });
}

// The button and its text appear together, and only if the popup offers a video and one is ready.
// Popups call this on opening because readiness can change between openings. It also sets the
// confirm button's x, so adjustments to that must come afterwards.
void RewardPopup::ShowVideoButton(bool offered) {
    const bool shown = offered && GameServices::IsRewardedVideoReady();
    watchAdsBtn->SetActive(shown);
    adsBonusText->SetActive(shown);
    // A lone confirm button sits in the middle.
    confirmBtn->localPosition.x = shown ? -110 : 0;
}

void RewardPopup::ShowResources(const ResourceData& res) {
    resBar->SetText(GUIUtils::FormatResource(res, false));
}

// ---- offline income ----

PopupOfflineReward::PopupOfflineReward() : RewardPopup(kClassName, "popup_offline_title", true) {}

void PopupOfflineReward::OnCreate(const PopupArgs& args) {
    const auto* hours = Arg<double>(args, 0);
    const auto town = TownData::Current();
    // Without a town or an hours argument of type double, the reward is empty.
    res = town && hours ? town->GetOfflineResources(*hours) : ResourceData{};
    // Cleared on creation so that the next dismissal pays the new amount.
    paid_ = false;
    ShowResources(res);
    // The text names the total factor: a bonus rate of 2 shows 3, the base plus two more shares.
    adsBonusText->SetText(Localization::Format("popup_offline_ads_bonus", {OfflineBonusRate() + 1}));
    ShowVideoButton(true);
}

// The base income is paid here, so confirming, tapping the backdrop and choosing the video all
// lead to it once they dismiss the popup. The flag is set before paying and stops a second
// payment.
void PopupOfflineReward::OnDismiss() {
    if (paid_) return;
    paid_ = true;
    if (const auto town = TownData::Current()) town->AddResource(res);
    MapData::modified = true;
}

void PopupOfflineReward::OnWatchAds() {
    // Holds the extra part alone, because Dismiss below pays the base. With 100 earned and rate 2,
    // dismissal adds 100 and the callback adds 200, 300 in all.
    const ResourceData bonus = res * static_cast<double>(OfflineBonusRate());
    GameServices::ShowRewardedVideo([bonus] {
        if (const auto town = TownData::Current()) town->AddResource(bonus);
        MapData::modified = true;
        LogVideo("offline", ResourceText(bonus));
    });
    Dismiss();
}

// ---- level-up reward ----

PopupLevelUp::PopupLevelUp() : RewardPopup(kClassName, "popup_level_up_title", false) {}

void PopupLevelUp::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<int>(args, 0);
    level = arg ? *arg : 0;
    // Levels count from 0 internally and from 1 on screen, so level 4 is announced as 5.
    titleText->SetText(Localization::Format("popup_level_up_title", {level + 1}));
    ShowResources(MapData::GetLevelUpReward(level));
    // Level-ups have their own bonus rate, separate from the offline one that other popups here
    // use.
    const int rate = ConfigsManager::commonConfig ? ConfigsManager::commonConfig->level.watchAdsBonusRate : 0;
    adsBonusText->SetText(Localization::Format("popup_offline_ads_bonus", {rate + 1}));
    AnalyticsManager::LogEvent("level_up", {{"level", static_cast<std::int64_t>(level)}});
    ShowVideoButton(true);
}

void PopupLevelUp::OnConfirm() {
    if (MapData::current) MapData::current->ReceiveLevelUpReward(false);
    Dismiss();
}

void PopupLevelUp::OnWatchAds() {
    const int shown = level;
    GameServices::ShowRewardedVideo([shown] {
        // Only the reward this popup showed, and only while it is still pending: the popup may have been
        // opened again and confirmed while the break ran.
        const auto& profile = GameData::Instance;
        // If this popup showed level 4 and the pending reward is now for level 5, the callback
        // pays nothing.
        if (!profile || !profile->level || !profile->level->HasReward() || profile->level->rewared != shown)
            return;
        if (MapData::current) MapData::current->ReceiveLevelUpReward(true);
    });
    Dismiss();
}

// ---- combat victory ----

PopupWinningCombat::PopupWinningCombat() : RewardPopup(kClassName, "popup_winning_combat_title", true) {}

void PopupWinningCombat::OnCreate(const PopupArgs& args) {
    const auto* loot = Arg<ResourceData>(args, 0);
    money = loot ? *loot : ResourceData{};
    ShowResources(money);
    adsBonusText->SetText(Localization::Format("popup_offline_ads_bonus", {OfflineBonusRate() + 1}));
    ShowVideoButton(true);
}

void PopupWinningCombat::OnConfirm() {
    if (const auto town = TownData::Current()) town->AddResource(money);
    MapData::modified = true;
    Dismiss();
}

void PopupWinningCombat::OnWatchAds() {
    // Holds base and bonus together, since this branch does not pass through OnConfirm. With loot
    // of 100 and rate 2, confirming adds 100 and the video adds 300.
    const ResourceData reward = money * (static_cast<double>(OfflineBonusRate()) + 1.0);
    GameServices::ShowRewardedVideo([reward] {
        if (const auto town = TownData::Current()) town->AddResource(reward);
        MapData::modified = true;
        LogVideo("winning_combat", ResourceText(reward));
    });
    Dismiss();
}

// ---- hidden treasure ----

PopupHidenTreasure::PopupHidenTreasure() : RewardPopup(kClassName, "popup_hiden_treasure_title", true) {
    adsBonusText->SetKey("popup_hiden_treasure_desc");
}

void PopupHidenTreasure::OnCreate(const PopupArgs&) {
    const auto town = TownData::Current();
    res = town ? town->GetHidenTreasureResources() : ResourceData{};
    ShowResources(res);
    ShowVideoButton(true);
    // Here the text describes the treasure instead of a bonus, so it must stay visible without a
    // video. This has to follow ShowVideoButton, which would hide it again.
    adsBonusText->SetActive(true);
}

void PopupHidenTreasure::OnWatchAds() {
    // Copied before the popup is dismissed, so the event reports the amount that was on display.
    const std::string shown = ResourceText(res);
    GameServices::ShowRewardedVideo([shown] {
        const auto town = TownData::Current();
        if (!town) return;
        town->ReceiveHidenTreasureResource();
        MapData::modified = true;
        LogVideo("hiden_treasure", shown);
    });
    Dismiss();
}

// ---- flying reward ----

PopupFlyingReward::PopupFlyingReward() : RewardPopup(kClassName, "popup_flying_reward_title", true) {
    Node& bg = *Background();
    // The reward is a timed buff rather than resources, so the resource line gives way to the
    // description and two durations.
    resBar->SetActive(false);
    descText = &layout::AddLabel(bg, "DescText", {0, -70}, {kRewardsPopupSize.x - 60, 60}, 24);
    normalDurationText = &layout::AddLabel(bg, "NormalDurationText", {-110, 90}, {190, 36}, 22);
    withAdsDurationText = &layout::AddLabel(bg, "WithAdsDurationText", {110, 90}, {190, 36}, 22);
}

void PopupFlyingReward::OnCreate(const PopupArgs&) {
    const auto& profile = GameData::Instance;
    // None when there is no profile or no flying reward; the description key is then built from
    // that type's name.
    buff = profile && profile->flyingReward ? profile->flyingReward->GetBuffType() : BuffType::None;
    descText->SetText(Localization::Get("popup_flying_reward_" + BuffIcon::TypeName(buff)));
    const auto& common = ConfigsManager::commonConfig;
    normalDurationText->SetText(common ? GUIUtils::FormatDuration(common->flyingReward.buffDuration) : "");
    withAdsDurationText->SetText(common ? GUIUtils::FormatDuration(common->flyingReward.buffDurationWithAds)
                                        : "");
    ShowVideoButton(true);
    // Both lines read what ShowVideoButton has just decided. With a video, the normal duration
    // sits at -110 above the confirm button; without one, it moves to 0 with it and the longer
    // duration is hidden.
    withAdsDurationText->SetActive(watchAdsBtn->ActiveSelf());
    normalDurationText->localPosition.x = confirmBtn->localPosition.x;
}

void PopupFlyingReward::OnConfirm() {
    if (GameData::Instance) GameData::Instance->ReceiveFlyingReward(false);
    Dismiss();
}

void PopupFlyingReward::OnWatchAds() {
    const std::string name = BuffIcon::TypeName(buff);
    GameServices::ShowRewardedVideo([name] {
        if (!GameData::Instance) return;
        GameData::Instance->ReceiveFlyingReward(true);
        LogVideo("flying_reward", name);
    });
    Dismiss();
}

// ---- elixir offer ----

PopupOfferElixir::PopupOfferElixir() : RewardPopup(kClassName, "popup_offer_elixir_title", false) {
    Node& bg = *Background();
    resBar->SetActive(false);
    descText = &layout::AddLabel(bg, "DescText", {0, -30}, {kRewardsPopupSize.x - 60, 140}, 22);
    // Takes the place of the video button, which this popup keeps hidden.
    cancelBtn = &layout::AddButton(bg, "BtnCancel", {110, kRewardsPopupSize.y / 2 - 60}, {190, 60},
                                   "popup_btn_cancel", true);
    cancelBtn->onClick.Add([this](Button&) { Dismiss(); });
}

void PopupOfferElixir::OnCreate(const PopupArgs& args) {
    const auto* offered = Arg<float>(args, 0);
    rate = offered ? *offered : 0.0f;
    // The share is cut to whole percent, not rounded: 0.255 is shown as 25.
    descText->SetText(
        Localization::Format("popup_offer_elixir_desc", {100, static_cast<int>(std::trunc(rate * 100.0f))}));
    ShowVideoButton(false);
    // ShowVideoButton(false) has centred the confirm button; it goes back to the left to make room
    // for cancel.
    confirmBtn->localPosition.x = -110;
}

void PopupOfferElixir::OnConfirm() {
    // The record's own act: it keeps the share only while the offer still stands.
    if (MapData::current && MapData::current->offerElixir) {
        MapData::current->offerElixir->Accept();
    }
    Dismiss();
}

// ---- lost game ----

PopupLoseGame::PopupLoseGame() : RewardPopup(kClassName, "popup_lose_game_title", true) {
    // The resource line is reused for the description, as no amount is shown here.
    resBar->SetKey("popup_lose_game_desc");
}

void PopupLoseGame::OnCreate(const PopupArgs&) {
    ShowVideoButton(false);
}

void PopupLoseGame::OnDismiss() {
    // Runs on dismissal rather than in a button handler, so closing by the backdrop has the same
    // effect as confirming.
    GameServices::InitFactory();
}

}  // namespace thornvale
