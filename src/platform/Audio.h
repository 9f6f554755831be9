#pragma once
// Music and UI sounds by resource path ("Music/pellet", "Sounds/button"). A clip that is missing, or an
// audio device that cannot open, plays silence: sound never stops the game.
#include <set>
#include <string>
#include <vector>

namespace thornvale {

class Audio {
  public:
    virtual ~Audio() = default;
    // Starts the clip looping in place of the current music; the same clip again changes nothing.
    virtual void PlayMusic(const std::string& path) = 0;
    virtual void StopMusic() = 0;
    // 0 (silent) to 1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // A one-shot UI sound at the sound volume.
    virtual void PlaySound(const std::string& path) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float SoundVolume() const = 0;
    // Whether a clip exists at the path (callers show nothing for a missing one).
    virtual bool HasClip(const std::string& path) = 0;
};

// Plays nothing and remembers what it was asked, for tests; also the fallback when no device opens.
class RecordingAudio final : public Audio {
  public:
    void PlayMusic(const std::string& path) override { music_ = path; }
    void StopMusic() override { music_.clear(); }
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    float MusicVolume() const override { return musicVolume_; }
    void PlaySound(const std::string& path) override { sounds_.push_back(path); }
    void SetSoundVolume(float volume) override { soundVolume_ = volume; }
    float SoundVolume() const override { return soundVolume_; }
    // Every clip is there unless a test says it is missing.
    bool HasClip(const std::string& path) override { return !missing_.contains(path); }
    void SetMissing(const std::string& path) { missing_.insert(path); }

    // The music playing, empty when none.
    const std::string& Music() const { return music_; }
    // Every sound played so far, in order.
    const std::vector<std::string>& Sounds() const { return sounds_; }

  private:
    std::string music_;
    std::set<std::string> missing_;
    float musicVolume_ = 1;
    float soundVolume_ = 1;
    std::vector<std::string> sounds_;
};

}  // namespace thornvale
