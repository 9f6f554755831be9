/*
 * Paints the map onto a canvas in layers: ground, then upright pictures, then bars and effects.
 * With a town to show, DrawViews gathers slots, units, waiters and animals into one sprite list,
 * sorts it from far to near and draws it; without one, DrawBuildings shows the slots as the scene
 * authored them. Positions go through the camera's projection, and Placed turns a projected foot
 * point into a picture's rectangle. Night is a tint mixed into the colours rather than a pass over
 * the finished picture, so what is drawn after the world chooses its own tint.
 */
#include "shell/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shell/MapComponents.h"
#include "shell/MapView.h"
#include "shell/UnitView.h"
#include "shell/Waiter.h"
#include "town/StressData.h"
#include "units/BuildingData.h"

namespace thornvale {

namespace {

constexpr Color kGrassDark = Color::Hex(0x5E8F35);
constexpr Color kGrass = Color::Hex(0x7FB24A);
constexpr Color kSlotLine = Color::Hex(0xFFFFFF, 230);
constexpr Color kWalkGraph = Color::Hex(0x2B6CB0, 220);
constexpr Color kBlockGraph = Color::Hex(0xC53030, 220);
constexpr Color kPathLine = Color::Hex(0xC9A66B);
constexpr Color kFightArea = Color::Hex(0xE53E3E);
constexpr Color kExitPoint = Color::Hex(0xD53F8C);
constexpr Color kNamePlate = Color::Hex(0xF4ECD8, 190);

// The art is drawn at 8 pixels per world unit at 1x; sizes and anchors are those of the art's manifest.
constexpr float kArtPixelsPerUnit = 8;
constexpr Vector2 kBuildingCanvas{224, 176};
constexpr Vector2 kBuildingAnchor{112, 116};
constexpr Vector2 kUnitCanvas{32, 40};
constexpr Vector2 kUnitAnchor{16, 38};
constexpr Vector2 kMountCanvas{48, 40};
constexpr Vector2 kMountAnchor{24, 38};
constexpr Vector2 kCartCanvas{40, 30};
constexpr Vector2 kCartAnchor{20, 27};
constexpr Vector2 kWorkingItemCanvas{24, 24};
constexpr Vector2 kWorkingItemAnchor{12, 21};
constexpr Vector2 kRabbitCanvas{32, 32};
constexpr Vector2 kRabbitAnchor{16, 29};
constexpr Vector2 kRewardCanvas{36, 36};
constexpr Vector2 kMarkerCanvas{40, 30.63f};

// The night: the world multiplied towards this colour, the meadow behind the tiles darkened, the lit
// windows drawn over the tint.
constexpr Color kNightMultiply = Color::Hex(0x8A93AB);
constexpr Color kClearNight = Color::Hex(0x456632);
constexpr float kLightAlpha = 0.95f;
constexpr float kClosedGrey = 0.7f;                      // a closed building at night
constexpr Color kHighlightGreen = Color::Hex(0x00FF00);  // an item the upgrade popup shows

// Sprites keep pointers to picture names, not copies, so names queued from here must outlive the
// frame. As namespace constants they do.
const std::string kSlotLocked = "buildings/Slot_locked";
const std::string kSlotConstruction = "buildings/Slot_construction";
const std::string kFightMarker = "ground/fight_marker";
const std::string kMergeRing = "effects/merge_ring";
const std::string kUnlockIcon = "icons/plus";
const std::string kElixirIcon = "icons/elixir";
// The needs' icons by StressData::TYPES.
const auto kNeedIcons = [] {
    std::array<std::string, StressData::TYPES.size()> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = "icons/need_" + std::string(StressData::TYPES[i]);
    return names;
}();
const std::string kBarBack = "ui/bar_bg";
const std::string kBarFillBlue = "ui/bar_fill_blue";
const std::string kEmotion[3] = {"effects/emotion_0", "effects/emotion_1", "effects/emotion_2"};
// The farm's crop pictures by field and growth stage (stage 0 draws none).
constexpr int kFields = 4;
const auto kCrops = [] {
    std::array<std::array<std::string, BuildingSlotView::kCropStages + 1>, kFields> names;
    for (int f = 0; f < kFields; ++f)
        for (int s = 1; s <= BuildingSlotView::kCropStages; ++s)
            names[std::size_t(f)][std::size_t(s)] =
                "buildings/Farm_crops_" + std::to_string(f) + "_" + std::to_string(s);
    return names;
}();
const std::string kRabbitRest = "ambient/rabbit_rest_0";
const std::string kRabbitRun[2] = {"ambient/rabbit_run_0", "ambient/rabbit_run_1"};
const std::string kReward[2] = {"ambient/flying_reward_0", "ambient/flying_reward_1"};

enum SpriteKind { kBuilding = 0, kUnit = 1, kOther = 2 };

// How far in front of its building's footprint a working item stands, in world units.
constexpr float kWorkingItemMargin = 0.6f;

// The camera distance of the nearest corner of a slot's footprint (its collider), or of the slot's
// origin without one.
float NearestFootprintDistance(const WorldCamera& camera, const BuildingSlotView& slot) {
    // Camera distance is linear in x and z, so the least value over the footprint lies at one of
    // its corners. They go through the object's transform, so a turned building is measured as it
    // stands.
    const BoxCollider* box = slot.Authored().Collider();
    if (!box) return camera.Distance(slot.Position());
    const Vector3 c = box->center, h = box->size.value / 2;
    float nearest = 0;
    bool first = true;
    for (const float dx : {-h.x, h.x})
        for (const float dz : {-h.z, h.z}) {
            const float d = camera.Distance(slot.Authored().Object().TransformPoint({c.x + dx, 0, c.z + dz}));
            nearest = first ? d : std::min(nearest, d);
            first = false;
        }
    return nearest;
}

// Pictures face right; something heading to the screen's left is drawn mirrored.
bool FacesLeft(const WorldCamera& camera, float rotationY) {
    // The heading's direction (sin, cos) in x and z goes through the horizontal part of the
    // camera's projection. At yaw 45 a heading of 0 gives -0.71 and is mirrored, while 90 gives
    // +0.71 and is not. The small threshold keeps rounding from mirroring a figure that moves
    // straight up or down the screen.
    const float heading = rotationY * std::numbers::pi_v<float> / 180;
    return std::sin(heading) * WorldCamera::Cos(camera.yaw) -
               std::cos(heading) * WorldCamera::Sin(camera.yaw) <
           -1e-3f;
}

// Moves a towards b by t, which must lie in 0 to 1, and keeps a's alpha. The added 0.5 rounds to
// nearest, as the cast cuts off the fraction: 255 towards 138 at 0.5 gives 197.
Color Mix(Color a, Color b, float t) {
    const auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(float(x) + (float(y) - float(x)) * t + 0.5f);
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), a.a};
}

