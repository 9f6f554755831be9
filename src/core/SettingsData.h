#pragma once
// The player's sound, music and vibration switches; everything is on until the player says otherwise.

namespace thornvale {

class SettingsData {
  public:
    bool sound = true;
    bool music = true;
    bool vibrate = true;

    template <class Io>
    void Fields(Io& io) {
        io("sound", sound);
        io("music", music);
        io("vibrate", vibrate);
    }
};

}  // namespace thornvale
