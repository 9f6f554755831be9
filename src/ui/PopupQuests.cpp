/*
 * Lists the town's quests as rows that can lead to a building slot or claim a reward.
 * PopupQuestsManager fetches the quests in SyncGameData and hands one to each visible row, which
 * turns it into texts and button states. A row keeps a reference to its popup, so Go can close it
 * and Claim can refresh the whole list. Rows belong to positions rather than quests, so a row's
 * quest may change with a refresh.
 */
#include "ui/PopupQuests.h"

#include "core/ConfigsManager.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/PopupNoticeMsg.h"
#include "ui/widgets/Localization.h"
#include "units/BuildingConfig.h"

namespace thornvale {

namespace {

constexpr Vector2 kQuestsPopupSize{500, 760};
constexpr Vector2 kQuestRowSize{440, 130};

// Empty for a negative or too large index and for an empty slot, so SetData can pass -1 when a
// quest has no config.
std::string SlotBuildingName(int slot) {
    const auto& slots = ConfigsManager::buildingSlots;
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)])
        return {};
    return GUIUtils::GetBuildingDisplayName(slots[static_cast<std::size_t>(slot)]->name);
}

}  // namespace

UIQuestItem::UIQuestItem(std::string name, PopupQuestsManager& popup)
    : Widget(std::move(name)), popup_(popup) {
    size = kQuestRowSize;
    auto& card = Add<Sprite>("Bg");
    card.spriteName = "ui/panel_inset";
    card.type = Sprite::Type::Sliced;
    card.border = {12, 12, 12, 12};
    card.size = kQuestRowSize;
    auto& icon = Add<Sprite>("Icon");
    icon.spriteName = "icons/quest";
    icon.size = {40, 40};
    icon.depth = 1;
    icon.localPosition = {-kQuestRowSize.x / 2 + 34, -24};
    descText =
        &layout::AddLabel(*this, "DescText", {-20, -30}, {kQuestRowSize.x - 180, 56}, 19, HAlign::Left);
    descText->color = colors::kInk;
    progressText = &layout::AddLabel(*this, "ProgressText", {-kQuestRowSize.x / 2 + 34, 20}, {60, 28}, 18);
    progressText->color = colors::kInk;
    rewardsText = &layout::AddLabel(*this, "RewardsText", {-90, 34}, {80, 26}, 16, HAlign::Left);
    rewardsText->color = colors::kInk;
    rewardsText->SetKey("quest_rewards_lbl");
    resbar = &layout::AddLabel(*this, "ResBar", {40, 34}, {200, 26}, 18, HAlign::Left);
    resbar->color = colors::kInk;
    goBtn = &layout::AddButton(*this, "GoBtn", {kQuestRowSize.x / 2 - 62, -6}, {100, 48}, "quest_btn_go");
    claimBtn = &layout::AddButton(*this, "ClaimBtn", {kQuestRowSize.x / 2 - 62, -6}, {100, 48},
                                  "quest_btn_claim", true);
    goBtn->onClick.Add([this](Button&) { Go(); });
    claimBtn->onClick.Add([this](Button&) { Claim(); });
}

