/*
 * Binds the session, the UI tree and the popup manager into steps for the Input, Views, Tweens and
 * Draw stages. The constructor registers the screens, points the session's hooks and GameServices
 * back at this window and then adds the steps; EnableSharing can add two more. Requests from the
 * map gather in `tappedPopups_`, which OpenTappedPopups empties after the input and again after
 * the UI's step. `loadingPopup_` spans the load: ShowLoading makes it, OnViews dismisses it once
 * the session has stopped loading, and the close callback nulls it, which lets Loading() turn
 * false.
 */
#include "ui/GameWindow.h"

#include "core/GameData.h"
#include "platform/DebugLog.h"
#include "shell/BuildingSlotView.h"
#include "shell/MapView.h"
#include "shell/TownView.h"
#include "ui/GameServices.h"
#include "ui/GameUiRegistry.h"
#include "ui/ScreenGame.h"
#include "ui/WorldMap.h"
#include "ui/widgets/Localization.h"

namespace thornvale {

GameWindow::GameWindow(FrameLoop& loop, Audio& audio, bool debugDraw)
    : loop_(loop), session_(loop, audio, debugDraw) {
    Localization::LoadFromResources(Localization::kFallbackLanguage);
    manager_ = &root_.Add<GUIManager>(&audio, root_.designSize);
    RegisterGameUi(*manager_);
    manager_->defaultScreen = ScreenGame::kName;
    if (auto* hud = dynamic_cast<ScreenGame*>(manager_->GetScreen(ScreenGame::kName, true))) {
        hud->viewProjection = [this](Vector3 p) { return session_.Rig().camera.Project(p); };
        hud->checkLevelUpReward = [this] { session_.Shell().CheckLevelUpReward(); };
        // Looks the screen up on each call instead of keeping `hud`, so the session never holds a
        // pointer to a screen that has gone.
        session_.moneyUp = [this](const Money& money, Vector3 position) {
            if (auto* screen = dynamic_cast<ScreenGame*>(manager_->GetScreen(ScreenGame::kName, false)))
                screen->CreateMoneyUpText(money, position);
        };
    }
    root_.Resize({float(loop.GetCanvas().Width()), float(loop.GetCanvas().Height())});
    AnswerShell();
    popupClosed_ = manager_->popupClosed.Subscribe([this](PopupBase& popup) {
        // Dropping the pointer here keeps OnViews off a closed popup and makes the next
        // ShowLoading create a new one.
        if (&popup == loadingPopup_) loadingPopup_ = nullptr;
        DebugLog::Log(std::string("popup closed: ") + popup.ClassName());
        if (std::string(popup.ClassName()) == "PopupLevelUp") session_.Shell().LevelUpPopupClosed();
    });

    // The session's own steps were added first: in each stage the UI comes after the world.
    steps_.push_back(loop_.Add(FrameStage::Input, [this](const Frame& f) {
        // Resized before the input is read, so clicks are matched against the size this frame is
        // drawn in.
        root_.Resize({float(f.canvas.Width()), float(f.canvas.Height())});
        root_.ProcessInput(f.input);
        manager_->ProcessInput(f.input);
        // Opened earlier, a tapped popup would take the same click on its backdrop and close at once.
        OpenTappedPopups();
    }));
    steps_.push_back(loop_.Add(FrameStage::Views, [this](const Frame& f) { OnViews(f); }));
    steps_.push_back(
        loop_.Add(FrameStage::Tweens, [this](const Frame& f) { root_.StepTweens(float(f.dt)); }));
    steps_.push_back(loop_.Add(FrameStage::Draw, [this](const Frame& f) { root_.DrawTree(f.canvas); }));
}

GameWindow::~GameWindow() {
    // The hooks are cleared only while they still lead to this window's session; if another window
    // has set its own since, those stay.
    if (GameServices::shell == &session_.Shell()) {
        GameServices::shell = nullptr;
        GameServices::camera = nullptr;
        GameServices::buildingSlot = nullptr;
        GameServices::applySettings = nullptr;
    }
    if (share_ && GameServices::share == share_.get()) GameServices::share = nullptr;
    // The steps capture `this`, so they must leave the loop before the members they use are
    // destroyed.
    for (int id : steps_) loop_.Remove(id);
}

void GameWindow::EnableSharing(ScreenCapture& capture, SocialService& social, std::string dataFolder) {
    // A second call changes nothing: replacing the manager would leave GameServices with a dead
    // pointer, and the steps would be added twice.
    if (share_) return;
    share_ = std::make_unique<ShareManager>(capture, social, std::move(dataFolder));
    GameServices::share = share_.get();
    steps_.push_back(loop_.Add(FrameStage::Views, [this](const Frame& f) { share_->Update(f.dt); }));
    // Added after the UI's own draw step, so the picture holds the whole frame.
    steps_.push_back(loop_.Add(FrameStage::Draw, [this](const Frame&) { share_->EndOfFrame(); }));
}

void GameWindow::AnswerShell() {
    // The reward, navigation and settings popups reach the game through these.
    GameServices::shell = &session_.Shell();
    // CameraFocus is a private base, so this conversion works only inside the class.
    GameServices::camera = this;
    GameServices::buildingSlot = [this](int slot) -> BuildingSlotView* {
        const MapView* view = session_.View();
        const TownView* town = view ? view->Town() : nullptr;
        return town ? town->GetBuildingBySlot(slot) : nullptr;
    };
    GameServices::applySettings = [this](const SettingsData&) {
        session_.UpdateMusicVolume();
        session_.UpdateSoundVolume();
    };
    session_.pointerOverUi = [this](Vector2 screen) { return root_.IsPointerOverUI(screen); };
    session_.openPopup = [this](const std::string& className, std::vector<std::any> args) {
        tappedPopups_.emplace_back(className, std::move(args));
    };
    session_.text = [](const std::string& key) { return Localization::Get(key); };
    ShellPopups& ui = session_.ui;
    ui.loading = [this](int percent) { ShowLoading(percent); };
    ui.offlineReward = [this](double hours) { OpenPopup("PopupOfflineReward", {hours}); };
    ui.levelUpReward = [this](int level) {
        // Without the popup nobody answers it: let the shell offer it again later.
        if (!OpenPopup("PopupLevelUp", {level})) session_.Shell().LevelUpPopupClosed();
    };
    ui.dailyReward = [this] { OpenPopup("PopupDailyReward"); };
    ui.elixirOffer = [this](ElixirOfferData& offer) { OpenPopup("PopupOfferElixir", {offer.offerRate}); };
    ui.eventActive = [this](int issue) { OpenPopup("PopupEventActive", {issue}); };
    ui.eventResult = [this](int issue) { OpenPopup("PopupEventResult", {issue}); };
    ui.winningCombat = [this](const ResourceData& loot) { OpenPopup("PopupWinningCombat", {loot}); };
    ui.anyPopupOpen = [this] { return manager_->activedPopupCount != 0; };
}

PopupBase* GameWindow::OpenPopup(const std::string& className, PopupArgs args) {
    // The upgrade panel is part of the game screen, not a popup; views ask for it by name all the same.
    if (className == kUpgradePanelName) {
        // The pointer form of any_cast gives null on another type instead of throwing: {3} shows
        // the panel for slot 3, while an empty list or a double shows nothing.
        const int* slot = args.empty() ? nullptr : std::any_cast<int>(&args.front());
        auto* hud = dynamic_cast<ScreenGame*>(manager_->GetScreen(ScreenGame::kName, false));
        if (slot && hud && hud->upgradeGrp) {
            DebugLog::Log("panel: BuildingUpgradeGroup " + std::to_string(*slot));
            hud->upgradeGrp->Show(true, *slot);
        }
        return nullptr;
    }
    return manager_->OpenPopupByName(className, std::move(args));
}

// Without a profile or its settings the answer is false.
bool GameWindow::NoAdsChosen() {
    const auto& profile = GameData::Instance;
    return profile && profile->settings && profile->settings->noAds;
}

void GameWindow::Start() {
    ShowLoading(0);
    started_ = true;
    // With no loading popup there is no fade-in to wait for, so the session starts at once.
    if (!loadingPopup_) return session_.Start();
    loadingPopup_->OnShowFinished = [this] { session_.Start(); };
}

void GameWindow::StartAtWorldMap() {
    manager_->defaultScreen = WorldMap::kScreenName;
    auto* world = dynamic_cast<WorldMap*>(manager_->SetScreen(WorldMap::kScreenName));
    if (!world) return Start();
    // Started() stays false while the world map is shown, since only Start sets it. The default
    // screen is put back before the game screen is opened.
    world->OnEnterGame = [this] {
        manager_->defaultScreen = ScreenGame::kName;
        manager_->SetScreen(ScreenGame::kName);
        Start();
    };
}

void GameWindow::ShowLoading(int percent) {
    // Only the first call makes the popup. After Start's ShowLoading(0), a report of 40 finds it
    // open and just sets its text anew with 40.
    if (!loadingPopup_) loadingPopup_ = manager_->CreatePopup<PopupLoading>({colors::kBlack});
    if (loadingPopup_) loadingPopup_->label->SetText(Localization::Format("popup_loading", {percent}));
}

void GameWindow::OpenTappedPopups() {
    // The list is taken over first because opening a popup may queue another, which would upset a
    // loop over the member; such a request waits for the next call. A moved-from vector has no
    // promised content, hence the clear.
    auto tapped = std::move(tappedPopups_);
    tappedPopups_.clear();
    for (auto& [className, args] : tapped) OpenPopup(className, std::move(args));
}

// A set OnShowFinished means that the popup still has to call session_.Start(). The session is
// then not loading either, just as after a finished load, so without that test the popup could be
// dismissed before the load began.
void GameWindow::OnViews(const Frame& frame) {
    root_.Step(float(frame.dt));
    // A popup handing over to a slot (a finished construction) asked through the slot's view.
    OpenTappedPopups();
    // The load has ended (or there was nothing to load): the map shows through as the popup fades.
    if (started_ && loadingPopup_ && !loadingPopup_->destroyed && !session_.Loading() &&
        !loadingPopup_->OnShowFinished)
        loadingPopup_->Dismiss();
}

}  // namespace thornvale