// Darkens the colour channels and leaves alpha alone. f must lie in 0 to 1, as the result is not
// clamped before the cast.
Color Scaled(Color c, float f) {
    return {static_cast<std::uint8_t>(float(c.r) * f + 0.5f),
            static_cast<std::uint8_t>(float(c.g) * f + 0.5f),
            static_cast<std::uint8_t>(float(c.b) * f + 0.5f), c.a};
}

// Multiplies two colours channel by channel.
Color Times(Color a, Color b) {
    // The products are computed as int, so 255 * 255 does not overflow. White leaves the other
    // colour unchanged, which makes it the neutral daytime tint; alpha comes from a.
    return {static_cast<std::uint8_t>(a.r * b.r / 255), static_cast<std::uint8_t>(a.g * b.g / 255),
            static_cast<std::uint8_t>(a.b * b.b / 255), a.a};
}

// Puts the picture's anchor pixel exactly on `at`, whatever the scale. A 32 x 40 unit with anchor
// (16, 38) at (100, 200) and scale 2 starts at (68, 124) and measures 64 x 80.
RectF Placed(Vector2 at, Vector2 size, Vector2 anchor, float scale) {
    return {at.x - anchor.x * scale, at.y - anchor.y * scale, size.x * scale, size.y * scale};
}

// Adds an object before its children and does not ask whether it is active, so inactive objects
// also count towards the bounds of the scene.
void Collect(const SceneObject& object, std::vector<Vector3>& out) {
    out.push_back(object.WorldPosition());
    for (const auto& child : object.Children()) Collect(*child, out);
}

// A circle on the ground, as seen by the camera.
std::vector<Vector2> GroundCircle(const WorldCamera& camera, Vector3 centre, float radius) {
    std::vector<Vector2> points;
    // Corners every 15 degrees, all at the centre's height. The tilt of the camera turns the ring
    // into an ellipse on the screen.
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / 24;
        points.push_back(
            camera.Project({centre.x + radius * std::cos(a), centre.y, centre.z + radius * std::sin(a)}));
    }
    return points;
}

void DrawGraph(Canvas& canvas, const WorldCamera& camera, const NodePath* graph, Color color) {
    if (!graph) return;
    // Each point draws the links it lists itself, so a link listed at both ends is drawn twice and
    // a one-way link still shows. Empty references are skipped.
    for (const NodePoint* point : graph->Points()) {
        const Vector2 a = camera.Project(point->Object().WorldPosition());
        canvas.FillCircle(a, 2.5f, color);
        for (const auto& n : point->neighbours)
            if (const NodePoint* other = n.Get())
                canvas.DrawLine(a, camera.Project(other->Object().WorldPosition()), color, 1.5f);
    }
}

void DrawPath(Canvas& canvas, const WorldCamera& camera, const BezierPath* path) {
    if (!path) return;
    const auto points = path->ControlPoints();
    // Joins the control points with straight lines and does not sample the curve. The i + 1 form
    // also keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        canvas.DrawLine(camera.Project(points[i]), camera.Project(points[i + 1]), kPathLine, 2);
}

}  // namespace

std::vector<Vector3> ScenePoints(const Scene& scene) {
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), points);
    return points;
}

