#pragma once
// The location list: one row per location of the world map ("Background/Containers/<i>"), with
// "UnlockBtn" for a location the player does not play yet and "GoBtn" for one that is open. Both go
// there: the location becomes the current one and its map is loaded (the old map is saved first).
// A location without a map can be neither unlocked nor entered.
#include <string>
#include <vector>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class PopupLocations;

class LocationItem : public Widget {
  public:
    explicit LocationItem(std::string name);

    PopupLocations* popup = nullptr;
    Sprite* locationIcon = nullptr;
    Sprite* bgSprite = nullptr;
    Button* unlockBtn = nullptr;
    Button* goBtn = nullptr;
    Label* nameText = nullptr;
    Label* unlockText = nullptr;
    Node* lockObj = nullptr;
    Label* requireText = nullptr;
    Label* readyLabel = nullptr;
    Node* currentObj = nullptr;
    std::function<void()> OnHireManagerSuccess;

    void SetData(int index);
    void UpdateButtons();
    const std::string& Location() const { return location_; }

  protected:
    void Update(float dt) override;

  private:
    void Unlock();
    void Go();
    std::string location_;
    int index_ = -1;
};

class PopupLocations : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupLocations";
    const char* ClassName() const override { return kClassName; }

    PopupLocations();

    Grid* containers = nullptr;
    std::vector<LocationItem*> items;

    void OnCreate(const PopupArgs& args) override;
};

}  // namespace thornvale
