#pragma once
// The components of a map scene that the simulation is built from: the map and town managers with
// their containers, building slots, the bezier paths drawn for waiting lines and inside paths, and the
// two path graphs. At map load they export the scene's geometry into the configuration and the map;
// after that the logic never reads the scene again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ResourceData.h"
#include "paths/BezierPathData.h"
#include "paths/PathData.h"
#include "paths/SimplePath.h"
#include "platform/Scene.h"
#include "units/BuildingConfig.h"

namespace thornvale {

class MapData;

// A control point of a bezier path; the point itself is the object's world position.
class PathPoint : public SceneComponent<PathPoint> {
  public:
    static constexpr const char* kTypeName = "PathPoint";
    SceneVector3 Tangent;  // the control point after this point, in world space
    SceneVector3 Handle;   // the control point before this point is the position minus Handle

    template <class Io>
    void Fields(Io& io) {
        io("Tangent", Tangent);
        io("Handle", Handle);
    }

    Vector3 Point() const { return Object().WorldPosition(); }
};

// A chain of bezier curves through its PathPoint children, in child order.
class BezierPath : public SceneComponent<BezierPath> {
  public:
    static constexpr const char* kTypeName = "BezierPath";
    int LineSegmentsPerCurve = 20;
    float hillAngle = 60;
    float goUpWeight = 2;
    bool ignoreBound = false;

    template <class Io>
    void Fields(Io& io) {
        io("LineSegmentsPerCurve", LineSegmentsPerCurve);
        io("hillAngle", hillAngle);
        io("goUpWeight", goUpWeight);
        io("ignoreBound", ignoreBound);
    }

    std::vector<PathPoint*> PathPoints() const;
    // The world positions of the control points, in order: the polyline the simulation walks.
    std::vector<Vector3> ControlPoints() const;
    SimplePath ToSimplePath() const;
    // The curves through the control points, sampled by weighted distance on first use (the scene's
    // geometry does not change once loaded).
    const BezierPathData& Sampled() const;

  private:
    mutable std::optional<BezierPathData> sampled_;
};

// A node of a path graph; its neighbours are other points of the same graph.
class NodePoint : public SceneComponent<NodePoint> {
  public:
    static constexpr const char* kTypeName = "NodePoint";
    std::vector<ComponentRef<NodePoint>> neighbours;
    int index = 0;  // position among its graph's points; set by GetPathData

    template <class Io>
    void Fields(Io& io) {
        io("neighbours", neighbours);
    }
};

// A path graph: its NodePoint children, in child order.
class NodePath : public SceneComponent<NodePath> {
  public:
    static constexpr const char* kTypeName = "NodePath";

    template <class Io>
    void Fields(Io&) {}

    std::vector<NodePoint*> Points() const;
    // One node per point with its world position; neighbours by position among the points. A neighbour
    // that belongs to another graph is left out (the scene check reports it).
    PathData GetPathData() const;
};

// A building slot: where a building stands or can be built, and the geometry its units use.
class BuildingSlot : public SceneComponent<BuildingSlot> {
  public:
    static constexpr const char* kTypeName = "BuildingSlot";
    std::string buildingName;
    int townId = 0;
    bool unlock = false;
    bool hasResources = false;
    ResourceData resources;
    std::vector<int> requireSlots;
    ComponentRef<BezierPath> waitPath;
    std::vector<ComponentRef<BezierPath>> inWorkingPaths;
    std::vector<ComponentRef<BezierPath>> pickItemPaths;
    std::vector<ComponentRef<BezierPath>> workingPaths;
    std::vector<ComponentRef<BezierPath>> moveOutPaths;
    std::vector<ComponentRef<BezierPath>> waiterPaths;
    ObjectRef workingSlots;  // its children mark the working spots, in order
    ObjectRef dropResPoint;
    ObjectRef restPoint;
    ObjectRef visual;
    ObjectRef lockVisual;
    ObjectRef unlockingVisual;
    int slot = -1;  // the slot index in its town; set when bound

