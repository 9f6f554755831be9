// The tutorial's step machine, headless: a fake screen stands for the hand, mask, message and the objects
// found by path, on a small town of the shipped configuration.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TownFixture.h"
#include "tutorial/TutorialManager.h"

namespace thornvale {
namespace {

using Step = TutorialConfig::TutorialStepConfig;

// A screen made of plain maps and recorded values. The test scripts what exists (objects, clicks,
// units, all keyed by path) and sets ready to play the part of a tap; the tutorial's calls leave
// their arguments in the public fields for the test to read. Nothing here changes objects on its
// own, so a popup opens or closes only when the test or one of its click handlers says so.
class FakeTutorialView : public TutorialView {
  public:
    // An unknown path gives a default ObjectLook, the answer for an object that is not on screen.
    ObjectLook Look(const std::string& path) override {
        const auto it = objects.find(path);
        return it == objects.end() ? ObjectLook{} : it->second;
    }
    // Only a focus that found its object is recorded, so the size of focused counts successful
    // moves and zooms stays in step with it.
    bool FocusCamera(const std::string& path, float zoom) override {
        if (!objects.contains(path)) return false;
        focused.push_back(path);
        zooms.push_back(zoom);
        return true;
    }
    void SetCameraTouch(bool on) override { cameraTouch = on; }
    // An unknown path resets both fields, so an empty placedAt with a zero offset stands for the
    // origin.
    bool PlaceAt(const std::string& path, Vector2 offset) override {
        placedAt = objects.contains(path) ? path : "";
        placeOffset = placedAt.empty() ? Vector2{} : offset;
        return !placedAt.empty();
    }
    // The offset and order are kept even when the hand is hidden; a test reads the order of a step
    // that shows no hand.
    void ShowHand(bool shown, Vector2 offset, int order) override {
        handShown = shown;
        handOffset = offset;
        handOrder = order;
    }
    void ShowMask(bool shown, float scale) override {
        maskShown = shown;
        maskScale = scale;
    }
    void SetHole(Vector2 size) override { hole = size; }
    bool MessageOpen() override { return messageOpen; }
    // Clearing ready makes each message need its own tap: one given to the previous message cannot
    // pass the new step.
    void ShowMessage(const std::string& text, const std::string&, bool next) override {
        messageOpen = true;
        message = text;
        tapToNext = next;
        ready = false;
        ++shownMessages;
    }
    void CloseMessage() override { messageOpen = false; }
    bool MessageReady() override { return ready; }
    void SetMessageReady() override { ready = true; }
    // Only counts the call. Entries in objects stay as they are, so a popup the test has shown
    // remains visible.
    void DismissOtherPopups() override { ++dismissals; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void StopSound() override {}
    void RefreshSlotButton(int slot) override { refreshedSlots.push_back(slot); }
    void SetSortingUnits(int a, int b) override { sorting = {a, b}; }
    // Runs the handler the test bound to the path; false means nothing there could be tapped.
    bool Click(const std::string& path) override {
        const auto it = clicks.find(path);
        if (it == clicks.end()) return false;
        it->second();
        return true;
    }
    // 0 stands for no unit at this path.
    int UnitAt(const std::string& path) override {
        const auto it = units.find(path);
        return it == units.end() ? 0 : it->second;
    }
    // Leaves the screen as free play needs it: message, hand and mask gone, and the camera back
    // with the player.
    void Finish() override {
        finished = true;
        messageOpen = false;
        handShown = maskShown = false;
        cameraTouch = true;
    }

    // Replaces the whole entry, so a button or closing flag set earlier on this path is lost.
    void Show(const std::string& path, bool active = true) {
        objects[path] = {true, active, false, false, false};
    }
    // The object is always active here; a test that needs an inactive button changes the entry
    // afterwards.
    void ShowButton(const std::string& path, bool enabled) {
        objects[path] = {true, true, false, true, enabled};
    }

    // These three maps are the test's input; the fields after them are mostly what the tutorial
    // did to the screen.
    std::map<std::string, ObjectLook> objects;
    std::map<std::string, std::function<void()>> clicks;
    std::map<std::string, int> units;
    std::vector<std::string> focused, sounds;
    std::vector<float> zooms;
    std::vector<int> refreshedSlots;
    std::vector<int> sorting;
    std::string placedAt, message;
    Vector2 placeOffset, handOffset, hole;
    float maskScale = 0;
    int handOrder = 0, shownMessages = 0, dismissals = 0;
    bool cameraTouch = true, handShown = false, maskShown = false, messageOpen = false, tapToNext = false,
         ready = false, finished = false;
};

// With no condition of its own, such a step passes on the player's tap.
Step TextStep(std::string text) {
    Step step;
    step.text = std::move(text);
    return step;
}

// Passes as soon as it has started, once its start actions have run.
Step DoneStep() {
    Step step;
    step.done = true;
    return step;
}

// A town with an extra camp, a configuration and the fake view. A test builds its steps, hands
// them to Start and moves time with Frames. Progress is kept in GameData::Instance and not in the
// driver, so calling Start again behaves like a new session over the same profile, while the view
// keeps what earlier sessions left in it.
class TutorialMachine : public TownFixture {
  protected:
    // The slot SetUp adds and builds on; the raider test relies on its building belonging to town
    // 2.
    static constexpr int kCamp = 6;

