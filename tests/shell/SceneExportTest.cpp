/*
 * Loads the pellet map's scene and compares what it exports with known values: building slots and
 * fighting areas in ConfigsManager, road and block graphs and exit points in a MapData. The same
 * export is then driven through the shell's scene host, which loads in steps. CheckMapScene is run
 * on the shipped scenes and on copies with one fault each, edited as JSON before they are built.
 * The last test runs the Python generator on each layout and compares its output with the
 * committed scene. Slot configuration is shared state, so UpdateMapConfig has to run before
 * anything reads it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "shell/MapComponents.h"
#include "shell/SceneCheck.h"
#include "shell/SceneMapHost.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"

namespace thornvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kAssets = THORNVALE_ASSETS_DIR;

// Binary mode keeps the bytes as they are on disk, which the comparison with the generator's
// output relies on.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class SceneExportTest : public GameFixture {
  protected:
    // Finish runs the whole load before the scene is taken; the caller then owns the scene, and
    // components found in it live only as long as it does.
    static std::unique_ptr<Scene> LoadPellet() {
        SceneLoader loader("pellet", MapComponentRegistry());
        loader.Finish();
        return loader.TakeScene();
    }

    // The pellet scene as JSON, changed by `edit`, then built and checked.
    static std::vector<std::string> CheckEdited(const std::function<void(Json&)>& edit) {
        // The file is parsed anew on each call, so one edit never reaches the next case. All roots
        // are built before ResolveAll, because objects refer to each other by path, as in '../C',
        // and the target may be built later.
        Json document = Json::parse(ReadFile(kAssets / "Scenes/pellet.json"));
        edit(document);
        Scene scene("pellet", MapComponentRegistry());
        const JsonDocument edited = JsonDocument::FromTree(document);
        for (const JsonNode& root : edited.Root()["objects"])
            scene.BuildObject(root, nullptr, "Scenes/pellet");
        scene.ResolveAll();
        return CheckMapScene(scene);
    }

    // The object at a name path inside the document.
    static Json& At(Json& document, const std::string& path) {
        // The first name is looked up among the top-level objects, each later one among the
        // children of the object just found: for Map/NodePath/S2, Map in objects, then NodePath,
        // then S2. If siblings share a name, the last one wins. A name that is not found throws,
        // so a renamed object cannot turn an edit into a silent no-op.
        Json* at = &document["objects"];
        std::stringstream parts(path);
        std::string part;
        bool top = true;
        while (std::getline(parts, part, '/')) {
            // The list has to be bound before the pointer is cleared, since it is reached through
            // that pointer.
            Json& list = top ? *at : (*at)["children"];
            top = false;
            at = nullptr;
            for (Json& child : list)
                if (child["name"] == part) at = &child;
            if (!at) throw std::out_of_range("no object " + path);
        }
        return *at;
    }
    // The list must hold at least n entries, or the iterator would run past its end.
    static void KeepFirst(Json& list, std::size_t n) {
        list.erase(list.begin() + static_cast<long>(n), list.end());
    }
    static Json& Component(Json& object, const std::string& type) {
        for (Json& c : object["components"])
            if (c["type"] == type) return c;
        throw std::out_of_range("no component " + type);
    }
};

TEST_F(SceneExportTest, ThePelletSceneExportsSlotsFightingAreasPathsAndExitPoints) {
    const auto scene = LoadPellet();
    const MapManager* manager = scene->FindComponent<MapManager>();
    ASSERT_NE(manager, nullptr);
    manager->UpdateMapConfig("pellet");

    const auto& slots = ConfigsManager::buildingSlots;
    // Tests pick slots by their place in this list, so the order matters as much as the count: 0
    // is Home, 1 Farm, 3 Tavern.
    ASSERT_EQ(slots.size(), 16u);
    EXPECT_EQ(slots[0]->name, "Home");
    EXPECT_TRUE(slots[0]->unlocked);
    for (const auto& slot : slots)
        EXPECT_NE(ConfigsManager::GetBuildingConfig(slot->name), nullptr) << slot->name;

    const BuildingSlotConfig& farm = *slots[1];
    EXPECT_EQ(farm.name, "Farm");
    EXPECT_FALSE(farm.unlocked);
    ExpectNear(farm.position, {-20, 0, -14});
    ExpectNear(farm.size, {10, 2, 8});
    ASSERT_EQ(farm.waitPath.size(), 3u);
    ExpectNear(farm.waitPath.front(), {-20, 0, -6});  // the line runs from its start to the door
    ExpectNear(farm.waitPath.back(), {-20, 0, -9.5f});
    EXPECT_EQ(farm.workingSlots.size(), 4u);
    EXPECT_EQ(farm.pickItemPaths.size(), 4u);
    EXPECT_EQ(farm.workingPaths.size(), 4u);
    ASSERT_EQ(farm.moveOutPaths.size(), 4u);
    // The way out starts at the working slot with the same index, so the two lists have to stay in
    // step.
    ExpectNear(farm.moveOutPaths[0].movePoints.front(), farm.workingSlots[0]);
    EXPECT_GT(farm.workingPaths[0].distance, 0);
    ExpectNear(farm.dropResPoint, {-21.5f, 0, -9});

    // A slot turned to face north: its paths come out turned with it.
    const BuildingSlotConfig& tavern = *slots[3];
    // From the start of the waiting line to the drop point, the farm goes by -1.5 in x and -3 in
    // z, and the tavern by +1.5 and +3: both signs flip, as a half turn requires.
    EXPECT_EQ(tavern.name, "Tavern");
    ExpectNear(tavern.waitPath.front(), {-20, 0, 6});
    ExpectNear(tavern.dropResPoint, {-18.5f, 0, 9});

    const BuildingSlotConfig& mine = *slots[4];
    EXPECT_TRUE(mine.hasResources);
    EXPECT_EQ(mine.resources.elixir, 900);
    EXPECT_FALSE(slots[3]->hasResources);
    EXPECT_EQ(slots[5]->townId, 1);
    EXPECT_TRUE(slots[6]->unlocked);

    EXPECT_EQ(ConfigsManager::fightingAreaPos.size(), 3u);
    ExpectNear(ConfigsManager::fightingAreaPos[2], {0, 0, 42});

    MapData map;
    // Cleared first, so that the flag found set afterwards must come from SetFactoryData.
    MapData::modified = false;
    manager->SetFactoryData(map);
    EXPECT_TRUE(MapData::modified);
    ASSERT_EQ(map.path.points.size(), 11u);
    ExpectNear(map.path.points[0].point, {-80, 0, 0});
    // Neighbours are indexes into the same points list: point 1 links back to 0 and on to 2.
    EXPECT_THAT(map.path.points[1].neighbours, ElementsAre(0, 2));
    EXPECT_EQ(map.blockPath.points.size(), 4u);
    EXPECT_THAT(map.blockPath.points[0].neighbours, ElementsAre(1, 3));  // the outline closes
    ASSERT_EQ(map.outMapPoints.size(), 2u);
    ExpectNear(map.outMapPoints[1], {80, 0, 0});
    // Units really can walk between the ends of the road.
    const auto route = map.path.FindPath(map.outMapPoints[0], map.outMapPoints[1], &map.blockPath);
    // Three points or more means that the route passes through the graph and is not just a jump
    // between its two ends.
    EXPECT_GE(route.size(), 3u);

    // The generator writes each control point's tangent as the point's world position: both sides agree
    // on how transforms turn.
    for (const PathPoint* point : scene->FindComponents<PathPoint>()) {
        SCOPED_TRACE(point->Object().Path());
        ExpectNear(point->Tangent, point->Point());
    }
}

TEST_F(SceneExportTest, ANewMapIsBuiltFromTheShippedScene) {
    // The scene is a temporary destroyed at the end of this statement, so the map below is created
    // from what was exported to ConfigsManager.
    LoadPellet()->FindComponent<MapManager>()->UpdateMapConfig("pellet");
    GameData::Load();
    const auto map = MapData::CreateNewData("pellet");
    ASSERT_FALSE(map->towns.empty());
    std::vector<std::string> built;
    for (const auto& building : map->towns[0]->buildings) built.push_back(building->name);
    // The match is exact and ordered, so the Farm, a locked slot in this scene, must not have been
    // built.
    EXPECT_THAT(built, ElementsAre("Home", "CustomerSpawner", "CombatantSpawner"));
}

TEST_F(SceneExportTest, TheShellsSceneHostLoadsThePelletSceneInStepsAndExportsIt) {
    SceneMapHost host;
    // A failed BeginLoad must leave the host usable, as the next line loads with the same one.
    EXPECT_THROW(host.BeginLoad("nowhere"), std::runtime_error);
    host.BeginLoad("pellet");
    float last = host.LoadProgress();
    int steps = 0;
    while (!host.LoadDone()) {
        host.StepLoad();
        EXPECT_GE(host.LoadProgress(), last);
        last = host.LoadProgress();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    // Loading counts as done at 0.9, not at 1, so a caller has to wait on LoadDone and not on full
    // progress.
    EXPECT_FLOAT_EQ(last, 0.9f);
    host.UpdateMapConfig("pellet");
    EXPECT_EQ(ConfigsManager::buildingSlots.size(), 16u);
    MapData map;
    map.name = "pellet";
    host.SetFactoryData(map);
    EXPECT_EQ(map.outMapPoints.size(), 2u);
    host.Unload("pellet");
    // With the scene unloaded, the update empties the slot list instead of leaving the previous 16
    // in place.
    host.UpdateMapConfig("pellet");
    EXPECT_TRUE(ConfigsManager::buildingSlots.empty());
}

TEST_F(SceneExportTest, SceneCheckPassesOnEveryShippedMap) {
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        ++maps;
        const std::string map = entry.path().stem().string();
        EXPECT_THAT(CheckMapScene(map), ElementsAre()) << map;
    }
    // Without this, an empty or wrong folder would pass with nothing checked.
    EXPECT_GE(maps, 1);
}

TEST_F(SceneExportTest, BrokenCopiesOfThePelletSceneFailWithTheObjectPathNamed) {
    const std::string farm = "Map/Town/Buildings/Farm";
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::string message;
    };
    // Each edit has to cause exactly one error, so it must not break a second rule on the way. The
    // message is matched as a part of the error text.
    const Case cases[] = {
        {"a one-point waiting line", [&](Json& d) { KeepFirst(At(d, farm + "/WaitPath")["children"], 1); },
         farm + ": waitPath './WaitPath' has 1 point"},
        {"an inside path of one point",
         [&](Json& d) { KeepFirst(At(d, farm + "/Paths/Out2")["children"], 1); },
         farm + ": moveOutPaths[2] './Paths/Out2' has 1 point"},
        {"fewer paths than working slots",
         [&](Json& d) { Component(At(d, farm), "BuildingSlot")["workingPaths"].erase(3); },
         farm + ": workingPaths gives 3 paths for 4 working slots"},
        {"a building without configuration",
         [](Json& d) {
             Component(At(d, "Map/Town/Buildings/Market"), "BuildingSlot")["buildingName"] = "Mill";
         },
         "Map/Town/Buildings/Market: building 'Mill' has no configuration"},
        {"a slot far from the roads",
         [](Json& d) {
             At(d, "Map/Town/Buildings/Market")["position"] = Json::array({5000, 0, 0});
         },
         "Map/Town/Buildings/Market: lies farther than 1000"},
        {"a disconnected graph node",
         [](Json& d) {
             // Both directions have to go: S2 loses its own links and S1 keeps only C. Clearing
             // S1's link alone is the one-way case below.
             Component(At(d, "Map/NodePath/S2"), "NodePoint")["neighbours"] = Json::array();
             Component(At(d, "Map/NodePath/S1"), "NodePoint")["neighbours"] = Json::array({"../C"});
         },
         "Map/NodePath/S2: not connected"},
        {"a one-way road",
         [](Json& d) {
             Component(At(d, "Map/NodePath/S1"), "NodePoint")["neighbours"] = Json::array({"../C"});
         },
         "Map/NodePath/S2: cannot be reached"},
        {"a neighbour from the other graph",
         [](Json& d) {
             // The foreign point is added to the existing neighbours, so the road graph stays
             // connected and only the wrong link is reported.
             Component(At(d, "Map/NodePath/C"), "NodePoint")["neighbours"].push_back("Map/BlockPath/Pond0");
         },
         "Map/NodePath/C: neighbour 'Map/BlockPath/Pond0' is not a point of 'Map/NodePath'"},
        {"too few fighting areas", [](Json& d) { KeepFirst(At(d, "Map/Town/FightingAreas")["children"], 1); },
         "Map/Town/FightingAreas: 1 fighting-area markers"},
        {"no exit point", [](Json& d) { At(d, "Map/OutMapPoints")["children"] = Json::array(); },
         "Map/OutMapPoints: no exit point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto errors = CheckEdited(c.edit);
        // Stops the test unless there is exactly one error, which also keeps errors[0] below from
        // reading an empty list.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_THAT(errors[0], HasSubstr(c.message));
    }
}

// Each committed scene is the generator's output for its committed layout, and every layout has its scene.
TEST_F(SceneExportTest, EveryCommittedSceneIsTheGeneratorsOutput) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::filesystem::path root = kAssets.parent_path();
    const std::string suffix = "_layout.json";
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "tools")) {
        const std::string file = entry.path().filename().string();
        // The length test comes first because the unsigned subtraction would wrap for a shorter
        // name. For pellet_layout.json, 18 - 12 = 6, so the map name is the first 6 characters.
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++layouts;
        const std::string map = file.substr(0, file.size() - suffix.size());
        SCOPED_TRACE(map);
        const std::string command =
            "python3 '" + (root / "tools/make_scene.py").string() + "' '" + entry.path().string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string generated;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) generated.append(buffer, n);
        // The output is read to its end before pclose, which waits for the generator and returns
        // its status, so a failed run is not compared.
        ASSERT_EQ(pclose(pipe), 0);
        EXPECT_TRUE(generated == ReadFile(kAssets / "Scenes" / (map + ".json")))
            << "assets/Scenes/" << map << ".json is stale: run tools/make_scene.py tools/" << file
            << " -o assets/Scenes/" << map << ".json";
    }
    EXPECT_GE(layouts, 3);
}

}  // namespace
}  // namespace thornvale
