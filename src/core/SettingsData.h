#pragma once
// The player's sound, music and vibration switches, on until the player says otherwise, and the "no ads"
// choice, off until chosen.

namespace thornvale {

class SettingsData {
  public:
    bool sound = true;
    bool music = true;
    bool vibrate = true;
    bool noAds = false;  // no break cards: the bonus buttons hide

    template <class Io>
    void Fields(Io& io) {
        io("sound", sound);
        io("music", music);
        io("vibrate", vibrate);
        io("noAds", noAds);
    }
};

}  // namespace thornvale
