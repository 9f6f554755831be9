#pragma once
// The map scenes the game shell loads, on the headless scene graph: what both the headless driver and
// the windowed game hand to GameShell.
#include <string>

#include "platform/Scene.h"
#include "shell/GameShell.h"
#include "shell/MapComponents.h"

namespace thornvale {

class SceneMapHost final : public MapSceneHost {
  public:
    explicit SceneMapHost(const ComponentRegistry& registry = MapComponentRegistry()) : scenes_(registry) {}

    bool IsLoaded(const std::string& scene) const override { return scenes_.IsLoaded(scene); }
    void BeginLoad(const std::string& scene) override;
    // A scene that turns out malformed throws SceneError (a std::runtime_error naming the object).
    void StepLoad() override { scenes_.Step(); }
    // Reaches 0.9 when the scene is ready, the figure the shell shows as 100.
    float LoadProgress() const override { return scenes_.Progress(loading_) * 0.9f; }
    bool LoadDone() const override { return loading_.empty() || scenes_.IsLoaded(loading_); }
    void Unload(const std::string& scene) override { scenes_.Unload(scene); }
    // Without an open scene for the map, or one without a MapManager, the slot tables are emptied.
    void UpdateMapConfig(const std::string& map) override;
    void SetFactoryData(MapData& map) override;

    // The map scene's manager, or null.
    MapManager* Manager(const std::string& map) const;
    SceneManager& Scenes() { return scenes_; }

  private:
    SceneManager scenes_;
    std::string loading_;
};

}  // namespace thornvale
