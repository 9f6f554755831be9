/*
 * Runs a prize wheel whose stop is fixed before it moves: the profile holds the winning index and
 * the animation leads to it. Spin hands that index to the wheel, Update advances the angle and
 * moves the labels, and the profile's StartLuckySpin is called once the wheel has stopped. The
 * disc and the labels read the same wheel object, so wedges and texts turn together. While it
 * spins, closing and a second spin are both refused.
 */
#include "ui/PopupLuckySpin.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "meta/AnalyticsManager.h"
#include "platform/Random.h"
#include "ui/GUIUtils.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

namespace {

constexpr Vector2 kLuckySpinPopupSize{500, 760};
// The wheel with its rim is 2 × (kRadius × 1.35 + 10) × scale wide: 456 at 0.55, inside the 500 panel.
constexpr float kWheelScale = 0.55f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Accepts exactly six hex digits, such as "2E2E3A". A leading "#" fails the parse, "FFF" fails the
// length test, and "0x2E2E" stops at the x before the end; each gives the fallback.
Color ParseRgb(const std::string& text, Color fallback) {
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.size() != 6) return fallback;
    return Color::Hex(rgb);
}

}  // namespace

// Angles run clockwise from the top with y growing downwards: a difference of 0 gives (0,
// -kRadius) and 90 gives (kRadius, 0). The segment whose angle equals the wheel's is at the top,
// and a growing wheel angle carries segments anticlockwise.
Vector2 LuckyWheel::SegmentPosition(int index) const {
    const float a = (SegmentAngle(index) - angle) * kDegrees;
    return {std::sin(a) * kRadius, -std::cos(a) * kRadius};
}

void LuckyWheel::Start(int target, float u) {
    if (spinning || count <= 0) return;
    const int step = Step();
    // Ten full turns plus the target's angle, shifted by a random offset that stays inside the
    // target wedge. With a step of 45, `step / 4` is 11 in whole numbers, so the offset runs from
    // -11 to +11.5 while the wedge reaches 22.5 to either side.
    toAngle =
        SegmentAngle(target) + 3600.0f + (u * static_cast<float>(step) * 0.5f - static_cast<float>(step / 4));
    // Drops whole turns without changing the picture. The last spin left the angle above 3000, and
    // starting from there would bring the wheel to its new stop almost at once.
    angle = std::fmod(angle, 360.0f);
    speedDownAngle = toAngle * 0.8f;
    speed = startSpeed;
    spinning = true;
}

// Answers true only on the step that reaches the stop, which is what lets Update pay once per
// spin.
bool LuckyWheel::Advance(float dt) {
    if (!spinning) return false;
    angle += speed * dt;
    if (angle > toAngle) {
        // A long frame can carry the angle past the stop; pulling it back keeps the wheel on the
        // chosen wedge.
        angle = toAngle;
        speed = 0;
        spinning = false;
        return true;
    }
    if (angle > speedDownAngle) {
        // Speed falls in a straight line over the last fifth of the angle. For a stop at 3700
        // braking begins at 2960, and at 3330 t is 0.5, halfway between the two speeds. kEndSpeed
        // must stay above 0, because the stop test needs the angle to pass toAngle.
        float t = (angle - speedDownAngle) / (toAngle - speedDownAngle);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        speed = startSpeed + (kEndSpeed - startSpeed) * t;
    }
    return false;
}