    void SetUp() override {
        TownFixture::SetUp();
        // The slot has to exist before Build can use it.
        AddSlot("CombatantSpawner", {20, 0, 20}, false, 2);
        Build(kCamp);
        config = std::make_shared<TutorialConfig>();
        // The zoom for steps that set no camSize; the camera test expects this 5 back.
        config->camSize = 5;
    }

    // A driver over `steps`, started where the profile stands, as the map load starts it.
    TutorialManager& Start(std::vector<Step> steps) {
        config->steps = std::move(steps);
        driver = std::make_unique<TutorialManager>(config, view);
        // Start actions run inside this call, and steps that are already done pass in it too, so a
        // test can check their effects before any frame.
        driver->SetTutorialIndex(GameData::Instance->tutorial);
        return *driver;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the driver runs, so a time the driver takes from it during
            // the frame equals GameData::Now() afterwards.
            clock.Advance(TimeSpan::FromSeconds(dt));
            driver->Frame(dt);
        }
    }
    int Tutorial() const { return GameData::Instance->tutorial; }
    // Counts units of every town, leaving out empty entries and those that have left.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& unit : town->units)
            if (unit && unit->name == name && !unit->IsLeavedTown()) ++n;
        return n;
    }

    std::shared_ptr<TutorialConfig> config;
    FakeTutorialView view;
    // Declared last so that it is destroyed first, while the view it was given is still alive.
    std::unique_ptr<TutorialManager> driver;
};

TEST_F(TutorialMachine, ATextStepWaitsForTheTapAndATextWithAConditionShowsNoNextMarker) {
    Step shown = TextStep("Open the farm.");
    shown.ui = std::make_shared<TutorialConfig::UICondition>();
    shown.ui->path = "Popups/PopupBuildBuilding";
    shown.ui->enabled = true;
    // Step 0 waits for a tap, step 1 for the popup, and step 2 passes by itself.
    Start({TextStep("Welcome!"), shown, DoneStep()});

    EXPECT_TRUE(view.tapToNext);
    EXPECT_EQ(view.message, "Welcome!");
    EXPECT_GE(view.dismissals, 1);  // other popups go while the message shows
    // 100 frames of 0.05 s, about five seconds without a tap.
    Frames(100);
    EXPECT_EQ(Tutorial(), 0);  // waits for the player, however long
    view.ready = true;
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);
    EXPECT_EQ(view.message, "Open the farm.");
    EXPECT_FALSE(view.tapToNext);