void UIQuestItem::SetData(std::shared_ptr<QuestData> quest) {
    // Stored before the null check, so that a row given no quest also drops its old one and its
    // buttons find nothing to act on. The texts are left as they were.
    data = std::move(quest);
    if (!data) return;
    const auto config = data->Config();
    const bool done = data->IsDone();
    const bool finished = data->IsFinished();
    const int requirement = config ? config->GetRequirement(data->level) : 0;
    // Progress 3 with requirement 5 reads "3/5"; a done quest shows the localized word instead of
    // the numbers.
    progressText->SetText(done ? Localization::Get("Done")
                               : std::to_string(data->progress) + "/" + std::to_string(requirement));
    using Type = QuestConfig::QuestType;
    // Without a config the row falls back to the unlock text, with an empty building name and
    // requirement 0.
    const Type type = config ? config->type : Type::UnlockBuilding;
    const int slot = config ? config->building : -1;
    switch (type) {
        case Type::UnlockBuilding:
            descText->SetText(
                Localization::Format("quest_desc_UnlockBuilding", {SlotBuildingName(slot), requirement}));
            break;
        // The upgrade item is derived from the quest's name, while the building comes from the
        // config's slot.
        case Type::UpgradeBuilding:
            descText->SetText(Localization::Format(
                "quest_desc_UpgradeBuilding",
                {GUIUtils::GetBuildingUpgradeItem(data->name), SlotBuildingName(slot), requirement}));
            break;
        // Both the unit and its level are derived from the quest's name, so renaming such a quest
        // changes this text.
        case Type::HireUnit:
            descText->SetText(Localization::Format(
                "quest_desc_HireUnit",
                {requirement, GUIUtils::GetUnitDisplayName(QuestConfig::GetUnitName(data->name)),
                 QuestConfig::GetUnitLevel(data->name)}));
            break;
    }
    resbar->SetText(config ? GUIUtils::FormatResource(config->GetRewards(data->level), false)
                           : std::string());
    // The two buttons share one position, so their conditions must exclude each other. A finished
    // quest shows claim, an unfinished one shows go, and a done quest shows neither.
    claimBtn->SetActive(finished && !done);
    goBtn->SetActive(!finished && !done);
}

void UIQuestItem::Go() {
    const auto config = data ? data->Config() : nullptr;
    if (!config) return;
    const auto& slots = ConfigsManager::buildingSlots;
    const int slot = config->building;
    // An unusable slot leaves the list open, since there is no place to show.
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size() || !slots[static_cast<std::size_t>(slot)])
        return;
    if (GameServices::camera)
        GameServices::camera->TweenCameraFocusToPoint(slots[static_cast<std::size_t>(slot)]->position, 0);
    // The list closes even when no camera is set.
    popup_.Dismiss();
}

void UIQuestItem::Claim() {
    const auto town = TownData::Current();
    if (!town || !data || town->CanClaimQuest(data->name)) return;
    town->ClaimQuest(data->name);
    // Refreshes the whole list, as claiming can change which quests are in it and their order.
    // This row may hold another quest afterwards.
    popup_.SyncGameData();
}

PopupQuestsManager::PopupQuestsManager() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kQuestsPopupSize);
    layout::AddLabel(bg, "TitleText", {0, -kQuestsPopupSize.y / 2 + 44}, {kQuestsPopupSize.x - 110, 46}, 28)
        .SetKey("popup_quests_title");
    scrollView = &bg.Add<ScrollView>("ScrollView");
    scrollView->size = {kQuestRowSize.x + 20, kQuestsPopupSize.y - 120};
    scrollView->localPosition = {0, 30};
    grid = &scrollView->Content().Add<Grid>("Grid");
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellWidth = kQuestRowSize.x;
    // Rows of 130 stand 140 apart, which leaves a gap of 10.
    grid->cellHeight = kQuestRowSize.y + 10;
    // The content starts at the view's top-left corner.
    grid->localPosition = {scrollView->size.x / 2, kQuestRowSize.y / 2 + 6};
}

void PopupQuestsManager::OnCreate(const PopupArgs&) {
    SyncGameData();
}

void PopupQuestsManager::SyncGameData() {
    const auto town = TownData::Current();
    const std::vector<std::shared_ptr<QuestData>> quests =
        town ? town->GetQuestList() : std::vector<std::shared_ptr<QuestData>>{};
    // Rows are added when the list grows and are not removed when it shrinks. Each is named by its
    // index, counted before it is added.
    while (items.size() < quests.size())
        items.push_back(&grid->Add<UIQuestItem>(std::to_string(items.size()), *this));
    // With five rows and three quests, rows 3 and 4 are hidden and keep their last data until they
    // are needed again.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetActive(i < quests.size());
        if (i < quests.size()) items[i]->SetData(quests[i]);
    }
    grid->Reposition();
}

void PopupQuestsManager::OnDismiss() {
    // Undoes any scrolling, so the list does not keep its old position after closing.
    scrollView->ResetPosition();
}

}  // namespace thornvale
