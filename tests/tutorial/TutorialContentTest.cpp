// The shipped tutorial on the real first map, headless: a scripted player stands in for the screen and
// turns the taps the steps point at into the town's operations. It plays itself to the end, and a save
// taken in the middle of each kind of step resumes at that step and still plays to the end.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "shell/GameShell.h"
#include "shell/SceneMapHost.h"
#include "support/GameFixture.h"
#include "town/TownData.h"
#include "tutorial/TutorialConfig.h"
#include "tutorial/TutorialManager.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

const std::string kPopups = "GUIManager/Popups/";
const std::string kSlots = "Map/Town/Buildings/";
const std::string kRaider = "Map/Town/Units/Raider";  // the view of the newest raider in town

// Popups open by class name; a tap on a slot opens what the slot's state calls for, and the buttons the
// tutorial points at run the operation a player's tap would.
class ScriptedPlayer : public TutorialView {
  public:
    ObjectLook Look(const std::string& path) override {
        ObjectLook look;
        if (path.rfind(kSlots, 0) == 0) return {true, true, false, false, false};
        if (path == kRaider)
            return {NewestRaider() != nullptr, NewestRaider() != nullptr, false, false, false};
        if (path.rfind("GUIManager/Screens/Game/", 0) == 0) return {true, true, false, true, true};
        if (path.rfind(kPopups, 0) != 0) return look;
        const std::string rest = path.substr(kPopups.size());
        const std::string popup = rest.substr(0, rest.find('/'));
        if (!open.contains(popup)) return look;
        if (rest.find("BtnCancelMerge") != std::string::npos && !firstMerge) return look;
        const auto town = TownData::Current();
        const auto building = town ? town->GetBuildingBySlot(slot) : nullptr;
        if (rest.ends_with("/UpgradingBar") && !building) return look;  // shown once construction runs
        if (rest.ends_with("/HireProgressBar") && (!building || building->upgrades.empty())) return look;
        look.exists = look.active = true;
        look.hasButton = look.buttonEnabled = rest.find("/Btn") != std::string::npos;
        return look;
    }
    bool FocusCamera(const std::string& path, float) override { return Look(path).exists; }
    void SetCameraTouch(bool) override {}
    bool PlaceAt(const std::string& path, Vector2) override { return Look(path).exists; }
    void ShowHand(bool, Vector2, int) override {}
    void ShowMask(bool, float) override {}
    void SetHole(Vector2) override {}
    bool MessageOpen() override { return messageOpen; }
    void ShowMessage(const std::string& text, const std::string&, bool) override {
        messageOpen = true;
        messages.push_back(text);
        ready = false;
    }
    void CloseMessage() override { messageOpen = false; }
    bool MessageReady() override { return ready; }
    void SetMessageReady() override { ready = true; }
    void DismissOtherPopups() override { open.clear(); }
    void PlaySound(const std::string&) override {}
    void StopSound() override {}
    void RefreshSlotButton(int) override {}
    void SetSortingUnits(int a, int b) override { sorting = {a, b}; }
    int UnitAt(const std::string&) override { return 0; }
    void Finish() override { finished = true; }

    bool Click(const std::string& path) override {
        const auto town = TownData::Current();
        if (!town) return false;
        if (path.rfind(kSlots, 0) == 0) {
            slot = SlotIndex(path.substr(kSlots.size()));
            const auto building = town->GetBuildingBySlot(slot);
            open.insert(building && !building->IsInBuilding() && building->name == "Barracks"
                            ? "PopupHireUnits"
                            : "PopupBuildBuilding");
            return true;
        }
        if (path == kPopups + "PopupBuildBuilding/Background/BtnBuild") {
            refused += town->CanUnlockBuilding(slot).has_value();
            town->UnlockBuilding(slot, false);
        } else if (path == kPopups + "PopupHireUnits/Background/HireUnitGroup/BtnHire") {
            const auto barracks = town->GetBuildingBySlot(slot);
            const bool refusedHire = town->CanHireUnit("Warrior", 0, barracks).has_value();
            refused += refusedHire;
            hires += !refusedHire;
            town->HireUnit("Warrior", 0, barracks);
        } else if (path == kRaider) {
            enemy = NewestRaider();
            if (!enemy) return false;
            open.insert("PopupUnitInfo");
        } else if (path == kPopups + "PopupUnitInfo/Background/BtnAttack") {
            open.erase("PopupUnitInfo");
            open.insert("PopupUnitsManager");
        } else if (path.find("/Grid/0/BtnFight") != std::string::npos) {
            const auto warrior = Warrior(0);
            if (!warrior || !enemy || town->CanSetupFighting(*warrior, *enemy)) {
                ++refused;
                return false;
            }
            town->SetupFighting(warrior, enemy, true);
            ++fights;
            open.erase("PopupUnitsManager");
        } else if (path == "GUIManager/Screens/Game/Bottom/CombatBtn") {
            open.insert("PopupUnitsManager");
        } else if (path.find("/Grid/0/BtnMerge") != std::string::npos) {
            firstMerge = Warrior(0);
        } else if (path.find("/Grid/1/BtnMerge") != std::string::npos) {
            const auto second = Warrior(1);
            if (firstMerge && second && !town->CanMergeUnits(firstMerge, second)) {
                town->MergeUnits(firstMerge, second);
                ++merges;
                open.erase("PopupUnitsManager");  // the list closes after a merge
            }
        } else {
            return false;
        }
        return true;
    }

