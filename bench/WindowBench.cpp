// Drawing and start-up of the windowed game on the software renderer, offscreen at 540x960: what a
// player's frame costs (goal: 4 ms) and how long the window takes to show the first map (goal: 400 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/PlaySession.h"

namespace thornvale {
namespace {

// The game's statics as a fresh start finds them, with the shipped data and an empty store.
void FreshStart() {
    MapData::Records().Clear();
    MapData::current.reset();
    GameData::Instance.reset();
    ConfigsManager::Reset();
    Preferences::Reset();
    Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
    ConfigsManager::LoadAll();
    Preferences::Install(std::make_shared<MemoryPreferenceStore>());
}

SdlOptions Offscreen() {
    SdlOptions options;
    options.offscreen = true;
    options.audio = false;
    options.assets = THORNVALE_ASSETS_DIR;
    return options;
}

void LoadMap(FrameLoop& loop, PlaySession& session, SdlPlatform& platform, ManualClock& clock) {
    session.Start();
    for (int i = 0; i < 300 && session.Loading(); ++i) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        loop.Step(1.0 / 30);
        platform.Present();
    }
}

// One frame of the debug-drawn first map; with range(0) = 1, three stacked popup panels over a
// backdrop and 60 text labels drawn on top, as a busy screen would.
void BM_DebugDrawnPelletFrame(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    FreshStart();
    ManualClock clock(DateTime::FromParts(2026, 3, 14, 9));
    ScopedClock scoped(clock);
    SdlPlatform platform(Offscreen());
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    PlaySession session(loop, platform.GetAudio(), true);
    if (busy) {
        loop.Add(FrameStage::Draw, [](const Frame& f) {
            Canvas& c = f.canvas;
            for (int p = 0; p < 3; ++p) {
                c.FillRect({0, 0, 540, 960}, Color::Hex(0x000000, 90));
                c.DrawNineSlice("ui/panel", {24, 24, 24, 24}, {40.f + p * 20, 160.f + p * 60, 460, 560},
                                colors::kWhite);
            }
            TextStyle style;
            style.size = 18;
            for (int i = 0; i < 60; ++i)
                c.DrawText("Label " + std::to_string(i) + ": 1,234 gold",
                           {80.f + (i % 2) * 200, 250.f + (i / 2) * 15, 190, 20}, style);
        });
    }
    LoadMap(loop, session, platform, clock);
    auto& canvas = platform.GetCanvas();
    const long rendersBefore = canvas.TextRenders();
    long frames = 0;
    for (auto _ : state) {
        loop.Step(1.0 / 60);
        platform.Present();
        ++frames;
    }
    state.counters["texts_rendered_per_frame"] =
        frames ? double(canvas.TextRenders() - rendersBefore) / double(frames) : 0.0;
    session.Shell().Quit();
}
BENCHMARK(BM_DebugDrawnPelletFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame of the first map: the window's surface, fonts, the map's load
// and its first picture (the process start and the dynamic loader are not in it).
void BM_StartToFirstMapFrame(benchmark::State& state) {
    for (auto _ : state) {
        FreshStart();
        ManualClock clock(DateTime::FromParts(2026, 3, 14, 9));
        ScopedClock scoped(clock);
        SdlPlatform platform(Offscreen());
        FrameLoop loop(platform.GetInput(), platform.GetCanvas());
        PlaySession session(loop, platform.GetAudio(), true);
        LoadMap(loop, session, platform, clock);
        loop.Step(1.0 / 30);
        platform.Present();
    }
}
BENCHMARK(BM_StartToFirstMapFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace thornvale
