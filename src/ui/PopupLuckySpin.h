#pragma once
// The lucky spin: a wheel of the configured segments, turned by a spin toward the segment drawn in
// advance. Buttons: "Background/BtnSpin" (only with a turn and while still), "Background/BtnClose" (does
// nothing while the wheel turns, nor does the backdrop) and "Background/BtnWatchAds" (only without
// turns; a watched break adds turns and the popup stays open).
#include <vector>

#include "ui/PopupBase.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

// The wheel's geometry and motion, in degrees; segment 0 at the top, angles growing clockwise.
struct LuckyWheel {
    static constexpr float kRadius = 300;
    static constexpr float kEndSpeed = 100;  // degrees per second when the wheel comes to rest

    int count = 0;
    float startSpeed = 1000;
    float angle = 0;
    float toAngle = 0;
    float speedDownAngle = 0;
    float speed = 0;
    bool spinning = false;

    // 360 ÷ count in whole degrees; 0 for a wheel without segments.
    int Step() const { return count > 0 ? 360 / count : 0; }
    float SegmentAngle(int index) const { return static_cast<float>(index * Step()); }
    // Where segment `index`'s centre is drawn when the wheel is turned by `angle`, y downwards.
    Vector2 SegmentPosition(int index) const;
    // Starts a spin that ends ten turns on, within a quarter segment of `target`'s centre; `u` in [0, 1].
    // Ignored while spinning.
    void Start(int target, float u);
    // Advances by `dt` seconds; answers true in the frame the wheel stops.
    bool Advance(float dt);
};

// The wheel drawn as coloured wedges, turned by the wheel's angle.
class WheelDisc : public Widget {
  public:
    using Widget::Widget;
    const LuckyWheel* wheel = nullptr;
    std::vector<Color> colors;
    void Draw(Canvas& canvas) override;
};

class UILuckySpinItem : public Widget {
  public:
    explicit UILuckySpinItem(std::string name);
    Label* text = nullptr;
    // Resources for positive points (what the grant would pay now), coins for negative ones, and
    // "Nothing" for a wedge that pays nothing.
    void SetPoint(int point);
};

class PopupLuckySpin : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupLuckySpin";
    const char* ClassName() const override { return kClassName; }

    PopupLuckySpin();

    Node* containers = nullptr;
    Node* spinObj = nullptr;
    WheelDisc* bg = nullptr;
    Label* turnLabel = nullptr;
    Button* spinBtn = nullptr;
    Button* closeBtn = nullptr;
    Button* watchAdsBtn = nullptr;
    LuckyWheel wheel;
    std::vector<UILuckySpinItem*> items;
    // The points the last stop paid.
    int lastPoints = 0;

    void OnCreate(const PopupArgs& args) override;
    void SyncGameData() override;
    void Spin();
    void Close();

  protected:
    void Update(float dt) override;

  private:
    void PlaceSegments();
};

}  // namespace thornvale
