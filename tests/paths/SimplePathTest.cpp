/*
 * Checks a path that is sampled by distance walked: points are appended, zero-length steps are
 * dropped, and queries turn a rate or distance into a position. The public points and total length
 * stand beside a table of distances that the queries rely on and the saved text leaves out. The
 * tests therefore reach the same answers by several ways: appending, loading, copying and editing
 * points in place. Editing the points directly needs a rebuild before the next query.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "paths/SimplePath.h"
#include "platform/Json.h"
#include "support/VectorMatchers.h"

namespace thornvale {
namespace {

// (0,0,0) -> (3,0,0) -> (3,0,4): two legs, 3 and 4 long.
SimplePath Corner() {
    SimplePath path;
    path.AddPoints({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    return path;
}

// A rate is a share of the whole length, so 0.5 of 7 is 3.5: the first leg uses up 3 and the
// remaining 0.5 lies on the second, giving (3,0,0.5). Rates outside 0 to 1 stop at the nearer end.
// NaN compares false with everything and can slip through a clamp made of comparisons, so it has
// its own case and must give the start.
TEST(SimplePath, SamplesByRateAndClampsToTheEnds) {
    const SimplePath path = Corner();
    EXPECT_FLOAT_EQ(path.distance, 7);
    const std::pair<float, Vector3> cases[] = {
        {0.5f, {3, 0, 0.5f}},     {1.2f, {3, 0, 4}},           {-0.1f, {0, 0, 0}}, {0, {0, 0, 0}},
        {3.0f / 7.0f, {3, 0, 0}}, {1.5f / 7.0f, {1.5f, 0, 0}}, {1, {3, 0, 4}},     {std::nanf(""), {0, 0, 0}},
    };
    for (const auto& [rate, expected] : cases)
        EXPECT_TRUE(Near(path.GetPositionByDistance(rate), expected)) << rate;
    // The view looks a little ahead of the unit with an offset.
    EXPECT_TRUE(Near(path.GetPositionByDistance(0, 0.3f), {0.3f, 0, 0}));
    // The offset is a distance, not a rate: 0.5 * 7 + 0.3 = 3.8, which is 0.8 into the second leg.
    EXPECT_TRUE(Near(path.GetPositionByDistance(0.5f, 0.3f), {3, 0, 0.8f}));
}

TEST(SimplePath, RepeatedPointsAddNoCornerAndNoLength) {
    SimplePath path;
    path.AddPoint({1, 2, 3});
    path.AddPoint({1, 2, 3});
    EXPECT_EQ(path.movePoints.size(), 1u);
    EXPECT_EQ(path.distance, 0);
    path.AddPoint({4, 2, 7});
    path.AddPoint({4, 2, 7});
    EXPECT_EQ(path.movePoints.size(), 2u);
    EXPECT_FLOAT_EQ(path.distance, 5);
}

// With a total length of 0, turning a distance into a share of a leg would divide 0 by 0. An empty
// path answers zero instead, and a path of one place answers that place. The infinite rate is
// included because infinity times a length of 0 is NaN as well.
TEST(SimplePath, PathsWithoutLengthNeverAnswerNaN) {
    SimplePath empty;
    SimplePath single;
    single.AddPoint({2, 1, 5});
    SimplePath repeated;
    repeated.AddPoints({{2, 1, 5}, {2, 1, 5}, {2, 1, 5}});
    for (const float rate : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f, std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(Near(empty.GetPositionByDistance(rate, 0.3f), Vector3::Zero())) << rate;
        EXPECT_TRUE(Near(single.GetPositionByDistance(rate, 0.3f), {2, 1, 5})) << rate;
        EXPECT_TRUE(Near(repeated.GetPositionByDistance(rate, 0.3f), {2, 1, 5})) << rate;
    }
    // A saved path of repeated points, loaded without its table.
    const auto loaded = FromJsonText<SimplePath>(
        R"({"movePoints":[{"x":2,"y":1,"z":5},{"x":2,"y":1,"z":5}],"distance":0})", "path");
    EXPECT_TRUE(Near(loaded.GetPositionByDistance(0.5f, 0.3f), {2, 1, 5}));
    EXPECT_TRUE(Near(loaded.GetListPointsToDistance(0, 0), {{2, 1, 5}}));
    EXPECT_TRUE(Near(single.GetListPointsToDistance(0, 5), {{2, 1, 5}}));
    EXPECT_TRUE(Near(empty.GetListPointsToDistance(0, 5), {Vector3::Zero()}));
}

// The list holds the corners after the start distance and before the end distance, then the
// sampled position at the end distance. From 0 to 5 that is the corner at 3, then the point 2 into
// the second leg. A start of -1 lies before the first corner, so that corner is listed too.
TEST(SimplePath, ListsCornersBetweenTwoDistances) {
    const SimplePath path = Corner();
    const struct {
        float from, to;
        std::vector<Vector3> expected;
    } cases[] = {
        {0, 5, {{3, 0, 0}, {3, 0, 2}}},
        {3, 5, {{3, 0, 2}}},  // the corner at the start distance is not repeated
        {0, 3, {{3, 0, 0}}},  // a corner exactly at the end distance appears once
        {1, 7, {{3, 0, 0}, {3, 0, 4}}},
        {-1, 2, {{0, 0, 0}, {2, 0, 0}}},
        {-1, 0, {{0, 0, 0}}},
        {6, 9, {{3, 0, 4}, {3, 0, 4}}},  // past the end the sample is the last corner again
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(path.GetListPointsToDistance(c.from, c.to), c.expected)) << c.from << " to " << c.to;
    }
}

TEST(SimplePath, AppendsListsOtherPathsAndOffsets) {
    SimplePath path = Corner();
    // The argument is the very path being extended, so only its three original points may be read
    // while it grows. The length becomes 7 + 5 + 7 = 19.
    path.AddPoints(path);  // walks the corner twice, with a 5 long leg back to the start
    EXPECT_EQ(path.movePoints.size(), 6u);
    EXPECT_FLOAT_EQ(path.distance, 19);

    SimplePath shifted;
    shifted.AddPoints({{0, 0, 0}, {1, 0, 0}}, {0, 5, 0});
    EXPECT_EQ(shifted.movePoints, (std::vector<Vector3>{{0, 5, 0}, {1, 5, 0}}));
    EXPECT_TRUE(Near(shifted.GetPositionByDistance(0.5f), {0.5f, 5, 0}));

    shifted.Clear();
    EXPECT_TRUE(shifted.movePoints.empty());
    EXPECT_EQ(shifted.distance, 0);
    EXPECT_TRUE(Near(shifted.GetPositionByDistance(0.5f), Vector3::Zero()));
    // After clearing, the next point counts as a first one: no leg from the old end may be added.
    shifted.AddPoint({9, 9, 9});
    EXPECT_TRUE(Near(shifted.GetPositionByDistance(0.5f), {9, 9, 9}));
}

TEST(SimplePath, LoadedPathAnswersItsFirstQuery) {
    const std::string text = ToJsonText(Corner());
    EXPECT_EQ(text, R"({"movePoints":[{"x":0.0,"y":0.0,"z":0.0},{"x":3.0,"y":0.0,"z":0.0},)"
                    R"({"x":3.0,"y":0.0,"z":4.0}],"distance":7.0})");
    const auto loaded = FromJsonText<SimplePath>(text, "path");
    EXPECT_TRUE(Near(loaded.GetPositionByDistance(0.5f), {3, 0, 0.5f}));
    EXPECT_TRUE(Near(loaded.GetListPointsToDistance(0, 5), {{3, 0, 0}, {3, 0, 2}}));

    // Growing a loaded path continues from its recomputed table.
    auto grown = FromJsonText<SimplePath>(text, "path");
    // The new leg is 3 long, so the total is 7 + 3 = 10 and rate 0.9 means 9: 2 along that leg,
    // from x = 3 to x = 1.
    grown.AddPoint({0, 0, 4});
    EXPECT_FLOAT_EQ(grown.distance, 10);
    EXPECT_TRUE(Near(grown.GetPositionByDistance(0.9f), {1, 0, 4}));
}

TEST(SimplePath, CopiesAndRebuildsKeepTheTableInStep) {
    const SimplePath original = Corner();
    SimplePath copy = original;
    EXPECT_TRUE(Near(copy.GetPositionByDistance(0.5f), {3, 0, 0.5f}));
    // Extending the copy must not reach the original, whose end stays at (3,0,4).
    copy.AddPoint({0, 0, 4});
    EXPECT_TRUE(Near(original.GetPositionByDistance(1), {3, 0, 4}));
    EXPECT_TRUE(Near(copy.GetPositionByDistance(1), {0, 0, 4}));

    // Points edited in place are picked up by a rebuild, which also drops corners of no length.
    copy.movePoints = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}};
    // Until this call the length and table still describe the old points. Afterwards the total is
    // 2, so rate 0.25 lies 0.5 along.
    copy.ReUpdateDistanceList();
    EXPECT_EQ(copy.movePoints.size(), 2u);
    EXPECT_FLOAT_EQ(copy.distance, 2);
    EXPECT_TRUE(Near(copy.GetPositionByDistance(0.25f), {0, 0, 0.5f}));
}

}  // namespace
}  // namespace thornvale
