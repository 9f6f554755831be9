/*
 * Turns a chain of control points into cubic curves and answers positions on them in two ways.
 * Build fills curves_ and then runs Sample, which flattens the curves into points_ and a table of
 * weighted distances. GetPositionOnPath evaluates the curves directly, whereas
 * GetPositionByDistance interpolates in the table, so a change to hillAngle, goUpWeight or
 * LineSegmentsPerCurve takes effect only at the next Build.
 */
#include "paths/BezierPathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace thornvale {

Vector3 CalculateBezierPoint(float t, const BezierCurve& c) {
    const float u = 1 - t;
    return c.p1 * (u * u * u) + c.h1 * (3 * u * u * t) + c.h2 * (3 * u * t * t) + c.p2 * (t * t * t);
}

void BezierPathData::Build(const std::vector<BezierControlPoint>& controlPoints) {
    curves_.assign(controlPoints.size(), BezierCurve{});
    for (std::size_t i = 0; i < controlPoints.size(); ++i) {
        BezierCurve& c = curves_[i];
        c.p1 = controlPoints[i].point;
        c.h1 = controlPoints[i].tangent;
        // The last control point has no successor; its curve is kept because GetPositionOnPath
        // reads the end of the chain as that curve at 0.
        if (i + 1 < controlPoints.size()) {
            c.p2 = controlPoints[i + 1].point;
            c.h2 = controlPoints[i + 1].point - controlPoints[i + 1].handle;
        }
    }
    Sample();
}

void BezierPathData::Sample() {
    points_.clear();
    distanceList_.clear();
    float key = 0;
    const int segments = std::max(1, LineSegmentsPerCurve);
    for (std::size_t i = 0; i + 1 < curves_.size(); ++i) {
        Vector3 previous = curves_[i].p1;
        if (i == 0) {
            points_.push_back(previous);
            distanceList_.emplace_back(0.0f, previous);
        }
        // Starts at 1 because the curve's start is already stored as the end of the one before; 3
        // control points at 20 segments give 41 samples.
        for (int s = 1; s <= segments; ++s) {
            const Vector3 q = CalculateBezierPoint(float(s) / float(segments), curves_[i]);
            points_.push_back(q);
            const Vector3 step = q - previous;
            float length = step.Magnitude();
            // The slope is the angle above the horizontal; a stretch of no length adds nothing either way.
            if (length > 0) {
                const float slope =
                    std::asin(std::clamp(step.y / length, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
                if (slope >= hillAngle || slope <= -hillAngle) length *= goUpWeight;
            }
            key += length;
            // A repeated key keeps its first sample.
            if (distanceList_.empty() || key > distanceList_.back().first) distanceList_.emplace_back(key, q);
            previous = q;
        }
    }
    totalDistance_ = key;
}

Vector3 BezierPathData::GetPositionOnPath(float t) const {
    if (curves_.empty()) return Vector3::Zero();
    t = std::clamp(t, 0.0f, float(curves_.size() - 1));
    // The whole part picks the curve and the rest is its parameter: 1.25 is curve 1 at 0.25.
    const auto i = std::min(static_cast<std::size_t>(t), curves_.size() - 1);
    return CalculateBezierPoint(t - float(i), curves_[i]);
}

Vector3 BezierPathData::GetPositionByDistance(float rate, float offset) const {
    if (distanceList_.empty()) return Vector3::Zero();
    const float d = offset + totalDistance_ * rate;
    const auto found = std::lower_bound(distanceList_.begin(), distanceList_.end(), d,
                                        [](const auto& entry, float value) { return entry.first < value; });
    if (found == distanceList_.end()) {
        const Vector3 last = points_.back();
        if (!ignoreBound || points_.size() < 2) return last;
        const Vector3 direction = last - points_[points_.size() - 2];
        const float length = direction.Magnitude();
        // The overshoot is plain length, not weighted: 3 beyond the end with a last step of 0.5
        // runs on by 6 such steps.
        return length > 0 ? last + direction * ((d - totalDistance_) / length) : last;
    }
    if (found->first == d || found == distanceList_.begin()) return found->second;
    const auto& [fromKey, from] = *(found - 1);
    // Keys strictly increase, so the divisor is above zero; d = 5 between keys 4 and 6 gives the
    // midpoint.
    return from + (found->second - from) * ((d - fromKey) / (found->first - fromKey));
}

}  // namespace thornvale
