#pragma once
// The settings: sound, music and rewarded breaks switched on and off ("Background/SoundToggle",
// "Background/MusicToggle", "Background/AdsToggle"), kept in the profile and applied at once; the rate
// button ("Background/BtnRate") opens the game's store page, the share button ("Background/BtnShare")
// shares a picture of the game.
#include <string>

#include "ui/PopupBase.h"

namespace thornvale {

class PopupSettings : public PopupBase {
  public:
    static constexpr const char* kClassName = "PopupSettings";
    const char* ClassName() const override { return kClassName; }

    PopupSettings();

    Toggle* soundToggle = nullptr;
    Toggle* musicToggle = nullptr;
    // On while rewarded breaks are offered (the profile's `noAds` is its opposite).
    Toggle* adsToggle = nullptr;
    std::string url;

    void OnCreate(const PopupArgs& args) override;

  private:
    void Store();
    void Rate();
    void Share();
};

}  // namespace thornvale
