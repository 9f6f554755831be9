/*
 * Drives one game window by hanging the shell, camera rig, map view and renderer on the stages of
 * the frame loop. Input moves the rig and turns taps into popup requests, the simulation stage
 * ticks the shell and then the view, and the draw stage paints the map or a loading screen. A map
 * change runs through view_ and framed_: the view is dropped while the shell loads, and once
 * loading is over a tick fits the camera and builds a new view. Until then Loading() stays true
 * and taps are not taken.
 */
#include "shell/PlaySession.h"

#include <cstdio>

#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/DebugLog.h"

namespace thornvale {

PlaySession::PlaySession(FrameLoop& loop, Audio& audio, bool debugDraw)
    : loop_(loop), audio_(audio), shell_(scenes_, Popups()), assets_(audio, loop.GetCanvas()) {
    renderer_.debugDraw = debugDraw;
    // The loop's callbacks capture this, so the session must outlive every call the loop makes to
    // them.
    loop_.onQuit = [this] {
        shell_.Quit();
        DebugLog::Log("quit: the game was saved");
    };
    loop_.onBackground = [this] { shell_.Pause(); };
    loop_.onForeground = [this] { shell_.Resume(); };
    loop_.Add(FrameStage::Input, [this](const Frame& f) { OnInput(f); });
    loop_.Add(FrameStage::Simulation, [this](const Frame& f) { OnTick(f); });
    loop_.Add(FrameStage::Tweens, [this](const Frame& f) {
        rig_.Step(float(f.dt));
        // The change marks hold until every view of the frame has seen them.
        shell_.AfterFrame();
    });
    loop_.Add(FrameStage::Draw, [this](const Frame& f) { OnDraw(f); });
}

// Runs while shell_ is being constructed, so it only builds lambdas and calls none of them. Each
// lambda looks at ui when it is invoked, which lets the UI fill in its answers after the session
// exists.
ShellPopups PlaySession::Popups() {
    ShellPopups popups;
    // A report of 0 percent also makes Loading() true, and it stays true after the shell has
    // finished until OnTick has framed the new map.
    popups.loading = [this](int percent) {
        if (percent == 0) framed_ = false;  // a new map: fit the camera to it once loaded
        loadingPercent_ = percent;
        if (ui.loading) ui.loading(percent);
    };
    popups.offlineReward = [this](double hours) {
        // Returning the handler's call ends the lambda here, so the log line is reached only when
        // no handler is set. The next three rewards and offers work the same way.
        if (ui.offlineReward) return ui.offlineReward(hours);
        DebugLog::Log("offline reward offered for " + std::to_string(hours) + " h");
    };
    popups.levelUpReward = [this](int level) {
        if (ui.levelUpReward) return ui.levelUpReward(level);
        DebugLog::Log("level-up reward offered for level " + std::to_string(level));
    };
    popups.dailyReward = [this] {
        if (ui.dailyReward) return ui.dailyReward();
        DebugLog::Log("daily reward offered");
    };
    popups.elixirOffer = [this](ElixirOfferData& offer) {
        if (ui.elixirOffer) return ui.elixirOffer(offer);
        DebugLog::Log("elixir offer declined");
    };
    // Events stay pending until answered, so without a UI they are left alone rather than logged each frame.
    popups.eventActive = [this](int issue) {
        if (ui.eventActive) ui.eventActive(issue);
    };
    popups.eventResult = [this](int issue) {
        if (ui.eventResult) ui.eventResult(issue);
    };
    // Without a handler the answer is false, so the shell sees no popup as open.
    popups.anyPopupOpen = [this] { return ui.anyPopupOpen && ui.anyPopupOpen(); };
    popups.winningCombat = [this](const ResourceData& loot) {
        if (ui.winningCombat) ui.winningCombat(loot);
    };
    return popups;
}

TownEventHooks PlaySession::TownHooks() {
    TownEventHooks hooks;
    hooks.openPopup = [this](const std::string& className, std::vector<std::any> args) {
        OpenPopup(className, std::move(args));
    };
    hooks.text = [this](const std::string& key) { return text ? text(key) : key; };
    hooks.playSound = [this](const std::string& path) { audio_.PlaySound(path); };
    hooks.moneyUp = [this](const Money& money, Vector3 position) {
        if (moneyUp) moneyUp(money, position);
    };
    hooks.focusCamera = [this](Vector3 point) { rig_.TweenCameraFocusToPoint(point, 0); };
    return hooks;
}

void PlaySession::OpenPopup(const std::string& className, std::vector<std::any> args) {
    if (openPopup) return openPopup(className, std::move(args));
    DebugLog::Log("popup wanted: " + className);
}

void PlaySession::Start() {
    shell_.InitFactory();
    shell_.InitShowAdsTime();
}

namespace {

// Gives a copy of the player's settings, or default ones while the game data or its settings are
// absent, so the volume updates need no null checks.
SettingsData Settings() {
    return GameData::Instance && GameData::Instance->settings ? *GameData::Instance->settings
                                                              : SettingsData{};
}

}  // namespace

void PlaySession::UpdateMusicVolume() {
    audio_.SetMusicVolume(Settings().music ? 0.5f : 0);
}

void PlaySession::UpdateSoundVolume() {
    audio_.SetSoundVolume(Settings().sound ? 1 : 0);
}

// Looks the scene up by the current map's name on each call instead of keeping a pointer, because
// a load replaces the scene. Callers must expect null, both without a current map and when no
// scene of that name is held.
const Scene* PlaySession::MapScene() {
    if (!MapData::current) return nullptr;
    return scenes_.Scenes().Get(MapData::current->name);
}

void PlaySession::OnInput(const Frame& frame) {
    rig_.camera.viewport = {float(frame.canvas.Width()), float(frame.canvas.Height())};
    const InputState& input = frame.input;
    // Decided only at the moment of the press and kept while the pointer is held, so a drag that
    // starts on a button and slides onto the map still leaves the camera alone. The wheel has no
    // such memory and is judged frame by frame.
    if (input.Pressed(0)) pressOnUi_ = pointerOverUi && pointerOverUi(input.Position(0));
    const bool wheelOnUi = input.Wheel() != 0 && pointerOverUi && pointerOverUi(input.Position(0));
    rig_.inputEnabled = !pressOnUi_ && !wheelOnUi;
    rig_.movesEnabled = !cameraLocked;
    if (!input.Held(0)) pressOnUi_ = false;  // this frame is decided; the next press decides anew
    // The press state above is kept up to date during a load too, but the rig is not updated and
    // no tap is taken until the map is framed.
    if (Loading()) return;
    if (rig_.Update(input)) {
        const auto& c = rig_.camera;
        DebugLog::Log("camera: focus (" + std::to_string(c.focus.x) + ", " + std::to_string(c.focus.z) +
                      ") size " + std::to_string(c.orthoSize));
    }
    if (const auto tap = rig_.TakeTap()) {
        const Vector3 ground = rig_.camera.Unproject(*tap);
        // The sound and the log line come with every tap, whether or not the view finds something
        // under it.
        audio_.PlaySound("Sounds/button");
        if (const auto request = view_ ? view_->Tap(*tap, rig_.camera) : std::nullopt) {
            OpenPopup(request->name, request->Args());
            if (request->focus) rig_.TweenCameraFocusToPoint(*request->focus, 0);
        }
        DebugLog::Log("tap: screen (" + std::to_string(int(tap->x)) + ", " + std::to_string(int(tap->y)) +
                      ") ground (" + std::to_string(ground.x) + ", " + std::to_string(ground.z) + ")");
    }
}

void PlaySession::OnTick(const Frame& frame) {
    // Taken before the shell's frame, so that the one tick in which loading ends can be told
    // apart: true here and false afterwards.
    const bool wasLoading = shell_.IsLoading();
    // A load replaces the scene the views point into.
    if (wasLoading) view_.reset();
    shell_.Frame();
    // The views see this frame's changes; the dirty flags are cleared after every view has run.
    if (view_ && MapData::current) view_->Update(GameData::Now(), float(frame.dt), pan_);
    if (wasLoading && !shell_.IsLoading() && MapData::current) {
        UpdateSoundVolume();
        // The map's name is also the name of its music clip. This runs once per finished load, not
        // on every tick.
        if (const auto music = assets_.LoadAudioClip(MapData::current->name)) {
            audio_.PlayMusic(*music);
            UpdateMusicVolume();
        } else {
            audio_.StopMusic();  // not the last map's tune over this one
        }
    }
    // Done once per map. If the scene cannot be found, framed_ stays false, the loading screen
    // remains and the next tick tries again.
    if (!framed_ && !shell_.IsLoading()) {
        if (const Scene* scene = MapScene()) {
            const GroundBounds b = SceneBounds(*scene, 0);
            rig_.SetPanLimits(b.minX, b.minZ, b.maxX, b.maxZ);
            pan_ = {b.minX, b.minZ, b.maxX, b.maxZ};
            view_ = std::make_unique<MapView>(*scene, TownHooks());
            // MapScene() gave a scene, which it does only with a current map, so MapData::current
            // is not null here.
            view_->SetFactoryData(*MapData::current);
            if (TownView* town = view_->Town()) {
                town->checkAndShowAds = [this] { shell_.CheckAndShowAds(); };
                town->showUpgradePanel = [this](int index) { OpenPopup(kUpgradePanelName, {index}); };
            }
            // The regular update came earlier in this tick, before this view existed, so it gets a
            // first one with no time elapsed before it is drawn.
            view_->Update(GameData::Now(), 0, pan_);
            // The old size limit would cap the fit, so it is lifted first and then set from the
            // result: a map framed at size 10 can be zoomed out to 15.
            rig_.maxSize = 1e9f;
            rig_.FramePoints(ScenePoints(*scene), WorldRenderer::kBuildingReach,
                             WorldRenderer::kFrameMarginPixels);
            rig_.maxSize = rig_.camera.orthoSize * 1.5f;
            framed_ = true;
            DebugLog::Log("map shown: " + MapData::current->name);
            // Where each standing building shows, so a window test can tap one.
            if (const TownView* town = view_->Town())
                for (const auto& slot : town->Slots()) {
                    if (slot->GetLook() != BuildingSlotView::Look::Built) continue;
                    const Vector2 at = rig_.camera.Project(slot->Position());
                    DebugLog::Log("building " + slot->Data()->name + " at screen (" +
                                  std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")");
                }
        }
    }
}

void PlaySession::DrawLoading(Canvas& canvas) const {
    const float w = float(canvas.Width()), h = float(canvas.Height());
    // Painted even when the UI shows the progress itself, so the previous map does not remain
    // behind it.
    canvas.FillRect({0, 0, w, h}, colors::kBlack);
    if (ui.loading) return;
    TextStyle style;
    style.size = 28;
    style.color = colors::kCream;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    // The text box is 60 high and centred on the canvas: with a height of 720 it spans 330 to 390.
    canvas.DrawText("Loading " + std::to_string(loadingPercent_) + "%", {0, h / 2 - 30, w, 60}, style);
}

void PlaySession::OnDraw(const Frame& frame) {
    // A scene that is loaded but not yet framed counts as loading, so it is not shown through a
    // camera still set for another map.
    const Scene* scene = framed_ ? MapScene() : nullptr;
    if (!scene) return DrawLoading(frame.canvas);
    renderer_.Draw(frame.canvas, *scene, rig_.camera, view_.get());
}

}  // namespace thornvale
