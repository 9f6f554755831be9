#include "ui/GameTutorial.h"

#include <any>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/WorldMapConfig.h"
#include "shell/BuildingSlotView.h"
#include "town/TownData.h"
#include "ui/GameWindow.h"
#include "ui/PopupBuildBuilding.h"
#include "ui/PopupBuildingInfo.h"
#include "ui/PopupHireUnits.h"
#include "ui/PopupUnitInfo.h"
#include "ui/PopupUnitsManager.h"
#include "ui/PopupUpgradeBuilding.h"
#include "units/BuildingConfig.h"
#include "units/UnitData.h"

namespace thornvale {

namespace {

const std::string kUnits = "Map/Town/Units/";
const std::string kBuildings = "Map/Town/Buildings/";

// The tutorial plays on the first location of the world map.
std::string TutorialMap() {
    const auto& locations = ConfigsManager::worldMap.locations;
    return locations.empty() || !locations.front() ? std::string() : locations.front()->factory;
}

// The popups a tap on the map opens: a unit's, or a building slot's by its state.
bool IsMapTapPopup(const std::string& className) {
    for (const char* name :
         {PopupUnitInfo::kClassName, PopupBuildBuilding::kClassName, PopupUpgradeBuilding::kClassName,
          PopupBuildingInfo::kClassName, PopupMineInfo::kClassName, PopupHireUnits::kClassName})
        if (className == name) return true;
    return false;
}

}  // namespace

GameTutorial::GameTutorial(GameWindow& window, FrameLoop& loop) : window_(window), loop_(loop) {
    step_ = loop_.Add(FrameStage::Views, [this](const thornvale::Frame& frame) { Frame(float(frame.dt)); });
    // A random event waits for the tutorial's end: its popup would cover what the hand points at, and
    // the blockers would leave the player no way past it.
    auto& anyPopupOpen = window_.Session().ui.anyPopupOpen;
    popupOpen_ = anyPopupOpen;
    anyPopupOpen = [this] { return (driver_ && !driver_->Finished()) || (popupOpen_ && popupOpen_()); };
    // Under the mask a tap reaches the map only through the hole, on what the hand points at. Anything
    // else there would take the tap and open a popup the mask leaves no way to close: a unit standing in
    // front of the building (units are hit first), or the building behind the unit (a tap a little off
    // the raider lands on its camp). The tap opens the popup of what the hand points at instead.
    auto& openPopup = window_.Session().openPopup;
    openPopup_ = openPopup;
    openPopup = [this](const std::string& className, std::vector<std::any> args) {
        if (className == PopupUnitInfo::kClassName)
            if (const auto slot = MaskedBuildingSlot()) {
                const auto town = TownData::Current();
                const PopupRequest request = BuildingSlotPopup(town->GetBuildingBySlot(*slot), *slot);
                if (openPopup_) openPopup_(request.name, request.Args());
                return;
            }
        if (IsMapTapPopup(className))
            if (const auto unit = MaskedUnit()) {
                if (openPopup_) openPopup_(PopupUnitInfo::kClassName, {unit});
                return;
            }
        if (openPopup_) openPopup_(className, std::move(args));
    };
}

GameTutorial::~GameTutorial() {
    window_.Session().openPopup = openPopup_;
    window_.Session().ui.anyPopupOpen = popupOpen_;
    loop_.Remove(step_);
    Stop();
}

std::shared_ptr<UnitData> GameTutorial::FindUnit(const std::string& path) const {
    const auto town = TownData::Current();
    if (!town || path.rfind(kUnits, 0) != 0) return nullptr;
    const std::string name = path.substr(kUnits.size());
    // The unit the tutorial added and holds still comes first: a newer one of that name (a raider
    // the camp sent meanwhile) walks on and may be gone before the player's order reaches it.
    std::shared_ptr<UnitData> newest, held;
    for (auto it = town->units.rbegin(); it != town->units.rend() && !held; ++it)
        if (*it && (*it)->name == name && !(*it)->IsLeavedTown()) {
            if (!newest) newest = *it;
            if ((*it)->locked) held = *it;
        }
    return held ? held : newest;
}

std::optional<Vector3> GameTutorial::Find(const std::string& path) const {
    if (path.rfind(kUnits, 0) == 0) {
        const auto unit = FindUnit(path);
        if (!unit) return std::nullopt;
        return unit->GetCurrentPosition(GameData::Now());
    }
    const Scene* scene = window_.Session().MapScene();
    const SceneObject* object = scene ? scene->Find(path) : nullptr;
    if (!object || !object->ActiveInHierarchy()) return std::nullopt;
    return object->WorldPosition();
}

std::shared_ptr<UnitData> GameTutorial::MaskedUnit() const {
    const auto* step = driver_ && !driver_->Finished() ? driver_->Step() : nullptr;
    if (!step || !step->hand || !step->hand->showMask) return nullptr;
    return FindUnit(step->hand->target);
}

std::optional<int> GameTutorial::MaskedBuildingSlot() const {
    const auto* step = driver_ && !driver_->Finished() ? driver_->Step() : nullptr;
    if (!step || !step->hand || !step->hand->showMask || step->hand->target.rfind(kBuildings, 0) != 0)
        return std::nullopt;
    const auto at = Find(step->hand->target);
    if (!at || !TownData::Current()) return std::nullopt;
    const auto& slots = ConfigsManager::buildingSlots;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && (slots[i]->position - *at).Magnitude() < 0.01f) return static_cast<int>(i);
    return std::nullopt;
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