void WheelDisc::Draw(Canvas& canvas) {
    if (!wheel || wheel->count <= 0) return;
    const Vector2 centre = WorldPosition();
    const float radius = LuckyWheel::kRadius * 1.35f * WorldScale().x;
    canvas.FillCircle(centre, radius + 10 * WorldScale().x, DrawColor());
    const float half = static_cast<float>(wheel->Step()) / 2.0f;
    for (int i = 0; i < wheel->count; ++i) {
        // The same difference as in SegmentPosition, which keeps each label over its wedge.
        const float mid = wheel->SegmentAngle(i) - wheel->angle;
        std::vector<Vector2> wedge{centre};
        // Nine points approximate the arc: k = 0 is the wedge's left edge, 4 its middle and 8 its
        // right edge. With a step of 45 they are 5.625 degrees apart.
        for (int k = 0; k <= 8; ++k) {
            const float a = (mid - half + static_cast<float>(k) * half / 4.0f) * kDegrees;
            wedge.push_back({centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius});
        }
        // Colours repeat when there are fewer than segments: with three colours, segment 3 takes
        // the first again.
        const Color fill =
            colors.empty() ? colors::kCream : colors[static_cast<std::size_t>(i) % colors.size()];
        canvas.FillPolygon(wedge, fill.Faded(WorldAlpha()));
        canvas.StrokePolygon(wedge, Color::Hex(0x3A2E27).Faded(WorldAlpha()), 2);
    }
    canvas.FillCircle(centre, 30 * WorldScale().x, Color::Hex(0xE8C547).Faded(WorldAlpha()));
}

UILuckySpinItem::UILuckySpinItem(std::string name) : Widget(std::move(name)) {
    size = {150, 60};
    // One label at one size for every wedge: shrinking would give each text its own size.
    text = &layout::AddLabel(*this, "Text", {0, 0}, {150, 60}, 26);
    text->style.shrink = false;
    text->color = colors::kInk;
}

// The sign selects the kind of prize: a positive point stands for resources, a negative one for
// coins, so -50 reads as 50 coins.
void UILuckySpinItem::SetPoint(int point) {
    std::string reward;
    if (point > 0) {
        // The seed the spin pays with, so the label names the resource the stop would add.
        const auto& profile = GameData::Instance;
        const int seed = profile && profile->luckySpin ? profile->luckySpin->rdIndex : 0;
        reward = GUIUtils::FormatResource(GameData::GetLuckySpinResources(seed, point), false);
    } else if (point < 0) {
        reward = Localization::Format("popup_lucky_spin_coins", {-point});
    }
    // A 0 wedge, or resources while the town makes none, pays nothing; the wedge says so.
    if (reward.empty())
        text->SetKey("popup_lucky_spin_nothing");
    else
        text->SetText(std::move(reward));
}

PopupLuckySpin::PopupLuckySpin() : PopupBase(kClassName) {
    // Not "BlackSprite": the backdrop closes the popup only while the wheel is still.
    Sprite& dim = layout::AddBlackSprite(*this);
    dim.SetName("Backdrop");
    dim.hitArea = RectF{-1500, -1500, 3000, 3000};
    EventListener::Get(dim).onClick = [this](Node&, const PointerEvent&) { Close(); };
    Sprite& panel = layout::AddBackground(*this, kLuckySpinPopupSize);
    layout::AddLabel(panel, "TitleText", {0, -kLuckySpinPopupSize.y / 2 + 44},
                     {kLuckySpinPopupSize.x - 110, 46}, 28)
        .SetKey("popup_lucky_spin_title");
    spinObj = &panel.Add<Node>("SpinObj");
    spinObj->localPosition = {0, -40};
    spinObj->localScale = {kWheelScale, kWheelScale};
    bg = &spinObj->Add<WheelDisc>("Bg");
    // The disc keeps a pointer to the popup's own wheel, so both have to live equally long.
    bg->wheel = &wheel;
    bg->depth = 1;
    containers = &spinObj->Add<Node>("Containers");
    auto& pointer = panel.Add<Sprite>("Pointer");
    pointer.spriteName = "ui/spin_pointer";
    pointer.size = {40, 48};
    pointer.depth = 4;
    // Stands above the top of the scaled wheel, where a segment at the wheel's own angle comes to
    // rest.
    pointer.localPosition = {0, -40 - LuckyWheel::kRadius * 1.35f * kWheelScale - 8};
    turnLabel = &layout::AddLabel(panel, "TurnLabel", {0, kLuckySpinPopupSize.y / 2 - 150},
                                  {kLuckySpinPopupSize.x - 60, 36}, 22);
    spinBtn = &layout::AddButton(panel, "BtnSpin", {-110, kLuckySpinPopupSize.y / 2 - 70}, {190, 60},
                                 "popup_lucky_spin_spin");
    watchAdsBtn = &layout::AddButton(panel, "BtnWatchAds", {110, kLuckySpinPopupSize.y / 2 - 70}, {190, 60},
                                     "popup_btn_watch_ads", true);
    closeBtn = &layout::AddCloseButton(panel, kLuckySpinPopupSize);
    spinBtn->onClick.Add([this](Button&) { Spin(); });
    closeBtn->onClick.Add([this](Button&) { Close(); });
    watchAdsBtn->onClick.Add([](Button&) {
        // Captures nothing and goes through the global profile, so the turn is credited even if
        // the popup has closed before the video ends.
        GameServices::ShowRewardedVideo([] {
            if (!GameData::Instance) return;
            GameData::Instance->ReceiveLuckySpinTurnFromAds();
            AnalyticsManager::LogEvent("watch_video", {{"place", std::string("lucky_spin")}});
        });
    });
}

