#include "paths/SimplePath.h"

#include <algorithm>

namespace thornvale {

void SimplePath::AddPoint(Vector3 point) {
    EnsureDistanceList();
    if (movePoints.empty()) {
        movePoints.push_back(point);
        distanceList_.assign(1, 0.0f);
        distance = 0;
        return;
    }
    const float previous = distanceList_.back();
    distance = previous + Vector3::Distance(movePoints.back(), point);
    // A corner that adds no length would give two corners one key; the walk is the same without it.
    if (distance == previous) return;
    movePoints.push_back(point);
    distanceList_.push_back(distance);
}

void SimplePath::AddPoints(const std::vector<Vector3>& points) {
    for (const Vector3& point : points) AddPoint(point);
}

void SimplePath::AddPoints(const SimplePath& other) {
    // Copied first: `other` may be this path.
    const std::vector<Vector3> points = other.movePoints;
    AddPoints(points);
}

void SimplePath::AddPoints(const std::vector<Vector3>& points, Vector3 offset) {
    for (const Vector3& point : points) AddPoint(point + offset);
}

void SimplePath::Clear() {
    movePoints.clear();
    distanceList_.clear();
    distance = 0;
}

void SimplePath::ReUpdateDistanceList() {
    const std::vector<Vector3> points = std::move(movePoints);
    Clear();
    AddPoints(points);
}

Vector3 SimplePath::GetPositionByDistance(float rate, float offset) const {
    return PositionAt(offset + distance * rate);
}

template <class Visit>
void SimplePath::VisitPointsToDistance(float fromDistance, float toDistance, Visit visit) const {
    EnsureDistanceList();
    for (std::size_t i = 0; i < movePoints.size(); ++i) {
        if (distanceList_[i] >= toDistance) break;
        if (distanceList_[i] > fromDistance) visit(movePoints[i]);
    }
    // Sampled by distance rather than by rate, so a path of no length needs no division.
    visit(PositionAt(toDistance));
}

std::vector<Vector3> SimplePath::GetListPointsToDistance(float fromDistance, float toDistance) const {
    std::vector<Vector3> result;
    VisitPointsToDistance(fromDistance, toDistance, [&](Vector3 point) { result.push_back(point); });
    return result;
}

void SimplePath::AddPointsToDistance(const SimplePath& line, float fromDistance, float toDistance) {
    line.VisitPointsToDistance(fromDistance, toDistance, [this](Vector3 point) { AddPoint(point); });
}

void SimplePath::EnsureDistanceList() const {
    if (distanceList_.size() == movePoints.size()) return;
    // Loaded points were added by AddPoint before saving, so they hold no repeats worth dropping here;
    // repeated corners would only give equal keys, which the search below handles.
    distanceList_.resize(movePoints.size());
    float along = 0;
    for (std::size_t i = 0; i < movePoints.size(); ++i) {
        if (i > 0) along += Vector3::Distance(movePoints[i - 1], movePoints[i]);
        distanceList_[i] = along;
    }
}

Vector3 SimplePath::PositionAt(float along) const {
    EnsureDistanceList();
    if (movePoints.empty()) return Vector3::Zero();
    const auto found = std::lower_bound(distanceList_.begin(), distanceList_.end(), along);
    const std::size_t i = static_cast<std::size_t>(found - distanceList_.begin());
    if (i == movePoints.size()) return movePoints.back();
    if (distanceList_[i] == along) return movePoints[i];
    if (i == 0) return movePoints.front();
    // Here K(i-1) < along < K(i), so the span is never zero.
    const Vector3 from = movePoints[i - 1];
    const float start = distanceList_[i - 1];
    return from + (movePoints[i] - from) * (along - start) / (distanceList_[i] - start);
}

}  // namespace thornvale
