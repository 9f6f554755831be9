#pragma once
// Chains of cubic Bezier curves as drawn in a town scene, and their sampling by weighted distance: a
// steep stretch counts as longer, so something moving at a steady rate along the path slows on slopes.
#include <utility>
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

struct BezierCurve {
    Vector3 p1;  // start
    Vector3 h1;  // control point after the start
    Vector3 p2;  // end
    Vector3 h2;  // control point before the end
};

// (1 - t)^3 p1 + 3 (1 - t)^2 t h1 + 3 (1 - t) t^2 h2 + t^3 p2.
Vector3 CalculateBezierPoint(float t, const BezierCurve& curve);

// One control point of a chain: the control point after it is `tangent` (world space), the one before it
// is `point - handle`.
struct BezierControlPoint {
    Vector3 point;
    Vector3 tangent;
    Vector3 handle;
};

class BezierPathData {
  public:
    int LineSegmentsPerCurve = 20;
    float hillAngle = 60;  // degrees of slope from which a stretch counts as steep
    float goUpWeight = 2;  // factor on the length of steep stretches
    bool ignoreBound = false;

    // Builds one curve per control point (the last one's curve ends at zero) and samples the chain.
    void Build(const std::vector<BezierControlPoint>& controlPoints);

    const std::vector<BezierCurve>& Curves() const { return curves_; }
    // Every sample in order, the first point included.
    const std::vector<Vector3>& Points() const { return points_; }
    float TotalDistance() const { return totalDistance_; }

    // By curve parameter over the whole chain, clamped to [0, number of points - 1].
    Vector3 GetPositionOnPath(float t) const;
    // At weighted distance offset + totalDistance * rate; beyond the end the last sample, or with
    // ignoreBound a run on in the last direction. An empty chain answers zero.
    Vector3 GetPositionByDistance(float rate, float offset = 0) const;

  private:
    void Sample();

    std::vector<BezierCurve> curves_;
    std::vector<Vector3> points_;
    // Weighted cumulative distance and its sample, strictly increasing keys.
    std::vector<std::pair<float, Vector3>> distanceList_;
    float totalDistance_ = 0;
};

}  // namespace thornvale
