/*
 * Turns an authored map scene into plain data the simulation can use. MapManager drives it:
 * UpdateMapConfig walks the first town's active slots into the shared ConfigsManager lists, and
 * SetFactoryData fills a MapData with both path graphs and the exit points. Both gather from
 * direct children in child order, so the order in the scene decides the indices in the exported
 * data. Paths are exported as their control points alone; the curved form is built separately, on
 * demand, by Sampled.
 */
#include "shell/MapComponents.h"

#include <algorithm>

#include "core/ConfigsManager.h"
#include "core/MapData.h"

namespace thornvale {
namespace {

// Looks at direct children only, not deeper descendants. Children without a T are skipped, so an
// index into the result counts matches rather than children. The pointers refer to components in
// the scene and are never null.
template <class T>
std::vector<T*> ChildComponents(const SceneObject& parent) {
    std::vector<T*> out;
    for (const auto& child : parent.Children())
        if (T* c = child->GetComponent<T>()) out.push_back(c);
    return out;
}

std::vector<Vector3> ChildPositions(const ObjectRef& container) {
    std::vector<Vector3> out;
    if (!container) return out;
    for (const auto& child : container->Children()) out.push_back(child->WorldPosition());
    return out;
}

std::vector<SimplePath> ToSimplePaths(const std::vector<ComponentRef<BezierPath>>& paths) {
    std::vector<SimplePath> out;
    out.reserve(paths.size());
    // An unset reference becomes an empty path instead of being dropped, so entry i still matches
    // entry i of the authored list.
    for (const auto& path : paths) out.push_back(path ? path->ToSimplePath() : SimplePath{});
    return out;
}

}  // namespace

std::vector<PathPoint*> BezierPath::PathPoints() const {
    return ChildComponents<PathPoint>(Object());
}

std::vector<Vector3> BezierPath::ControlPoints() const {
    std::vector<Vector3> out;
    for (const PathPoint* point : PathPoints()) out.push_back(point->Point());
    return out;
}

SimplePath BezierPath::ToSimplePath() const {
    SimplePath path;
    path.AddPoints(ControlPoints());
    return path;
}

const BezierPathData& BezierPath::Sampled() const {
    // The first call fixes the result: later changes to the points or to the sampling fields are
    // not picked up, because nothing here resets sampled_.
    if (!sampled_) {
        std::vector<BezierControlPoint> control;
        for (const PathPoint* point : PathPoints())
            control.push_back({point->Point(), point->Tangent.value, point->Handle.value});
        BezierPathData data;
        data.LineSegmentsPerCurve = LineSegmentsPerCurve;
        data.hillAngle = hillAngle;
        data.goUpWeight = goUpWeight;
        data.ignoreBound = ignoreBound;
        data.Build(control);
        sampled_ = std::move(data);
    }
    return *sampled_;
}

std::vector<NodePoint*> NodePath::Points() const {
    return ChildComponents<NodePoint>(Object());
}

PathData NodePath::GetPathData() const {
    const auto points = Points();
    // Writes to the scene's points even though this method is const, as the children are reached
    // through non-const pointers.
    for (std::size_t i = 0; i < points.size(); ++i) points[i]->index = static_cast<int>(i);
    PathData data;
    data.points.reserve(points.size());
    for (const NodePoint* point : points) {
        PointData node;
        node.point = point->Object().WorldPosition();
        for (const auto& neighbour : point->neighbours) {
            // Neighbours are matched by pointer. In a graph A, B, C, where A lists C and then B,
            // node 0 gets {2, 1}. Links run one way: B leads back to A only if B lists A too. An
            // unset reference matches nothing, as points holds no null.
            const auto at = std::find(points.begin(), points.end(), neighbour.Get());
            if (at != points.end()) node.neighbours.push_back(static_cast<int>(at - points.begin()));
        }
        data.points.push_back(std::move(node));
    }
    return data;
}

std::shared_ptr<BuildingSlotConfig> BuildingSlot::ToBuildingSlotConfig() const {
    auto config = std::make_shared<BuildingSlotConfig>();
    config->name = buildingName;
    config->unlocked = unlock;
    config->townId = townId;
    config->position = Object().WorldPosition();
    // Without a marker of their own, the drop and rest points fall back to the slot's position.
    config->dropResPoint = dropResPoint ? dropResPoint->WorldPosition() : config->position;
    config->restPoint = restPoint ? restPoint->WorldPosition() : config->position;
    // Without a collider, size keeps the configuration's default.
    if (const BoxCollider* collider = Collider()) config->size = collider->size;
    if (hasResources) {
        config->hasResources = true;
        config->resources = resources;
    }
    if (waitPath) config->waitPath = waitPath->ControlPoints();
    config->pickItemPaths = ToSimplePaths(pickItemPaths);
    config->workingPaths = ToSimplePaths(workingPaths);
    config->moveOutPaths = ToSimplePaths(moveOutPaths);
    config->workingSlots = ChildPositions(workingSlots);
    return config;
}

std::vector<BuildingSlot*> TownManager::ActiveSlots() const {
    std::vector<BuildingSlot*> out;
    if (!buildingsContainer) return out;
    // An inactive parent also rules a child out. Skipped children leave no gap: if child 1 is
    // inactive, child 2 comes out at index 1.
    for (const auto& child : buildingsContainer->Children())
        if (BuildingSlot* slot = child->GetComponent<BuildingSlot>(); slot && child->ActiveInHierarchy())
            out.push_back(slot);
    return out;
}

std::vector<Vector3> TownManager::FightingAreaPositions() const {
    return ChildPositions(fightingAreas);
}

void MapManager::UpdateMapConfig(const std::string& /*mapName*/) const {
    // Cleared before the town is looked up, so a scene without a town leaves both lists empty
    // instead of keeping the previous map's entries.
    ConfigsManager::buildingSlots.clear();
    ConfigsManager::fightingAreaPos.clear();
    const TownManager* town = Town();
    if (!town) return;
    for (const BuildingSlot* slot : town->ActiveSlots())
        ConfigsManager::buildingSlots.push_back(slot->ToBuildingSlotConfig());
    ConfigsManager::fightingAreaPos = town->FightingAreaPositions();
}

void MapManager::SetFactoryData(MapData& data) const {
    // A missing graph is replaced by an empty one, so nothing from an earlier map stays in data.
    data.path = nodePath ? nodePath->GetPathData() : PathData{};
    data.blockPath = blockPath ? blockPath->GetPathData() : PathData{};
    data.outMapPoints = OutMapPositions();
    MapData::modified = true;
}

std::vector<Vector3> MapManager::OutMapPositions() const {
    return ChildPositions(outMapPoints);
}

const ComponentRegistry& MapComponentRegistry() {
    // Built once, on the first call, and shared by later callers. A component type added to the
    // map must be registered here to be in it.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.Register<PathPoint>();
        r.Register<BezierPath>();
        r.Register<NodePoint>();
        r.Register<NodePath>();
        r.Register<BuildingSlot>();
        r.Register<TownManager>();
        r.Register<MapManager>();
        return r;
    }();
    return registry;
}

}  // namespace thornvale
