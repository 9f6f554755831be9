/*
 * Lists the configured gifts and redraws them from the profile on every update while the popup is
 * open. PopupDailyReward keeps one item per gift and calls SetDay on each; SetDay compares the
 * item's day with the profile's next day to choose its look. A claim only asks GameData for the
 * reward, and the next redraw shows the result. SetDay must therefore give the same picture when
 * repeated with the same data.
 */
#include "ui/PopupDailyReward.h"

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kDailyRewardPopupSize{460, 640};
constexpr Vector2 kCell{124, 150};
constexpr Vector2 kDay{110, 140};

}  // namespace

DailyRewardItem::DailyRewardItem(std::string name) : Widget(std::move(name)) {
    size = kDay;
    daySprite = &Add<Sprite>("DaySprite");
    daySprite->spriteName = "ui/daily_reward_bar";
    daySprite->type = Sprite::Type::Sliced;
    daySprite->border = {14, 14, 14, 14};
    daySprite->size = kDay;
    dayLabel = &layout::AddLabel(*this, "DayLabel", {0, -50}, {kDay.x - 10, 30}, 20);
    auto& coin = Add<Sprite>("CoinIcon");
    coin.spriteName = "icons/coin";
    coin.size = {32, 32};
    coin.depth = 2;
    coin.localPosition = {0, -12};
    moneyLabel = &layout::AddLabel(*this, "MoneyLabel", {0, 22}, {kDay.x - 10, 28}, 20);
    auto& mark = Add<Sprite>("ReceivedObj");
    mark.spriteName = "ui/received_mark";
    mark.size = {44, 44};
    mark.depth = 3;
    mark.localPosition = {30, -30};
    receivedObj = &mark;
    receiveBtn = &layout::AddButton(*this, "ReceiveBtn", {0, 52}, {100, 40}, "daily_reward_claim");
    receiveBtn->onClick.Add([](Button&) {
        if (GameData::Instance) GameData::Instance->ReceiveDailyReward();
    });
}

// Needs a loaded common config and a day, counted from 0, that is below the number of rewards;
// SyncGameData ensures both.
void DailyRewardItem::SetDay(int day, bool last) {
    const auto& profile = GameData::Instance;
    const auto& rewards = ConfigsManager::commonConfig->dailyRewards;
    dayLabel->SetText(Localization::Format("daily_reward_day_lbl", {day + 1}));
    moneyLabel->SetText("+" + GUIUtils::FormatMoney(rewards[static_cast<std::size_t>(day)].coin));
    if (last) {
        daySprite->spriteName = "ui/daily_reward_bar_last";
        // The original width is remembered once, since on the next call size.x already holds the
        // widened value.
        if (firstWidth_ < 0) firstWidth_ = daySprite->size.x;
        daySprite->size.x = PopupDailyReward::kLastRowWidth;
        // Moves the centre right by half the added width, (383 - 110) / 2 = 136.5, so a centred
        // sprite keeps its left edge at -55.
        daySprite->localPosition = {(PopupDailyReward::kLastRowWidth - firstWidth_) / 2, 0};
    }
    // Without a profile or its reward record, day 0 counts as next and nothing as claimed.
    const int next = profile && profile->dailyReward ? profile->dailyReward->day : 0;
    const bool claimed = day < next;
    receivedObj->SetActive(claimed);
    daySprite->color = claimed ? Color::Hex(0x9A9A9A) : colors::kWhite;
    // With next at 2, days 0 and 1 are marked as claimed and only day 2 can get the button, once
    // nextDate is reached.
    receiveBtn->SetActive(day == next && profile && profile->dailyReward &&
                          GameData::Now() >= profile->dailyReward->nextDate);
}

PopupDailyReward::PopupDailyReward() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kDailyRewardPopupSize);
    layout::AddLabel(bg, "TitleText", {0, -kDailyRewardPopupSize.y / 2 + 44},
                     {kDailyRewardPopupSize.x - 110, 46}, 28)
        .SetKey("popup_daily_reward_title");
    containers = &bg.Add<Grid>("Containers");
    containers->cellWidth = kCell.x;
    containers->cellHeight = kCell.y;
    containers->maxPerLine = 3;
    containers->localPosition = {-kCell.x, -kDailyRewardPopupSize.y / 2 + 170};
}

void PopupDailyReward::OnCreate(const PopupArgs&) {
    SyncGameData();
}

void PopupDailyReward::SyncGameData() {
    if (!ConfigsManager::commonConfig) return;
    const std::size_t count = ConfigsManager::commonConfig->dailyRewards.size();
    // Items are added but not removed: if the config shrinks, the loop below hides the surplus
    // ones and they can be used again later.
    while (items.size() < count)
        items.push_back(&containers->Add<DailyRewardItem>("Day" + std::to_string(items.size())));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetActive(i < count);
        if (i < count) items[i]->SetDay(static_cast<int>(i), i + 1 == count);
    }
    containers->Reposition();
}

void PopupDailyReward::Update(float dt) {
    PopupBase::Update(dt);
    if (!destroyed) SyncGameData();
}

}  // namespace thornvale
