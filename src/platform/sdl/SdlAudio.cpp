/*
 * Plays one looping music track and short sounds through SDL_mixer, finding files by a
 * "Folder/name" path. The constructor settles whether the device is open, and playback checks that
 * flag before touching the mixer. Music is loaded and freed at each change, while sounds stay
 * cached until the destructor.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/DebugLog.h"

namespace thornvale {

SdlAudio::SdlAudio(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugLog::LogWarning(std::string("audio unavailable, playing silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        DebugLog::LogWarning(std::string("audio device did not open, playing silent: ") + Mix_GetError());
        // Released here because the destructor returns early when opened_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    opened_ = true;
}

SdlAudio::~SdlAudio() {
    if (!opened_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : sounds_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::filesystem::path> SdlAudio::FileOf(const std::string& path) const {
    // Only the folder is lower-cased: "Music/Town" is looked for as music/Town.ogg, then
    // music/Town.wav. A path without a slash has no file.
    const auto slash = path.find('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string folder = path.substr(0, slash);
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::error_code error;
    for (const char* ext : {".ogg", ".wav"}) {
        const auto file = root_ / folder / (path.substr(slash + 1) + ext);
        if (std::filesystem::exists(file, error)) return file;
    }
    return std::nullopt;
}

bool SdlAudio::HasClip(const std::string& path) {
    return FileOf(path).has_value();
}

void SdlAudio::PlayMusic(const std::string& path) {
    // Asking again for the current track lets it play on. The path is stored before the file is
    // looked for, so repeated calls for a missing track warn once.
    if (!opened_ || path == musicPath_) return;
    StopMusic();
    musicPath_ = path;
    const auto file = FileOf(path);
    if (!file) {
        DebugLog::LogWarning("music missing: " + path);
        return;
    }
    music_ = Mix_LoadMUS(file->c_str());
    if (!music_ || Mix_PlayMusic(music_, -1) != 0) DebugLog::LogWarning("music did not play: " + path);
    SetMusicVolume(musicVolume_);
}

void SdlAudio::StopMusic() {
    musicPath_.clear();
    if (!opened_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (opened_) Mix_VolumeMusic(int(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

void SdlAudio::PlaySound(const std::string& path) {
    if (!opened_ || soundVolume_ <= 0) return;
    auto it = sounds_.find(path);
    if (it == sounds_.end()) {
        const auto file = FileOf(path);
        Mix_Chunk* chunk = file ? Mix_LoadWAV(file->c_str()) : nullptr;
        if (!chunk) DebugLog::LogWarning("sound missing: " + path);
        it = sounds_.emplace(path, chunk).first;
    }
    if (!it->second) return;
    // SetSoundVolume only stores its number, so the chunk gets it at each play; 0.5 becomes 64 of
    // 128.
    Mix_VolumeChunk(it->second, int(std::lround(soundVolume_ * MIX_MAX_VOLUME)));
    Mix_PlayChannel(-1, it->second, 0);
}

void SdlAudio::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace thornvale