GroundBounds SceneBounds(const Scene& scene, float margin) {
    const std::vector<Vector3> points = ScenePoints(scene);
    // A scene without objects still gets a usable area, a square around the origin with sides of
    // twice the margin. The return also protects the reads of points[0] below.
    if (points.empty()) return {-margin, -margin, margin, margin};
    GroundBounds b{points[0].x, points[0].z, points[0].x, points[0].z};
    for (const auto& p : points) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minZ = std::min(b.minZ, p.z), b.maxZ = std::max(b.maxZ, p.z);
    }
    return {b.minX - margin, b.minZ - margin, b.maxX + margin, b.maxZ + margin};
}

RectF WorldRenderer::UnitRect(const WorldCamera& camera, Vector3 foot) {
    // The same canvas, anchor and scale as a unit's body sprite, so bars placed from this
    // rectangle line up with the picture.
    return Placed(camera.Project(foot), kUnitCanvas, kUnitAnchor, camera.PixelsPerUnit() / kArtPixelsPerUnit);
}

RectF WorldRenderer::FlyingRewardRect(const WorldCamera& camera, Vector3 centre) {
    // A little larger than the picture: a moving target is hard to hit.
    const float scale = camera.PixelsPerUnit() / kArtPixelsPerUnit * 1.5f;
    // With half the canvas as anchor the rectangle is centred on the reward. At 8 pixels per unit
    // it is 54 pixels wide, against about 43 for the picture that DrawViews paints at a factor of
    // 1.2.
    return Placed(camera.Project(centre), kRewardCanvas, kRewardCanvas / 2, scale);
}

void WorldRenderer::Draw(Canvas& canvas, const Scene& scene, const WorldCamera& camera, const MapView* view) {
    DrawGround(canvas, scene, camera);
    if (view) {
        // The night darkens the meadow around the town too.
        const float night = view->NightAmount();
        // Repaints both parts of the daytime ground, so it has to come before the debug shapes and
        // the sprites, which it would otherwise cover. At full night the multiplied meadow comes
        // to (68, 102, 49), next to (69, 102, 50) around it, so the edge of the town all but
        // vanishes.
        if (night > 0) {
            const GroundBounds b = SceneBounds(scene);
            canvas.FillRect({0, 0, float(canvas.Width()), float(canvas.Height())},
                            Mix(kGrassDark, kClearNight, night));
            canvas.FillPolygon({camera.Project({b.minX, 0, b.minZ}), camera.Project({b.maxX, 0, b.minZ}),
                                camera.Project({b.maxX, 0, b.maxZ}), camera.Project({b.minX, 0, b.maxZ})},
                               Times(kGrass, Mix(colors::kWhite, kNightMultiply, night)));
        }
    }
    if (debugDraw) DrawDebug(canvas, scene, camera);
    // A view that has no town yet is treated like no view at all here, though its night has
    // already darkened the ground.
    if (view && view->Town())
        DrawViews(canvas, camera, *view);
    else
        DrawBuildings(canvas, scene, camera);
    // Names wait until the buildings are down, or the pictures would cover them; the other debug
    // shapes stay underneath.
    if (debugDraw) DrawDebugNames(canvas, scene, camera);
}

// Builds the names of one body the first time it is asked for and hands out the stored entry
// afterwards. Sprites point into these entries while later calls may add more, so the container
// must not move its entries when it grows.
const WorldRenderer::UnitPictures& WorldRenderer::PicturesOf(const std::string& visual) {
    if (const auto it = unitPictures_.find(visual); it != unitPictures_.end()) return it->second;
    const std::string base = "units/" + visual + "_";
    UnitPictures p;
    p.idle = base + "idle_0";
    p.hit = base + "hit_0";
    p.ride = base + "ride_0";
    for (int f = 0; f < 2; ++f) {
        const std::string n = std::to_string(f);
        p.walk[f] = base + "walk_" + n;
        p.work[f] = base + "work_" + n;
        p.carry[f] = base + "carry_" + n;
        p.push[f] = base + "push_" + n;
        p.fight[f] = base + "fight_" + n;
    }
    return unitPictures_.emplace(visual, std::move(p)).first->second;
}

const std::string* WorldRenderer::PoseOf(const UnitPictures& p, int animStatus, bool carrying, float clock) {
    // Frames alternate by clock: walking changes every 0.25 s, working every 0.4 s and fighting
    // every third of a second. A clock of 0.6 gives int(2.4) % 2 = 0. The clock must not be
    // negative, since the remainder is used as an array index.
    const int step = int(clock * 4) % 2;
    switch (animStatus) {
        case 1:
        case 3:
        case 11:
        case 12:
        case 13:
            // A load changes only this group of poses; while working, fighting or pushing, the
            // carrying flag has no effect.
            return carrying ? &p.carry[step] : &p.walk[step];
        case 15:
            // For units, code 15 means pushing the cart. Waiters use the same code for their
            // patrol, so DrawViews picks their picture itself in that case and does not come here.
            return &p.push[step];
        case 5:
        case 14:
            return &p.work[int(clock * 2.5f) % 2];
        case 10:
            return &p.fight[int(clock * 3) % 2];
        case 8:
            return &p.fight[0];
        case 2:
            return &p.hit;
        default:
            return &p.idle;
    }
}