    view.ready = true;  // a tap does not pass a step that waits for an object
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);
    view.Show("Popups/PopupBuildBuilding", false);
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);  // present but hidden
    view.objects["Popups/PopupBuildBuilding"].active = true;
    view.objects["Popups/PopupBuildBuilding"].closingPopup = true;
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);  // a popup on its way out does not count
    view.objects["Popups/PopupBuildBuilding"].closingPopup = false;
    Frames(1);
    EXPECT_TRUE(driver->Finished());  // the last step was done at once
    // A finished tutorial stands one past its last index: three steps, so 3.
    EXPECT_EQ(Tutorial(), 3);
    EXPECT_TRUE(view.finished);
    EXPECT_FALSE(view.messageOpen);
}

TEST_F(TutorialMachine, ConditionsOnHiddenObjectsButtonsAndDuration) {
    Step hidden;
    hidden.ui = std::make_shared<TutorialConfig::UICondition>();
    hidden.ui->path = "Popups/PopupInfo";  // enabled false: waits for it to go
    Step enabled;
    enabled.button = std::make_shared<TutorialConfig::ButtonCondition>();
    enabled.button->path = "Hud/BtnQuests";
    enabled.button->isEnabled = true;
    Step disabled;
    disabled.button = std::make_shared<TutorialConfig::ButtonCondition>();
    // isEnabled stays false, so this step waits for the button to be disabled.
    disabled.button->path = "Hud/BtnQuests";
    Step timed;
    timed.duration = 1.0f;
    view.Show("Popups/PopupInfo");
    view.Show("Hud/BtnQuests");  // no button on it yet
    Start({hidden, enabled, disabled, timed, DoneStep()});

    Frames(1);
    EXPECT_EQ(Tutorial(), 0);
    view.objects["Popups/PopupInfo"].active = false;
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);
    Frames(1);
    EXPECT_EQ(Tutorial(), 1);  // an object without a button never counts
    // One state serves both button steps: being inactive satisfies the step that wants it enabled,
    // and buttonEnabled false the one that wants it disabled.
    view.ShowButton("Hud/BtnQuests", false);
    view.objects["Hud/BtnQuests"].active = false;  // inactive counts as enabled
    Frames(1);
    EXPECT_EQ(Tutorial(), 3);  // and the disabled button passes the next step in the same frame
    // The timer starts from zero with the timed step; the frame that reached it adds nothing.
    EXPECT_EQ(driver->duration, 0);
    // 3 x 0.25 = 0.75 s is short of the 1 s duration and the fourth frame reaches it exactly.
    // Quarters have no rounding error in a float, so the limit itself is tested.
    Frames(3, 0.25f);
    EXPECT_EQ(Tutorial(), 3);
    Frames(1, 0.25f);
    EXPECT_TRUE(driver->Finished());
}

TEST_F(TutorialMachine, ADataConditionComparesTheTownValueAtItsPath) {
    Step units;
    units.dataCondition = std::make_shared<TutorialConfig::FactoryCondition>();
    // The path is walked from the town: its units, then their number.
    units.dataCondition->field = "units/Count";
    units.dataCondition->value = 3;
    // 1 asks for strictly more than value, so a count of 3 does not pass and 4 does.
    units.dataCondition->compair = 1;
    Start({units, DoneStep()});
    for (const char* name : {"Farmer", "Farmer", "Farmer"}) PlaceUnit(name, kHome);
    Frames(1);
    EXPECT_EQ(Tutorial(), 0);  // 3 is not more than 3
    PlaceUnit("Farmer", kHome);
    Frames(1);
    EXPECT_EQ(Tutorial(), 2);
}

