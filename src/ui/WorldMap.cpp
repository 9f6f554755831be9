/*
 * Puts one button per configured location on a painted map and takes the player into the chosen
 * one. SetUpMarkers creates or updates the markers from the configuration and the profile, and
 * Location::SetData turns each one's status into icon, picture, name and money. A tap on an owned
 * marker opens the loading popup, whose callback runs LoadGameScene; that writes the location into
 * the profile before the game starts. The money comes from the saved map text, parsed for this one
 * value and then discarded.
 */
#include "ui/WorldMap.h"

#include <algorithm>
#include <cmath>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "core/WorldMapConfig.h"
#include "platform/DebugLog.h"
#include "platform/PreferenceStore.h"
#include "ui/GUIManager.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLayout.h"
#include "ui/PopupLoading.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kMarker{150, 150};
// Where the markers stand on the painted map, in the world map's order; later ones repeat the last.
constexpr Vector2 kPlaces[] = {{-130, 270}, {90, -10}, {170, -360}, {-120, -300}};

}  // namespace

Location::Location(std::string name) : Button(std::move(name)) {
    size = kMarker;
    silent = false;
    // The button itself has no picture and zero alpha: it is only the 150 x 150 touch area, larger
    // than the 130 x 100 picture its child draws.
    spriteName.clear();
    color = Color::Hex(0xFFFFFF, 0);
    spriteRenderer = &Add<Sprite>("SpriteRenderer");
    spriteRenderer->size = {130, 100};
    spriteRenderer->depth = 1;
    locationIcon = &Add<Sprite>("LocationIcon");
    locationIcon->size = {40, 40};
    locationIcon->depth = 2;
    locationIcon->localPosition = {48, -40};
    locationText = &layout::AddLabel(*this, "LocationText", {0, 66}, {200, 32}, 22);
    locationText->color = colors::kInk;
    moneyText = &layout::AddLabel(*this, "MoneyText", {0, 95}, {200, 28}, 20);
    moneyText->color = Color::Hex(0x8A5A3B);
    onClick.Add([this](Button&) { OnBtnClick(); });
}

// A null `data` means the location is not owned and is shown as Locked. `worldMap` must be set
// before this call, since the icon is chosen from its sprites.
void Location::SetData(const std::string& location, const LocationData* data) {
    location_ = location;
    owned = data != nullptr;
    status = data ? data->status : LocationStatus::Locked;
    const auto& profile = GameData::Instance;
    // An empty location means the first one of the world map.
    const auto& locations = ConfigsManager::worldMap.locations;
    const bool first = !locations.empty() && locations.front() && locations.front()->name == location;
    const bool playing = profile && (profile->location.empty() ? first : profile->location == location);
    // The status is tested first: a location that is not Unlocked gets the lock icon even if the
    // profile names it as the current one. An Unlocked one gets the current icon while it is
    // played and finishSprite otherwise.
    const std::string icon = status != LocationStatus::Unlocked
                                 ? worldMap->locationLockSprites[0]
                                 : (playing ? worldMap->locationLockSprites[1] : finishSprite);
    locationIcon->spriteName = icon;
    const auto factory = ConfigsManager::worldMap.GetFactoryName(location);
    // A location without a factory name uses "ui/marker_none", and its money is looked up under an
    // empty name, which StoredMoney answers with zero.
    spriteRenderer->spriteName = "ui/marker_" + factory.value_or("none");
    lockedLook = status == LocationStatus::Locked;
    spriteRenderer->color = lockedLook ? Color::Hex(0x8C8C8C) : colors::kWhite;
    locationText->SetActive(status != LocationStatus::Locked);
    locationText->SetText(GUIUtils::GetLocationDisplayName(location));
    moneyText->SetActive(status == LocationStatus::Unlocked);
    if (status == LocationStatus::Unlocked)
        moneyText->SetText(GUIUtils::FormatMoney(WorldMap::StoredMoney(factory.value_or(""))) + "$");
}

void Location::OnBtnClick() {
    auto* manager = GUIManager::instance;
    if (!manager) return;
    if (owned) {
        PopupLoading* popup = manager->CreatePopup<PopupLoading>();
        if (!popup) return;
        // The lambda holds plain pointers to this marker and the popup, so both must still exist
        // when it runs. LoadGameScene dismisses the popup.
        popup->OnShowFinished = [this, popup] { LoadGameScene(*popup); };
        return;
    }
    // This general text stays when there is no previous location or that one has no factory to
    // name.
    std::string text = Localization::Get("popup_factory_locked_desc_missing");
    const auto prev = ConfigsManager::worldMap.GetPrevLocation(location_);
    if (prev && !prev->factory.empty()) {
        const int level =
            ConfigsManager::commonConfig ? ConfigsManager::commonConfig->factoryUnlock.levelRequire : 0;
        // The level shown is one above the configured number: a levelRequire of 4 reads as 5, and
        // without a common configuration the text says 1.
        text = Localization::Format("popup_factory_locked_desc",
                                    {GUIUtils::GetWorkshopDisplayName(prev->factory),
                                     GUIUtils::GetLocationDisplayName(prev->name), level + 1});
    }
    manager->CreatePopup<PopupInfo>({GUIUtils::GetLocationDisplayName(location_), text});
}

