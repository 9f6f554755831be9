#pragma once
// The world map: the first screen, one marker per location of the world map ("Map/<location name>").
// An owned location shows its icon, name and the money of its stored map; one not owned has the locked
// look. Tapping an owned one enters it behind the loading popup; tapping another explains how to get it.
#include <functional>
#include <string>

#include "core/GameData.h"
#include "core/Money.h"
#include "ui/ScreenBase.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Label.h"

namespace thornvale {

class PopupLoading;
class WorldMap;

class Location : public Button {
  public:
    explicit Location(std::string name);

    WorldMap* worldMap = nullptr;
    std::string finishSprite = "icons/location_finished";
    Sprite* locationIcon = nullptr;
    Sprite* spriteRenderer = nullptr;
    Label* locationText = nullptr;
    Label* moneyText = nullptr;
    LocationStatus status = LocationStatus::Locked;
    bool owned = false;
    // The locked look (the picture greyed), for a location whose status is Locked.
    bool lockedLook = false;

    void SetData(const std::string& location, const LocationData* data);
    void OnBtnClick();
    void LoadGameScene(PopupLoading& popup);
    const std::string& LocationName() const { return location_; }

  private:
    std::string location_;
};

class WorldMap : public ScreenBase {
  public:
    static constexpr const char* kScreenName = "WorldMap";

    WorldMap();

    // Entry 0 for a location that is not Unlocked, entry 1 for the one being played.
    std::string locationLockSprites[2] = {"icons/location_locked", "icons/location_current"};
    Sprite* ground = nullptr;  // the painted map under the markers
    Node* map = nullptr;
    // Runs once a location was chosen and the loading popup has closed; by default the screen "Game"
    // is shown and the chosen location's map loaded.
    std::function<void()> OnEnterGame;

    // The money of `factory`'s stored map, read without loading it: 0 when none is stored or it cannot
    // be read. Nothing changes: no map becomes current and nothing is written.
    static Money StoredMoney(const std::string& factory);

    void firstTimeInit() override;
    void SetUpMarkers();
    // The camera to a marker: the painted map and its markers slide sideways so that the marker is at
    // the screen's middle, as far as the picture reaches (a picture one screen wide does not move).
    void FocusOn(const Location& marker);
};

}  // namespace thornvale
