/*
 * Builds the heads-up display in the constructor and keeps pointers to the nodes whose values
 * change later. SyncGameData writes the values that follow data changes, while Update polls the
 * lucky spin, the level and the day on each frame. Both read the current profile, map and town
 * afresh and tolerate their absence. World marks are created on request under one layer node,
 * placed through viewProjection, which the owner of the camera has to set. The button actions
 * mostly open popups by name, handing over arguments in the order the popup expects.
 */
#include "ui/ScreenGame.h"

#include <algorithm>
#include <any>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "ui/GUIUtils.h"
#include "ui/PopupLayout.h"
#include "ui/PopupOpener.h"
#include "ui/widgets/Localization.h"

namespace thornvale {
namespace {

constexpr Vector2 kDesign{540, 960};
constexpr float kPulseScale = 1.15f;
constexpr Color kWarningRed = Color::Hex(0xC0392B);

// The icon is a child one depth above the button, moved up by 2 units. The button is returned so
// that the caller can attach its click action.
Button& AddRoundButton(Node& parent, std::string name, Vector2 position, const std::string& icon) {
    auto& button = parent.Add<Button>(std::move(name));
    button.spriteName = "ui/button_round_normal";
    button.size = {44, 46};
    button.cornerRadius = 0;
    button.depth = 2;
    button.localPosition = position;
    auto& picture = button.Add<Sprite>("Icon");
    picture.spriteName = icon;
    picture.size = {28, 28};
    picture.depth = 3;
    picture.localPosition = {0, -2};
    return button;
}

// A wide button of the bottom bar: an icon over a caption.
Button& AddBarButton(Node& parent, std::string name, Vector2 position, const std::string& icon,
                     const std::string& captionKey) {
    Button& button = layout::AddButton(parent, std::move(name), position, {150, 64}, captionKey);
    // Relies on AddButton naming its caption node "Label"; the result is used without a null
    // check.
    Label& caption = *button.Find<Label>("Label");
    caption.size = {104, 40};
    // Moved right to make room for the icon: the caption spans -32 to 72 from the button's centre
    // and the icon -67 to -33, so the two do not overlap.
    caption.localPosition = {20, 0};
    caption.style.size = 20;
    auto& picture = button.Add<Sprite>("Icon");
    picture.spriteName = icon;
    picture.size = {34, 34};
    picture.depth = 3;
    picture.localPosition = {-50, -2};
    return button;
}

Label& AddText(Node& parent, std::string name, Vector2 position, Vector2 size, float fontSize,
               Color color = colors::kInk, HAlign align = HAlign::Center) {
    Label& label = layout::AddLabel(parent, std::move(name), position, size, fontSize, align);
    // HUD texts stay on one line, since their boxes are only about one line high.
    label.style.wrap = false;
    label.color = color;
    return label;
}

// Only sets the pulse up, swinging between scale 1 and 1.15; SetPulse decides when it runs.
TweenScale& AddPulse(Node& node) {
    auto& tween = node.AddTween<TweenScale>();
    tween.from = {1, 1};
    tween.to = {kPulseScale, kPulseScale};
    tween.duration = 0.5f;
    tween.style = TweenStyle::PingPong;
    tween.ease = TweenEase::EaseInOut;
    return tween;
}

}  // namespace

ScreenGame* ScreenGame::Instance = nullptr;

ScreenGame::ScreenGame() : ScreenBase(kName) {
    Instance = this;
    size = kDesign;
    // With the pivot in the corner, children are placed from the screen's top left in design
    // units: x = 506 lies 34 units from the right edge.
    pivot = {0, 0};
    // Created ahead of the HUD's widgets, which belong above the floating marks.
    marks_ = &Add("WorldMarks");

    // The top strip: world map, level, map name, coins, settings; the resources below them.
    auto& top = Add<Sprite>("Top");
    top.spriteName = "ui/hud_top";
    top.type = Sprite::Type::Sliced;
    top.border = {24, 8, 24, 24};
    top.size = {kDesign.x, 124};
    top.pivot = {0, 0};
    top.interactive = true;  // a tap on the strip is not a tap on the map

    Button& mapBtn = AddRoundButton(top, "MapBtn", {32, 34}, "icons/map");
    mapBtn.onClick.Add([this](Button&) { OnWorldMapClick(); });
    mapBtnTween = &AddPulse(mapBtn);

    auto& badge = top.Add<Sprite>("LevelBadge");
    badge.spriteName = "ui/badge";
    badge.size = {30, 30};
    badge.depth = 1;
    badge.localPosition = {76, 22};
    auto& levelIcon = badge.Add<Sprite>("Icon");
    levelIcon.spriteName = "icons/level";
    levelIcon.size = {22, 22};
    levelIcon.depth = 2;
    levelText = &AddText(top, "LevelText", {146, 22}, {100, 24}, 18, colors::kInk, HAlign::Left);
    levelBar = &top.Add<ProgressBar>("LevelBar");
    levelBar->size = {132, 18};
    levelBar->localPosition = {128, 48};
    levelBar->foreground = "ui/bar_fill_purple";
    levelBar->depth = 1;
    expText = &AddText(*levelBar, "ExpText", {0, 0}, {124, 16}, 13, colors::kCream);
    // Shares the place and width of the level bar; UpdateLevel shows one of the two at a time.
    levelUpBtn = &layout::AddButton(top, "LevelUpBtn", {128, 48}, {132, 30}, "hud_level_up");
    levelUpBtn->Find<Label>("Label")->style.size = 17;
    levelUpBtn->onClick.Add([this](Button&) { OnLevelUpClick(); });
    levelUpBtn->SetActive(false);

    auto& locationBtn = top.Add<Button>("LocationBtn");
    locationBtn.spriteName = "ui/hud_pill";
    locationBtn.type = Sprite::Type::Sliced;
    locationBtn.border = {14, 14, 14, 14};
    locationBtn.size = {150, 28};
    locationBtn.localPosition = {282, 34};
    locationBtn.depth = 1;
    locationBtn.onClick.Add([this](Button&) { OnMapNameClick(); });
    locationText = &AddText(locationBtn, "LocationText", {0, 0}, {138, 24}, 17, colors::kCream);
    // Map names vary in length with the language, so a long one shrinks to fit the pill.
    locationText->style.shrink = true;

    auto& coins = top.Add<Sprite>("Coins");
    coins.spriteName = "ui/hud_pill";
    coins.type = Sprite::Type::Sliced;
    coins.border = {14, 14, 14, 14};
    coins.size = {104, 28};
    coins.localPosition = {418, 34};
    coins.depth = 1;
    auto& coinIcon = coins.Add<Sprite>("Icon");
    coinIcon.spriteName = "icons/coin";
    coinIcon.size = {28, 28};
    coinIcon.depth = 2;
    coinIcon.localPosition = {-36, 0};
    coinText = &AddText(coins, "CoinText", {14, 0}, {70, 24}, 18, colors::kCream);

    AddRoundButton(top, "SettingsBtn", {506, 34}, "icons/settings").onClick.Add([](Button&) {
        OpenPopupByName("PopupSettings");
    });

    resourcesBar = &top.Add<UIResourceBar>("ResourcesBar", 170.0f);
    resourcesBar->localPosition = {100, 88};

    // Under the strip: the day clock, the lose-day warning and the running buffs. The clock sits on a
    // dark plaque, so it reads over the meadow by day and by night.
    auto& dayPlaque = Add<Sprite>("DayPlaque");
    dayPlaque.spriteName = "ui/hud_pill";
    dayPlaque.type = Sprite::Type::Sliced;
    dayPlaque.border = {14, 12, 14, 12};  // the pill stretches in its middle rows
    dayPlaque.size = {208, 56};
    // The plaque covers y from 125 to 181, enough for the day text (129 to 155) and the progress
    // bar (157 to 171). Both are siblings of the plaque, not children, so they need a higher depth
    // to show over it and must be moved along with it.
    dayPlaque.localPosition = {270, 153};
    dayText = &AddText(*this, "DayText", {270, 142}, {200, 26}, 20, colors::kCream);
    dayText->depth = 1;
    dayProgress = &Add<ProgressBar>("DayProgress");
    dayProgress->depth = 1;
    dayProgress->size = {180, 14};
    dayProgress->localPosition = {270, 164};
    dayProgress->foreground = "ui/bar_fill_amber";
    loseCountText = &AddText(*this, "LoseCountText", {286, 192}, {330, 26}, 17, kWarningRed, HAlign::Left);
    auto& warning = loseCountText->Add<Sprite>("Icon");
    warning.spriteName = "icons/warning";
    warning.size = {24, 24};
    warning.depth = 3;
    // Half the label's width of 330 is 165, and 16 more puts the icon's centre at -181. Its right
    // edge is then at -169, 4 units clear of the left-aligned text. Being a child of the label, it
    // hides together with it.
    warning.localPosition = {-165 - 16, 0};
    loseCountText->SetActive(false);
    buffIcons = &Add<BuffIconsGroup>();
    buffIcons->localPosition = {36, 160};
    buffIcons->grid->arrangement = Grid::Arrangement::Vertical;

    // The right column: medals, lucky spin, the hidden treasure.
    Button& medals = AddRoundButton(*this, "MedalBtn", {506, 160}, "icons/medal");
    medals.onClick.Add([](Button&) { OpenPopupByName("PopupMedalsList"); });
    medalBtn = &medals;
    Button& spinBtn = AddRoundButton(*this, "LuckySpinBtn", {506, 216}, "icons/spin");
    spinBtn.onClick.Add([](Button&) { OpenPopupByName("PopupLuckySpin"); });
    luckySpinCooldown = &spinBtn.Add<Sprite>("Cooldown");
    luckySpinCooldown->spriteName = "ui/badge";
    luckySpinCooldown->fill = Sprite::Fill::Radial;
    luckySpinCooldown->color = Color::Hex(0xFFFFFF, 140);
    luckySpinCooldown->size = {38, 38};
    luckySpinCooldown->depth = 4;
    luckySpinCooldown->localPosition = {0, -2};
    luckySpinCooldown->SetActive(false);
    treasureBtn = &Add<HidenTreasureBtn>("TreasureBtn");
    treasureBtn->localPosition = {506, 272};

    // The bottom bar: staff, quests, warriors.
    auto& bottom = Add<Sprite>("Bottom");
    // The bar has no height and hangs on the bottom edge, so its buttons use negative y: -48 is
    // 912 on the screen, and a button 64 high spans 880 to 944.
    bottom.size = {kDesign.x, 0};
    bottom.pivot = {0, 1};
    bottom.localPosition = {0, kDesign.y};
    AddBarButton(bottom, "StaffBtn", {96, -48}, "icons/staff", "hud_staff").onClick.Add([this](Button&) {
        OnStaffClick();
    });
    Button& questBtn = AddBarButton(bottom, "QuestBtn", {270, -48}, "icons/quest", "hud_quests");
    questBtn.onClick.Add([](Button&) { OpenPopupByName("PopupQuestsManager"); });
    questBtnTween = &AddPulse(questBtn);
    AddBarButton(bottom, "CombatBtn", {444, -48}, "icons/attack", "hud_warriors")
        .onClick.Add([this](Button&) { OnCombatantsClick(); });

    // Over the bar buttons while it is out; hidden until a building asks for it.
    upgradeGrp = &Add<BuildingUpgradeGroup>(kDesign);
}

ScreenGame::~ScreenGame() {
    // Clears the pointer only if it is still this screen's, so that destroying an old screen after
    // a new one was made leaves the new one registered.
    if (Instance == this) Instance = nullptr;
}

void ScreenGame::SyncGameData() {
    const auto& profile = GameData::Instance;
    const auto& map = MapData::current;
    if (map) {
        // Coins belong to the profile but are still written only while a map is current, so during
        // loading they keep their last value like the map's own parts.
        if (profile) coinText->SetText(GUIUtils::FormatMoney(profile->coin));
        locationText->SetText(GUIUtils::GetFactoryDisplayName(map->name));
        if (const auto town = TownData::Current()) resourcesBar->SetData(town->resources);
    }
    // From here on the state is set with or without a map: a missing profile or town stops the
    // pulse and hides the medal button.
    SetPulse(*mapBtnTween, profile && profile->HasUnlockableLocation());
    const auto town = TownData::Current();
    SetPulse(*questBtnTween, town && town->CountFinishedQuests() > 0);
    medalBtn->SetActive(profile && profile->HasMedals());
}

void ScreenGame::Update(float dt) {
    ScreenBase::Update(dt);
    UpdateLuckySpin();
    UpdateLevel();
    UpdateDay();
}

void ScreenGame::UpdateLuckySpin() {
    const auto& profile = GameData::Instance;
    // The reference extends the life of the conditional's temporary result to the end of the
    // function.
    const auto& spin = profile ? profile->luckySpin : nullptr;
    if (!spin) {
        luckySpinCooldown->SetActive(false);
        return;
    }
    // Called on each frame for its progress, which is limited to 0 to 1 before it becomes the fill
    // of the radial overlay.
    const double progress = spin->UpdateTurn();
    luckySpinCooldown->SetActive(spin->enabled);
    luckySpinCooldown->fillAmount = static_cast<float>(std::clamp(progress, 0.0, 1.0));
}

void ScreenGame::UpdateLevel() {
    const auto& profile = GameData::Instance;
    // While the profile, its level or the configuration is missing, the level widgets keep what
    // they showed.
    if (!profile || !profile->level || !ConfigsManager::commonConfig) return;
    const LevelData& level = *profile->level;
    const int max = ConfigsManager::commonConfig->level.GetExpMaxAtLevel(level.level);
    levelText->SetText(Localization::Format("hud_level", {level.level}));
    expText->SetText(FormatText("{0}/{1}", {level.exp, max}));
    // The bar stops at full while the text shows the true numbers: 30 of 120 fills a quarter, and
    // 150 of 120 fills the bar but reads "150/120". A maximum of zero or less gives an empty bar
    // instead of a division by zero.
    levelBar->value =
        max > 0 ? std::clamp(static_cast<float>(level.exp) / static_cast<float>(max), 0.0f, 1.0f) : 0;
    const bool canLevelUp = level.CanUpgradeLevel();
    levelUpBtn->SetActive(canLevelUp);
    levelBar->SetActive(!canLevelUp);
}

void ScreenGame::UpdateDay() {
    const auto& map = MapData::current;
    const auto town = TownData::Current();
    if (!map || !town) return;
    const std::string phase = Localization::Get(map->dayTime == DayTime::Day ? "hud_day" : "hud_night");
    dayText->SetText(FormatText("{0} {1}", {phase, town->day}));
    // Without a day clock the bar is empty; the phase and day number are still shown.
    dayProgress->value =
        map->dayClock ? std::clamp(map->dayClock->GetCurrentProgress(GameData::Now()), 0.0f, 1.0f) : 0;
    // A loseDay of zero or less means that no countdown is running, and the warning is hidden.
    const bool counting = town->loseDay > 0;
    loseCountText->SetActive(counting);
    if (counting) {
        const int allowed = ConfigsManager::town ? ConfigsManager::town->loseDay : 0;
        // loseDay is the day the count starts from, and the configured value is the number of days
        // allowed. With a start on day 10, 3 days allowed and today day 11, the text says 10 + 3 -
        // 11 = 2. Without the configuration the allowance counts as 0.
        loseCountText->SetText(Localization::Format("lose_day", {town->loseDay + allowed - town->day}));
    }
}

void ScreenGame::SetPulse(TweenScale& tween, bool on) {
    // Callers pass the wanted state on each refresh; leaving a matching state alone keeps a
    // running pulse from jumping back to its start.
    if (on == tween.IsPlaying()) return;
    if (on) {
        tween.ResetToBeginning();
        tween.PlayForward();
    } else {
        tween.Stop();
        // Stopping can leave the button at any size in between, so the tween's start value, scale
        // 1, is applied again.
        tween.Sample(0);
    }
}

Vector2 ScreenGame::GetUIPosByWorldPos(Vector3 worldPos) const {
    // The projection answers in window pixels, which WorldToLocal turns into this screen's units.
    return viewProjection ? WorldToLocal(viewProjection(worldPos)) : Vector2{};
}

FloatingText& ScreenGame::CreateMoneyUpText(const Money& money, Vector3 pos) {
    auto& text = marks_->Add<FloatingText>("MoneyUpText");
    text.color = Color::Hex(0xE8C547);
    text.SetText(FormatText("+{0}$", {GUIUtils::FormatMoney(money)}));
    // The point is projected once, at launch; the text receives a UI position and not the world
    // point.
    text.Launch(GetUIPosByWorldPos(pos));
    return text;
}

FloatingText& ScreenGame::CreateUIText(int value, Vector3 pos, Color clor) {
    auto& text = marks_->Add<FloatingText>("UIText");
    text.color = clor;
    // A negative number brings its own sign, so only values from 1 up get a plus: 12 gives "+12",
    // -12 gives "-12" and 0 gives "0".
    text.SetText(FormatText("{0}{1}", {value >= 1 ? "+" : "", value}));
    text.Launch(GetUIPosByWorldPos(pos));
    return text;
}

TalkPopup& ScreenGame::CreateTalkPopup(std::string text, WorldAnchor owner, float duration) {
    auto& bubble = marks_->Add<TalkPopup>();
    // Unlike the floating texts, the bubble receives the conversion itself, so it can place itself
    // again as its owner or the camera moves. The function captures this screen, so the bubble
    // must not outlive it; it sits under marks_, within the screen's own tree.
    bubble.Show(std::move(text), std::move(owner), duration,
                [this](Vector3 p) { return GetUIPosByWorldPos(p); });
    return bubble;
}

void ScreenGame::OnWorldMapClick() {
    OpenPopupByName("PopupLocations");
}

void ScreenGame::OnStaffClick() {
    const auto town = TownData::Current();
    if (!town) return;
    // The empty first argument means no context, which opens the list in its plain mode. It cannot
    // be left out, because the popup reads its arguments by position. The last one tells staff
    // (false) from warriors (true).
    OpenPopupByName("PopupUnitsManager", {std::any{}, town->GetListStaffUnits(0), false});
}

void ScreenGame::OnCombatantsClick() {
    const auto town = TownData::Current();
    if (!town) return;
    OpenPopupByName("PopupUnitsManager", {std::any{}, town->GetListCombatantUnits(0), true});
}

void ScreenGame::OnMapNameClick() {
    const auto& map = MapData::current;
    if (!map) return;
    // The map's internal name is the suffix of both text keys, so a new map needs a
    // "factory_name_" and a "factory_info_" entry.
    OpenPopupByName("PopupInfo", {Localization::Get("factory_name_" + map->name),
                                  Localization::Get("factory_info_" + map->name)});
}

void ScreenGame::OnLevelUpClick() {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->level) return;
    profile->level->UpLevel();
    // Runs after UpLevel, so the callback sees the new level when it looks for a reward. The
    // button itself is left to UpdateLevel, which checks on the next frame whether another level
    // can be taken.
    if (checkLevelUpReward) checkLevelUpReward();
}

}  // namespace thornvale
