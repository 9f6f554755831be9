/*
 * Lists the world map's locations and takes the player to one of them. The popup gives each pooled
 * row an index into the shared location list, and the row reads the profile again on each update
 * to choose its button and texts. Both buttons end in Go, which switches the profile's location,
 * sets up the factory and then reports success, upon which the popup closes. CanGoToLocation
 * decides throughout: an empty answer allows travel, and it is asked again at the click.
 */
#include "ui/PopupLocations.h"

#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/Refusal.h"
#include "core/WorldMapConfig.h"
#include "meta/AnalyticsManager.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kLocationsPopupSize{500, 640};
constexpr Vector2 kLocationRowSize{440, 150};

// Answers null for an index outside the list, including the -1 a row holds before SetData. The
// negative test comes before the cast, which would turn -1 into a huge number.
std::shared_ptr<LocationConfig> LocationAt(int index) {
    const auto& list = ConfigsManager::worldMap.locations;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

LocationItem::LocationItem(std::string name) : Widget(std::move(name)) {
    size = kLocationRowSize;
    bgSprite = &Add<Sprite>("BgSprite");
    bgSprite->spriteName = "ui/panel_inset";
    bgSprite->type = Sprite::Type::Sliced;
    bgSprite->border = {12, 12, 12, 12};
    bgSprite->size = kLocationRowSize;
    locationIcon = &Add<Sprite>("LocationIcon");
    locationIcon->size = {96, 96};
    locationIcon->depth = 1;
    locationIcon->localPosition = {-kLocationRowSize.x / 2 + 64, 0};
    auto& lock = Add<Sprite>("LockObj");
    lock.spriteName = "icons/lock";
    lock.size = {40, 40};
    lock.depth = 2;
    lock.localPosition = locationIcon->localPosition;
    lockObj = &lock;
    nameText = &layout::AddLabel(*this, "NameText", {10, -36}, {200, 36}, 24, HAlign::Left);
    nameText->color = colors::kInk;
    requireText = &layout::AddLabel(*this, "RequireText", {10, 10}, {200, 28}, 18, HAlign::Left);
    requireText->color = colors::kInk;
    // The caption key is empty because UpdateButtons writes the caption, which depends on the
    // player's progress.
    unlockBtn =
        &layout::AddButton(*this, "UnlockBtn", {kLocationRowSize.x / 2 - 72, 30}, {120, 52}, "", true);
    unlockText = unlockBtn->Find<Label>("Label");
    // One size for "Needs Lv5" and "Needs Lv10", on one line with room at the button's edges.
    unlockText->style.wrap = false;
    unlockText->style.size = 19;
    goBtn = &layout::AddButton(*this, "GoBtn", {kLocationRowSize.x / 2 - 72, 30}, {120, 52}, "");
    readyLabel = goBtn->Find<Label>("Label");
    readyLabel->SetKey("location_btn_go");
    // Shares the button's area with the "go" caption. UpdateButtons shows the caption when travel
    // is allowed and this one when it is refused as already there, so the two do not overlap.
    auto& current = layout::AddLabel(*goBtn, "CurrentObj", {0, 0}, {120, 52}, 20);
    current.SetKey("location_current");
    current.color = colors::kCream;
    currentObj = &current;
    unlockBtn->onClick.Add([this](Button&) { Unlock(); });
    goBtn->onClick.Add([this](Button&) { Go(); });
}

// The index and the name are stored before UpdateButtons, which reads both. An index outside the
// list leaves the name and icon empty.
void LocationItem::SetData(int index) {
    index_ = index;
    const auto config = LocationAt(index);
    location_ = config ? config->name : std::string();
    nameText->SetText(config ? GUIUtils::GetFactoryDisplayName(config->factory) : std::string());
    locationIcon->spriteName = config ? "icons/location_" + config->factory : std::string();
    UpdateButtons();
}

// Shows one of three states. Without a profile entry the row has a lock and an unlock button
// naming the needed level; with an entry not yet unlocked the lock goes and the button offers the
// unlock; once unlocked, the go button takes its place.
void LocationItem::UpdateButtons() {
    const auto& profile = GameData::Instance;
    const LocationData* entry = profile ? profile->GetLocationByName(location_) : nullptr;
    const bool open = entry && entry->status == LocationStatus::Unlocked;
    // Both buttons travel, so both ask the one rule for travel; it also knows the location played.
    const Check refusal = profile ? profile->CanGoToLocation(location_) : std::nullopt;
    // Without a profile the refusal is empty too, so the profile has to be tested as well or the
    // buttons would be enabled.
    const bool canGo = profile && !refusal;
    const bool isCurrent = refusal && refusal->code == Refusal::Code::AlreadyThere;
    unlockBtn->SetActive(!open);
    unlockBtn->isEnabled = canGo;
    lockObj->SetActive(entry == nullptr);
    // The level gate compares the player's level, which starts at 1, with levelRequire; a requirement
    // below 1 is met from the start, so it reads as level 1.
    const auto config = LocationAt(index_);
    const int levelNeeded = std::max(config ? config->levelRequire : 0, 1);
    requireText->SetText(Localization::Format("location_require_lbl", {levelNeeded}));
    // A location not reached yet says on its button what it waits for.
    if (entry)
        unlockText->SetKey("location_btn_unlock");
    else
        unlockText->SetText(Localization::Format("location_btn_need_level", {levelNeeded}));
    goBtn->SetActive(open);
    goBtn->isEnabled = canGo;
    readyLabel->SetActive(goBtn->isEnabled);
    currentObj->SetActive(isCurrent);
}

// Refreshing on each update lets an open list follow changes in the profile, such as a new level.
void LocationItem::Update(float dt) {
    Widget::Update(dt);
    UpdateButtons();
}

void LocationItem::Unlock() {
    const auto& profile = GameData::Instance;
    // Checked before the event is logged, so a refused click leaves no unlock event. Go repeats
    // the check for its own button.
    if (!profile || profile->CanGoToLocation(location_)) return;
    AnalyticsManager::LogEvent("unlock_location", {{"factory", LocationAt(index_)->factory}});
    Go();
}

void LocationItem::Go() {
    const auto& profile = GameData::Instance;
    if (!profile || profile->CanGoToLocation(location_)) return;
    // The profile moves first, so that InitFactory already finds the new location as the current
    // one.
    profile->GoToLocation(location_);
    GameServices::InitFactory();
    // Comes last because the handler dismisses the popup this row belongs to.
    if (OnHireManagerSuccess) OnHireManagerSuccess();
}

PopupLocations::PopupLocations() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kLocationsPopupSize);
    layout::AddLabel(bg, "TitleText", {0, -kLocationsPopupSize.y / 2 + 44}, {kLocationsPopupSize.x - 110, 46},
                     28)
        .SetKey("popup_locations_title");
    containers = &bg.Add<Grid>("Containers");
    containers->arrangement = Grid::Arrangement::Vertical;
    containers->cellWidth = kLocationRowSize.x;
    containers->cellHeight = kLocationRowSize.y + 12;
    // Half a row is added because rows are placed by their centre: -320 + 90 + 75 = -155 puts the
    // first row's top edge 90 below the panel's.
    containers->localPosition = {0, -kLocationsPopupSize.y / 2 + 90 + kLocationRowSize.y / 2};
}

void PopupLocations::OnCreate(const PopupArgs&) {
    const std::size_t count = ConfigsManager::worldMap.locations.size();
    // Rows are added but not removed. If the list shrinks from five to three, rows 3 and 4 stay in
    // the pool, hidden by the loop below.
    while (items.size() < count)
        items.push_back(&containers->Add<LocationItem>(std::to_string(items.size())));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetActive(i < count);
        if (i >= count) continue;
        items[i]->popup = this;
        items[i]->SetData(static_cast<int>(i));
        items[i]->OnHireManagerSuccess = [this] { Dismiss(); };
    }
    containers->Reposition();
}

}  // namespace thornvale
