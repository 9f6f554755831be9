#pragma once
// A small undirected graph of points laid out in the town scene: the road network units follow when a
// straight walk would cross an obstacle, and the obstacle outlines themselves.
//
// Edges are the pairs (i, j) with j in node i's neighbour list; the lists are kept as laid out and need
// not be symmetric. Neighbour indices that name no node are skipped. Crossing tests work in the
// horizontal x-z plane, distances in full 3D.
#include <optional>
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

struct PointData {
    Vector3 point;
    std::vector<int> neighbours;

    bool operator==(const PointData&) const = default;

    template <class Io>
    void Fields(Io& io) {
        io("point", point);
        io("neighbours", neighbours);
    }
};

class PathData {
  public:
    std::vector<PointData> points;

    bool operator==(const PathData&) const = default;

    template <class Io>
    void Fields(Io& io) {
        io("points", points);
    }

    // A walkable route: `from`, the network nodes between the two projections, then `to`. When either
    // end cannot be projected onto the network, or the network holds no route, the walk is the straight
    // segment [from, to]. `blockPath` is the map's obstacle outline (none when null). The graph is
    // unchanged afterwards, even if the search throws.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to, const PathData* blockPath = nullptr);
    // A shortest route between two nodes as node indices, or nothing when there is none (A*).
    std::optional<std::vector<int>> FindPath(int from, int to) const;

    // The nearest point on any edge within 1000, set `index` and `index2` to the edge's nodes; a
    // projection whose line to `point` crosses `blockPath` counts 100 farther. With no edge in reach the
    // answer is `point` itself and both indices are -1. The last node's own list is not scanned.
    Vector3 GetClosestPointInPath(Vector3 point, int& index, int& index2,
                                  const PathData* blockPath = nullptr) const;
    static Vector3 GetClosestPointOnLine(Vector3 start, Vector3 end, Vector3 p);

    // Whether the segment crosses any edge (the last node's own list is not scanned).
    bool CheckLineIntersection(Vector3 start, Vector3 end) const;
    // Whether segments p1-p2 and p3-p4 cross in the x-z plane; parallel segments never do.
    static bool LineIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4);

    // Length of a route of node indices; throws std::out_of_range for an index that names no node.
    double GetPathDistance(const std::vector<int>& path) const;
    double GetDistance(int from, int to) const;
    Vector3 GetPointAt(int index) const;
    // The nearest node closer than 1000 (the first on ties), or 0 when none is.
    int GetClosestNodeIndex(Vector3 point) const;

    // Temporary nodes for a route query: AddPoint appends a node joined both ways to `index` and
    // `index2` (std::out_of_range if either names no node); RemovePoint undoes the last addition.
    void AddPoint(Vector3 point, int index, int index2);
    void RemovePoint(int index, int index2);

  private:
    bool IsNode(int index) const;
};

}  // namespace thornvale
