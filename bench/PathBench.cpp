/*
 * Times looking up a position along a path, and finding routes over grids of roads, both between
 * node indices and between free positions. Paths, grids and random queries are built before the
 * timed loops, which then only step through the prepared queries and wrap at the end. Each random
 * source has a fixed seed, so runs of one build ask the same questions in the same order.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "paths/PathData.h"
#include "paths/SimplePath.h"
#include "platform/Random.h"

namespace thornvale {
namespace {

// z alternates between 0 and 1 while x grows by 1, so the path turns at every inner corner and
// each segment is √2 long; 10 corners make 9 segments.
SimplePath ZigZag(int corners) {
    SimplePath path;
    for (int i = 0; i < corners; ++i) path.AddPoint({static_cast<float>(i), 0, static_cast<float>(i % 2)});
    return path;
}

void BM_PositionByDistance(benchmark::State& state) {
    const SimplePath path = ZigZag(static_cast<int>(state.range(0)));
    Random random(1);
    std::vector<float> rates(1024);
    for (float& rate : rates) rate = random.Range(0.0f, 1.0f);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPositionByDistance(rates[next]));
        next = (next + 1) % rates.size();
    }
}
BENCHMARK(BM_PositionByDistance)->Arg(10)->Arg(1000);

// A grid of roads, 10 apart, joined both ways.
PathData RoadGrid(int kColumns = 6, int kRows = 5) {
    PathData graph;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Rows are appended one after another, so the node at column c of row r has index r *
            // kColumns + c, and the neighbour indices rely on that order. With 6 columns, column 2
            // of row 1 is node 8, joined to 7, 9, 2 and 14. Some of these are appended only later,
            // so the graph is complete only after both loops.
            PointData node{{c * 10.0f, 0, r * 10.0f}, {}};
            if (c > 0) node.neighbours.push_back(r * kColumns + c - 1);
            if (c + 1 < kColumns) node.neighbours.push_back(r * kColumns + c + 1);
            if (r > 0) node.neighbours.push_back((r - 1) * kColumns + c);
            if (r + 1 < kRows) node.neighbours.push_back((r + 1) * kColumns + c);
            graph.points.push_back(node);
        }
    }
    return graph;
}

void BM_FindPathOnGrid(benchmark::State& state) {
    PathData graph = RoadGrid();
    Random random(2);
    std::vector<std::pair<Vector3, Vector3>> walks(256);
    for (auto& [from, to] : walks) {
        // The default grid spans 0 to 50 in x and 0 to 40 in z; the draws reach 5 beyond each
        // edge, so walks may also start or end outside it.
        from = {random.Range(-5.0f, 55.0f), 0, random.Range(-5.0f, 45.0f)};
        to = {random.Range(-5.0f, 55.0f), 0, random.Range(-5.0f, 45.0f)};
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(graph.FindPath(walks[next].first, walks[next].second));
        next = (next + 1) % walks.size();
    }
}
BENCHMARK(BM_FindPathOnGrid);

// Corner to corner of a square grid of roads (10 x 10 and 100 x 100 nodes), the longest route it holds,
// and between random points of it.
void BM_RouteOnSquareGrid(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    PathData graph = RoadGrid(side, side);
    // Node 0 and this one are opposite corners. For side 10 it is node 99, and a route between
    // them crosses at least 18 roads.
    const int last = side * side - 1;
    std::size_t length = 0;
    for (auto _ : state) {
        const auto route = graph.FindPath(0, last);
        // An empty result counts as length 0 instead of being dereferenced.
        length = route ? route->size() : 0;
        benchmark::DoNotOptimize(route);
    }
    state.counters["nodes"] = side * side;
    state.counters["route_nodes"] = static_cast<double>(length);
}
BENCHMARK(BM_RouteOnSquareGrid)->Arg(10)->Arg(100)->ArgName("side")->Unit(benchmark::kMicrosecond);

void BM_WalkOnSquareGrid(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    PathData graph = RoadGrid(side, side);
    const float extent = 10.0f * static_cast<float>(side - 1);
    Random random(4);
    std::vector<std::pair<Vector3, Vector3>> walks(64);
    for (auto& [from, to] : walks) {
        from = {random.Range(0.0f, extent), 0, random.Range(0.0f, extent)};
        to = {random.Range(0.0f, extent), 0, random.Range(0.0f, extent)};
    }
    std::size_t next = 0, straight = 0;
    for (auto _ : state) {
        const auto walk = graph.FindPath(walks[next].first, walks[next].second);
        // A walk of two points has no corner between its ends, so it is counted as straight; the
        // counter below turns the count into a share of all timed walks.
        straight += walk.size() == 2;
        next = (next + 1) % walks.size();
    }
    state.counters["nodes"] = side * side;
    state.counters["straight_share"] =
        static_cast<double>(straight) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WalkOnSquareGrid)->Arg(10)->Arg(100)->ArgName("side")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace thornvale