// The comparison is static and needs no town, hence no fixture. It answers -1, 0 or 1, like a
// three-way compare.
TEST(TutorialCompare, ComparesNothingNumbersTextMoneyAndEnumerations) {
    struct Case {
        // nullopt is a path that led to nothing. It counts as 0, and so does a JSON null, which is
        // why null is greater than -2.
        std::optional<Json> a;
        int b;
        int expected;
    };
    // Money is value times 1000 for each step of c: 1.5 with c 1 is 1500, above 1000, while 999
    // with c 0 stays 999, below it. 2.5 against 2 shows that fractions are not cut off, and the
    // largest unsigned value must not wrap to a negative number.
    const std::vector<Case> cases = {
        {std::nullopt, 0, 0},
        {Json(), -2, 1},
        {Json(4), 3, 1},
        {Json(3), 3, 0},
        {Json(-7), 3, -1},
        {Json(2.5), 2, 1},
        {Json("12"), 12, 0},
        {Json("12"), 13, -1},
        {Json("twelve"), 1, -1},                    // not a whole number: counts as 0
        {Json{{"value", 1.5}, {"c", 1}}, 1000, 1},  // 1.5k
        {Json{{"value", 1.0}, {"c", 1}}, 1000, 0},
        {Json{{"value", 999.0}, {"c", 0}}, 1000, -1},
        {Json(true), 1, 0},
        {Json(std::numeric_limits<std::uint64_t>::max()), 5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialManager::CompareObjects(c.a, c.b), c.expected)
            << (c.a ? c.a->dump() : "none") << " vs " << c.b;
}

TEST_F(TutorialMachine, DoneStepsRunTheirStartActionsAndPassInOneFrame) {
    Step lockDay = DoneStep();
    lockDay.lockDay = true;
    lockDay.lockBuildings = {kMarket, kTavern};
    lockDay.sound = "tutorial_step";
    Step unlock = DoneStep();
    unlock.unlockBuildings = {kTavern};
    unlock.lockBuildings = {kMarket};  // already locked: no second entry
    Step wait = TextStep("Now wait.");
    // No frame runs in this test: both done steps pass inside Start, which stops at the first step
    // that has to wait.
    Start({lockDay, unlock, wait});

    EXPECT_EQ(Tutorial(), 2);
    EXPECT_EQ(GameData::Instance->tutorialMax, 2);
    EXPECT_TRUE(map->lockDay);
    EXPECT_EQ(town->lockingBuildings, std::vector<int>{kMarket});
    // The first step refreshes both slots it locks, the second only the tavern it unlocks; the
    // market was already locked and gets no second refresh.
    EXPECT_EQ(view.refreshedSlots, (std::vector<int>{kMarket, kTavern, kTavern}));
    EXPECT_EQ(view.sounds, std::vector<std::string>{"tutorial_step"});
    EXPECT_EQ(view.message, "Now wait.");
    // The lock is more than a look on the screen: the town itself refuses the building.
    const auto refusal = town->CanUnlockBuilding(kMarket);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, Refusal::Code::RequirementNotMet);
}

