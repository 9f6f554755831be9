#include "shell/PlaySession.h"

#include <cstdio>

#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/DebugLog.h"

namespace thornvale {

PlaySession::PlaySession(FrameLoop& loop, Audio& audio, bool debugDraw)
    : loop_(loop), audio_(audio), shell_(scenes_, Popups()) {
    renderer_.debugDraw = debugDraw;
    loop_.onQuit = [this] {
        shell_.Quit();
        DebugLog::Log("quit: the game was saved");
    };
    loop_.onBackground = [this] { shell_.Pause(); };
    loop_.onForeground = [this] { shell_.Resume(); };
    loop_.Add(FrameStage::Input, [this](const Frame& f) { OnInput(f); });
    loop_.Add(FrameStage::Simulation, [this](const Frame& f) { OnTick(f); });
    loop_.Add(FrameStage::Draw, [this](const Frame& f) { OnDraw(f); });
}

ShellPopups PlaySession::Popups() {
    ShellPopups popups;
    popups.loading = [this](int percent) { loadingPercent_ = percent; };
    // The reward popups arrive with the screens; until then the game takes nothing on the player's behalf.
    popups.offlineReward = [](double hours) {
        DebugLog::Log("offline reward offered for " + std::to_string(hours) + " h");
    };
    popups.levelUpReward = [](int level) {
        DebugLog::Log("level-up reward offered for level " + std::to_string(level));
    };
    popups.dailyReward = [] { DebugLog::Log("daily reward offered"); };
    popups.elixirOffer = [](ElixirOfferData&) { DebugLog::Log("elixir offer declined"); };
    return popups;
}

void PlaySession::Start() {
    shell_.InitFactory();
}

const Scene* PlaySession::MapScene() {
    if (!MapData::current) return nullptr;
    return scenes_.Scenes().Get(MapData::current->name);
}

void PlaySession::OnInput(const Frame& frame) {
    rig_.camera.viewport = {float(frame.canvas.Width()), float(frame.canvas.Height())};
    if (Loading()) return;
    if (rig_.Update(frame.input)) {
        const auto& c = rig_.camera;
        DebugLog::Log("camera: focus (" + std::to_string(c.focus.x) + ", " + std::to_string(c.focus.z) +
                      ") size " + std::to_string(c.orthoSize));
    }
    if (const auto tap = rig_.TakeTap()) {
        const Vector3 ground = rig_.camera.Unproject(*tap);
        audio_.PlaySound("Sounds/button");
        DebugLog::Log("tap: screen (" + std::to_string(int(tap->x)) + ", " + std::to_string(int(tap->y)) +
                      ") ground (" + std::to_string(ground.x) + ", " + std::to_string(ground.z) + ")");
    }
}

void PlaySession::OnTick(const Frame&) {
    const bool wasLoading = shell_.IsLoading();
    shell_.Frame();
    shell_.AfterFrame();
    if (wasLoading && !shell_.IsLoading() && MapData::current) {
        const SettingsData settings = GameData::Instance && GameData::Instance->settings
                                          ? *GameData::Instance->settings
                                          : SettingsData{};
        audio_.SetMusicVolume(settings.music ? 0.5f : 0);
        audio_.SetSoundVolume(settings.sound ? 1 : 0);
        audio_.PlayMusic("Music/" + MapData::current->name);
    }
    if (!framed_ && !shell_.IsLoading()) {
        if (const Scene* scene = MapScene()) {
            const GroundBounds b = SceneBounds(*scene, 0);
            rig_.SetPanLimits(b.minX, b.minZ, b.maxX, b.maxZ);
            rig_.maxSize = 1e9f;
            rig_.Frame(b.minX, b.minZ, b.maxX, b.maxZ);
            rig_.maxSize = rig_.camera.orthoSize * 1.5f;
            framed_ = true;
            DebugLog::Log("map shown: " + MapData::current->name);
        }
    }
}

void PlaySession::DrawLoading(Canvas& canvas) const {
    const float w = float(canvas.Width()), h = float(canvas.Height());
    canvas.FillRect({0, 0, w, h}, colors::kBlack);
    TextStyle style;
    style.size = 28;
    style.color = colors::kCream;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    canvas.DrawText("Loading " + std::to_string(loadingPercent_) + "%", {0, h / 2 - 30, w, 60}, style);
}

void PlaySession::OnDraw(const Frame& frame) {
    const Scene* scene = framed_ ? MapScene() : nullptr;
    if (!scene) return DrawLoading(frame.canvas);
    renderer_.Draw(frame.canvas, *scene, rig_.camera);
}

}  // namespace thornvale