    static int SlotIndex(const std::string& name) {
        const auto& slots = ConfigsManager::buildingSlots;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i] && slots[i]->name == name) return static_cast<int>(i);
        return -1;
    }
    static std::shared_ptr<UnitData> NewestRaider() {
        const auto raiders = TownData::Current()->GetUnitsByName("Raider", 2);
        for (auto it = raiders.rbegin(); it != raiders.rend(); ++it)
            if (!(*it)->IsLeavedTown()) return *it;
        return nullptr;
    }
    static std::shared_ptr<UnitData> Warrior(std::size_t i) {
        const auto warriors = TownData::Current()->GetUnitsByName("Warrior", 0);
        return i < warriors.size() ? warriors[i] : nullptr;
    }

    std::set<std::string> open;
    std::vector<std::string> messages;
    std::vector<int> sorting;
    std::shared_ptr<UnitData> firstMerge, enemy;
    int slot = -1, refused = 0, hires = 0, merges = 0, fights = 0;
    bool messageOpen = false, ready = false, finished = false;
};

class TutorialContent : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        config = ConfigsManager::tutorial;
        ASSERT_TRUE(config);
        ASSERT_FALSE(config->steps.empty());
    }

    // A new session over what the store holds: the map load, then the driver at the saved step.
    void Open() {
        shell = std::make_unique<GameShell>(scenes, ShellPopups{});
        shell->InitFactory();
        for (int i = 0; i < 200 && shell->IsLoading(); ++i) Frame(1.0f / 30, false);
        ASSERT_FALSE(shell->IsLoading());
        view = std::make_unique<ScriptedPlayer>();
        driver = std::make_unique<TutorialManager>(config, *view);
        driver->autoFinishIndex = static_cast<int>(config->steps.size());
        driver->SetTutorialIndex(GameData::Instance->tutorial);
    }
    // The app goes away and comes back: both documents are written, every static is forgotten.
    void Restart() {
        ConfigsManager::OnApplicationPause();
        driver.reset();
        shell.reset();
        MapData::Records().Clear();
        MapData::current.reset();
        GameData::Instance.reset();
        Open();
    }
    void Frame(float dt, bool tutorial = true) {
        clock.Advance(TimeSpan::FromSeconds(dt));
        shell->Frame();
        if (tutorial && driver) driver->Frame(dt);
        shell->AfterFrame();
    }
    // Plays until the step `id` has started (or the end); answers whether it got there.
    bool PlayUntil(const std::string& id, int maxFrames = 20000) {
        const int target = id.empty() ? static_cast<int>(config->steps.size()) : config->GetIndex(id);
        for (int i = 0; i < maxFrames && !driver->Finished() && GameData::Instance->tutorial < target; ++i)
            Frame(0.5f);
        const bool there = driver->Finished() || GameData::Instance->tutorial >= target;
        if (!there) {
            const auto town = TownData::Current();
            ADD_FAILURE() << "stuck at " << config->steps[static_cast<std::size_t>(Step())].id << " with "
                          << town->GetValueByField("resources")->dump() << " after "
                          << (GameData::Now() - kStart).TotalMinutes() << " min";
            for (const auto& unit : town->units)
                if (unit && unit->townId == 0)
                    ADD_FAILURE() << unit->name << " status " << static_cast<int>(unit->status) << " locked "
                                  << unit->locked << " left " << unit->IsLeavedTown() << " stress "
                                  << unit->GetStressOverallLevel();
        }
        return there;
    }
    int Step() const { return GameData::Instance->tutorial; }
    static int CountLive(const std::string& name, int townId) {
        int n = 0;
        for (const auto& unit : TownData::Current()->GetUnitsByName(name, townId))
            if (!unit->IsLeavedTown()) ++n;
        return n;
    }

    std::shared_ptr<TutorialConfig> config;
    SceneMapHost scenes;
    std::unique_ptr<GameShell> shell;
    std::unique_ptr<ScriptedPlayer> view;
    std::unique_ptr<TutorialManager> driver;
};

