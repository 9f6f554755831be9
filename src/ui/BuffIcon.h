#pragma once
// The running production buffs of the current town: one icon per buff with the minutes and seconds
// it has left ("2:05"; hours are not shown). An icon shows only while its buff runs.
#include <memory>
#include <string>

#include "town/BuffData.h"
#include "ui/GameDataObject.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Layout.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

class BuffIcon : public GameDataObject {
  public:
    explicit BuffIcon(std::string name = "BuffIcon");

    Sprite* cooldownSprite = nullptr;  // a frame behind the icon; not driven
    Sprite* icon = nullptr;
    Label* durationText = nullptr;
    BuffType buffType = BuffType::None;
    std::shared_ptr<BuffData> buffData;  // the town's buff of `buffType`, found at refresh

    void SetBuffType(BuffType type);
    void SyncGameData() override;

    // "X2Food": the name pictures and texts use.
    static std::string TypeName(BuffType type);
    // "2:05": minutes of the hour and seconds.
    static std::string FormatLeft(TimeSpan left);

  protected:
    void Update(float dt) override;
};

class BuffIconsGroup : public GameDataObject {
  public:
    explicit BuffIconsGroup(std::string name = "BuffIcons");

    // Its first child is the template further icons are made like.
    Grid* grid = nullptr;

    void SyncGameData() override;
};

}  // namespace thornvale
