#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "paths/PathData.h"
#include "platform/Random.h"
#include "support/VectorMatchers.h"

namespace thornvale {
namespace {

PathData Graph(const std::vector<PointData>& points) {
    PathData graph;
    graph.points = points;
    return graph;
}

// A square road, 10 on a side, joined both ways: 0 (0,0) - 1 (10,0) - 2 (10,10) - 3 (0,10) - 0, in x-z.
PathData Square() {
    return Graph({{{0, 0, 0}, {1, 3}}, {{10, 0, 0}, {0, 2}}, {{10, 0, 10}, {1, 3}}, {{0, 0, 10}, {2, 0}}});
}

// A grid of columns x rows nodes, `spacing` apart, each joined both ways to its four neighbours.
PathData Grid(int columns, int rows, float spacing) {
    PathData graph;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            PointData node{{c * spacing, 0, r * spacing}, {}};
            if (c > 0) node.neighbours.push_back(r * columns + c - 1);
            if (c + 1 < columns) node.neighbours.push_back(r * columns + c + 1);
            if (r > 0) node.neighbours.push_back((r - 1) * columns + c);
            if (r + 1 < rows) node.neighbours.push_back((r + 1) * columns + c);
            graph.points.push_back(node);
        }
    }
    return graph;
}

TEST(PathData, LineIntersectionInTheGroundPlane) {
    const struct {
        Vector3 p1, p2, p3, p4;
        bool crosses;
        const char* what;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10, 0, 0}, true, "diagonals of a square"},
        {{0, 5, 0}, {10, -3, 10}, {0, 9, 10}, {10, 1, 0}, true, "height is ignored"},
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 0, 5}, true, "an end touching the other segment"},
        {{0, 0, 0}, {1, 0, 1}, {5, 0, 0}, {6, 0, 1}, false, "apart in x"},
        {{0, 0, 0}, {10, 0, 10}, {6, 0, 0}, {10, 0, 3}, false, "boxes overlap, lines do not meet"},
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, false, "collinear and overlapping"},
        {{0, 0, 0}, {10, 0, 10}, {1, 0, 0}, {11, 0, 10}, false, "parallel with overlapping boxes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathData::LineIntersection(c.p1, c.p2, c.p3, c.p4), c.crosses) << c.what;
        EXPECT_EQ(PathData::LineIntersection(c.p3, c.p4, c.p1, c.p2), c.crosses) << c.what << ", swapped";
    }
}

TEST(PathData, ClosestPointOnLine) {
    const struct {
        Vector3 start, end, p, expected;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {4, 3, 7}, {4, 0, 0}},     {{0, 0, 0}, {10, 0, 0}, {-4, 0, 1}, {0, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {14, 0, 1}, {10, 0, 0}},   {{2, 2, 2}, {2, 2, 2}, {9, 9, 9}, {2, 2, 2}},
        {{0, 0, 0}, {1e-30f, 0, 0}, {5, 0, 0}, {0, 0, 0}},  // too short to divide by
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(PathData::GetClosestPointOnLine(c.start, c.end, c.p), c.expected));
}

TEST(PathData, CrossingTestUsesEveryEdgeButTheLastNodesOwnList) {
    const PathData square = Square();
    EXPECT_TRUE(square.CheckLineIntersection({5, 0, 5}, {5, 0, 15}));
    EXPECT_FALSE(square.CheckLineIntersection({2, 0, 2}, {8, 0, 8}));
    EXPECT_FALSE(square.CheckLineIntersection({0, 0, 20}, {10, 0, 20}));  // parallel to an edge
    // Edge 3-0 is listed by node 0 as well, so it still counts; an edge only the last node lists does not.
    EXPECT_TRUE(square.CheckLineIntersection({-5, 0, 5}, {5, 0, 5}));
    const PathData oneWay = Graph({{{0, 0, 0}, {}}, {{10, 0, 0}, {0}}});
    EXPECT_FALSE(oneWay.CheckLineIntersection({5, 0, -5}, {5, 0, 5}));
    EXPECT_FALSE(PathData{}.CheckLineIntersection({0, 0, 0}, {1, 0, 1}));
}

