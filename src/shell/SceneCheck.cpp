/*
 * Checks whether a map's scene fits the game's configuration and answers one line of text per
 * problem, with the place it concerns in front. The overload taking a map name loads the
 * configuration and the scene, then hands over to the one taking a scene. That one goes from the
 * MapManager to its graphs, the town with its slots, and the exit points. The helpers add to one
 * shared Errors list instead of stopping, so a single run shows many problems at once; only a
 * failed load or a missing MapManager ends it early.
 */
#include "shell/SceneCheck.h"

#include <algorithm>
#include <memory>

#include "core/ConfigsManager.h"
#include "shell/MapComponents.h"

namespace thornvale {
namespace {

// Gathers "where: problem" lines in the order in which the checks run.
class Errors {
  public:
    void Add(const std::string& where, const std::string& problem) { list.push_back(where + ": " + problem); }
    std::vector<std::string> list;
};

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string Points(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " point" : " points");
}

// Every point's neighbours belong to the same graph; a walking graph also needs two points and a way
// from every point to every other along the neighbour lists (routes follow them one way).
void CheckGraph(const NodePath& graph, bool walking, Errors& errors) {
    const std::string graphPath = graph.Object().Path();
    const auto points = graph.Points();
    if (walking && points.size() < 2)
        errors.Add(graphPath, "the walking graph has " + Points(points.size()) + "; it needs at least two");
    // Each edge i to j is stored twice, as j under forward[i] and as i under backward[j].
    // Searching the reversed edges from a point finds all points that can get to it.
    std::vector<std::vector<std::size_t>> forward(points.size()), backward(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (const auto& neighbour : points[i]->neighbours) {
            // Neighbours are matched by address, so a point of another graph is reported even if
            // it looks the same. Such an edge is left out of the search below.
            const auto at = std::find(points.begin(), points.end(), neighbour.Get());
            if (at == points.end()) {
                errors.Add(points[i]->Object().Path(), "neighbour " + Quoted(neighbour.Path()) +
                                                           " is not a point of " + Quoted(graphPath));
                continue;
            }
            const auto j = static_cast<std::size_t>(at - points.begin());
            forward[i].push_back(j);
            backward[j].push_back(i);
        }
    }
    // The search starts at index 0, so an empty graph has to leave before it.
    if (!walking || points.size() < 2) return;
    // Marks every point that can be reached from point 0 along the given edges. A point is marked
    // when it is pushed, so it enters the stack only once and cycles come to an end.
    const auto reach = [&](const std::vector<std::vector<std::size_t>>& edges) {
        std::vector<bool> seen(points.size(), false);
        std::vector<std::size_t> open{0};
        seen[0] = true;
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            for (const std::size_t next : edges[at])
                if (!seen[next]) {
                    seen[next] = true;
                    open.push_back(next);
                }
        }
        return seen;
    };
    // Two searches are enough for "every point to every other": if each point can reach the first
    // and be reached from it, any route can go through the first. With edges 0 to 1 and 1 to 2
    // only, both points are reached, but neither has a way back, so both are reported.
    const auto from = reach(forward), to = reach(backward);
    const std::string first = Quoted(points[0]->Object().Path());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::string where = points[i]->Object().Path();
        if (!from[i] && !to[i])
            errors.Add(where, "not connected to the walking graph's first point " + first);
        else if (!from[i])
            errors.Add(where, "cannot be reached from " + first);
        else if (!to[i])
            errors.Add(where, "has no way back to " + first);
    }
}

void CheckPathList(const BuildingSlot& slot, const char* field,
                   const std::vector<ComponentRef<BezierPath>>& paths, Errors& errors) {
    // An empty list means the slot does not use this kind of path, which is no error.
    if (paths.empty()) return;
    const std::string where = slot.Object().Path();
    if (!slot.workingSlots) {
        errors.Add(where, std::string(field) + " gives " + std::to_string(paths.size()) +
                              " paths but the slot has no workingSlots");
    } else if (paths.size() != slot.workingSlots->ChildCount()) {
        // There must be exactly one path per working slot: three paths for four slots are an
        // error, and so are five.
        errors.Add(where, std::string(field) + " gives " + std::to_string(paths.size()) + " paths for " +
                              std::to_string(slot.workingSlots->ChildCount()) + " working slots");
    }
    // Runs even after a count mismatch, so short paths are reported in the same pass.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::size_t n = paths[i]->ControlPoints().size();
        if (n < 2)
            errors.Add(where, std::string(field) + "[" + std::to_string(i) + "] " + Quoted(paths[i].Path()) +
                                  " has " + Points(n) + "; an inside path needs at least two");
    }
}

