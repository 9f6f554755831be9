#pragma once
// The daily gifts: one row per configured day ("Background/Containers/Day<i>"), the days already
// claimed greyed with their mark, and a claim button ("…/Day<i>/ReceiveBtn") on the next day's row once
// its time has come. The popup stays open after a claim.
#include <vector>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class DailyRewardItem : public Widget {
  public:
    explicit DailyRewardItem(std::string name);

    Sprite* daySprite = nullptr;
    Label* dayLabel = nullptr;
    Label* moneyLabel = nullptr;
    Node* receivedObj = nullptr;
    Button* receiveBtn = nullptr;

    // Shows gift `day` against the profile's progress; `last` widens the row to the whole line.
    void SetDay(int day, bool last);

  private:
    float firstWidth_ = -1;
};

class PopupDailyReward : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupDailyReward";
    const char* ClassName() const override { return kClassName; }
    static constexpr float kLastRowWidth = 383;

    PopupDailyReward();

    Grid* containers = nullptr;
    std::vector<DailyRewardItem*> items;

    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    // The claim button appears at midnight without any change of data.
    void Update(float dt) override;
};

}  // namespace thornvale
