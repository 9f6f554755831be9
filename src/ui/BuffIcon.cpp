/*
 * Shows the town's buffs as a row of icons that count down. BuffIconsGroup::SyncGameData matches
 * icons to the town's buff list by position and hands each its type; the icon then looks up the
 * buff of that type itself and keeps it. From there Update refreshes the time and hides the icon
 * when the buff ends, and only a new refresh shows it again.
 */
#include "ui/BuffIcon.h"

#include "core/GameData.h"
#include "town/TownData.h"
#include "ui/widgets/TextFormat.h"

namespace thornvale {

BuffIcon::BuffIcon(std::string name) : GameDataObject(std::move(name)) {
    size = {48, 58};
    cooldownSprite = &Add<Sprite>("Cooldown");
    cooldownSprite->spriteName = "ui/badge";
    cooldownSprite->size = {44, 44};
    cooldownSprite->localPosition = {0, -6};
    icon = &Add<Sprite>("Icon");
    icon->size = {32, 32};
    icon->depth = 1;
    icon->localPosition = {0, -6};
    durationText = &Add<Label>("DurationText");
    durationText->size = {56, 18};
    durationText->localPosition = {0, 22};
    durationText->depth = 2;
    durationText->color = colors::kInk;
    durationText->style.size = 15;
    durationText->style.hAlign = HAlign::Center;
    durationText->style.vAlign = VAlign::Middle;
}

std::string BuffIcon::TypeName(BuffType type) {
    return BuffTypeName(type);
}

std::string BuffIcon::FormatLeft(TimeSpan left) {
    // Whole minutes are taken first, then the hours dropped: 3725 s is 62 minutes, 62 % 60 is 2,
    // and 3725 % 60 is 5, so the text is "2:05".
    const std::int64_t minutes = left.ticks / TimeSpan::kTicksPerMinute % 60;
    const std::int64_t seconds = left.ticks / TimeSpan::kTicksPerSecond % 60;
    return FormatText("{0,0:D1}:{1,0:D2}", {minutes, seconds});
}

void BuffIcon::SetBuffType(BuffType type) {
    buffType = type;
    SyncGameData();
}

void BuffIcon::SyncGameData() {
    buffData = nullptr;
    if (const auto town = TownData::Current())
        for (const auto& buff : town->buffs)
            if (buff && buff->type == buffType) {
                // The first buff of the type wins, so two entries of one type would show the same
                // time. The icon shares ownership and keeps counting on this buff until the next
                // refresh, even if the town drops it.
                buffData = buff;
                break;
            }
    const bool running = buffData && buffData->IsActived();
    SetActive(running);
    if (running) icon->spriteName = "icons/buff_" + TypeName(buffType);
}

void BuffIcon::Update(float dt) {
    GameDataObject::Update(dt);
    if (!buffData) return;
    if (!buffData->IsActived()) {
        SetActive(false);
        return;
    }
    durationText->SetText(FormatLeft(buffData->nextUpdateDate - GameData::Now()));
}

BuffIconsGroup::BuffIconsGroup(std::string name) : GameDataObject(std::move(name)) {
    grid = &Add<Grid>("Grid");
    grid->cellWidth = 56;
    grid->cellHeight = 64;
    // The hidden template stays child 0 and also serves as the icon of the first buff, so three
    // buffs need only two more icons.
    grid->Add<BuffIcon>("BuffIcon").SetActive(false);
}

void BuffIconsGroup::SyncGameData() {
    const auto town = TownData::Current();
    const std::size_t count = town ? town->buffs.size() : 0;
    while (grid->ChildCount() < count) grid->Add<BuffIcon>("BuffIcon");
    // Icons are never removed: when the list shrinks, or there is no town and count is 0, the
    // surplus ones are hidden for later use.
    for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
        auto* icon = dynamic_cast<BuffIcon*>(&grid->Child(i));
        if (!icon) continue;
        if (i < count && town->buffs[i]) {
            // Must come before SetBuffType, whose refresh hides the icon again if its buff is not
            // running.
            icon->SetActive(true);
            icon->SetBuffType(town->buffs[i]->type);
        } else {
            icon->SetActive(false);
        }
    }
    grid->Reposition();
}

}  // namespace thornvale
