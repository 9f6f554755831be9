#pragma once
// The game's resources by their fixed path prefixes: music and sounds, unit bodies, mounts and carts,
// and the icons of units, buildings, items and events. An answer is the path to play or draw, or
// nothing when the resource is missing, and then the caller shows nothing; each missing path is
// logged once. Building music is cached, misses included, so a missing clip is looked for once.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/Canvas.h"

namespace thornvale {

class GameResources {
  public:
    GameResources(Audio& audio, Canvas& canvas) : audio_(audio), canvas_(canvas) {}

    // "Music/" + the map's name.
    std::optional<std::string> LoadAudioClip(const std::string& factoryName);
    // "Music/" + a building's or workshop's sound name, cached.
    std::optional<std::string> GetWorkshopAudioClip(const std::string& name);
    // "Sounds/" + name.
    std::optional<std::string> LoadSound(const std::string& sound);
    // A unit body's pictures ("units/<visual>_<pose>_<frame>"): answers the prefix "units/<visual>".
    std::optional<std::string> GetCharacterVisualPrefab(const std::string& unitName);
    // A mount is drawn like a body, from the same folder.
    std::optional<std::string> GetHorseVisualPrefab(const std::string& horseName);
    // The cart pushed from the building slot object named `slotName`: "carts/Cart" + name.
    std::optional<std::string> GetCartPrefab(const std::string& slotName);
    std::optional<std::string> LoadUnitIconTexture(const std::string& unitName);
    std::optional<std::string> LoadBuildingItemIconTexture(const std::string& name);
    std::optional<std::string> LoadBuildingIconTexture(const std::string& name);
    std::optional<std::string> LoadEventIconTexture(const std::string& eventImage);

    std::map<std::string, std::optional<std::string>> workshopAudioClips;

  private:
    std::optional<std::string> Clip(const std::string& path);
    // `path` when the picture `probe` exists.
    std::optional<std::string> Picture(const std::string& path, const std::string& probe);
    std::optional<std::string> Missing(const std::string& path);

    Audio& audio_;
    Canvas& canvas_;
    std::set<std::string> logged_;
};

}  // namespace thornvale
