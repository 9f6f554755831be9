// The tick's pass at 1k and 10k records with 1 and 100 due per frame, beside the full-sort reference on the
// same records and actions, so the speed-up is read from one run.
#include <benchmark/benchmark.h>

#include "core/RecordList.h"
#include "support/ReferencePass.h"
#include "support/TickWorkload.h"

namespace thornvale {
namespace {

const DateTime kStart = DateTime::FromParts(2026, 5, 1, 9);
const TimeSpan kFrame = TimeSpan::FromMilliseconds(1000.0 / 60);

// Both benchmarks share this loop, so they differ only in the pass they time. The clock moves
// before the pass, so the first pass already runs one frame after kStart.
template <class Pass>
void RunFrames(benchmark::State& state, Pass& pass, ManualClock& clock) {
    for (auto _ : state) {
        clock.Advance(kFrame);
        pass(clock.Now());
    }
}

void BM_Tick(benchmark::State& state) {
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    RecordList list;
    // The callback adds records to the list by reference, so the list has to be declared before
    // the workload. The reference benchmark passes the same arguments to get equal records.
    TickWorkload workload(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kStart, kFrame,
                          TickWorkload::Churn::None, 7, [&](const auto& r) { list.Add(r); });
    auto pass = [&](DateTime now) { list.RunDue(now, [] {}); };
    RunFrames(state, pass, clock);
    // Logged actions divided by frames, to be compared with the due argument of the same row.
    state.counters["actions/frame"] =
        benchmark::Counter(static_cast<double>(workload.log.size()) / state.iterations());
}

void BM_TickReference(benchmark::State& state) {
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    ReferencePass reference;
    TickWorkload workload(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kStart, kFrame,
                          TickWorkload::Churn::None, 7, [&](const auto& r) { reference.Add(r); });
    auto pass = [&](DateTime now) { reference.RunDue(now); };
    RunFrames(state, pass, clock);
    state.counters["actions/frame"] =
        benchmark::Counter(static_cast<double>(workload.log.size()) / state.iterations());
}

// Registers the four pairs 1000/1, 1000/100, 10000/1 and 10000/100; sharing them lets each row of
// one benchmark be read against its twin.
void TickSizes(benchmark::internal::Benchmark* b) {
    for (const int records : {1000, 10000})
        for (const int due : {1, 100}) b->Args({records, due});
    b->ArgNames({"records", "due"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Tick)->Apply(TickSizes);
BENCHMARK(BM_TickReference)->Apply(TickSizes);

}  // namespace
}  // namespace thornvale