// Draws the needs being charged and those just charged, both above `top`, the free edge that the
// unit's other bars have left. Lengths are multiples of f, so the whole group grows with the zoom.
void WorldRenderer::DrawStressBars(Canvas& canvas, const UnitView& unit, RectF body, float top, float scale) {
    // These two are drawn at half the other bars' zoom factor, from pieces twice their size.
    const float f = scale * 0.5f;
    const float icon = 20 * f, barW = 44 * f, barH = 8 * f, gap = 3 * f;
    const float left = body.x + body.w / 2 - (icon + gap + barW) / 2;
    const auto rows = unit.StressCharging();
    // Starts high enough that the last row ends one gap above `top`. At f = 1 two rows take 2 *
    // (20 + 3) = 46 pixels, and the loop then works downwards in the building's order.
    float y = top - float(rows.size()) * (icon + gap);
    for (const auto& row : rows) {
        canvas.DrawImage(kNeedIcons[row.need], {left, y, icon, icon});
        const RectF back{left + icon + gap, y + (icon - barH) / 2, barW, barH};
        canvas.FillRect(back, Color::Hex(0x2E2A26, 200));
        // The fill keeps a border of f on each side, so a value of 0.5 covers half of the 42 f
        // inside the bar.
        canvas.FillRect({back.x + f, back.y + f, (back.w - 2 * f) * row.value, back.h - 2 * f},
                        Color::Hex(0x4F9BD9));
        y += icon + gap;
    }

    // What a stay just charged: held for a moment over the unit, then rising 50 and gone.
    const auto& charged = unit.StressChargedShown();
    if (charged.timeLeft <= 0) return;
    // timeLeft counts down from 0.75, so this turns it into time since the start. With 0.5 s left
    // the rise is still 0; with 0.25 s left it is (0.5 - 0.25) / 0.5 of the way, or 25 f.
    const float elapsed = UnitView::kStressChargedHold + UnitView::kStressChargedRise - charged.timeLeft;
    const float rise =
        50 * f *
        std::clamp((elapsed - UnitView::kStressChargedHold) / UnitView::kStressChargedRise, 0.0f, 1.0f);
    TextStyle style;
    style.size = 20 * f;
    style.color = colors::kCream;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Middle;
    TextStyle shadow = style;
    shadow.color = colors::kInk;
    std::array<float, StressData::TYPES.size()> widths{};
    float width = 0;
    // The texts are measured first, because the row can be centred on the body only once its full
    // width is known. The widths are kept by need, so the drawing loop does not measure again.
    for (std::size_t i = 0; i < charged.texts.size(); ++i) {
        if (charged.texts[i].empty()) continue;
        widths[i] = canvas.MeasureText(charged.texts[i], style).x;
        width += icon + widths[i] + gap;
    }
    float x = body.x + body.w / 2 - width / 2;
    const float at = top - icon - rise;
    for (std::size_t i = 0; i < charged.texts.size(); ++i) {
        const std::string& text = charged.texts[i];
        if (text.empty()) continue;
        canvas.DrawImage(kNeedIcons[i], {x, at, icon, icon});
        const float w = widths[i];
        // The shadow goes down first, shifted by f to the right and down, so that the light text
        // covers all but its edge.
        canvas.DrawText(text, {x + icon + f, at + f, w + 2, icon}, shadow);
        canvas.DrawText(text, {x + icon, at, w + 2, icon}, style);
        x += icon + w + gap;
    }
}