void PopupLuckySpin::OnCreate(const PopupArgs&) {
    const auto& common = ConfigsManager::commonConfig;
    if (!common) return;
    const auto& config = common->luckySpin;
    // The count is set before PlaceSegments uses it, and it stays 0 without points, in which case
    // Start refuses to spin.
    wheel.count = static_cast<int>(config.points.size());
    while (items.size() < config.points.size())
        items.push_back(&containers->Add<UILuckySpinItem>("Segment" + std::to_string(items.size())));
    bg->color = ParseRgb(config.bgColor, Color::Hex(0x2E2E3A));
    bg->colors.clear();
    for (const std::string& c : config.colors) bg->colors.push_back(ParseRgb(c, colors::kCream));
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetActive(i < config.points.size());
    PlaceSegments();
    SyncGameData();
}

void PopupLuckySpin::PlaceSegments() {
    for (int i = 0; i < wheel.count && static_cast<std::size_t>(i) < items.size(); ++i) {
        items[static_cast<std::size_t>(i)]->localPosition = wheel.SegmentPosition(i);
        items[static_cast<std::size_t>(i)]->depth = 2;
    }
}

void PopupLuckySpin::SyncGameData() {
    const auto& common = ConfigsManager::commonConfig;
    const auto& profile = GameData::Instance;
    if (!common || !profile) return;
    const auto& points = common->luckySpin.points;
    for (std::size_t i = 0; i < points.size() && i < items.size(); ++i) items[i]->SetPoint(points[i]);
    const int turns = profile->luckySpin ? profile->luckySpin->turn : 0;
    turnLabel->SetText(Localization::Format("popup_lucky_spin_btn_lbl", {turns}));
    // A result from CanStartLuckySpin is a refusal, hence the negation. The button also stays off
    // while the wheel turns.
    spinBtn->isEnabled = !profile->CanStartLuckySpin() && !wheel.spinning && !destroyed;
    const bool ads = turns == 0 && GameServices::IsRewardedVideoReady();
    watchAdsBtn->SetActive(ads);
    // Alone, the spin button is centred; beside the break button, the two share the line.
    spinBtn->localPosition.x = ads ? -110 : 0;
}

void PopupLuckySpin::Spin() {
    const auto& profile = GameData::Instance;
    if (wheel.spinning || !profile || profile->CanStartLuckySpin()) return;
    // The random value only varies where in the wedge the wheel rests; the prize depends on the
    // stored index.
    wheel.Start(profile->luckySpin->rdIndex, static_cast<float>(GlobalRandom::Value()));
    // Run after Start, so the button sees the spinning flag and goes off at once.
    SyncGameData();
}

void PopupLuckySpin::Close() {
    if (!wheel.spinning) Dismiss();
}

void PopupLuckySpin::Update(float dt) {
    PopupBase::Update(dt);
    if (!wheel.spinning) return;
    const bool stopped = wheel.Advance(dt);
    // Runs on the final step as well, so the labels reach the exact stop before the prize is
    // settled.
    PlaceSegments();
    if (stopped) {
        // Called before the sync, so the turn count and labels reflect the profile after the spin.
        if (GameData::Instance) lastPoints = GameData::Instance->StartLuckySpin();
        SyncGameData();
    }
}

}  // namespace thornvale
