#include "ui/GameTutorial.h"

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/WorldMapConfig.h"
#include "town/TownData.h"
#include "ui/GameWindow.h"
#include "ui/PopupUnitsManager.h"

namespace thornvale {

namespace {

const std::string kUnits = "Map/Town/Units/";

// The tutorial plays on the first location of the world map.
std::string TutorialMap() {
    const auto& locations = ConfigsManager::worldMap.locations;
    return locations.empty() || !locations.front() ? std::string() : locations.front()->factory;
}

}  // namespace

GameTutorial::GameTutorial(GameWindow& window, FrameLoop& loop) : window_(window), loop_(loop) {
    step_ = loop_.Add(FrameStage::Views, [this](const thornvale::Frame& frame) { Frame(float(frame.dt)); });
    // A random event waits for the tutorial's end: its popup would cover what the hand points at, and
    // the blockers would leave the player no way past it.
    auto& anyPopupOpen = window_.Session().ui.anyPopupOpen;
    popupOpen_ = anyPopupOpen;
    anyPopupOpen = [this] { return (driver_ && !driver_->Finished()) || (popupOpen_ && popupOpen_()); };
}

GameTutorial::~GameTutorial() {
    window_.Session().ui.anyPopupOpen = popupOpen_;
    loop_.Remove(step_);
    Stop();
}

std::optional<Vector3> GameTutorial::Find(const std::string& path) const {
    if (path.rfind(kUnits, 0) == 0) {
        const auto town = TownData::Current();
        if (!town) return std::nullopt;
        const std::string name = path.substr(kUnits.size());
        for (auto it = town->units.rbegin(); it != town->units.rend(); ++it)
            if (*it && (*it)->name == name && !(*it)->IsLeavedTown())
                return (*it)->GetCurrentPosition(GameData::Now());
        return std::nullopt;
    }
    const Scene* scene = window_.Session().MapScene();
    const SceneObject* object = scene ? scene->Find(path) : nullptr;
    if (!object || !object->ActiveInHierarchy()) return std::nullopt;
    return object->WorldPosition();
}

void GameTutorial::Stop() {
    if (view_) view_->Finish();
    driver_.reset();
    view_.reset();
    map_.clear();
}

void GameTutorial::Frame(float dt) {
    const auto& map = MapData::current;
    if (driver_ && (!map || map->name != map_)) Stop();
    if (!driver_) {
        const auto& config = ConfigsManager::tutorial;
        const auto& profile = GameData::Instance;
        if (window_.Loading() || !map || !profile || !config || map->name != TutorialMap() ||
            profile->tutorial >= static_cast<int>(config->steps.size()))
            return;
        PlaySession& session = window_.Session();
        TutorialWorld world;
        world.find = [this](const std::string& path) { return Find(path); };
        world.toScreen = [&session](Vector3 p) -> std::optional<Vector2> {
            return session.Rig().camera.Project(p);
        };
        world.focus = [&session](Vector3 p, float zoom) { session.Rig().TweenCameraFocusToPoint(p, zoom); };
        world.setCameraTouch = [&session](bool on) { session.cameraLocked = !on; };
        world.refreshSlot = [&session](int slot) {
            if (MapView* view = session.View(); view && view->Town()) view->Town()->RefreshSlotButton(slot);
        };
        // The pair that can merge heads the unit list, where the merge steps point.
        world.sortUnits = [](int unit1, int unit2) {
            PopupUnitsManager::sortingUnitIDs = std::vector<int>{unit1, unit2};
        };
        view_ =
            std::make_unique<UiTutorialView>(window_.Root(), window_.Manager(), nullptr, std::move(world));
        driver_ = std::make_unique<TutorialManager>(config, *view_);
        map_ = map->name;
        driver_->SetTutorialIndex(profile->tutorial);
        return;
    }
    driver_->Frame(dt);
}

}  // namespace thornvale
