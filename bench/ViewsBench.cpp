// A full frame of the town on the software renderer, offscreen at 540x960: the tick, the views and the
// drawing of the first map with 500 units (goal: 8 ms, median and worst given), and the allocations a
// steady frame makes, in all and in the views alone (goal for the views: none). BM_TownFrameWindow is the
// same frame in a window on the renderer SDL picks there (SDL_RENDER_DRIVER chooses one: opengl,
// opengles2, software), without vsync; it needs a display and names its renderer in the label.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "FreshStart.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/PlaySession.h"
#include "support/PelletTown.h"

// Every allocation of the program through operator new, counted. The replacements pair malloc and free
// themselves, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace thornvale {
namespace {

void RunTownFrame(benchmark::State& state, const SdlOptions& options) {
    FreshStart();
    GlobalRandom::Seed(1234);
    ManualClock clock(DateTime::FromParts(2026, 3, 14, 9));
    ScopedClock scoped(clock);
    SdlPlatform platform(options);
    state.SetLabel(platform.RendererName());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    PlaySession session(loop, platform.GetAudio(), false);
    session.Start();
    const auto step = [&] {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 60));
        loop.Step(1.0 / 60);
        platform.Present();
    };
    for (int i = 0; i < 300 && session.Loading(); ++i) step();
    const auto town = MapData::current->towns.front();
    BuildPelletTown(*town, int(state.range(0)) - int(town->units.size()));
    // The whole town on screen, so every unit is drawn.
    session.Rig().camera.orthoSize = session.Rig().maxSize;
    for (int i = 0; i < 120; ++i) step();  // views made, pictures rasterised, paths walked

    std::vector<double> ms;
    ms.reserve(10000);
    const long before = gAllocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const long frameAllocations = gAllocations.load() - before;

    // The views alone: placing every view and drawing them, without the tick.
    MapView& view = *session.View();
    const long viewBefore = gAllocations.load();
    constexpr int kViewFrames = 60;
    for (int i = 0; i < kViewFrames; ++i) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 60));
        view.Update(clock.Now(), 1.0f / 60, {});
        session.Renderer().Draw(platform.GetCanvas(), *session.MapScene(), session.Rig().camera, &view);
    }
    const long viewAllocations = gAllocations.load() - viewBefore;

    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["units"] = double(town->units.size());
    state.counters["views"] = double(view.Town()->Units().size());
    state.counters["allocs_per_frame"] = ms.empty() ? 0 : double(frameAllocations) / double(ms.size());
    state.counters["view_allocs_per_frame"] = double(viewAllocations) / kViewFrames;
    session.Shell().Quit();
}

SdlOptions TownFrameOptions() {
    SdlOptions options;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    return options;
}

void BM_TownFrame(benchmark::State& state) {
    SdlOptions options = TownFrameOptions();
    options.offscreen = true;
    RunTownFrame(state, options);
}
BENCHMARK(BM_TownFrame)->Arg(500)->ArgName("units")->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_TownFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (DISPLAY is not set): run under X or xvfb-run");
        return;
    }
    SdlOptions options = TownFrameOptions();
    options.vsync = false;
    RunTownFrame(state, options);
}
BENCHMARK(BM_TownFrameWindow)->Arg(500)->ArgName("units")->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace thornvale
