/*
 * Shows the medals held in the profile as a grid of icons and lets one of them be activated in a
 * second popup. A tap hands over just the medal's name, and both popups read the profile again
 * when they refresh, so neither relies on a stored quantity. The list refills its existing icons
 * in SyncGameData, while the activation popup also refreshes during Update. MedalIcon serves both,
 * as a button in the list and as a plain picture in the activation popup.
 */
#include "ui/PopupMedals.h"

#include "core/GameData.h"
#include "ui/GUIManager.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kListSize{480, 480};
constexpr Vector2 kActiveSize{420, 460};
constexpr Vector2 kIcon{120, 140};

// Null without a profile or when the medal is not found, so callers test the result before using
// it.
MedalData* HeldMedal(const std::string& name) {
    return GameData::Instance ? GameData::Instance->GetMedal(name) : nullptr;
}

}  // namespace

MedalIcon::MedalIcon(std::string name) : Button(std::move(name)) {
    size = kIcon;
    silent = false;
    spriteName = "ui/panel_inset";
    type = Sprite::Type::Sliced;
    border = {12, 12, 12, 12};
    iconSprite = &Add<Sprite>("IconSprite");
    iconSprite->size = {64, 64};
    iconSprite->depth = 1;
    iconSprite->localPosition = {0, -18};
    quantityText = &layout::AddLabel(*this, "QuantityText", {30, 22}, {60, 28}, 20);
    quantityText->color = colors::kInk;
    nameText = &layout::AddLabel(*this, "NameText", {0, 50}, {kIcon.x - 8, 28}, 16);
    nameText->color = colors::kInk;
}

void MedalIcon::SetData(const MedalData& data) {
    medal = data.name;
    iconSprite->spriteName = "icons/" + data.name;
    quantityText->SetText("x" + std::to_string(data.quantity));
    if (nameText) nameText->SetText(Localization::Get("medal_name_" + data.name));
}

PopupMedalsList::PopupMedalsList() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kListSize);
    layout::AddLabel(bg, "TitleText", {0, -kListSize.y / 2 + 44}, {kListSize.x - 110, 46}, 28)
        .SetKey("popup_medals_title");
    containers = &bg.Add<Grid>("Containers");
    containers->cellWidth = kIcon.x + 16;
    containers->cellHeight = kIcon.y + 16;
    containers->maxPerLine = 3;
    // Three columns of 120 + 16 = 136 are centred by starting one column left of the middle,
    // giving centres at -136, 0 and 136.
    containers->localPosition = {-(kIcon.x + 16), -kListSize.y / 2 + 110 + kIcon.y / 2};
}

void PopupMedalsList::OnCreate(const PopupArgs&) {
    SyncGameData();
}

void PopupMedalsList::SyncGameData() {
    const auto& profile = GameData::Instance;
    std::size_t shown = 0;
    if (profile)
        for (const MedalData& held : profile->medals) {
            // A skipped entry does not advance `shown`, so quantities 2, 0, 1 fill icons 0 and 1
            // without a gap.
            if (held.quantity <= 0) continue;
            if (shown == items.size()) {
                MedalIcon& icon = containers->Add<MedalIcon>(std::to_string(items.size()));
                // The medal is read from the icon at tap time, because a later refresh may give
                // the same icon another medal.
                icon.onClick.Add([&icon](Button&) {
                    if (GUIManager::instance)
                        GUIManager::instance->CreatePopup<PopupActiveMedal>({icon.medal});
                });
                items.push_back(&icon);
            }
            items[shown]->SetActive(true);
            items[shown]->SetData(held);
            ++shown;
        }
    // Icons left over from a longer list are hidden and kept for reuse.
    for (std::size_t i = shown; i < items.size(); ++i) items[i]->SetActive(false);
    containers->Reposition();
}

PopupActiveMedal::PopupActiveMedal() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kActiveSize);
    medalIcon = &bg.Add<MedalIcon>("MedalIcon");
    medalIcon->localPosition = {0, -kActiveSize.y / 2 + 120};
    medalIcon->interactive = false;
    buffInfoText = &layout::AddLabel(bg, "BuffInfoText", {0, 40}, {kActiveSize.x - 60, 90}, 22);
    buffInfoText->color = colors::kInk;
    activeBtn =
        &layout::AddButton(bg, "ActiveBtn", {0, kActiveSize.y / 2 - 60}, {200, 60}, "medal_btn_active");
    activeBtn->onClick.Add([this](Button&) { Activate(); });
}

void PopupActiveMedal::OnCreate(const PopupArgs& args) {
    // The first argument may be either type; if it is neither, `medal` keeps its value.
    if (const auto* name = Arg<std::string>(args, 0)) medal = *name;
    if (const auto* data = Arg<MedalData>(args, 0)) medal = data->name;
    SyncGameData();
}

void PopupActiveMedal::SyncGameData() {
    const MedalData* held = HeldMedal(medal);
    // A medal no longer held is still drawn by name, with quantity "x0".
    medalIcon->SetData(held ? *held : MedalData{medal, 0});
    buffInfoText->SetText(Localization::Get("medal_desc_" + medal));
    activeBtn->SetActive(held != nullptr);
    activeBtn->isEnabled = held && !held->CanActive() && !destroyed;
}

void PopupActiveMedal::Update(float dt) {
    PopupBase::Update(dt);
    // The base update may have ended the popup, hence the check before touching its widgets.
    if (!destroyed) SyncGameData();
}

void PopupActiveMedal::Activate() {
    MedalData* held = HeldMedal(medal);
    if (!held || held->CanActive()) return;
    held->Active();
    SyncGameData();
}

}  // namespace thornvale
