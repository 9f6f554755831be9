#include "shell/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "shell/MapComponents.h"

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

// The art is drawn at 8 pixels per world unit at 1x; its building canvas is 192 x 160 with the foot at (96,
// 112).
constexpr float kArtPixelsPerUnit = 8;
constexpr Vector2 kBuildingCanvas{192, 160};
constexpr Vector2 kBuildingAnchor{96, 112};

void Collect(const SceneObject& object, std::vector<Vector3>& out) {
    out.push_back(object.WorldPosition());
    for (const auto& child : object.Children()) Collect(*child, out);
}

// A circle on the ground, as seen by the camera.
std::vector<Vector2> GroundCircle(const WorldCamera& camera, Vector3 centre, float radius) {
    std::vector<Vector2> points;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * float(i) / 24;
        points.push_back(
            camera.Project({centre.x + radius * std::cos(a), centre.y, centre.z + radius * std::sin(a)}));
    }
    return points;
}

void DrawGraph(Canvas& canvas, const WorldCamera& camera, const NodePath* graph, Color color) {
    if (!graph) return;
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
    if (points.empty()) return {-margin, -margin, margin, margin};
    GroundBounds b{points[0].x, points[0].z, points[0].x, points[0].z};
    for (const auto& p : points) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minZ = std::min(b.minZ, p.z), b.maxZ = std::max(b.maxZ, p.z);
    }
    return {b.minX - margin, b.minZ - margin, b.maxX + margin, b.maxZ + margin};
}

void WorldRenderer::Draw(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    DrawGround(canvas, scene, camera);
    if (debugDraw) DrawDebug(canvas, scene, camera);
    DrawBuildings(canvas, scene, camera);
    if (debugDraw) DrawDebugNames(canvas, scene, camera);
}

void WorldRenderer::DrawGround(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    canvas.FillRect({0, 0, float(canvas.Width()), float(canvas.Height())}, kGrassDark);
    const GroundBounds b = SceneBounds(scene);
    canvas.FillPolygon({camera.Project({b.minX, 0, b.minZ}), camera.Project({b.maxX, 0, b.minZ}),
                        camera.Project({b.maxX, 0, b.maxZ}), camera.Project({b.minX, 0, b.maxZ})},
                       kGrass);
}

void WorldRenderer::DrawBuildings(Canvas& canvas, const Scene& scene, const WorldCamera& camera) {
    struct Sprite {
        float distance;
        Vector3 foot;
        std::string picture;
    };
    std::vector<Sprite> sprites;
    for (const BuildingSlot* slot : scene.FindComponents<BuildingSlot>()) {
        if (!slot->Object().ActiveInHierarchy()) continue;
        const Vector3 foot = slot->Object().WorldPosition();
        const std::string picture =
            slot->unlock ? "buildings/" + slot->buildingName + "_base" : "buildings/Slot_locked";
        sprites.push_back({camera.Distance(foot), foot, picture});
    }
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });
    const float scale = camera.PixelsPerUnit() / kArtPixelsPerUnit;
    const float viewW = float(canvas.Width()), viewH = float(canvas.Height());
    sprites_ = 0;
    for (const auto& s : sprites) {
        const Vector2 at = camera.Project(s.foot);
        const RectF dest{at.x - kBuildingAnchor.x * scale, at.y - kBuildingAnchor.y * scale,
                         kBuildingCanvas.x * scale, kBuildingCanvas.y * scale};
        if (dest.Right() < 0 || dest.Bottom() < 0 || dest.x > viewW || dest.y > viewH) continue;
        canvas.DrawImage(s.picture, dest);
        ++sprites_;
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
        if (at.x < 0 || at.x > viewW || at.y < -18 || at.y > float(canvas.Height()))
            continue;  // slot not in view
        // Kept whole inside the view: a name at the edge slides in rather than being cut.
        const float w = canvas.MeasureText(slot->buildingName, label).x + 4;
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
            for (auto [dx, dz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                outline.push_back(
                    camera.Project(object.TransformPoint({c.x + dx * s.x / 2, 0, c.z + dz * s.z / 2})));
            canvas.StrokePolygon(outline, kSlotLine, 2);
        }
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