TEST_F(TutorialMachine, HandMaskBlockersAndCameraFollowTheStep) {
    Step pointed;
    pointed.target = "Map/Town/Buildings/Farm";
    pointed.camSize = 3;
    // The step's offset goes to PlaceAt and the hand's own offset to ShowHand. The two differ so
    // that a mix-up would show.
    pointed.offset = {4, -2};
    pointed.boxSize = {2, 1};
    pointed.hand = std::make_shared<TutorialConfig::HandConfig>();
    pointed.hand->target = "Map/Town/Buildings/Farm";
    pointed.hand->offset = {10, 20};
    pointed.hand->showMask = true;
    pointed.duration = 1;
    Step plain;
    plain.target = "Map/Town/Buildings/Market";  // not there yet
    plain.handOrder = 7;
    plain.duration = 1;
    view.Show("Map/Town/Buildings/Farm");
    Start({pointed, plain, DoneStep()});

    EXPECT_TRUE(view.handShown);
    EXPECT_EQ(view.handOrder, 1000);  // 0 means 1000
    EXPECT_EQ(view.handOffset, (Vector2{10, 20}));
    EXPECT_TRUE(view.maskShown);
    EXPECT_FLOAT_EQ(view.maskScale, 0.4f);
    EXPECT_EQ(view.hole, (Vector2{2, 1}));
    EXPECT_FALSE(view.cameraTouch);  // no dragging the map under a mask
    EXPECT_EQ(view.placedAt, "Map/Town/Buildings/Farm");
    EXPECT_EQ(view.placeOffset, (Vector2{4, -2}));
    ASSERT_FALSE(view.zooms.empty());
    EXPECT_EQ(view.zooms.back(), 3);
    // Taken after Start, which may already have focused the camera, so only the frames that follow
    // are counted.
    const std::size_t focusedBefore = view.focused.size();
    Frames(2);
    EXPECT_EQ(view.focused.size(), focusedBefore + 2);  // kept on a moving target every frame

    // With the two frames above this makes 21 x 0.05 = 1.05 s. The spare frame is there because
    // 0.05 is not exact in a float and 20 frames could end just short of 1 s.
    Frames(19);
    EXPECT_EQ(Tutorial(), 1);
    EXPECT_FALSE(view.handShown);
    EXPECT_FALSE(view.maskShown);
    EXPECT_TRUE(view.cameraTouch);
    EXPECT_EQ(view.handOrder, 7);
    EXPECT_EQ(view.placedAt, "");  // no hand target: the origin
    const std::size_t before = view.focused.size();
    Frames(2);
    EXPECT_EQ(view.focused.size(), before);  // a target that is not found moves nothing
    // The second step is still running: it has used only a few frames of its 1 s.
    view.Show("Map/Town/Buildings/Market");
    Frames(1);
    ASSERT_EQ(view.focused.size(), before + 1);  // looked up again and found
    EXPECT_EQ(view.focused.back(), "Map/Town/Buildings/Market");
    EXPECT_EQ(view.zooms.back(), 5);  // the default zoom
}

// Steps 2 and 3 are sub-steps of step 1. The first session stops at 3, and the next one has to go
// back to 1, because a sub-step's start depends on what its enclosing step set up. Going back must
// not pay the reward or count the analytics again.
TEST_F(TutorialMachine, ARestartInsideSubStepsResumesAtTheEnclosingStepAndCountsAnalyticsAndRewardsOnce) {
    Step first = TextStep("One.");
    first.analytics = "tut_one";
    Step group = TextStep("Two.");
    group.lockDay = true;
    group.analytics = "tut_two";
    group.rewards = ResourceData{.gold = 40, .elixir = 20};
    Step sub1 = TextStep("Two, a.");
    sub1.subStep = true;
    Step sub2 = TextStep("Two, b.");
    sub2.subStep = true;
    // Both sessions get a copy of the same list, as Start takes its steps by value.
    const std::vector<Step> steps = {first, group, sub1, sub2, TextStep("Three.")};

    const ResourceData stock = town->resources;
    Start(steps);
    view.ready = true;
    Frames(1);
    EXPECT_EQ(town->resources.elixir, stock.elixir);  // paid when the step passes, not when it shows
    view.ready = true;
    Frames(1);
    EXPECT_EQ(GameData::Instance->tutorialEventIndex, 2);
    EXPECT_EQ(town->resources.gold, stock.gold + 40);
    EXPECT_EQ(town->resources.elixir, stock.elixir + 20);
    // Cleared just before the sub-step passes, so that only this passing could set it again.
    GameData::modified = false;
    view.ready = true;
    Frames(1);
    EXPECT_EQ(Tutorial(), 3);
    EXPECT_FALSE(GameData::modified);  // finishing a sub-step raises no save

    // Undone by hand, so a locked day after the restart can only come from the step's start
    // actions.
    map->lockDay = false;
    Start(steps);  // a new session
    EXPECT_EQ(Tutorial(), 1);
    // The index went back to 1, but the furthest step reached is still remembered as 3.
    EXPECT_EQ(GameData::Instance->tutorialMax, 3);
    EXPECT_EQ(view.message, "Two.");
    EXPECT_TRUE(map->lockDay);  // the resumed step's start actions run again
    view.ready = true;
    Frames(1);
    EXPECT_EQ(GameData::Instance->tutorialEventIndex, 2);  // a step passed before counts only once
    EXPECT_EQ(town->resources.elixir, stock.elixir + 20);  // and pays only once
}

