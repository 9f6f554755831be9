#include "paths/PathData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>

namespace thornvale {
namespace {

// Projections and nodes farther than this are out of the network's reach.
constexpr float kReach = 1000;
// Extra score for a projection that could only be walked to through an obstacle.
constexpr float kBlockedPenalty = 100;

// Adds a node for the length of one query and takes it away again, whatever happens in between.
class TemporaryNode {
  public:
    TemporaryNode(PathData& graph, Vector3 point, int index, int index2)
        : graph_(graph), index_(index), index2_(index2) {
        graph_.AddPoint(point, index, index2);
    }
    ~TemporaryNode() { graph_.RemovePoint(index_, index2_); }
    TemporaryNode(const TemporaryNode&) = delete;
    TemporaryNode& operator=(const TemporaryNode&) = delete;

  private:
    PathData& graph_;
    int index_;
    int index2_;
};

}  // namespace

std::vector<Vector3> PathData::FindPath(Vector3 from, Vector3 to, const PathData* blockPath) {
    const std::vector<Vector3> straight{from, to};
    int a1 = -1, a2 = -1;
    const Vector3 a = GetClosestPointInPath(from, a1, a2, blockPath);
    if (a1 < 0) return straight;
    const int start = static_cast<int>(points.size());
    const TemporaryNode startNode(*this, a, a1, a2);

    // Searched with the start node present; being last, its own list is not scanned.
    int b1 = -1, b2 = -1;
    const Vector3 b = GetClosestPointInPath(to, b1, b2, blockPath);
    if (b1 < 0) return straight;
    const TemporaryNode endNode(*this, b, b1, b2);

    const std::optional<std::vector<int>> route = FindPath(start, start + 1);
    if (!route) return straight;
    std::vector<Vector3> result;
    result.reserve(route->size() + 2);
    result.push_back(from);
    for (const int node : *route) result.push_back(points[static_cast<std::size_t>(node)].point);
    result.push_back(to);
    return result;
}

std::optional<std::vector<int>> PathData::FindPath(int from, int to) const {
    if (!IsNode(from) || !IsNode(to)) return std::nullopt;

    // A* with the straight distance to `to`, which never overestimates, so the first time `to` is taken
    // from the open set its route is a shortest one. Equal keys are taken in the order they were stored.
    struct Open {
        double key;  // route length plus the straight remainder to `to`
        std::uint32_t order;
        int node;
        bool operator>(const Open& other) const {
            return key > other.key || (key == other.key && order > other.order);
        }
    };
    const std::size_t n = points.size();
    const Vector3 goal = points[static_cast<std::size_t>(to)].point;
    std::vector<double> length(n, std::numeric_limits<double>::infinity());
    // The straight remainder of each node, measured the first time the node is reached.
    std::vector<double> remainder(n, -1.0);
    std::vector<int> previous(n, -1);
    std::vector<char> done(n, 0);
    std::vector<Open> heap;
    heap.reserve(n);
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open(std::greater<>{}, std::move(heap));
    std::uint32_t stored = 0;  // one entry at most per edge, so this never wraps
    length[static_cast<std::size_t>(from)] = 0;
    open.push({0.0, stored++, from});
    while (!open.empty()) {
        const int last = open.top().node;
        open.pop();
        const auto at = static_cast<std::size_t>(last);
        if (done[at]) continue;
        done[at] = 1;
        if (last == to) {
            std::vector<int> route;
            for (int node = to; node != -1; node = previous[static_cast<std::size_t>(node)])
                route.push_back(node);
            std::reverse(route.begin(), route.end());
            return route;
        }
        const Vector3 here = points[at].point;
        for (const int next : points[at].neighbours) {
            if (!IsNode(next)) continue;
            const auto to_next = static_cast<std::size_t>(next);
            if (done[to_next]) continue;
            const double longer = length[at] + Vector3::Distance(here, points[to_next].point);
            if (!(longer < length[to_next])) continue;
            if (remainder[to_next] < 0) remainder[to_next] = Vector3::Distance(points[to_next].point, goal);
            const double key = longer + remainder[to_next];
            if (!std::isfinite(key)) continue;  // a node at no finite place is never walked through
            length[to_next] = longer;
            previous[to_next] = last;
            open.push({key, stored++, next});
        }
    }
    return std::nullopt;
}

Vector3 PathData::GetClosestPointInPath(Vector3 point, int& index, int& index2,
                                        const PathData* blockPath) const {
    float best = kReach;
    index = -1;
    index2 = -1;
    Vector3 answer = point;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (const int j : points[i].neighbours) {
            if (!IsNode(j)) continue;
            const Vector3 q =
                GetClosestPointOnLine(points[i].point, points[static_cast<std::size_t>(j)].point, point);
            float score = Vector3::Distance(q, point);
            // The penalty only adds, so an edge already no nearer needs no crossing test.
            if (!(score < best)) continue;
            if (blockPath != nullptr && blockPath->CheckLineIntersection(q, point)) score += kBlockedPenalty;
            if (score < best) {
                best = score;
                answer = q;
                index = static_cast<int>(i);
                index2 = j;
            }
        }
    }
    return answer;
}

