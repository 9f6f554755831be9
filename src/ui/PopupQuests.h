#pragma once
// The quest list: the quests of the current map that are not done, those waiting to be claimed first.
// Row `i` is "Background/ScrollView/Content/<i>" with "ClaimBtn" (a finished quest) or "GoBtn" (moves
// the camera to the quest's building slot and closes the list).
#include <memory>
#include <vector>

#include "town/QuestData.h"
#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/ScrollView.h"

namespace thornvale {

class PopupQuestsManager;

class UIQuestItem : public Widget {
  public:
    UIQuestItem(std::string name, PopupQuestsManager& popup);

    Button* goBtn = nullptr;
    Button* claimBtn = nullptr;
    Label* progressText = nullptr;
    Label* descText = nullptr;
    Label* rewardsText = nullptr;
    Label* resbar = nullptr;
    std::shared_ptr<QuestData> data;

    void SetData(std::shared_ptr<QuestData> quest);

  private:
    void Go();
    void Claim();
    PopupQuestsManager& popup_;
};

class PopupQuestsManager : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupQuestsManager";
    const char* ClassName() const override { return kClassName; }

    PopupQuestsManager();

    ScrollView* scrollView = nullptr;
    Grid* grid = nullptr;
    std::vector<UIQuestItem*> items;

    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void OnDismiss() override;
};

}  // namespace thornvale
