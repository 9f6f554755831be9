// Drawing and start-up of the windowed game on the software renderer, offscreen at 540x960: what a
// player's frame costs (goal: 4 ms for a plain frame), given as median and worst, and how long the window
// takes to show the first map (goal: 400 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "FreshStart.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"
#include "platform/sdl/SdlPlatform.h"
#include "ui/GameWindow.h"
#include "ui/PopupInfo.h"
#include "ui/PopupLayout.h"

namespace thornvale {
namespace {

SdlOptions Offscreen() {
    SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    return options;
}

void Frame(FrameLoop& loop, SdlPlatform& platform, ManualClock& clock, double dt) {
    clock.Advance(TimeSpan::FromSeconds(dt));
    loop.Step(dt);
    platform.Present();
}

void LoadMap(FrameLoop& loop, GameWindow& game, SdlPlatform& platform, ManualClock& clock) {
    game.Start();
    for (int i = 0; i < 300 && game.Loading(); ++i) Frame(loop, platform, clock, 1.0 / 30);
    for (int i = 0; i < 10; ++i) Frame(loop, platform, clock, 1.0 / 30);  // the loading popup fades out
}

// One frame of the window over the debug-drawn first map. range(0) = 1 is a busy screen: three
// stacked popups, the top one holding 60 text labels.
void BM_WindowFrame(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    FreshStart();
    ManualClock clock(DateTime::FromParts(2026, 3, 14, 9));
    ScopedClock scoped(clock);
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    GameWindow game(loop, platform.GetAudio(), true);
    LoadMap(loop, game, platform, clock);
    if (busy) {
        PopupBase* top = nullptr;
        for (int p = 0; p < 3; ++p)
            top = game.OpenPopup(PopupInfo::kClassName,
                                 {std::string("Popup ") + std::to_string(p), std::string("Its text.")});
        for (int i = 0; i < 60; ++i)
            layout::AddLabel(*top->Background(), "Label" + std::to_string(i),
                             {-100.f + float(i % 2) * 200, -220.f + float(i / 2) * 15}, {190, 20}, 16)
                .SetText("Label " + std::to_string(i) + ": 1,234 gold");
        for (int i = 0; i < 10; ++i) Frame(loop, platform, clock, 1.0 / 30);  // the popups' fades
    }
    auto& canvas = platform.GetCanvas();
    const long rendersBefore = canvas.TextRenders();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame(loop, platform, clock, 1.0 / 60);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
        state.counters["texts_rendered_per_frame"] =
            double(canvas.TextRenders() - rendersBefore) / double(ms.size());
    }
    game.Session().Shell().Quit();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame of the first map: the window's surface, fonts, the map's load
// and its first picture (the process start and the dynamic loader are not in it).
void BM_StartToFirstMapFrame(benchmark::State& state) {
    for (auto _ : state) {
        FreshStart();
        ManualClock clock(DateTime::FromParts(2026, 3, 14, 9));
        ScopedClock scoped(clock);
        SdlPlatform platform(Offscreen());
        FrameLoop loop(platform.GetInput(), platform.GetCanvas());
        GameWindow game(loop, platform.GetAudio(), true);
        game.Start();
        for (int i = 0; i < 300 && game.Session().Loading(); ++i) Frame(loop, platform, clock, 1.0 / 30);
        Frame(loop, platform, clock, 1.0 / 30);
    }
}
BENCHMARK(BM_StartToFirstMapFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace thornvale
