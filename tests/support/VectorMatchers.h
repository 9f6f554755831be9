/*
 * Both overloads answer a gtest AssertionResult, and the list form runs the point form on each
 * pair in order, so one tolerance serves both.
 */
#pragma once
// Comparing points and point lists in tests, with a message that shows both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Vector3.h"

namespace thornvale {

inline testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
    const bool finite = std::isfinite(actual.x) && std::isfinite(actual.y) && std::isfinite(actual.z);
    // The bound is strict, and a NaN or infinite coordinate in the actual point fails before any
    // distance counts.
    if (finite && Vector3::Distance(actual, expected) < 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

inline testing::AssertionResult Near(const std::vector<Vector3>& actual,
                                     const std::vector<Vector3>& expected) {
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " points instead of " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (auto near = Near(actual[i], expected[i]); !near) return near << " at " << i;
    return testing::AssertionSuccess();
}

}  // namespace thornvale