TEST_F(TutorialMachine, AnAddedUnitKeepsItsBuildingsOwnerAndIsNotAddedAgainOnResume) {
    Step raid = TextStep("A raider!");
    raid.addUnit = std::make_shared<TutorialConfig::AddUnitConfig>();
    raid.addUnit->name = "Raider";
    raid.addUnit->level = 0;
    raid.addUnit->townId = 2;
    raid.addUnit->building = kCamp;
    // Sets both the current and the maximum health, as the checks on combat show.
    raid.addUnit->health = 40;
    const auto camp = town->GetBuildingBySlot(kCamp);
    const std::vector<Step> steps = {raid, DoneStep()};

    // Placed before the tutorial starts. If the step looked only for some raider in town, it would
    // add none and the count would stay at 1.
    const auto own = PlaceUnit("Raider", kCamp, 2);  // the camp's own raider is no reason to skip
    Start(steps);
    ASSERT_EQ(Count("Raider"), 2);
    // Takes the camp's own raider out of the count, so from here on 1 means the tutorial's raider
    // alone.
    own->GoOutMap(UnitData::LeaveTownReason::LostFight);
    const auto raider = town->GetUnitsByName("Raider", 2).back();
    EXPECT_EQ(raider->townId, 2);
    EXPECT_EQ(camp->townId, 2);  // the camp stays the enemy's
    EXPECT_TRUE(raider->locked);
    ASSERT_TRUE(raider->combat);
    EXPECT_EQ(raider->combat->health, 40);
    EXPECT_EQ(raider->combat->healthMax, 40);

    // The text step was never tapped and no frame has run, so the profile still stands at step 0
    // and each Start runs that step's start actions again.
    Start(steps);  // resumed with that raider still in town
    EXPECT_EQ(Count("Raider"), 1);
    raider->GoOutMap(UnitData::LeaveTownReason::LostFight);
    Start(steps);  // it left: the step brings a new one
    EXPECT_EQ(Count("Raider"), 1);
    // The count alone could not tell the old raider from a new one, so the objects are compared.
    EXPECT_NE(town->GetUnitsByName("Raider", 2).back(), raider);
}

TEST_F(TutorialMachine, UnitLocksAndFinishingAnAction) {
    const auto farmer = PlaceUnit("Farmer", kHome);
    const auto smith = PlaceUnit("Smith", kHome);
    // Both timers lie in the future. No frame moves the clock in this test, so a timer equal to
    // kStart means it is due now.
    farmer->nextUpdateDate = kStart + TimeSpan::FromSeconds(50);
    smith->nextUpdateDate = kStart + TimeSpan::FromSeconds(50);
    Step lock = DoneStep();
    lock.lockUnits = {"Farmer", "Smith"};
    Step release = TextStep("Go on.");
    release.unlockUnits = {"Smith"};
    // The lock step passes at once and the release step then waits for a tap, so both have run
    // their start actions by the time Start returns.
    Start({lock, release});
    EXPECT_TRUE(farmer->locked);
    EXPECT_FALSE(smith->locked);
    EXPECT_EQ(DateTime(farmer->nextUpdateDate), kStart);  // its timer restarts

    const auto later = PlaceUnit("Sawyer", kHome);
    later->nextUpdateDate = kStart + TimeSpan::FromSeconds(50);
    Step finish = TextStep("Done sawing.");
    finish.finishUnitAction = "Sawyer";
    // The profile stands at 1 after the first list. In a list of one step that is already the end,
    // and the step would not run.
    GameData::Instance->tutorial = 0;
    Start({finish});
    EXPECT_EQ(DateTime(later->nextUpdateDate), kStart);
}

