#pragma once
// A screen: covers the whole display; exactly one is shown at a time (see GUIManager).
#include "ui/GameDataObject.h"

namespace thornvale {

class ScreenBase : public GameDataObject {
  public:
    using GameDataObject::GameDataObject;

    // Hidden when the screen is first shown; none by default.
    Node* testGroup = nullptr;

    // Shown: the first time also runs firstTimeInit; then rebuilds from the data.
    virtual void OnActive();
    virtual void OnDeactive() {}
    virtual void firstTimeInit();
    // The device's back key while no popup is open.
    virtual void OnBackBtnClick() {}
};

}  // namespace thornvale
