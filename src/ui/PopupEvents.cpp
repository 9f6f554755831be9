/*
 * Presents an event in two steps: PopupEventActive offers its options and records the choice, and
 * PopupEventResult shows the outcome and applies it on closing. Both take an issue index and
 * combine two sources, the issue in the profile and the config of that index for the current map.
 * Both also need the profile to list the issue; otherwise their texts stay empty. The choice links
 * the two popups, as the result popup reads the option stored in the issue.
 */
#include "ui/PopupEvents.h"

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "meta/EventConfig.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"

namespace thornvale {

namespace {

constexpr Vector2 kEventsPopupSize{480, 700};
constexpr float kRowWidth = 420;

std::shared_ptr<EventConfig> IssueConfig(int index) {
    if (!MapData::current) return nullptr;
    return ConfigsManager::GetEventConfig(MapData::current->name, index);
}

// The result points into the profile's own list, so use it at once and do not keep it across
// changes to that list.
const EventData::IssueData* FindIssue(int index) {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->eventData) return nullptr;
    for (const auto& issue : profile->eventData->crIssues)
        if (issue.issue == index) return &issue;
    return nullptr;
}

Label& AddRowText(Node& table, std::string name, float height, float fontSize) {
    Label& label = layout::AddLabel(table, std::move(name), {0, 0}, {kRowWidth, height}, fontSize);
    // A top-left pivot lets the rows hang from the table's left edge, which the popups place at
    // half a row width left of the centre.
    label.pivot = {0, 0};
    label.color = colors::kInk;
    return label;
}

// Gains and losses both: "Gold: 20, -Food: 5".
std::string RewardsText(const ResourceData& rewards) {
    const std::string gains = GUIUtils::FormatResource(rewards, false);
    const std::string losses = GUIUtils::FormatResource(rewards * -1.0, true);
    // The comma is added only when both parts have text, so gains alone or losses alone appear
    // without a separator.
    return gains.empty() || losses.empty() ? gains + losses : gains + ", " + losses;
}

}  // namespace

PopupEventActive::PopupEventActive() : PopupBase(kClassName) {
    layout::AddBlackSprite(*this);
    Sprite& bg = layout::AddBackground(*this, kEventsPopupSize);
    // Closing the popup is an answer too: it goes to the event data as option -1.
    layout::AddCloseButton(bg, kEventsPopupSize).onClick.Add([this](Button&) { Choose(-1); });
    containers = &bg.Add<Table>("Containers");
    containers->padding = {0, 12};
    containers->localPosition = {-kRowWidth / 2, -kEventsPopupSize.y / 2 + 40};
    texture = &containers->Add<Texture>("Texture");
    texture->size = {kRowWidth, 200};
    texture->pivot = {0, 0};
    texture->depth = 1;
    text = &AddRowText(*containers, "Text", 150, 22);
}

void PopupEventActive::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<int>(args, 0);
    index = arg ? *arg : -1;
    // The config is looked up only for an issue the profile lists, so a stale index shows no text
    // and no options.
    const auto config = FindIssue(index) ? IssueConfig(index) : nullptr;
    text->SetText(config ? config->text : std::string());
    // The game's pictures live under lower-case folders ("icons/events/<image>").
    texture->path = config && !config->image.empty() ? "icons/events/" + config->image : std::string();
    const std::size_t count = config ? config->options.size() : 0;
    // Rows are kept between openings: after an event with 2 options, one with 3 adds only Option2.
    while (options.size() < count) {
        const int k = static_cast<int>(options.size());
        Button& row =
            layout::AddButton(*containers, "Option" + std::to_string(k), {0, 0}, {kRowWidth, 64}, "");
        row.pivot = {0, 0};
        if (auto* caption = row.Find<Label>("Label")) caption->localPosition = {kRowWidth / 2, 32};
        // The row number is captured by value, but the issue index is read at the click, so a
        // reused row answers for the event now shown.
        row.onClick.Add([this, k](Button&) { Choose(k); });
        options.push_back(&row);
    }
    for (std::size_t k = 0; k < options.size(); ++k) {
        // Rows left over from an event with more options are hidden.
        options[k]->SetActive(k < count);
        if (k < count)
            if (auto* caption = options[k]->Find<Label>("Label")) caption->SetText(config->options[k].text);
    }
    containers->Reposition();
}

void PopupEventActive::Choose(int option) {
    // Clicks during the closing fade end here, so an answer is not followed by a second one.
    if (destroyed) return;
    if (const auto& profile = GameData::Instance; profile && profile->eventData)
        profile->eventData->ChooseOption(index, option);
    Dismiss();
}

void PopupEventActive::Update(float dt) {
    PopupBase::Update(dt);
    // Repeated on each update, so that rows whose size changes after OnCreate are laid out again.
    containers->Reposition();
}

PopupEventResult::PopupEventResult() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kEventsPopupSize);
    containers = &bg.Add<Table>("Containers");
    containers->padding = {0, 14};
    containers->localPosition = {-kRowWidth / 2, -kEventsPopupSize.y / 2 + 50};
    issueText = &AddRowText(*containers, "IssueText", 160, 22);
    sollutionText = &AddRowText(*containers, "SollutionText", 90, 22);
    sollutionText->color = Color::Hex(0x5E8F35);
    resultText = &AddRowText(*containers, "ResultText", 160, 22);
    resourcesBar = &AddRowText(*containers, "ResourcesBar", 60, 26);
    resourcesBar->style.hAlign = HAlign::Center;
    layout::AddButton(bg, "BtnConfirm", {0, kEventsPopupSize.y / 2 - 60}, {200, 60}, "popup_btn_confirm")
        .onClick.Add([this](Button&) { Dismiss(); });
}

void PopupEventResult::OnCreate(const PopupArgs& args) {
    const auto* arg = Arg<int>(args, 0);
    index = arg ? *arg : -1;
    const EventData::IssueData* issue = FindIssue(index);
    const auto config = issue ? IssueConfig(index) : nullptr;
    // Stays -1 when there is no issue, and the test below then leaves the choice, result and
    // rewards blank.
    const int k = issue ? issue->option : -1;
    // The option must exist in both lists: with 3 options but 2 results, option 2 shows only the
    // issue's text.
    const bool shown = config && k >= 0 && static_cast<std::size_t>(k) < config->options.size() &&
                       static_cast<std::size_t>(k) < config->results.size();
    issueText->SetText(config ? config->text : std::string());
    sollutionText->SetText(shown ? config->options[static_cast<std::size_t>(k)].text : std::string());
    resultText->SetText(shown ? config->results[static_cast<std::size_t>(k)].text : std::string());
    resourcesBar->SetText(shown ? RewardsText(config->results[static_cast<std::size_t>(k)].rewards)
                                : std::string());
    containers->Reposition();
}

void PopupEventResult::OnDismiss() {
    // The result takes effect when the popup closes, not when it opens; the confirm button gets
    // here through Dismiss, which ignores calls made while the popup is closing.
    if (const auto& profile = GameData::Instance; profile && profile->eventData)
        profile->eventData->ApplyResult(index);
}

void PopupEventResult::Update(float dt) {
    PopupBase::Update(dt);
    containers->Reposition();
}

}  // namespace thornvale
