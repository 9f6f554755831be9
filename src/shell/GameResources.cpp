/*
 * Turns names into resource paths and answers only those that the audio or the canvas can find.
 * The public lookups build a path and pass it to Clip or Picture, and both end in Missing when
 * nothing is there, so logging and the empty answer have one place.
 */
#include "shell/GameResources.h"

#include "platform/DebugLog.h"

namespace thornvale {

std::optional<std::string> GameResources::Missing(const std::string& path) {
    // insert reports whether the path is new, which keeps a lookup repeated every frame from
    // flooding the log.
    if (logged_.insert(path).second) DebugLog::LogWarning("resource missing: " + path);
    return std::nullopt;
}

std::optional<std::string> GameResources::Clip(const std::string& path) {
    if (audio_.HasClip(path)) return path;
    return Missing(path);
}

std::optional<std::string> GameResources::Picture(const std::string& path, const std::string& probe) {
    // The answer is the prefix, but the check and the warning use one real picture: "Archer"
    // probes "units/Archer_idle_0" and answers "units/Archer".
    if (canvas_.ImageSize(probe)) return path;
    return Missing(probe);
}

std::optional<std::string> GameResources::LoadAudioClip(const std::string& factoryName) {
    return Clip("Music/" + factoryName);
}

std::optional<std::string> GameResources::GetWorkshopAudioClip(const std::string& name) {
    if (const auto it = workshopAudioClips.find(name); it != workshopAudioClips.end()) return it->second;
    // An empty answer is stored as well, so the next call finds the entry above and does not ask
    // the audio again.
    return workshopAudioClips[name] = Clip("Music/" + name);
}

std::optional<std::string> GameResources::LoadSound(const std::string& sound) {
    return Clip("Sounds/" + sound);
}

std::optional<std::string> GameResources::GetCharacterVisualPrefab(const std::string& unitName) {
    // Every body has a standing picture; the other poses are looked up by the view.
    return Picture("units/" + unitName, "units/" + unitName + "_idle_0");
}

std::optional<std::string> GameResources::GetHorseVisualPrefab(const std::string& horseName) {
    return Picture("units/" + horseName, "units/" + horseName + "_idle_0");
}

std::optional<std::string> GameResources::GetCartPrefab(const std::string& slotName) {
    const std::string path = "carts/Cart" + slotName;
    return Picture(path, path);
}

std::optional<std::string> GameResources::LoadUnitIconTexture(const std::string& unitName) {
    const std::string path = "icons/icon_unit_" + unitName;
    return Picture(path, path);
}

std::optional<std::string> GameResources::LoadBuildingItemIconTexture(const std::string& name) {
    const std::string path = "icons/buildings/icon_building_item_" + name;
    return Picture(path, path);
}

std::optional<std::string> GameResources::LoadBuildingIconTexture(const std::string& name) {
    const std::string path = "icons/buildings/icon_building_" + name;
    return Picture(path, path);
}

std::optional<std::string> GameResources::LoadEventIconTexture(const std::string& eventImage) {
    const std::string path = "icons/events/" + eventImage;
    return Picture(path, path);
}

}  // namespace thornvale