void WorldRenderer::DrawViews(Canvas& canvas, const WorldCamera& camera, const MapView& view) {
    const TownView& town = *view.Town();
    const float scale = camera.PixelsPerUnit() / kArtPixelsPerUnit;
    const float night = view.NightAmount();
    const Color world = Mix(colors::kWhite, kNightMultiply, night);
    const float viewW = float(canvas.Width()), viewH = float(canvas.Height());
    // Tests for overlap with the canvas; a rectangle that just touches an edge still counts as
    // visible.
    const auto visible = [&](const RectF& r) {
        return !(r.Right() < 0 || r.Bottom() < 0 || r.x > viewW || r.y > viewH);
    };

    // Ground markers under everything upright.
    for (const auto& [id, marker] : town.FightingAreas()) {
        const RectF dest = Placed(camera.Project(marker.position), kMarkerCanvas, kMarkerCanvas / 2, scale);
        if (visible(dest)) canvas.DrawImage(kFightMarker, dest, world);
    }

    // The entries point at pictures and owners held by the town's views, so they are good for this
    // call only. Nothing may change the town between gathering and drawing.
    sprites_.clear();
    lent_.clear();
    // Items in a unit's hand must be known before the slots are gathered. The slot loop leaves
    // them out and the unit loop draws them at the hand; without this list such an item would show
    // in both places.
    for (const auto& [id, unit] : town.Units())
        if (const auto& item = unit->WorkingItem()) lent_.emplace_back(item->slot, item->index);
    for (const auto& slot : town.Slots()) {
        const Vector3 foot = slot->Position();
        const float distance = camera.Distance(foot);
        switch (slot->GetLook()) {
            case BuildingSlotView::Look::Locked:
                sprites_.push_back({distance, foot, &kSlotLocked, kBuildingCanvas, kBuildingAnchor, world,
                                    false, slot.get(), kBuilding});
                break;
            case BuildingSlotView::Look::Construction:
                sprites_.push_back({distance, foot, &kSlotConstruction, kBuildingCanvas, kBuildingAnchor,
                                    world, false, slot.get(), kBuilding});
                break;
            case BuildingSlotView::Look::Built: {
                const Color tint = slot->Open() ? world : Scaled(world, kClosedGrey);
                // A highlighted item pulses green over the day or night look.
                const Color highlight = kHighlightGreen.Faded(slot->HighlightAlpha());
                const auto& layers = slot->Layers();
                // Every picture of a building shares one distance, so only the order of pushing
                // decides what covers what: the first layer, the door, the other layers, then the
                // crops. The layers carry the slot as owner, while the door carries none, so the
                // drawing loop does not look for lights or a button on it.
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    sprites_.push_back({distance, foot, &layers[i].picture, kBuildingCanvas, kBuildingAnchor,
                                        layers[i].highlighted ? highlight : tint, false, slot.get(),
                                        kBuilding, slot->ClickScale()});
                    // The open door over the base, under whatever the items put in front of it.
                    if (const std::string* door = i == 0 ? slot->DoorPicture() : nullptr)
                        sprites_.push_back({distance, foot, door, kBuildingCanvas, kBuildingAnchor, tint,
                                            false, nullptr, kOther, slot->ClickScale()});
                }
                // The walls would hide the items at their spots inside: each stands at the building's
                // near foot instead, straight below its spot on the screen.
                const float front = NearestFootprintDistance(camera, *slot) - kWorkingItemMargin;
                const Vector3 towardViewer{-WorldCamera::Sin(camera.yaw), 0, -WorldCamera::Cos(camera.yaw)};
                const auto& items = slot->WorkingItems();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    const auto& item = items[i];
                    if (!item.active ||
                        std::find(lent_.begin(), lent_.end(),
                                  std::pair<const void*, std::size_t>(slot.get(), i)) != lent_.end())
                        continue;
                    // towardViewer has length 1 and lowers the camera distance by exactly 1 per
                    // unit without moving the point sideways on the screen. An item at distance 10
                    // with front at 4 moves 6 units and ends at 4.
                    const Vector3 at =
                        item.position + towardViewer * (camera.Distance(item.position) - front);
                    sprites_.push_back({front, at, &slot->WorkingItemPicture(), kWorkingItemCanvas,
                                        kWorkingItemAnchor, tint, false, nullptr, kOther});
                }
                const auto& crops = slot->CropStages();
                // Fields beyond the picture table are ignored. A stage must not exceed
                // kCropStages, since it indexes the table directly.
                for (std::size_t f = 0; f < crops.size() && f < kCrops.size(); ++f)
                    if (crops[f] > 0)
                        sprites_.push_back({distance, foot, &kCrops[f][std::size_t(crops[f])],
                                            kBuildingCanvas, kBuildingAnchor, tint, false, nullptr, kOther,
                                            slot->ClickScale()});
                break;
            }
            case BuildingSlotView::Look::Removed:
            case BuildingSlotView::Look::Hidden:
                break;
        }
    }
    for (const auto& [id, unit] : town.Units()) {
        // Skipping the body also skips the item in its hand and its cart, which are queued further
        // down in this loop.
        if (!unit->BodyShown() || unit->Visual().empty()) continue;
        const UnitPictures& pictures = PicturesOf(unit->Visual());
        // Only food, gold and cargo make a unit look loaded; any one of them is enough.
        const ResourceData& load = unit->Data()->resources;
        const std::string* picture =
            PoseOf(pictures, unit->AnimStatus(), load.food + load.gold + load.cargo > 0, unit->WalkClock());
        // A hit overrides whatever pose the status chose. A mounted unit does not show it, because
        // the rider below is drawn with the ride picture.
        if (unit->HitTimeLeft() > 0) picture = &pictures.hit;
        const bool mirrored = FacesLeft(camera, unit->rotationY);
        const float distance = camera.Distance(unit->position);
        if (unit->MountShown()) {
            // The mount first, then its rider seated on its back.
            const UnitPictures& mount = PicturesOf(unit->Mount());
            // Mount and rider share one distance, so the stable sort keeps this order and the
            // rider ends up on top. At a pitch of 45 and 8 pixels per unit the raise of 1.5 lifts
            // the rider about 8.5 pixels.
            sprites_.push_back({distance, unit->position, &mount.walk[int(unit->WalkClock() * 4) % 2],
                                kMountCanvas, kMountAnchor, world, mirrored, nullptr, kOther});
            sprites_.push_back({distance, unit->position + Vector3{0, UnitView::kRiderRaise, 0},
                                &pictures.ride, kUnitCanvas, kUnitAnchor, world, mirrored, unit.get(),
                                kUnit});
        } else {
            sprites_.push_back({distance, unit->position, picture, kUnitCanvas, kUnitAnchor, world, mirrored,
                                unit.get(), kUnit});
        }
        // A working item in hand: its foot at the body's front hand, 7 px ahead and 16 px up at 1x.
        if (const auto& item = unit->WorkingItem())
            sprites_.push_back({distance,
                                unit->position,
                                &item->slot->WorkingItemPicture(),
                                kWorkingItemCanvas,
                                {kWorkingItemAnchor.x + (mirrored ? 7.0f : -7.0f), kWorkingItemAnchor.y + 16},
                                world,
                                mirrored,
                                nullptr,
                                kOther});
        // The cart sorts by its own position, so it passes behind or in front of its unit
        // depending on the direction of travel.
        if (const MineCart* cart = unit->Cart(); cart && !cart->picture.empty())
            sprites_.push_back({camera.Distance(cart->position), cart->position, &cart->picture, kCartCanvas,
                                kCartAnchor, world, FacesLeft(camera, cart->rotationY), nullptr, kOther});
    }
    const UnitPictures& waiterPictures = PicturesOf(Waiter::kVisual);
    for (const Waiter& waiter : town.Waiters()) {
        if (!waiter.shown) continue;
        // On patrol it walks each stretch and wipes a table at its end; serving, it does what its guest does.
        const std::string* picture =
            waiter.AnimStatus() != 15 ? PoseOf(waiterPictures, waiter.AnimStatus(), false, waiter.WalkClock())
            : waiter.Walking()        ? &waiterPictures.walk[int(waiter.WalkClock() * 4) % 2]
                                      : &waiterPictures.idle;
        sprites_.push_back({camera.Distance(waiter.position), waiter.position, picture, kUnitCanvas,
                            kUnitAnchor, world, FacesLeft(camera, waiter.rotationY), nullptr, kOther});
    }
    const auto& animals = view.Animals();
    for (const auto& animal : animals.animals) {
        // The frame follows the ground covered, not a clock, so the legs stop when the animal
        // does. At x = 10 and z = 2 the sum is 19.6, which gives frame 1. The & 1 keeps the index
        // at 0 or 1 for negative positions too, where % 2 could give -1.
        const std::string* picture =
            animals.Running() ? &kRabbitRun[int(animal.position.x * 1.7f + animal.position.z * 1.3f) & 1]
                              : &kRabbitRest;
        sprites_.push_back({camera.Distance(animal.position), animal.position, picture, kRabbitCanvas,
                            kRabbitAnchor, world, FacesLeft(camera, animal.rotationY), nullptr, kOther});
    }
    // Far to near, so nearer pictures cover farther ones. The sort must be stable: building
    // layers, mounts with riders and items in hand rely on ties keeping the order in which they
    // were pushed.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });

    drawn_ = 0;
    for (const Sprite& s : sprites_) {
        // The bounce scales about the anchor, so a clicked building swells while its foot stays on
        // the same spot.
        const RectF dest = Placed(camera.Project(s.foot), s.size, s.anchor, scale * s.bounce);
        if (!visible(dest)) continue;
        if (s.mirrored)
            canvas.DrawImageMirrored(*s.picture, dest, s.tint);
        else
            canvas.DrawImage(*s.picture, dest, s.tint);
        // Counts the sprites that reached the canvas; ground markers, lights, bars and effects are
        // not included.
        ++drawn_;
        // The kind guards the cast below: owner points to a slot view only for kBuilding, to a
        // unit for kUnit, and is null for kOther.
        if (s.kind == kBuilding) {
            // Comparing the picture's address with that of the last layer finds the topmost layer,
            // so the lights are drawn once per building and not once per layer. Crops come later
            // in the list and still cover them.
            const auto* slot = static_cast<const BuildingSlotView*>(s.owner);
            // Lit windows after the base, over the night tint, while the building is open.
            if (night > 0 && slot->Open() && !slot->Layers().empty() &&
                s.picture == &slot->Layers().back().picture)
                canvas.DrawImage(slot->Lights(), dest, colors::kWhite.Faded(night * kLightAlpha));
            if (slot->UnlockButtonShown() && s.picture == &kSlotLocked) {
                const Vector2 at = camera.Project(s.foot);
                // The floor of 0.6 keeps the button at least 16.8 pixels wide when zoomed out. It
                // spans from r to 3 r above the slot's foot.
                const float r = 14 * std::max(0.6f, scale);
                canvas.DrawImage(kUnlockIcon, {at.x - r, at.y - 3 * r, 2 * r, 2 * r});
            }
        }
    }

    // Effects and the units' bars above the world.
    for (const auto& merge : town.MergeEffects()) {
        // The ring grows as it fades: with 2 s left it has 1.5 times its size and full strength,
        // with 1 s left twice its size and half strength, and at the end 2.5 times and nothing.
        const RectF dest =
            Placed(camera.Project(merge.position), {48, 48}, {24, 24}, scale * (2.5f - merge.timeLeft / 2));
        canvas.DrawImage(kMergeRing, dest, colors::kWhite.Faded(merge.timeLeft / 2));
    }
    const float barW = 22 * std::max(0.7f, scale), barH = 4 * std::max(0.7f, scale);
    for (const auto& [id, unit] : town.Units()) {
        if (!unit->BodyShown()) continue;
        // Raised like the rider's picture, so a mounted unit's bars sit above its head and do not
        // cross it.
        const RectF body =
            UnitRect(camera, unit->position + Vector3{0, unit->MountShown() ? UnitView::kRiderRaise : 0, 0});
        if (!visible(body)) continue;
        float y = body.y - barH - 2;
        // Draws a bar at y and then moves y above it, so bars stack upwards in the order of the
        // calls and an absent one leaves no hole. The clamp keeps the fill inside its frame.
        const auto bar = [&](float value, Color fill) {
            const RectF back{body.x + body.w / 2 - barW / 2, y, barW, barH};
            canvas.FillRect(back, Color::Hex(0x2E2A26, 200));
            canvas.FillRect(
                {back.x + 1, back.y + 1, (back.w - 2) * std::clamp(value, 0.0f, 1.0f), back.h - 2}, fill);
            y -= barH + 2;
        };
        // The bar turns from green to red at 35 percent health or less; units that have no health
        // bar yet, or are at full health, get none.
        if (const auto hp = unit->HealthBar(); hp && *hp < 1)
            bar(*hp, *hp > 0.35f ? Color::Hex(0x48BB48) : Color::Hex(0xE53E3E));
        if (const auto work = unit->WorkingBar()) bar(*work, Color::Hex(0xE0A030));
        if (unit->ResourcesBarShown()) {
            const float r = 7 * std::max(0.7f, scale);
            canvas.DrawImage(kElixirIcon, {body.x + body.w / 2 - r, y - 2 * r, 2 * r, 2 * r});
        }
        // A changed mood shows as a face over the bars for a few seconds, fading at the end.
        if (unit->MoodTimeLeft() > 0 && unit->MoodShown() >= 0 && unit->MoodShown() < 3) {
            const float r = 8 * std::max(0.7f, scale);
            // Full strength until the last half second, then a linear fade: 0.25 s left gives 0.5.
            const float fade = std::min(1.0f, unit->MoodTimeLeft() / 0.5f);
            canvas.DrawImage(kEmotion[unit->MoodShown()],
                             {body.x + body.w / 2 - r, y - 2 * r - 2, 2 * r, 2 * r},
                             colors::kWhite.Faded(fade));
            y -= 2 * r + 4;
        }
        DrawStressBars(canvas, *unit, body, y, scale);
    }
    // Hand-ins rise from the building they went to: still for a quarter second, then up 50 px.
    TextStyle upStyle;
    upStyle.size = 15 * std::max(0.8f, scale);
    upStyle.color = colors::kCream;
    upStyle.hAlign = HAlign::Left;
    upStyle.vAlign = VAlign::Middle;
    // A dark shadow under the cream figure, so it reads over the meadow by day and by night.
    TextStyle shadow = upStyle;
    shadow.color = colors::kInk;
    // A loop of its own puts the hand-ins over the bars of every unit. It does not ask for a shown
    // body, so the figure keeps rising even if the unit has gone out of sight.
    for (const auto& [id, unit] : town.Units()) {
        const auto& up = unit->ResourcesUpShown();
        if (up.timeLeft <= 0) continue;
        const float t = 1 - up.timeLeft / UnitView::kResourcesUpSeconds;
        // The first third of 0.75 s stands still, and the factor 1.5 stretches the other two
        // thirds to 0 to 1. With 0.25 s left t is 2/3 and the rise is 25 pixels. The height does
        // not depend on the zoom.
        const float rise = 50 * std::clamp((t - 1.0f / 3) * 1.5f, 0.0f, 1.0f);
        const Vector2 at = camera.Project(up.position);
        const float r = 9 * std::max(0.8f, scale);
        // The icon ends at the drop point and the text starts there, so the pair straddles it.
        const RectF icon{at.x - 2 * r, at.y - rise - r, 2 * r, 2 * r};
        if (!visible(icon)) continue;
        canvas.DrawImage(up.icon, icon);
        canvas.DrawText(up.text, {icon.Right() + 3, icon.y + 1.5f, 60, icon.h}, shadow);
        canvas.DrawText(up.text, {icon.Right() + 2, icon.y, 60, icon.h}, upStyle);
    }
    if (view.FlyingReward().Shown()) {
        const Vector3 at = view.FlyingReward().Position();
        const RectF dest = Placed(camera.Project(at), kRewardCanvas, kRewardCanvas / 2, scale * 1.2f);
        // The wings' frame follows the position, as with the animals, so no clock is needed. The
        // picture takes only half of the night's tint and stays brighter than the world around it.
        const int frame = int((at.x + at.z) * 0.8f) & 1;
        if (visible(dest))
            canvas.DrawImage(kReward[frame], dest, Mix(colors::kWhite, kNightMultiply, night * 0.5f));
    }
}

