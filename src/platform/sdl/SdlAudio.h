#pragma once
// Music and UI sounds through SDL_mixer. "Music/<name>" is read from "<assets>/music/<name>" and
// "Sounds/<name>" from "<assets>/sounds/<name>", as .ogg, else .wav. When the audio device cannot open,
// everything is silent and the game goes on.
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace thornvale {

class SdlAudio final : public Audio {
  public:
    explicit SdlAudio(std::filesystem::path assetsRoot);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Opened() const { return opened_; }

    void PlayMusic(const std::string& path) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    void PlaySound(const std::string& path) override;
    void SetSoundVolume(float volume) override;
    float SoundVolume() const override { return soundVolume_; }
    bool HasClip(const std::string& path) override;

  private:
    std::optional<std::filesystem::path> FileOf(const std::string& path) const;

    std::filesystem::path root_;
    bool opened_ = false;
    float musicVolume_ = 1;
    float soundVolume_ = 1;
    std::string musicPath_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> sounds_;  // a missing sound is kept as null: tried once
};

}  // namespace thornvale
