/*
 * Loads small JSON scenes from in-memory resources and checks the resulting object tree: paths,
 * transforms, active flags, references between objects, and error messages. A loader advances by
 * steps, first reading, then building one top-level object at a time, then resolving references
 * once all their possible targets exist; the finished scene is then taken from it. The last tests
 * cover the manager, which keeps several scenes open and steps their loading, and templates added
 * to a scene that is already loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Resources.h"
#include "platform/Scene.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;

// A component with a plain value, a reference to an object and a list of references to components,
// so that each way of reading a field is used. kTypeName is the text that "type" must hold in the
// scene.
class Marker : public SceneComponent<Marker> {
  public:
    static constexpr const char* kTypeName = "Marker";
    int weight = 0;
    ObjectRef target;
    std::vector<ComponentRef<Marker>> others;
    // Left out of Fields on purpose of the check: a scene cannot set it, so it is true only if
    // OnLoaded ran.
    bool loaded = false;

    template <class Io>
    void Fields(Io& io) {
        io("weight", weight);
        // May be absent, as on Wheel, and then stays unset. An entry in others has no such
        // freedom: a null there is an error.
        io("target", target);
        io("others", others);
    }
    void OnLoaded() override { loaded = true; }
};

// Built once, on first use, and shared by the tests. The scenes also use BoxCollider, which is not
// registered here, so a new registry has to know that type already.
const ComponentRegistry& TestRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.Register<Marker>();
        return r;
    }();
    return registry;
}

// Two top-level objects; Town is turned, scaled and moved, and holds an inactive branch.
constexpr const char* kScene = R"({"objects": [
  {"name": "Town", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "Marker", "weight": 3, "target": "./Slots/Farm", "others": ["Town/Slots/Farm"]}],
   "children": [
     {"name": "Slots", "children": [
       {"name": "Farm", "layer": "Building", "position": [1, 0, 0],
        "components": [{"type": "Marker", "target": "../Mill"}, {"type": "BoxCollider", "size": [4, 2, 4]}]},
       {"name": "Mill", "active": false, "position": [0, 0, 1],
        "children": [{"name": "Wheel", "components": [{"type": "Marker"}]}]}
     ]}
   ]},
  {"name": "Sky", "components": [{"type": "Marker", "target": "Town"}]}
]})";

class SceneTest : public ::testing::Test {
  protected:
    // Each test gets its own resources, so it can add or replace scenes without affecting the
    // others. TearDown uninstalls them because the installed pointer is global.
    void SetUp() override {
        resources = std::make_shared<MemoryResources>();
        resources->Set("Scenes/test", kScene);
        Resources::Install(resources);
    }
    void TearDown() override { Resources::Install(nullptr); }

    // Runs all the steps in one go and hands the scene to the caller; the loader ends with this
    // function. Names are given without the "Scenes/" prefix under which the text is stored.
    std::unique_ptr<Scene> Load(const std::string& name = "test") {
        SceneLoader loader(name, TestRegistry());
        loader.Finish();
        return loader.TakeScene();
    }

    std::shared_ptr<MemoryResources> resources;
};

// The rotations go through rounded arithmetic, so a quarter turn may leave a tiny remainder where
// the exact answer is 0.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST_F(SceneTest, LoadsInPolledStepsAndBuildsTheTreeInOrder) {
    SceneLoader loader("test", TestRegistry());
    // The value before the first step is recorded too, so four steps give five entries. Quarters
    // are exact in binary, which allows the plain equality below.
    std::vector<float> progress{loader.Progress()};
    while (!loader.IsDone()) {
        loader.Step();
        progress.push_back(loader.Progress());
    }
    // Reading, the two top-level objects, then resolving.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    const auto scene = loader.TakeScene();
    ASSERT_EQ(scene->RootCount(), 2u);
    EXPECT_EQ(scene->Root(1).Name(), "Sky");
    SceneObject* slots = scene->Find("Town/Slots");
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->ChildCount(), 2u);
    EXPECT_EQ(slots->Child(0).Name(), "Farm");
    EXPECT_EQ(slots->Child(0).layer, "Building");
    EXPECT_EQ(slots->Child(1).layer, "Default");
    // Mill is inactive, yet its children are built like the others; the flag affects only whether
    // they count as active.
    EXPECT_EQ(slots->Child(1).Child(0).Path(), "Town/Slots/Mill/Wheel");
    for (Marker* marker : scene->FindComponents<Marker>()) EXPECT_TRUE(marker->loaded);
}

TEST_F(SceneTest, WorldPositionsApplyScaleThenRotationThenTranslationUpTheChain) {
    // Slots has no transform of its own. Farm's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0,
    // -2) and moved to (10, 0, -2).
    const auto scene = Load();
    // Town: scale 2, a quarter turn about y (+x turns to -z), then moved by (10, 0, 0).
    ExpectNear(scene->Find("Town/Slots/Farm")->WorldPosition(), {10, 0, -2});
    // Mill's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0).
    ExpectNear(scene->Find("Town/Slots/Mill")->WorldPosition(), {12, 0, 0});
    ExpectNear(scene->Find("Town")->TransformPoint({0, 1, 0}), {10, 2, 0});

    struct Case {
        Vector3 rotation, point, expected;
    };
    // The last two rows fix the order of the turns. For {90, 0, 90}, z takes x to y and then x
    // takes y to z; the other way round the result would be (0, 1, 0). For {0, 90, 90}, starting
    // with y would give (0, 0, -1).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // about z: x towards y
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // about x: y towards z
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // about y: z towards x
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first, then x
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z first, then y leaves the result alone
    };
    for (const Case& c : cases) {
        Scene turned("turned", TestRegistry());
        SceneObject& o = turned.AddRoot("O");
        o.localRotation = c.rotation;
        ExpectNear(o.TransformPoint(c.point), c.expected);
    }
}

TEST_F(SceneTest, FindsByPathAndNameAndResolvesAbsoluteAndRelativeReferences) {
    const auto scene = Load();
    EXPECT_EQ(scene->Find("Town/Slots/Nowhere"), nullptr);
    EXPECT_EQ(scene->Find("Slots"), nullptr);  // paths start at the top
    // A search by name looks at all depths and also inside inactive branches.
    EXPECT_EQ(scene->FindByName("Wheel"), scene->Find("Town/Slots/Mill/Wheel"));
    // On an object, the path starts at its children and leaves out its own name.
    EXPECT_EQ(scene->Find("Town")->Find("Slots/Mill"), scene->Find("Town/Slots/Mill"));

    SceneObject* farm = scene->Find("Town/Slots/Farm");
    const Marker* town = scene->Find("Town")->GetComponent<Marker>();
    EXPECT_EQ(town->weight, 3);
    // Written as "./Slots/Farm", which starts at the object that holds the component, here Town.
    EXPECT_EQ(town->target.Get(), farm);
    ASSERT_EQ(town->others.size(), 1u);
    EXPECT_EQ(town->others[0].Get(), farm->GetComponent<Marker>());
    // Written as "../Mill": from Farm up to its parent Slots, then down to Mill. Without a leading
    // dot, as in Sky's "Town", the path starts at the top of the scene.
    EXPECT_EQ(farm->GetComponent<Marker>()->target.Get(), scene->Find("Town/Slots/Mill"));
    EXPECT_EQ(scene->Find("Sky")->GetComponent<Marker>()->target.Get(), scene->Find("Town"));
}

TEST_F(SceneTest, ActiveFlagsAndComponentsByType) {
    const auto scene = Load();
    SceneObject* mill = scene->Find("Town/Slots/Mill");
    SceneObject* wheel = scene->Find("Town/Slots/Mill/Wheel");
    // ActiveSelf is the object's own flag, while ActiveInHierarchy also needs each ancestor to be
    // active. Wheel is therefore on by itself but off through Mill.
    EXPECT_FALSE(mill->ActiveSelf());
    EXPECT_TRUE(wheel->ActiveSelf());
    EXPECT_FALSE(wheel->ActiveInHierarchy());
    mill->SetActive(true);
    EXPECT_TRUE(wheel->ActiveInHierarchy());
    scene->Find("Town")->SetActive(false);
    EXPECT_FALSE(wheel->ActiveInHierarchy());
    scene->Find("Town")->SetActive(true);
    // Back to the state in the scene text, because the counts below rely on Mill being inactive.
    mill->SetActive(false);

    SceneObject* farm = scene->Find("Town/Slots/Farm");
    ASSERT_NE(farm->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(Vector3(farm->GetComponent<BoxCollider>()->size), (Vector3{4, 2, 4}));
    EXPECT_EQ(scene->Find("Sky")->GetComponent<BoxCollider>(), nullptr);
    // The object itself is included: Town, Farm and Wheel make three. Passing false leaves out
    // Wheel, which sits under the inactive Mill.
    EXPECT_EQ(scene->Find("Town")->GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(scene->Find("Town")->GetComponentsInChildren<Marker>(false).size(), 2u);  // not the wheel
    // Sky's marker is the fourth. The search over the whole scene includes inactive objects.
    EXPECT_EQ(scene->FindComponents<Marker>().size(), 4u);
    EXPECT_EQ(scene->FindComponent<BoxCollider>(), farm->GetComponent<BoxCollider>());
}

TEST_F(SceneTest, BadScenesFailWithTheObjectPathNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages give the resource, then the object's path, then the component and field, so the
    // author of a scene can find the spot. The misspelt "wieght" and "positon" are intended:
    // scenes refuse unknown fields, whereas FromJsonText ignores them. A repeated name is allowed
    // among siblings until a reference has to choose between them.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Lamp"}]}]}]})",
         "Scenes/bad: A/B: unknown component type 'Lamp'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Marker", "weight": "heavy"}]}]})",
         "Scenes/bad: A: Marker.weight: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Marker", "wieght": 2}]}]})",
         "Scenes/bad: A: Marker.wieght: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Marker", "target": "A/Gone"}]}]})",
         "Scenes/bad: A: Marker.target: 'A/Gone' names no object"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}],
            "components": [{"type": "Marker", "others": ["./B"]}]}]})",
         "Scenes/bad: A: Marker.others[0]: './B' has no Marker component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Marker", "others": [null]}]}]})",
         "Scenes/bad: A: Marker.others[0]: an object path is required"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Marker", "target": "../X"}]}]})",
         "Scenes/bad: A: Marker.target: '../X' goes above the scene's top objects"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}],
            "components": [{"type": "Marker", "target": "./B"}]}]})",
         "Scenes/bad: A: Marker.target: './B' is ambiguous"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "positon": [0, 0, 0]}]}]})",
         "Scenes/bad: A/B: positon: unknown field"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": [1, 2]}]}]})",
         "Scenes/bad: A/B.scale: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
         "Scenes/bad: A: an object without a name"},
        {R"({"objects": [{"name": "A/B"}]})", "'A/B' is not a usable object name"},
        {R"({"objects": [{"name": "A"}], "extra": 1})", "Scenes/bad: extra: unknown field"},
        {R"({"objects": [)", "Scenes/bad"},
    };
    for (const Case& c : cases) {
        // Replaces the previous case's text under the same name, so each round needs a new loader.
        resources->Set("Scenes/bad", c.text);
        SceneLoader loader("bad", TestRegistry());
        try {
            loader.Finish();
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
        EXPECT_THROW(loader.Step(), SceneError);  // a failed load stays failed
        EXPECT_FALSE(loader.IsDone());
    }
    // Creating a loader for a scene that does not exist succeeds; the error comes with the first
    // step, which does the reading.
    SceneLoader missing("nowhere", TestRegistry());
    EXPECT_THROW(missing.Step(), SceneError);
}

TEST_F(SceneTest, ManagerLoadsAlongsideOpenScenesAndUnloads) {
    resources->Set("Scenes/other", R"({"objects": [{"name": "Only"}]})");
    SceneManager scenes(TestRegistry());
    scenes.Load("test");
    SceneLoader& loader = scenes.LoadAsync("other");
    // Compares addresses: a second request must join the load in progress, not start another.
    EXPECT_EQ(&scenes.LoadAsync("other"), &loader);  // one load per name
    EXPECT_TRUE(scenes.IsLoading("other"));
    while (!scenes.IsLoaded("other")) scenes.Step();
    EXPECT_TRUE(scenes.IsLoaded("test"));
    EXPECT_NE(scenes.Get("other")->Find("Only"), nullptr);
    scenes.Unload("test");
    EXPECT_EQ(scenes.Get("test"), nullptr);
    EXPECT_TRUE(scenes.IsLoaded("other"));
}

TEST_F(SceneTest, TemplatesInstantiateUnderAParentAndScenesWriteBackTheirOwnForm) {
    // The target ".." is the parent of the template's top object, so it has a meaning only once
    // the template has been placed under something, here Farm.
    resources->Set(
        "Templates/Lamp",
        R"({"name": "Lamp", "position": [0, 1, 0], "components": [{"type": "Marker", "target": ".."}]})");
    auto scene = Load();
    SceneObject& farm = *scene->Find("Town/Slots/Farm");
    SceneObject& lamp = scene->Instantiate("Templates/Lamp", &farm);
    EXPECT_EQ(lamp.Path(), "Town/Slots/Farm/Lamp");
    EXPECT_EQ(lamp.GetComponent<Marker>()->target.Get(), &farm);
    // The hook runs for instantiated objects as it does for those loaded with the scene.
    EXPECT_TRUE(lamp.GetComponent<Marker>()->loaded);
    EXPECT_THROW(scene->Instantiate("Templates/None", nullptr), SceneError);

    // What a scene writes reads back to the same text.
    const std::string written = scene->ToJson().dump();
    resources->Set("Scenes/copy", written);
    EXPECT_EQ(Load("copy")->ToJson().dump(), written);
}

}  // namespace
}  // namespace thornvale