TEST(PathData, ProjectsOntoTheNearestReachableEdge) {
    // Two parallel roads: 0-1 along z = 0 and 2-3 along z = 10.
    const PathData roads =
        Graph({{{0, 0, 0}, {1}}, {{10, 0, 0}, {0}}, {{0, 0, 10}, {3}}, {{10, 0, 10}, {2}}});
    int index = 0, index2 = 0;
    EXPECT_TRUE(Near(roads.GetClosestPointInPath({5, 0, 4}, index, index2), {5, 0, 0}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(index2, 1);
    // Midway between the roads the earlier edge wins the tie.
    roads.GetClosestPointInPath({5, 0, 5}, index, index2);
    EXPECT_EQ(index, 0);

    // A wall between the point and the nearer road makes the farther road the better choice.
    const PathData wall = Graph({{{-5, 0, 2}, {1}}, {{15, 0, 2}, {}}, {{99, 0, 99}, {}}});
    EXPECT_TRUE(Near(roads.GetClosestPointInPath({5, 0, 4}, index, index2, &wall), {5, 0, 10}));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(index2, 3);

    // Nothing within 1000: the point itself and no edge.
    EXPECT_TRUE(Near(roads.GetClosestPointInPath({5, 0, 2000}, index, index2), {5, 0, 2000}));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(index2, -1);
    EXPECT_TRUE(Near(PathData{}.GetClosestPointInPath({1, 2, 3}, index, index2), {1, 2, 3}));
    EXPECT_EQ(index, -1);
}

TEST(PathData, IndexSearchFindsAShortestRoute) {
    // Node 1 is the greedy first step toward 2 but leads the long way round through 4.
    const PathData graph = Graph({
        {{0, 0, 0}, {1, 3}},
        {{1, 0, 0}, {0, 4}},
        {{10, 0, 0}, {3, 4}},
        {{5, 0, 3}, {0, 2}},
        {{2, 0, 20}, {1, 2}},
    });
    EXPECT_EQ(graph.FindPath(0, 2), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(graph.FindPath(2, 0), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(graph.FindPath(4, 4), (std::vector<int>{4}));
    // Of equally short routes the one stored first is taken.
    EXPECT_EQ(Square().FindPath(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_DOUBLE_EQ(graph.GetPathDistance({0, 3, 2}), 2 * graph.GetDistance(0, 3));
}

TEST(PathData, IndexSearchAnswersNothingWithoutARoute) {
    // A grid, a separate pair, and a node nobody can reach.
    PathData graph = Grid(6, 6, 10);
    const int pair = static_cast<int>(graph.points.size());
    graph.points.push_back({{200, 0, 0}, {pair + 1}});
    graph.points.push_back({{210, 0, 0}, {pair}});
    graph.points.push_back({{300, 0, 0}, {}});
    EXPECT_EQ(graph.FindPath(0, pair), std::nullopt);
    EXPECT_EQ(graph.FindPath(0, pair + 2), std::nullopt);
    EXPECT_EQ(graph.FindPath(pair, 0), std::nullopt);
    EXPECT_EQ(graph.FindPath(pair, pair + 1), (std::vector<int>{pair, pair + 1}));
    EXPECT_EQ(graph.FindPath(0, 999), std::nullopt);
    EXPECT_EQ(graph.FindPath(-1, 0), std::nullopt);
    EXPECT_EQ(PathData{}.FindPath(0, 0), std::nullopt);
}

TEST(PathData, SearchEndsOnDenselyCycledGraphs) {
    // The target sits beside the start but is reached only by a long chain from the far corner of a
    // grid, so the search would otherwise try every route through the grid first.
    PathData graph = Grid(6, 6, 10);
    int previous = 35;
    for (int i = 0; i < 10; ++i) {
        const int link = static_cast<int>(graph.points.size());
        graph.points.push_back({{60.0f + i * 10, 0, 50.0f - i * 8}, {previous}});
        graph.points[static_cast<std::size_t>(previous)].neighbours.push_back(link);
        previous = link;
    }
    const int target = static_cast<int>(graph.points.size());
    graph.points.push_back({{-3, 0, -3}, {previous}});
    graph.points[static_cast<std::size_t>(previous)].neighbours.push_back(target);

    const std::optional<std::vector<int>> route = graph.FindPath(0, target);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->back(), target);
    const PathData original = graph;
    EXPECT_GE(graph.FindPath({0, 0, 1}, {-3, 0, -2}).size(), 2u);
    EXPECT_EQ(graph, original);
}

// Shortest distances by the plain quadratic method, as the reference for the search.
std::vector<double> ReferenceDistances(const PathData& graph, int from) {
    const std::size_t n = graph.points.size();
    std::vector<double> distance(n, INFINITY);
    std::vector<bool> settled(n, false);
    distance[static_cast<std::size_t>(from)] = 0;
    for (std::size_t round = 0; round < n; ++round) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!settled[i] && std::isfinite(distance[i]) && (best == n || distance[i] < distance[best]))
                best = i;
        if (best == n) break;
        settled[best] = true;
        for (const int m : graph.points[best].neighbours)
            distance[static_cast<std::size_t>(m)] =
                std::min(distance[static_cast<std::size_t>(m)],
                         distance[best] + graph.GetDistance(static_cast<int>(best), m));
    }
    return distance;
}

TEST(PathData, IndexSearchFindsTheShortestRouteOnLargeAndRandomGraphs) {
    // Grids past the size where a search over whole routes gave up: the route is always found.
    for (const int side : {9, 100}) {
        const PathData grid = Grid(side, side, 10);
        const auto route = grid.FindPath(0, side * side - 1);
        ASSERT_TRUE(route) << side;
        EXPECT_NEAR(grid.GetPathDistance(*route), 20.0 * (side - 1), 1e-6) << side;
    }
    // Random one-way and two-way links among scattered nodes, against the reference distances.
    Random random(17);
    for (int trial = 0; trial < 20; ++trial) {
        PathData graph;
        const int n = random.Next(2, 60);
        for (int i = 0; i < n; ++i)
            graph.points.push_back({{random.Range(0.0f, 100.0f), 0, random.Range(0.0f, 100.0f)}, {}});
        for (int e = 0; e < n * 2; ++e) {
            const int a = random.Next(0, n), b = random.Next(0, n);
            graph.points[static_cast<std::size_t>(a)].neighbours.push_back(b);
            if (random.Next(0, 2) == 0) graph.points[static_cast<std::size_t>(b)].neighbours.push_back(a);
        }
        const int from = random.Next(0, n);
        const std::vector<double> reference = ReferenceDistances(graph, from);
        for (int to = 0; to < n; ++to) {
            const auto route = graph.FindPath(from, to);
            if (!std::isfinite(reference[static_cast<std::size_t>(to)])) {
                EXPECT_EQ(route, std::nullopt) << "trial " << trial << " to " << to;
                continue;
            }
            ASSERT_TRUE(route) << "trial " << trial << " to " << to;
            EXPECT_EQ(route->front(), from);
            EXPECT_EQ(route->back(), to);
            for (std::size_t i = 1; i < route->size(); ++i) {
                const auto& links = graph.points[static_cast<std::size_t>((*route)[i - 1])].neighbours;
                EXPECT_NE(std::find(links.begin(), links.end(), (*route)[i]), links.end()) << "not a link";
            }
            EXPECT_NEAR(graph.GetPathDistance(*route), reference[static_cast<std::size_t>(to)], 1e-6);
        }
    }
}

TEST(PathData, RoutesBetweenPositionsThroughTheNetwork) {
    PathData square = Square();
    // From below the square to above it: onto edge 0-1, round by node 0 and 3 (stored before 1 and 2),
    // off edge 2-3.
    EXPECT_TRUE(Near(square.FindPath({5, 0, -1}, {5, 0, 11}),
                     {{5, 0, -1}, {5, 0, 0}, {0, 0, 0}, {0, 0, 10}, {5, 0, 10}, {5, 0, 11}}));

    // Two points by the same edge are not joined directly: the route goes through an end node.
    PathData line = Graph({{{0, 0, 0}, {1}}, {{10, 0, 0}, {0}}, {{50, 0, 50}, {}}});
    EXPECT_TRUE(
        Near(line.FindPath({2, 0, 1}, {8, 0, 1}), {{2, 0, 1}, {2, 0, 0}, {0, 0, 0}, {8, 0, 0}, {8, 0, 1}}));
}

TEST(PathData, PositionsOutsideAnyRouteAreWalkedStraight) {
    const Vector3 from{1, 0, 1}, to{201, 0, 1};
    PathData split = Graph({{{0, 0, 0}, {1}}, {{10, 0, 0}, {0}}, {{200, 0, 0}, {3}}, {{210, 0, 0}, {2}}, {}});
    PathData empty;
    PathData square = Square();
    EXPECT_TRUE(Near(split.FindPath(from, to), {from, to}));                         // disconnected
    EXPECT_TRUE(Near(empty.FindPath(from, to), {from, to}));                         // no network
    EXPECT_TRUE(Near(square.FindPath({5, 0, 5000}, to), {{5, 0, 5000}, to}));        // start out of reach
    EXPECT_TRUE(Near(square.FindPath(from, {5, 0, -5000}), {from, {5, 0, -5000}}));  // end out of reach
    EXPECT_EQ(split.points.size(), 5u);
    EXPECT_EQ(square, Square());
}

TEST(PathData, QueriesLeaveTheGraphAsLaidOut) {
    PathData grid = Grid(5, 6, 10);
    // Lists that are not symmetric, and a link to no node at all.
    grid.points[7].neighbours.push_back(0);
    grid.points[12].neighbours.push_back(99);
    grid.points[3].neighbours.push_back(-4);
    const PathData original = grid;
    const PathData wall = Graph({{{15, 0, -5}, {1}}, {{15, 0, 25}, {0}}, {}});
    Random random(7);
    for (int query = 0; query < 200; ++query) {
        const Vector3 from{random.Range(-20, 60), 0, random.Range(-20, 70)};
        const Vector3 to{random.Range(-20, 60), 0, random.Range(-20, 70)};
        const std::vector<Vector3> route = grid.FindPath(from, to, query % 2 == 0 ? &wall : nullptr);
        ASSERT_GE(route.size(), 2u);
        EXPECT_EQ(route.front(), from);
        EXPECT_EQ(route.back(), to);
        ASSERT_EQ(grid, original) << "after query " << query;
    }
}

TEST(PathData, TemporaryNodesJoinBothWaysAndComeOffAgain) {
    PathData square = Square();
    square.AddPoint({5, 0, 0}, 0, 1);
    EXPECT_EQ(square.points.back(), (PointData{{5, 0, 0}, {0, 1}}));
    EXPECT_EQ(square.points[0].neighbours, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(square.points[1].neighbours, (std::vector<int>{0, 2, 4}));
    square.RemovePoint(0, 1);
    EXPECT_EQ(square, Square());

    EXPECT_THROW(square.AddPoint({5, 0, 0}, 0, 9), std::out_of_range);
    EXPECT_EQ(square, Square());
    EXPECT_NO_THROW(PathData{}.RemovePoint(0, 1));
}

TEST(PathData, NodeLookUps) {
    const PathData graph = Graph({{{0, 0, 0}, {}}, {{5, 0, 0}, {}}, {{5, 0, 0}, {}}, {{0, 3, 4}, {}}});
    EXPECT_EQ(graph.GetClosestNodeIndex({4, 0, 0}), 1);  // first of two equally near
    EXPECT_EQ(graph.GetClosestNodeIndex({0, 3, 5}), 3);
    EXPECT_EQ(graph.GetClosestNodeIndex({3000, 0, 0}), 0);
    EXPECT_EQ(PathData{}.GetClosestNodeIndex({1, 1, 1}), 0);
    EXPECT_DOUBLE_EQ(graph.GetDistance(0, 3), 5);
    EXPECT_NEAR(graph.GetPathDistance({0, 1, 3}), 5 + std::sqrt(50.0), 1e-5);
    EXPECT_DOUBLE_EQ(graph.GetPathDistance({2}), 0);
    EXPECT_EQ(graph.GetPointAt(3), (Vector3{0, 3, 4}));
    EXPECT_THROW(graph.GetPointAt(4), std::out_of_range);
    EXPECT_THROW(graph.GetPointAt(-1), std::out_of_range);
    EXPECT_THROW(graph.GetPathDistance({0, 7}), std::out_of_range);
}

}  // namespace
}  // namespace thornvale
