// Every object the shipped tutorial points at or waits for exists: slots in the first map's scene, unit
// kinds in its configuration, and buttons and popups in the UI tree as the game builds it. A popup or
// screen whose class is not registered yet is skipped and named in the test's output.
#include <gtest/gtest.h>

#include <any>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/GameShell.h"
#include "shell/SceneMapHost.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "tutorial/TutorialConfig.h"
#include "ui/GUIManager.h"
#include "ui/GameUiRegistry.h"
#include "ui/widgets/UIRoot.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

// The start of a path decides how it is checked. The units prefix itself begins with "Map/", so it
// has to be tested before the general map case.
const std::string kPopups = "GUIManager/Popups/";
const std::string kScreens = "GUIManager/Screens/";
const std::string kUnits = "Map/Town/Units/";

// Gathers up to four paths from each step, in the order of the steps. Empty targets are left out
// because a step need not point at anything, and a path used twice is checked twice.
std::vector<std::string> StepPaths(const TutorialConfig& config) {
    std::vector<std::string> paths;
    for (const auto& step : config.steps) {
        if (!step.target.empty()) paths.push_back(step.target);
        if (step.hand && !step.hand->target.empty()) paths.push_back(step.hand->target);
        if (step.ui) paths.push_back(step.ui->path);
        if (step.button) paths.push_back(step.button->path);
    }
    return paths;
}

class TutorialPaths : public GameFixture {};

TEST_F(TutorialPaths, EveryPathInTheShippedTutorialNamesARealObject) {
    SceneMapHost scenes;
    GameShell shell(scenes, {});
    shell.InitFactory();
    // Runs the shell until the first map is loaded, with a limit on frames so that a stuck load
    // fails at the assertion below.
    for (int i = 0; i < 200 && shell.IsLoading(); ++i) {
        clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
        shell.Frame();
    }
    ASSERT_FALSE(shell.IsLoading());
    const Scene* scene = scenes.Scenes().Get(MapData::current->name);
    ASSERT_TRUE(scene);

    // A town with what the tutorial's popups show: barracks, two warriors and a raider.
    const auto town = TownData::Current();
    // Slot 8 is unlocked first, since the barracks are then looked up there and the warriors are
    // placed in it.
    town->UnlockBuilding(8, true);
    const auto barracks = town->GetBuildingBySlot(8);
    ASSERT_TRUE(barracks);
    std::vector<std::shared_ptr<UnitData>> warriors = {town->AddUnit("Warrior", 8, 0, {}, false),
                                                       town->AddUnit("Warrior", 8, 0, {}, false)};
    const auto raider = town->AddUnit("Raider", 6, 0, {}, false);

    UIRoot root;
    auto& manager = root.Add<GUIManager>();
    RegisterGameUi(manager);

    // A set, so a popup or screen used by many steps is named only once in the output.
    std::set<std::string> skipped;
    const auto config = ConfigsManager::tutorial;
    ASSERT_TRUE(config);
    for (const std::string& path : StepPaths(*config)) {
        SCOPED_TRACE(path);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with the prefix. What follows is the unit's kind:
        // "Map/Town/Units/Farmer" gives "Farmer".
        if (path.rfind(kUnits, 0) == 0) {
            EXPECT_TRUE(ConfigsManager::GetUnitConfig(path.substr(kUnits.size())));
        } else if (path.rfind("Map/", 0) == 0) {
            EXPECT_TRUE(scene->Find(path));
        } else if (path.rfind(kScreens, 0) == 0) {
            const std::string rest = path.substr(kScreens.size());
            // Takes the part up to the next slash, or all of it when the path ends with the
            // screen's own name.
            const std::string name = rest.substr(0, rest.find('/'));
            if (!manager.GetScreen(name, true)) {
                skipped.insert("screen " + name);
                continue;
            }
            // One step lets the screen settle its tree before the path is looked up in it.
            root.Step(0.02f);
            EXPECT_TRUE(root.Find(path));
        } else if (path.rfind(kPopups, 0) == 0) {
            const std::string rest = path.substr(kPopups.size());
            const std::string name = rest.substr(0, rest.find('/'));
            if (!manager.GetPopupPref(name)) {
                skipped.insert(name);
                continue;
            }
            // These popups need data to show anything; the others are opened with no arguments.
            PopupArgs args;
            if (name == "PopupBuildBuilding") args = {1};
            if (name == "PopupHireUnits") args = {barracks};
            if (name == "PopupUnitInfo") args = {raider};
            // The fight button belongs to a view with a chosen opponent, so a path through it
            // passes the raider; other paths leave the first argument empty.
            if (name == "PopupUnitsManager")
                args = {path.find("BtnFight") != std::string::npos ? std::any(raider) : std::any(), warriors,
                        true};
            ASSERT_TRUE(manager.CreatePopup(name, args));
            root.Step(0.02f);
            root.StepTweens(0.02f);
            EXPECT_TRUE(root.Find(path));
            // Cleared after each path, so the next one cannot be found in a popup left over from
            // this one.
            manager.ClearPopups();
        } else {
            // Any other start counts as a failure, so a mistyped prefix is not passed over in
            // silence.
            ADD_FAILURE() << "a path outside the map and the UI";
        }
    }
    if (!skipped.empty()) {
        std::string names;
        for (const auto& name : skipped) names += " " + name;
        std::cout << "tutorial paths not checked, not registered yet:" << names << "\n";
    }
}

}  // namespace
}  // namespace thornvale