// Auto play answers each kind of step in its own way: it reads the message, taps the hand's
// target, moves the day on, finishes the shown unit's action and cuts a wait short. Steps from
// autoFinishIndex on are left to the player.
TEST_F(TutorialMachine, AutoPlayPlaysEveryKindOfStepToTheEnd) {
    Step text = TextStep("Hello.");
    Step tap;
    tap.hand = std::make_shared<TutorialConfig::HandConfig>();
    tap.hand->target = "Map/Town/Buildings/Farm";
    tap.ui = std::make_shared<TutorialConfig::UICondition>();
    tap.ui->path = "Popups/PopupBuildBuilding";
    tap.ui->enabled = true;
    Step day;
    day.dataCondition = std::make_shared<TutorialConfig::FactoryCondition>();
    day.dataCondition->field = "day";
    day.dataCondition->value = 2;
    day.dataCondition->compair = 1;
    Step walk;
    walk.target = "Units/Farmer";
    walk.dataCondition = std::make_shared<TutorialConfig::FactoryCondition>();
    // units/0 is the farmer, the first unit placed. With compair left at its default, the step
    // waits for the status to equal Idle.
    walk.dataCondition->field = "units/0/status";
    walk.dataCondition->value = static_cast<int>(UnitData::Status::Idle);
    Step timed;
    timed.duration = 30;
    Step merge;
    merge.checkCanMerge = true;
    const auto farmer = PlaceUnit("Farmer", kHome);
    farmer->status = UnitData::Status::Working;
    farmer->nextUpdateDate = kStart + TimeSpan::FromSeconds(500);
    view.Show("Map/Town/Buildings/Farm");
    view.Show("Units/Farmer");
    // Links the object on screen to the unit's id, which auto play needs to find the unit whose
    // action it should finish.
    view.units["Units/Farmer"] = farmer->id;
    // The tap on the farm opens the popup that the same step waits for.
    view.clicks["Map/Town/Buildings/Farm"] = [&] { view.Show("Popups/PopupBuildBuilding"); };
    TutorialManager& tutorial = Start({text, tap, day, walk, timed, merge});
    tutorial.autoFinishIndex = 5;  // the merge is left to the player

    Frames(1, 0.1f);
    EXPECT_EQ(Tutorial(), 1);  // the message was read
    // Only 0.1 s after the last auto action. The later frames of 0.25 s are longer than the pause,
    // so each of them may act.
    Frames(1, 0.1f);
    EXPECT_EQ(Tutorial(), 1);  // one auto action at most every 0.15 s
    Frames(1, 0.25f);
    EXPECT_EQ(Tutorial(), 2);  // the hand's target was tapped and the popup opened
    Frames(1, 0.25f);
    // 3 is the smallest day that is more than 2.
    EXPECT_EQ(town->day, 3);
    EXPECT_EQ(Tutorial(), 3);
    Frames(1, 0.25f);
    EXPECT_EQ(DateTime(farmer->nextUpdateDate), GameData::Now());  // the shown unit's action is finished
    // Frames runs the driver but not the town, so the test itself makes the change that would
    // follow the finished action.
    farmer->status = UnitData::Status::Idle;
    Frames(1, 0.25f);
    EXPECT_EQ(Tutorial(), 4);
    // The step asks for 30 s, yet a single frame of 0.25 s is enough under auto play.
    Frames(1, 0.25f);
    EXPECT_EQ(Tutorial(), 5);
    // A full second, room for several auto actions if any were still allowed.
    Frames(20);
    EXPECT_EQ(Tutorial(), 5);  // beyond autoFinishIndex nothing plays itself

    // The merge step has been waiting for a pair that can merge; these two equal warriors are the
    // first.
    const auto w1 = PlaceUnit("Warrior", kHome);
    const auto w2 = PlaceUnit("Warrior", kHome);
    w1->InitCombatData(0);
    w2->InitCombatData(0);
    Frames(1);
    EXPECT_TRUE(tutorial.Finished());
    // The two warriors found for the merge are handed to the view for sorting.
    EXPECT_EQ(view.sorting.size(), 2u);
}

}  // namespace
}  // namespace thornvale