void WorldRenderer::DrawGround(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    canvas.FillRect({0, 0, float(canvas.Width()), float(canvas.Height())}, kGrassDark);
    const GroundBounds b = SceneBounds(scene);
    // The corners run around the rectangle in order; swapping two of them would make the polygon
    // cross itself. The turned camera shows it as a slanted shape, and the fill before it covers
    // the rest of the canvas.
    canvas.FillPolygon({camera.Project({b.minX, 0, b.minZ}), camera.Project({b.maxX, 0, b.minZ}),
                        camera.Project({b.maxX, 0, b.maxZ}), camera.Project({b.minX, 0, b.maxZ})},
                       kGrass);
}

void WorldRenderer::DrawBuildings(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    // Unlike the sprites of DrawViews, these own their picture names, because the names are put
    // together in the loop and would not outlive it as pointers.
    struct Sprite {
        float distance;
        Vector3 foot;
        std::string picture;
    };
    std::vector<Sprite> sprites;
    for (const BuildingSlot* slot : scene.FindComponents<BuildingSlot>()) {
        if (!slot->Object().ActiveInHierarchy()) continue;
        const Vector3 foot = slot->Object().WorldPosition();
        // The authored unlock flag alone decides between the building's base and the locked slot;
        // no layers, tints or clicks apply here.
        const std::string picture =
            slot->unlock ? "buildings/" + slot->buildingName + "_base" : "buildings/Slot_locked";
        sprites.push_back({camera.Distance(foot), foot, picture});
    }
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
    const float scale = camera.PixelsPerUnit() / kArtPixelsPerUnit;
    const float viewW = float(canvas.Width()), viewH = float(canvas.Height());
    drawn_ = 0;
    for (const auto& s : sprites) {
        const Vector2 at = camera.Project(s.foot);
        const RectF dest{at.x - kBuildingAnchor.x * scale, at.y - kBuildingAnchor.y * scale,
                         kBuildingCanvas.x * scale, kBuildingCanvas.y * scale};
        if (dest.Right() < 0 || dest.Bottom() < 0 || dest.x > viewW || dest.y > viewH) continue;
        canvas.DrawImage(s.picture, dest);
        ++drawn_;
    }
}