Vector3 PathData::GetClosestPointOnLine(Vector3 start, Vector3 end, Vector3 p) {
    const Vector3 along = end - start;
    const float lengthSquared = along.SqrMagnitude();
    // Also catches distinct ends too close for their squared distance to register.
    if (lengthSquared == 0) return start;
    const float t = Vector3::Dot(p - start, along) / lengthSquared;
    if (t < 0) return start;
    if (t > 1) return end;
    return start + along * t;
}

bool PathData::CheckLineIntersection(Vector3 start, Vector3 end) const {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (const int j : points[i].neighbours) {
            if (!IsNode(j)) continue;
            if (LineIntersection(points[i].point, points[static_cast<std::size_t>(j)].point, start, end))
                return true;
        }
    }
    return false;
}

bool PathData::LineIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
    // Ranges that only touch pass on to the exact test.
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x))
        return false;
    if (std::max(p1.z, p2.z) < std::min(p3.z, p4.z) || std::max(p3.z, p4.z) < std::min(p1.z, p2.z))
        return false;
    const Vector3 a = p2 - p1;
    const Vector3 b = p3 - p4;
    const Vector3 c = p1 - p3;
    const float f = a.z * b.x - a.x * b.z;
    const float d = b.z * c.x - b.x * c.z;
    const float e = a.x * c.z - a.z * c.x;
    if (f > 0) return d >= 0 && d <= f && e >= 0 && e <= f;
    if (f < 0) return d <= 0 && d >= f && e <= 0 && e >= f;
    return false;  // parallel or collinear
}

double PathData::GetPathDistance(const std::vector<int>& path) const {
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += GetDistance(path[i - 1], path[i]);
    return total;
}

double PathData::GetDistance(int from, int to) const {
    return Vector3::Distance(GetPointAt(from), GetPointAt(to));
}

Vector3 PathData::GetPointAt(int index) const {
    if (!IsNode(index)) throw std::out_of_range("PathData: no node " + std::to_string(index));
    return points[static_cast<std::size_t>(index)].point;
}

int PathData::GetClosestNodeIndex(Vector3 point) const {
    int closest = 0;
    float best = kReach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = Vector3::Distance(points[i].point, point);
        if (d < best) {
            best = d;
            closest = static_cast<int>(i);
        }
    }
    return closest;
}

void PathData::AddPoint(Vector3 point, int index, int index2) {
    GetPointAt(index);  // both ends must exist before anything changes
    GetPointAt(index2);
    const int added = static_cast<int>(points.size());
    points.push_back(PointData{point, {index, index2}});
    try {
        points[static_cast<std::size_t>(index)].neighbours.push_back(added);
        points[static_cast<std::size_t>(index2)].neighbours.push_back(added);
    } catch (...) {
        RemovePoint(index, index2);
        throw;
    }
}

void PathData::RemovePoint(int index, int index2) {
    if (points.empty()) return;
    const int last = static_cast<int>(points.size()) - 1;
    for (const int owner : {index, index2}) {
        if (!IsNode(owner)) continue;
        std::vector<int>& list = points[static_cast<std::size_t>(owner)].neighbours;
        // The link was appended, so it is the last mention of the node.
        const auto link = std::find(list.rbegin(), list.rend(), last);
        if (link != list.rend()) list.erase(std::next(link).base());
    }
    points.pop_back();
}

bool PathData::IsNode(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < points.size();
}

}  // namespace thornvale
