#pragma once
// The screen and popup manager. One screen is shown at a time, under "Screens"; popups stack above it
// under "Popups", each newer one 100 depths higher and nearer the viewer. Popups are made from a
// registry of classes by name and pooled per class: a closed popup is reused by the next popup of
// its class, so a second object of a class exists only while two are open together.
//
// The back key goes to the current screen only while no popup is open; it never closes a popup.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Event.h"
#include "platform/Input.h"
#include "ui/PopupBase.h"
#include "ui/ScreenBase.h"

namespace thornvale {

class GUIManager : public Node {
  public:
    // Installs "Sounds/button" as every button's click sound on `audio` (may be null: silence).
    explicit GUIManager(Audio* audio = nullptr, Vector2 designSize = {540, 960});
    ~GUIManager() override;

    static GUIManager* instance;

    // Registers how to build the popup class `T` (its template) and the screen named `name`.
    template <class T>
    void RegisterPopup() {
        popupTemplates_[T::kClassName] = [] { return std::make_unique<T>(); };
    }
    void RegisterPopup(const std::string& className, std::function<std::unique_ptr<PopupBase>()> make) {
        popupTemplates_[className] = std::move(make);
    }
    void RegisterScreen(const std::string& name, std::function<std::unique_ptr<ScreenBase>()> make) {
        screenTemplates_[name] = std::move(make);
    }

    // Opens a popup of class T; null when it has no template.
    template <class T>
    T* CreatePopup(PopupArgs args = {}) {
        return dynamic_cast<T*>(CreatePopup(T::kClassName, std::move(args)));
    }
    PopupBase* CreatePopup(const std::string& className, PopupArgs args = {});
    // Opens a popup by class name for callers whose popup may not be part of this build yet: a class
    // without a template opens nothing and is noticed in the log once.
    PopupBase* OpenPopupByName(const std::string& className, PopupArgs args = {});

    ScreenBase* SetScreen(const std::string& screenName,
                          std::function<void(ScreenBase&)> onScreenActive = {});
    ScreenBase* GetScreen(const std::string& screen, bool isForceLoad);
    ScreenBase* LoadScreen(const std::string& screenName);
    void RemoveScreen(const std::string& screenName);
    // Whether a template exists for the popup class.
    bool GetPopupPref(const std::string& popupName) const { return popupTemplates_.contains(popupName); }
    // Destroys every popup, open or cached; nothing is open afterwards.
    void ClearPopups();

    void OnPopupClosed(PopupBase& p);
    // Raised as a popup starts closing (it is already counted off).
    Event<PopupBase&> popupClosed;
    void CachePopup(PopupBase& p);

    // The back key: to the current screen when no popup is open.
    void OnBackKey();
    void ProcessInput(const InputState& input) {
        if (input.BackPressed()) OnBackKey();
    }

    std::map<std::string, ScreenBase*> screens;
    std::string CurrentScreen;
    Node* popUpContainer = nullptr;
    Node* ScreenContainer = nullptr;
    // Per-screen groups of world objects: each child is shown only while its screen is current.
    Node* GameManagerTran = nullptr;
    int activedPopupCount = 0;
    std::string defaultScreen;
    int lastActiveCount = 0;
    std::vector<PopupBase*> cachedPopups;

  protected:
    void Start() override;

  private:
    std::map<std::string, std::function<std::unique_ptr<PopupBase>()>, std::less<>> popupTemplates_;
    std::map<std::string, std::function<std::unique_ptr<ScreenBase>()>, std::less<>> screenTemplates_;
    std::set<std::string, std::less<>> noticedMissing_;  // popup classes already logged as not built
};

}  // namespace thornvale