void Location::LoadGameScene(PopupLoading& popup) {
    if (!GameData::Instance) return;
    // The profile must name the new location before the game is entered, because InitFactory takes
    // no argument and nothing else here passes the choice on.
    GameData::Instance->location = location_;
    GameData::modified = true;
    popup.Dismiss();
    // A handler set by the owner replaces the default below, so it has to do both the screen
    // change and the loading itself.
    if (worldMap && worldMap->OnEnterGame) {
        worldMap->OnEnterGame();
        return;
    }
    if (GUIManager::instance) GUIManager::instance->SetScreen("Game");
    GameServices::InitFactory();
}

WorldMap::WorldMap() : ScreenBase(kScreenName) {
    size = {540, 960};
    // The screens' layer starts at the window's top-left corner; the map is laid out from its middle.
    localPosition = size * 0.5f;
    ground = &Add<Sprite>("Ground");
    ground->spriteName = "ui/world_map";
    ground->size = {540, 960};
    ground->depth = -1;
    // The markers hang on this node beside the ground, not under it, so whatever moves one must
    // move the other too, as FocusOn does.
    map = &Add<Node>("Map");
}

Money WorldMap::StoredMoney(const std::string& factory) {
    const auto store = Preferences::Current();
    if (factory.empty() || !store) return {};
    const auto text = store->GetString(SaveDocuments::MapKey(factory));
    if (!text) return {};
    try {
        // ParseDocument's result lives only for this expression. When it throws, the warning names
        // the map and the marker shows zero, so one unreadable save does not stop the other
        // markers from being set up.
        return MapData::ParseDocument(*text)->money;
    } catch (const std::exception& e) {
        DebugLog::LogWarning("the stored map '" + factory +
                             "' cannot be read for the world map: " + e.what());
        return {};
    }
}

void WorldMap::firstTimeInit() {
    ScreenBase::firstTimeInit();
    SetUpMarkers();
}

// Can run again: a marker is found by its location's name and refreshed in place, keeping its
// position, and only a missing one is created.
void WorldMap::SetUpMarkers() {
    // On a first launch nothing has read the profile yet.
    if (!GameData::Instance) GameData::Load();
    std::size_t i = 0;
    for (const auto& config : ConfigsManager::worldMap.locations) {
        if (!config) continue;
        auto* marker = map->Find<Location>(config->name);
        if (!marker) {
            marker = &map->Add<Location>(config->name);
            // With four places, a sixth location has i = 5 and takes index 3.
            marker->localPosition = kPlaces[std::min(i, std::size(kPlaces) - 1)];
        }
        // Null entries are passed over before this line, so they do not use up a place.
        ++i;
        // Must come before SetData, which reads the lock sprites through this pointer.
        marker->worldMap = this;
        marker->SetData(config->name, GameData::Instance->GetLocationByName(config->name));
    }
    const std::string& last = GameData::Instance->location;
    // With no stored location, or one that has no marker, the map stays where it is.
    if (const auto* marker = last.empty() ? nullptr : map->Find<Location>(last)) FocusOn(*marker);
    // Where each owned marker is, for whoever drives the window from outside (the window test taps it).
    for (const auto* marker : map->GetAllInChildren<Location>(true)) {
        if (!marker->owned) continue;
        const Vector2 at = marker->WorldPosition();
        DebugLog::Log("world map: " + marker->LocationName() + " at " + std::to_string(std::lround(at.x)) +
                      "," + std::to_string(std::lround(at.y)));
    }
}

void WorldMap::FocusOn(const Location& marker) {
    // How far the picture can slide before its edge would enter the screen. A 1080 wide picture on
    // the 540 screen gives 270: a marker at 170 moves the map to -170 and is centred, one at 300
    // stops at -270. The lower limit of 0 also keeps std::clamp's bounds in order for a picture
    // narrower than the screen.
    const float reach = std::max(0.0f, (ground->size.x - size.x) / 2);
    const float x = std::clamp(-marker.localPosition.x, -reach, reach);
    ground->localPosition.x = x;
    map->localPosition.x = x;
}

}  // namespace thornvale
