/*
 * Ties a loaded map's views together and decides what a tap hits. The constructor builds the town
 * view and the animals' runs from the scene, SetFactoryData then binds the map, and Update
 * advances everything each frame. Until a map is bound, the night amount stays 0. Tap tries units,
 * then the flying reward, then building footprints, and stops at the first that matches.
 */
#include "shell/MapView.h"

#include <cmath>

#include "core/MapData.h"
#include "shell/MapComponents.h"
#include "shell/WorldRenderer.h"
#include "town/TownData.h"

namespace thornvale {

namespace {

// A straight chain through `points`, each tangent a third of the way to the next point.
BezierPathData Run(std::initializer_list<Vector3> list) {
    const std::vector<Vector3> points(list);
    std::vector<BezierControlPoint> control;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // An end point stands in for its missing neighbour, giving a zero offset there. For x
        // values 0, 3, 9, the middle point gets its tangent at 3 + 6 / 3 = 5, an absolute
        // position, and a handle of 3 / 3 = 1, an offset.
        const Vector3 next = i + 1 < points.size() ? points[i + 1] : points[i];
        const Vector3 prev = i > 0 ? points[i - 1] : points[i];
        control.push_back({points[i], points[i] + (next - points[i]) / 3, (points[i] - prev) / 3});
    }
    BezierPathData path;
    path.Build(control);
    return path;
}

}  // namespace

MapView::MapView(const Scene& scene, TownEventHooks hooks) {
    dayLook_.time = DayTime::Day;
    dayLook_.fadeTimePercent = 5;
    if (const MapManager* manager = scene.FindComponent<MapManager>())
        if (const TownManager* town = manager->Town())
            town_ = std::make_unique<TownView>(*town, std::move(hooks));
    // Two rabbits run along the meadow's near edges, away from the buildings.
    const GroundBounds b = SceneBounds(scene, 4);
    // With minX and minZ both 0, this run goes from (2, 10) through (6, 4) to (16, 2) in x and z.
    animals_.paths.push_back(
        Run({{b.minX + 2, 0, b.minZ + 10}, {b.minX + 6, 0, b.minZ + 4}, {b.minX + 16, 0, b.minZ + 2}}));
    animals_.paths.push_back(
        Run({{b.minX + 4, 0, b.maxZ - 6}, {b.minX + 3, 0, b.maxZ - 16}, {b.minX + 6, 0, b.maxZ - 26}}));
    // One animal for each path, so this has to follow the pushes above.
    animals_.animals.resize(animals_.paths.size());
    animals_.spawnTime[0] = 6;
    animals_.spawnTime[1] = 14;
}

void MapView::SetFactoryData(MapData& map) {
    map_ = &map;
    // A map without towns binds null to the town view.
    if (town_) town_->SetData(map.towns.empty() ? nullptr : map.towns.front());
}

void MapView::Update(DateTime now, float dt, const PanArea& pan) {
    if (town_) town_->Update(now, dt);
    if (map_) night_ = dayLook_.Look(*map_, now);
    animals_.Update(dt);
    flyingReward_.Update(now, pan);
}

std::optional<PopupRequest> MapView::Tap(Vector2 screen, const WorldCamera& camera) {
    if (town_) {
        // The nearest unit first: units stand in front of what is behind them.
        const UnitView* hit = nullptr;
        float nearest = 0;
        for (const auto& [id, unit] : town_->Units()) {
            // Units that aren't drawn can't be tapped.
            if (!unit->BodyShown() || unit->Visual().empty()) continue;
            if (!WorldRenderer::UnitRect(camera, unit->position).Contains(screen)) continue;
            const float distance = camera.Distance(unit->position);
            // The strict comparison keeps the earlier unit when two are equally near.
            if (!hit || distance < nearest) hit = unit.get(), nearest = distance;
        }
        if (hit) {
            PopupRequest request;
            request.name = "PopupUnitInfo";
            request.unit = hit->Data();
            return request;
        }
    }
    // Checked outside the town block, so the reward can be tapped even when the scene has no town.
    if (flyingReward_.Shown() &&
        WorldRenderer::FlyingRewardRect(camera, flyingReward_.Position()).Contains(screen))
        return flyingReward_.OnTap();
    if (!town_) return std::nullopt;
    const Vector3 ground = camera.Unproject(screen);
    for (const auto& slot : town_->Slots()) {
        const BoxCollider* box = slot->Authored().Collider();
        if (!box || !slot->ColliderOn()) continue;
        // The collider's centre is local to the slot, so it is brought into world space before
        // comparing. Height is ignored and edges count as inside: a centre at x 10 with size 4
        // accepts 8 to 12. Where footprints overlap, the first slot in order wins.
        const Vector3 centre = slot->Authored().Object().TransformPoint(box->center);
        if (std::abs(ground.x - centre.x) <= box->size.value.x / 2 &&
            std::abs(ground.z - centre.z) <= box->size.value.z / 2) {
            slot->OnBuildingSlotClick();  // it opens its own popup and moves the camera
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace thornvale