TEST_F(TutorialContent, PlaysItselfFromTheFirstSlotTapToTheEnd) {
    Open();
    const DateTime began = GameData::Now();
    ASSERT_TRUE(PlayUntil(""));
    EXPECT_TRUE(driver->Finished());
    EXPECT_TRUE(view->finished);
    EXPECT_EQ(view->refused, 0);  // every tap the tutorial asked for was one the town could carry out
    EXPECT_EQ(view->hires, 2);    // the two warriors of the merge were hired, paid by the supplies
    EXPECT_EQ(view->merges, 1);
    EXPECT_EQ(view->sorting.size(), 2u);
    const auto town = TownData::Current();
    for (const char* building : {"Farm", "Barracks"})
        EXPECT_TRUE(town->GetBuildingByName(building, 0)) << building;
    EXPECT_GE(town->GetUnitMaxLevel("Warrior"), 1);  // the merge made a level-1 warrior
    EXPECT_FALSE(MapData::current->lockDay);
    // The first fight was fought: the raider the player sent the warrior against is hurt or gone.
    EXPECT_EQ(view->fights, 1);
    ASSERT_TRUE(view->enemy);
    EXPECT_TRUE(view->enemy->IsLeavedTown() || view->enemy->combat->health < view->enemy->combat->healthMax)
        << "raider health " << view->enemy->combat->health << " status "
        << static_cast<int>(view->enemy->status) << " area " << view->enemy->fightingAreaId << " locked "
        << view->enemy->locked;
    int tagged = 0;
    for (const auto& step : config->steps) tagged += !step.analytics.empty();
    EXPECT_EQ(GameData::Instance->tutorialEventIndex, tagged);
    // An idle first session: the waits for stock are minutes, not hours.
    EXPECT_LT((GameData::Now() - began).TotalMinutes(), 30);
}

// A save in the middle of each kind of step: a message, a wait for a popup, a wait for a town value
// (and a sub-step after one), a hire under way, the step after the supplies, the merge under way, an
// added unit and the fight under way.
TEST_F(TutorialContent, ASaveInTheMiddleOfEachKindOfStepResumesThereAndPlaysToTheEnd) {
    struct Case {
        std::string at;
        std::string resumesAt;
    };
    const std::vector<Case> cases = {
        {"welcome", "welcome"},
        {"tap_farm", "tap_farm"},
        {"farm_wait", "farm_wait"},
        {"farmer", "farm_wait"},
        {"training", "training"},
        {"tap_barracks_hire", "tap_barracks_hire"},
        {"open_warriors", "open_warriors"},
        {"merge_wait", "merge_wait"},
        {"tap_raider", "tap_raider"},
        {"fight", "fight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        TearDown();
        SetUp();
        Open();
        ASSERT_TRUE(PlayUntil(c.at));
        ASSERT_EQ(Step(), config->GetIndex(c.at));
        const int warriors = CountLive("Warrior", 0);
        const int raiders = CountLive("Raider", 2);
        const ResourceData stock = TownData::Current()->resources;
        Restart();
        // The resumed step starts again; one whose condition already holds passes at once.
        const auto& resumed = config->steps[static_cast<std::size_t>(config->GetIndex(c.resumesAt))];
        EXPECT_GE(Step(), config->GetIndex(c.resumesAt));
        EXPECT_LE(Step(), config->GetIndex(c.at));
        if (!resumed.text.empty()) {
            ASSERT_FALSE(view->messages.empty());
            EXPECT_EQ(view->messages.front(), resumed.text);
        }
        EXPECT_EQ(driver->Index(), Step());
        EXPECT_TRUE(MapData::current->lockDay);        // the day stays stopped through the tutorial
        EXPECT_EQ(CountLive("Warrior", 0), warriors);  // a resumed step adds no unit twice
        EXPECT_EQ(CountLive("Raider", 2), raiders);
        EXPECT_EQ(TownData::Current()->resources.elixir, stock.elixir);  // nor pays the supplies twice
        EXPECT_EQ(TownData::Current()->resources.gold, stock.gold);
        ASSERT_TRUE(PlayUntil(""));
        EXPECT_EQ(view->refused, 0);
    }
}

}  // namespace
}  // namespace thornvale