void WorldRenderer::DrawDebugNames(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    TextStyle label;
    label.size = 11;
    label.color = colors::kInk;
    label.hAlign = HAlign::Center;
    const float viewW = float(canvas.Width());
    for (const BuildingSlot* slot : scene.FindComponents<BuildingSlot>()) {
        if (!slot->Object().ActiveInHierarchy()) continue;
        const Vector2 at = camera.Project(slot->Object().WorldPosition());
        // The label reaches from 4 to 18 pixels below the point, so a slot up to 18 pixels above
        // the view can still show part of its name.
        if (at.x < 0 || at.x > viewW || at.y < -18 || at.y > float(canvas.Height()))
            continue;  // slot not in view
        // Kept whole inside the view: a name at the edge slides in rather than being cut.
        const float w = canvas.MeasureText(slot->buildingName, label).x + 4;
        // In a view 540 wide, a label 64 wide centred on 530 moves from 498 to 476. The inner max
        // keeps the upper limit from falling below 0 for a name wider than the view, which
        // std::clamp does not allow.
        const float x = std::clamp(at.x - w / 2, 0.0f, std::max(0.0f, viewW - w));
        canvas.FillRoundedRect({x, at.y + 4, w, 14}, 4, kNamePlate);
        canvas.DrawText(slot->buildingName, {x, at.y + 4, w, 14}, label);
    }
}

