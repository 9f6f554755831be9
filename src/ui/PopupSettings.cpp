/*
 * Builds a settings panel of three switches and two buttons and keeps them in step with the
 * profile. OnCreate copies the saved settings into the switches, and from then on a change on one
 * of them goes through Store, which reads all three back, marks the profile modified and hands the
 * settings to the game. Rate and Share only pass a request to a service, and do nothing to the
 * profile.
 */
#include "ui/PopupSettings.h"

#include "core/ConfigsManager.h"
#include "core/GameCommonConfig.h"
#include "core/GameData.h"
#include "meta/ShareManager.h"
#include "platform/DebugLog.h"
#include "ui/GameServices.h"
#include "ui/PopupLayout.h"

namespace thornvale {

namespace {

constexpr Vector2 kSettingsPopupSize{440, 560};

// Builds one row at height y, a caption on the left and the switch on the right, and returns the
// switch. The node tree holds the row, so the constructor may keep plain pointers. The checkmark
// has depth 2 to draw over the off picture at depth 1.
Toggle& AddToggle(Node& bg, const std::string& name, float y, const std::string& captionKey) {
    Label& caption = layout::AddLabel(bg, name + "Label", {-60, y}, {220, 44}, 24, HAlign::Left);
    caption.color = colors::kInk;
    caption.SetKey(captionKey);
    auto& toggle = bg.Add<Toggle>(name);
    toggle.spriteName = "ui/toggle_off";
    toggle.size = {88, 44};
    toggle.depth = 1;
    toggle.localPosition = {120, y};
    auto& check = toggle.Add<Sprite>("Checkmark");
    check.spriteName = "ui/toggle_on";
    check.size = toggle.size;
    check.depth = 2;
    return toggle;
}

}  // namespace

PopupSettings::PopupSettings() : PopupBase(kClassName) {
    Sprite& bg = layout::AddPopupPanel(*this, kSettingsPopupSize);
    layout::AddLabel(bg, "TitleText", {0, -kSettingsPopupSize.y / 2 + 44}, {kSettingsPopupSize.x - 110, 46},
                     28)
        .SetKey("popup_settings_title");
    soundToggle = &AddToggle(bg, "SoundToggle", -150, "settings_sound");
    musicToggle = &AddToggle(bg, "MusicToggle", -80, "settings_music");
    adsToggle = &AddToggle(bg, "AdsToggle", -10, "settings_ads");
    // The new value is ignored because Store reads every switch itself, so one handler serves all
    // three.
    for (Toggle* toggle : {soundToggle, musicToggle, adsToggle})
        toggle->onChange.Add([this](bool) { Store(); });
    layout::AddButton(bg, "BtnRate", {-100, kSettingsPopupSize.y / 2 - 80}, {170, 60}, "settings_rate")
        .onClick.Add([this](Button&) { Rate(); });
    layout::AddButton(bg, "BtnShare", {100, kSettingsPopupSize.y / 2 - 80}, {170, 60}, "settings_share", true)
        .onClick.Add([this](Button&) { Share(); });
}

void PopupSettings::OnCreate(const PopupArgs&) {
    const auto& profile = GameData::Instance;
    // A profile without settings gets default ones here, because Store writes nothing when they
    // are missing.
    if (profile && !profile->settings) profile->settings = std::make_shared<SettingsData>();
    // A copy, so the values put into the switches stay those read at opening; without a profile
    // the defaults are shown.
    const SettingsData settings = profile ? *profile->settings : SettingsData{};
    soundToggle->SetValue(settings.sound, false);
    musicToggle->SetValue(settings.music, false);
    adsToggle->SetValue(!settings.noAds, false);
    url = GameServices::storeUrl;
}

void PopupSettings::Store() {
    const auto& profile = GameData::Instance;
    if (!profile || !profile->settings) return;
    SettingsData& settings = *profile->settings;
    settings.sound = soundToggle->Value();
    settings.music = musicToggle->Value();
    settings.noAds = !adsToggle->Value();
    GameData::modified = true;
    if (GameServices::applySettings) GameServices::applySettings(settings);
}

void PopupSettings::Rate() {
    // An empty address and a missing opener end in the same warning.
    if (url.empty() || !GameServices::urls) {
        DebugLog::LogWarning("Unable to open URL, invalid OS");
        return;
    }
    GameServices::urls->Open(url);
}

void PopupSettings::Share() {
    if (GameServices::share && ConfigsManager::commonConfig)
        GameServices::share->ShareScreenshotWithText(ConfigsManager::commonConfig->shareText);
}

}  // namespace thornvale