    template <class Io>
    void Fields(Io& io) {
        io("buildingName", buildingName);
        io("townId", townId);
        io("unlock", unlock);
        io("hasResources", hasResources);
        io("resources", resources);
        io("requireSlots", requireSlots);
        io("waitPath", waitPath);
        io("inWorkingPaths", inWorkingPaths);
        io("pickItemPaths", pickItemPaths);
        io("workingPaths", workingPaths);
        io("moveOutPaths", moveOutPaths);
        io("waiterPaths", waiterPaths);
        io("workingSlots", workingSlots);
        io("dropResPoint", dropResPoint);
        io("restPoint", restPoint);
        io("visual", visual);
        io("lockVisual", lockVisual);
        io("unlockingVisual", unlockingVisual);
    }

    // The slot's box collider on the same object, or null.
    const BoxCollider* Collider() const { return Object().GetComponent<BoxCollider>(); }
    // The authored slot as the configuration the town is built from.
    std::shared_ptr<BuildingSlotConfig> ToBuildingSlotConfig() const;
};

// A town's scene: the building slots, the fighting-area markers and where unit views go.
class TownManager : public SceneComponent<TownManager> {
  public:
    static constexpr const char* kTypeName = "TownManager";
    ObjectRef buildingsContainer;  // its children are the slot views, slot i at child i
    ObjectRef fightingAreas;       // its children mark the possible fighting-area positions
    ObjectRef unitsContainer;
    ObjectRef visualObj;
    TemplateRef unitPref;
    TemplateRef mergeParticlePref;
    TemplateRef fightAreaParticlePref;
    TemplateRef unlockBuildingItemAnimator;

    template <class Io>
    void Fields(Io& io) {
        io("buildingsContainer", buildingsContainer);
        io("fightingAreas", fightingAreas);
        io("unitsContainer", unitsContainer);
        io("visualObj", visualObj);
        io("unitPref", unitPref);
        io("mergeParticlePref", mergeParticlePref);
        io("fightAreaParticlePref", fightAreaParticlePref);
        io("unlockBuildingItemAnimator", unlockBuildingItemAnimator);
    }

    // The slot views that become building slots: active children of the container carrying a
    // BuildingSlot, in child order.
    std::vector<BuildingSlot*> ActiveSlots() const;
    std::vector<Vector3> FightingAreaPositions() const;
};

// The bridge between a map's scene and the simulation.
class MapManager : public SceneComponent<MapManager> {
  public:
    static constexpr const char* kTypeName = "MapManager";
    ObjectRef outMapPoints;                            // its children mark where units leave or enter the map
    std::vector<ComponentRef<TownManager>> workshops;  // entry 0 is bound to the first town
    ObjectRef market;
    ComponentRef<NodePath> nodePath;   // the walking graph
    ComponentRef<NodePath> blockPath;  // the obstacle outlines
    TemplateRef unlockBtnPref;
    TemplateRef buildingSlotPref;

    template <class Io>
    void Fields(Io& io) {
        io("outMapPoints", outMapPoints);
        io("workshops", workshops);
        io("market", market);
        io("nodePath", nodePath);
        io("blockPath", blockPath);
        io("unlockBtnPref", unlockBtnPref);
        io("buildingSlotPref", buildingSlotPref);
    }

    // The first town view, or null.
    TownManager* Town() const { return workshops.empty() ? nullptr : workshops.front().Get(); }
    // Rebuilds ConfigsManager::buildingSlots and fightingAreaPos from the scene (the name is unused).
    void UpdateMapConfig(const std::string& mapName) const;
    // Hands the path graphs and exit points to the map, and marks the map modified.
    void SetFactoryData(MapData& data) const;
    std::vector<Vector3> OutMapPositions() const;
};

// A registry of the engine's and the map's components.
const ComponentRegistry& MapComponentRegistry();

}  // namespace thornvale
