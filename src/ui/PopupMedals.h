#pragma once
// Medals: the list of those held ("Background/Containers/<i>", a tap opens the activation popup) and
// the activation popup ("Background/ActiveBtn" spends one and grants its buff; it stays open).
#include <string>
#include <vector>

#include "meta/MedalData.h"
#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class MedalIcon : public Button {
  public:
    explicit MedalIcon(std::string name);

    Sprite* iconSprite = nullptr;
    Label* quantityText = nullptr;
    Label* nameText = nullptr;
    // The medal shown: the profile's own entry, by name.
    std::string medal;

    void SetData(const MedalData& data);
};

class PopupMedalsList : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupMedalsList";
    const char* ClassName() const override { return kClassName; }

    PopupMedalsList();

    Grid* containers = nullptr;
    std::vector<MedalIcon*> items;

    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;
};

class PopupActiveMedal : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupActiveMedal";
    const char* ClassName() const override { return kClassName; }

    PopupActiveMedal();

    MedalIcon* medalIcon = nullptr;
    Label* buffInfoText = nullptr;
    Button* activeBtn = nullptr;
    std::string medal;

    // args: the medal's name (std::string) or a MedalData.
    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;

  protected:
    void Update(float dt) override;

  private:
    void Activate();
};

}  // namespace thornvale