// Tests one slot by itself and against the rest of the map. slotCount is the number of active
// slots and bounds the indices in requireSlots: with 5 slots, 4 is accepted and 5 is reported.
void CheckSlot(const BuildingSlot& slot, std::size_t slotCount, const PathData& walking, Errors& errors) {
    const std::string where = slot.Object().Path();
    if (slot.buildingName.empty())
        errors.Add(where, "no buildingName");
    else if (!ConfigsManager::GetBuildingConfig(slot.buildingName))
        errors.Add(where, "building " + Quoted(slot.buildingName) + " has no configuration");
    if (slot.townId < 0) errors.Add(where, "townId " + std::to_string(slot.townId) + " is negative");
    if (!slot.Collider()) errors.Add(where, "no BoxCollider");
    for (const int required : slot.requireSlots)
        if (required < 0 || static_cast<std::size_t>(required) >= slotCount)
            errors.Add(where,
                       "requireSlots names slot " + std::to_string(required) + ", which does not exist");
    // The waiting line is optional; only one that is set has to have enough points.
    if (slot.waitPath) {
        const std::size_t n = slot.waitPath->ControlPoints().size();
        if (n < 2)
            errors.Add(where, "waitPath " + Quoted(slot.waitPath.Path()) + " has " + Points(n) +
                                  "; a waiting line needs at least two");
    }
    CheckPathList(slot, "inWorkingPaths", slot.inWorkingPaths, errors);
    CheckPathList(slot, "pickItemPaths", slot.pickItemPaths, errors);
    CheckPathList(slot, "workingPaths", slot.workingPaths, errors);
    CheckPathList(slot, "moveOutPaths", slot.moveOutPaths, errors);
    // Skipped when there is no walking graph data, so a graph that is not set is reported once for
    // the map and not again for each slot. An index still negative after the search means that no
    // edge was found in range.
    if (!walking.points.empty()) {
        int a = -1, b = -1;
        walking.GetClosestPointInPath(slot.Object().WorldPosition(), a, b);
        if (a < 0) errors.Add(where, "lies farther than 1000 from every edge of the walking graph");
    }
}

}  // namespace

std::vector<std::string> CheckMapScene(const Scene& scene) {
    Errors errors;
    const std::string scenePath = "Scenes/" + scene.Name();
    const auto managers = scene.FindComponents<MapManager>();
    if (managers.empty()) {
        errors.Add(scenePath, "no MapManager");
        return errors.list;
    }
    // Extra managers are only reported; the checks below go on with the first one.
    for (std::size_t i = 1; i < managers.size(); ++i)
        errors.Add(managers[i]->Object().Path(), "a second MapManager; a map scene has one");
    const MapManager& map = *managers.front();
    const std::string mapPath = map.Object().Path();

    // Stays empty when nodePath is not set, which turns off the distance test in CheckSlot.
    PathData walking;
    if (!map.nodePath) {
        errors.Add(mapPath, "MapManager.nodePath (the walking graph) is not set");
    } else {
        CheckGraph(*map.nodePath.Get(), true, errors);
        walking = map.nodePath->GetPathData();
    }
    // The block path is optional, and its points need not be connected; only its neighbours are
    // checked.
    if (map.blockPath) CheckGraph(*map.blockPath.Get(), false, errors);

    const TownManager* town = map.Town();
    if (!town) {
        errors.Add(mapPath, "MapManager.workshops has no town view");
    } else {
        const std::string townPath = town->Object().Path();
        if (!town->buildingsContainer) errors.Add(townPath, "TownManager.buildingsContainer is not set");
        const auto slots = town->ActiveSlots();
        // Asked only when the container is set, so a missing container does not cause a second
        // error.
        if (town->buildingsContainer && slots.empty())
            errors.Add(town->buildingsContainer->Path(), "no active building slot");
        for (const BuildingSlot* slot : slots) CheckSlot(*slot, slots.size(), walking, errors);

        // Without a combat configuration zero markers are needed, so only the missing
        // configuration is reported and not a false shortage.
        const int needed = ConfigsManager::combat ? ConfigsManager::combat->maxNumOfFighingArea : 0;
        if (!ConfigsManager::combat) errors.Add(scenePath, "the combat configuration is not loaded");
        // The max() matters in the count below: a negative number converted to an unsigned size
        // would become huge, and every scene would fail.
        if (!town->fightingAreas) {
            errors.Add(townPath, "TownManager.fightingAreas is not set");
        } else if (town->fightingAreas->ChildCount() < static_cast<std::size_t>(std::max(needed, 0))) {
            errors.Add(town->fightingAreas->Path(),
                       std::to_string(town->fightingAreas->ChildCount()) +
                           " fighting-area markers; the combat configuration uses up to " +
                           std::to_string(needed));
        }
    }

    // The order of the tests matters: the child count may be read only once outMapPoints is known
    // to be set.
    if (!map.outMapPoints)
        errors.Add(mapPath, "MapManager.outMapPoints is not set");
    else if (map.outMapPoints->ChildCount() == 0)
        errors.Add(map.outMapPoints->Path(), "no exit point");
    return errors.list;
}

std::vector<std::string> CheckMapScene(const std::string& map) {
    try {
        // The start-up tables are loaded only if no common configuration is there yet, while the
        // map's own tables are loaded on every call. Both come before the scene check, which reads
        // them from ConfigsManager.
        if (!ConfigsManager::commonConfig) {
            const ConfigsLoadResult loaded = ConfigsManager::LoadAll();
            if (!loaded.complete) return {"the configuration did not load completely"};
        }
        if (const auto loaded = ConfigsManager::LoadMapConfig(map); !loaded.complete)
            return {"the configuration of map " + Quoted(map) +
                    " is incomplete: " + ConfigsManager::Describe(loaded)};
    } catch (const JsonError& e) {
        return {e.what()};
    }
    // Declared outside the try so that the scene outlives its loader. Only a SceneError becomes an
    // answer; other exceptions go to the caller.
    std::unique_ptr<Scene> scene;
    try {
        SceneLoader loader(map, MapComponentRegistry());
        // Completes the load within this call; the scene is taken only after that.
        loader.Finish();
        scene = loader.TakeScene();
    } catch (const SceneError& e) {
        return {e.what()};
    }
    return CheckMapScene(*scene);
}

}  // namespace thornvale
