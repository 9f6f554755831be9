/*
 * Links map loading to scenes: BeginLoad starts an asynchronous scene load, and the other methods
 * find the MapManager of a loaded scene by map name and forward to it.
 */
#include "shell/SceneMapHost.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "platform/Resources.h"

namespace thornvale {

void SceneMapHost::BeginLoad(const std::string& scene) {
    std::optional<std::string> text = Resources::LoadText("Scenes/" + scene);
    // Thrown before loading_ changes, so a missing scene leaves the host as it was.
    if (!text) throw std::runtime_error("Scenes/" + scene + ": no such scene");
    loading_ = scene;
    scenes_.LoadAsync(scene, std::move(text));
}

MapManager* SceneMapHost::Manager(const std::string& map) const {
    const Scene* scene = scenes_.Get(map);
    return scene ? scene->FindComponent<MapManager>() : nullptr;
}

void SceneMapHost::UpdateMapConfig(const std::string& map) {
    if (const MapManager* manager = Manager(map)) {
        manager->UpdateMapConfig(map);
        return;
    }
    // With no manager to fill them, these tables would keep the previous map's entries.
    ConfigsManager::buildingSlots.clear();
    ConfigsManager::fightingAreaPos.clear();
}

void SceneMapHost::SetFactoryData(MapData& map) {
    if (const MapManager* manager = Manager(map.name)) manager->SetFactoryData(map);
}

}  // namespace thornvale
