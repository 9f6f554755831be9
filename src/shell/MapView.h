#pragma once
// The views of a loaded map: the first town's view, the day and night look, the wild animals and the
// flying reward, and what a tap on the map opens. The scene and the map must outlive the view.
#include <memory>
#include <optional>

#include "core/DateTime.h"
#include "core/Vector2.h"
#include "shell/AmbientViews.h"
#include "shell/PopupOpener.h"
#include "shell/TownView.h"
#include "shell/WorldCamera.h"

namespace thornvale {

class MapData;
class Scene;

class MapView {
  public:
    // Finds the scene's map manager; a scene without one shows no town. `hooks` show the town's events.
    explicit MapView(const Scene& scene, TownEventHooks hooks = {});

    // Binds the first town of `map`.
    void SetFactoryData(MapData& map);
    // One frame of every view; the flying reward crosses `pan`.
    void Update(DateTime now, float dt, const PanArea& pan);

    // A tap at a screen point: the unit under it, else the flying reward, else the slot whose footprint
    // holds the ground point. What the unit or the reward opens is answered; a slot opens its own
    // (BuildingSlotView::OnBuildingSlotClick, through the town's hooks) and nothing is answered.
    std::optional<PopupRequest> Tap(Vector2 screen, const WorldCamera& camera);

    TownView* Town() const { return town_.get(); }
    // 0 by day, 1 at full night, fading at the end of each phase.
    float NightAmount() const { return night_; }
    const WildAnimalsSpawner& Animals() const { return animals_; }
    const FlyingRewardView& FlyingReward() const { return flyingReward_; }
    FlyingRewardView& FlyingReward() { return flyingReward_; }

  private:
    std::unique_ptr<TownView> town_;
    MapData* map_ = nullptr;
    DayTimeObject dayLook_;  // a day object: its other look is the night
    float night_ = 0;
    WildAnimalsSpawner animals_;
    FlyingRewardView flyingReward_;
};

}  // namespace thornvale
