/*
 * Switches between screens and stacks popups, building both from the registered templates. Screens
 * are made on first use, kept by name and shown through SetScreen, which hides the one before.
 * CreatePopup takes a popup from the pool or makes one, places it above those already open and
 * counts it; OnPopupClosed counts it off and CachePopup puts it back in the pool. The maps and
 * lists hold plain pointers to nodes owned by the two containers, so an entry has to go whenever
 * its node is destroyed.
 */
#include "ui/GUIManager.h"

#include <algorithm>

#include "platform/DebugLog.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/Sprite.h"

namespace thornvale {

GUIManager* GUIManager::instance = nullptr;

GUIManager::GUIManager(Audio* audio, Vector2 designSize) : Node("GUIManager") {
    // The first manager stays the shared one; a second leaves it alone, and the destructor clears
    // it only for its own object.
    if (!instance) instance = this;
    ScreenContainer = &Add("Screens");
    popUpContainer = &Add("Popups");
    popUpContainer->localPosition = designSize * 0.5f;  // popups are laid out about the display's centre
    Button::InstallClickSound(audio, "Sounds/button");
}

GUIManager::~GUIManager() {
    if (instance == this) instance = nullptr;
    // The sound's audio may go with this manager's owner: no button may play through it afterwards.
    Button::InstallClickSound(nullptr, "");
    // The popups' disable hooks must not reach a half-destroyed manager.
    for (PopupBase* p : popUpContainer->GetAllInChildren<PopupBase>(true)) p->manager_ = nullptr;
}

// defaultScreen and its template have to be in place before this runs.
void GUIManager::Start() {
    if (!defaultScreen.empty()) SetScreen(defaultScreen);
}

ScreenBase* GUIManager::LoadScreen(const std::string& screenName) {
    const auto make = screenTemplates_.find(screenName);
    if (make == screenTemplates_.end()) return nullptr;
    std::unique_ptr<ScreenBase> made = make->second();
    if (!made) return nullptr;
    made->SetName(screenName);
    made->localScale = {1, 1};
    made->SetActive(false);
    if (const auto old = screens.find(screenName); old != screens.end() && old->second != made.get()) {
        // Without this, SetScreen would take the replacement for the screen already shown and
        // leave it inactive.
        if (CurrentScreen == screenName) CurrentScreen.clear();
        old->second->Destroy();
    }
    ScreenBase& screen = static_cast<ScreenBase&>(ScreenContainer->AddChild(std::move(made)));
    screens[screenName] = &screen;
    return &screen;
}

ScreenBase* GUIManager::GetScreen(const std::string& screen, bool isForceLoad) {
    const auto it = screens.find(screen);
    if (it != screens.end()) return it->second;
    return isForceLoad ? LoadScreen(screen) : nullptr;
}

void GUIManager::RemoveScreen(const std::string& screenName) {
    const auto it = screens.find(screenName);
    if (it == screens.end()) return;
    it->second->Destroy();
    screens.erase(it);
    // Clearing the name lets a later SetScreen with the same name load and activate a new object
    // instead of returning early.
    if (CurrentScreen == screenName) CurrentScreen.clear();
}

// The old screen leaves before the new one enters. The callback runs between activation and
// OnActive, so it can prepare the screen for that hook. An empty name just hides the current
// screen, and the name already current returns without any hook or callback.
ScreenBase* GUIManager::SetScreen(const std::string& screenName,
                                  std::function<void(ScreenBase&)> onScreenActive) {
    ScreenBase* screen = nullptr;
    if (!screenName.empty()) {
        screen = GetScreen(screenName, true);
        if (screenName == CurrentScreen) return screen;
    }
    if (!CurrentScreen.empty())
        if (ScreenBase* current = GetScreen(CurrentScreen, false)) {
            current->OnDeactive();
            current->SetActive(false);
        }
    if (screen) {
        screen->SetActive(true);
        if (onScreenActive) onScreenActive(*screen);
        screen->OnActive();
    }
    // Set after the hooks, which therefore still read the previous name.
    CurrentScreen = screenName;
    if (GameManagerTran)
        for (const auto& child : GameManagerTran->Children())
            child->SetActive(child->Name() == CurrentScreen);
    return screen;
}

PopupBase* GUIManager::OpenPopupByName(const std::string& className, PopupArgs args) {
    if (!GetPopupPref(className)) {
        // insert reports true only for a new name, which keeps the log to one notice per class.
        if (noticedMissing_.insert(className).second) DebugLog::Log("popup not built yet: " + className);
        return nullptr;
    }
    DebugLog::Log("popup: " + className);
    return CreatePopup(className, std::move(args));
}

PopupBase* GUIManager::CreatePopup(const std::string& className, PopupArgs args) {
    const auto make = popupTemplates_.find(className);
    if (make == popupTemplates_.end()) return nullptr;

    PopupBase* popup = nullptr;
    const auto cached = std::find_if(cachedPopups.begin(), cachedPopups.end(),
                                     [&](PopupBase* p) { return p->ClassName() == className; });
    if (cached != cachedPopups.end()) {
        popup = *cached;
        // Out of the pool while open, so a second popup of this class gets an object of its own.
        cachedPopups.erase(cached);
    } else {
        std::unique_ptr<PopupBase> made = make->second();
        if (!made) return nullptr;
        made->SetName(className);
        made->manager_ = this;
        popup = &static_cast<PopupBase&>(popUpContainer->AddChild(std::move(made)));
    }

    popup->localPosition = {0, 0};
    // The first popup is at -20, the next at -30, and so on.
    popup->z = -10.0f * static_cast<float>(lastActiveCount + 2);
    popup->localScale = {1, 1};
    popup->SetActive(true);
    popup->destroyed = false;

    for (Panel* panel : popup->GetAllInChildren<Panel>(true)) {
        // The remainder removes the offset of an earlier opening. A panel with depth 5 gets 105 in
        // the first popup; reused as the second, it goes from 105 back to 5 and then to 205.
        // Depths inside a popup have to stay below 100 for this.
        panel->depth = panel->depth % 100 + lastActiveCount * 100 + 100;
        panel->sortingOrder = panel->depth;
    }

    if (popup->fadeOnShow) {
        popup->alpha = 0.2f;
        TweenAlpha& fade = TweenAlpha::Begin(*popup, 0.15f, 1.0f);
        fade.SetOnFinished([popup] {
            if (!popup->OnShowFinished) return;
            // Moved out and cleared before the call, so it fires once per setting and the callback
            // may set a new one.
            auto finished = std::move(popup->OnShowFinished);
            popup->OnShowFinished = nullptr;
            finished();
        });
    } else {
        popup->alpha = 1.0f;
        if (popup->OnShowFinished) {
            auto finished = std::move(popup->OnShowFinished);
            popup->OnShowFinished = nullptr;
            finished();
        }
    }

    if (auto* black = dynamic_cast<Widget*>(popup->FindChild("BlackSprite"))) {
        black->hitArea = RectF{-1500, -1500, 3000, 3000};
        black->size = {3000, 4000};
        black->pivot = {0.5f, 0.5f};
        // Behind the popup's own widgets, so only presses beside them reach it and dismiss the
        // popup.
        black->depth = -1;
        black->interactive = true;
        EventListener::Get(*black).onClick = [popup](Node&, const PointerEvent&) { popup->Dismiss(); };
    }

    // Counted before OnCreate, so a popup opened from there gets the next layer up.
    ++activedPopupCount;
    ++lastActiveCount;
    popup->OnCreate(args);
    return popup;
}

// lastActiveCount falls only when the last popup closes. With two open and the first closed, a
// third still gets layer 300, above the second at 200, where the lower count would put both on one
// layer.
void GUIManager::OnPopupClosed(PopupBase& p) {
    --activedPopupCount;
    if (activedPopupCount <= 0) {
        activedPopupCount = 0;
        lastActiveCount = 0;
    }
    // Raised after the counting, so listeners see the new number of open popups.
    popupClosed.Raise(p);
}

void GUIManager::CachePopup(PopupBase& p) {
    // A popup listed twice could be handed out for two openings at once.
    if (std::find(cachedPopups.begin(), cachedPopups.end(), &p) == cachedPopups.end())
        cachedPopups.push_back(&p);
}

void GUIManager::ClearPopups() {
    popUpContainer->DestroyChildren();
    // These pointers name children that were just destroyed.
    cachedPopups.clear();
    // Nothing is open any more; counts that still named destroyed popups would block the back key.
    activedPopupCount = 0;
    lastActiveCount = 0;
}

void GUIManager::OnBackKey() {
    if (activedPopupCount != 0) return;
    if (ScreenBase* screen = GetScreen(CurrentScreen, true)) screen->OnBackBtnClick();
}

}  // namespace thornvale