void WorldRenderer::DrawDebug(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    for (const BuildingSlot* slot : scene.FindComponents<BuildingSlot>()) {
        const SceneObject& object = slot->Object();
        if (!object.ActiveInHierarchy()) continue;
        if (const BoxCollider* box = slot->Collider()) {
            const Vector3 c = box->center, s = box->size;
            std::vector<Vector2> outline;
            // The signs go around the footprint in a ring, so the stroke follows its sides and not
            // its diagonals. The object's transform gives the outline the slot's turn and place.
            for (auto [dx, dz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                outline.push_back(
                    camera.Project(object.TransformPoint({c.x + dx * s.x / 2, 0, c.z + dz * s.z / 2})));
            canvas.StrokePolygon(outline, kSlotLine, 2);
        }
        // References that lead to no path need no check here, since DrawPath ignores null.
        for (const auto* paths : {&slot->inWorkingPaths, &slot->workingPaths, &slot->moveOutPaths,
                                  &slot->pickItemPaths, &slot->waiterPaths})
            for (const auto& path : *paths) DrawPath(canvas, camera, path.Get());
        DrawPath(canvas, camera, slot->waitPath.Get());
    }
    if (const MapManager* map = scene.FindComponent<MapManager>()) {
        DrawGraph(canvas, camera, map->nodePath.Get(), kWalkGraph);
        DrawGraph(canvas, camera, map->blockPath.Get(), kBlockGraph);
        for (const Vector3& exit : map->OutMapPositions()) {
            const Vector2 p = camera.Project(exit);
            canvas.StrokeCircle(p, 7, kExitPoint, 2);
            // Each arm ends 5 pixels across and 5 down from the centre, about 7.07 away, so the
            // cross just reaches the circle of radius 7.
            canvas.DrawLine({p.x - 5, p.y - 5}, {p.x + 5, p.y + 5}, kExitPoint, 2);
            canvas.DrawLine({p.x - 5, p.y + 5}, {p.x + 5, p.y - 5}, kExitPoint, 2);
        }
        for (const auto& town : map->workshops)
            if (const TownManager* t = town.Get())
                for (const Vector3& area : t->FightingAreaPositions())
                    canvas.StrokePolygon(GroundCircle(camera, area, 3), kFightArea, 2);
    }
}

}  // namespace thornvale
