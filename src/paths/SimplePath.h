#pragma once
// A polyline that units walk along; also the form of a building's waiting line and inside paths.
//
// Beside the corner points the path keeps a table of cumulative distances, one per corner, so that
// finding the point at a given distance is one binary search and one blend. The table is derived data:
// it is not saved and is rebuilt on the first query after a load. Code that edits `movePoints` in place
// (rather than through AddPoint) must call ReUpdateDistanceList afterwards.
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

class SimplePath {
  public:
    std::vector<Vector3> movePoints;
    float distance = 0;

    template <class Io>
    void Fields(Io& io) {
        io("movePoints", movePoints);
        io("distance", distance);
    }

    // Appends a corner. A point that adds no length (it repeats the last corner) is dropped.
    void AddPoint(Vector3 point);
    void AddPoints(const std::vector<Vector3>& points);
    void AddPoints(const SimplePath& other);
    // Appends each point moved by `offset`.
    void AddPoints(const std::vector<Vector3>& points, Vector3 offset);
    void Clear();
    // Rebuilds the table and `distance` from the current points, dropping corners that add no length.
    void ReUpdateDistanceList();
    // Asks the memory for the corners and the table ahead of a use that would otherwise wait for them.
    void Prefetch() const {
        __builtin_prefetch(movePoints.data());
        __builtin_prefetch(distanceList_.data());
    }

    // The point at distance `offset` + `distance` * `rate` from the start; distances outside the path
    // clamp to its ends. A path without points answers the zero vector.
    Vector3 GetPositionByDistance(float rate, float offset = 0) const;
    // The corners strictly after `fromDistance` and before `toDistance`, then the point at `toDistance`.
    std::vector<Vector3> GetListPointsToDistance(float fromDistance, float toDistance) const;
    // Appends, as AddPoint does, the points `line`.GetListPointsToDistance would list, without building
    // the list; `line` is another path.
    void AddPointsToDistance(const SimplePath& line, float fromDistance, float toDistance);

  private:
    // Rebuilds the table when it does not match the points, as after a load.
    void EnsureDistanceList() const;
    Vector3 PositionAt(float along) const;
    template <class Visit>
    void VisitPointsToDistance(float fromDistance, float toDistance, Visit visit) const;

    // Cumulative distance from the first corner to movePoints[i]; the first is 0.
    mutable std::vector<float> distanceList_;
};

}  // namespace thornvale
