#pragma once
// The view of the first town: one slot view per building slot of the scene (the same list, in the same
// order, that the slots were exported from) with the waiters of its building, one unit view per unit of
// the town matched by id, a marker
// per fighting area and the short-lived merge effects; it turns the town's events (a unit leaving, an
// enemy turning foe, the game lost, a sale at the market) into notices and effects. Every handler it
// attaches to the town goes with the view, so a map switch never calls into a destroyed view.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Event.h"
#include "shell/BuildingSlotView.h"
#include "shell/PopupOpener.h"
#include "shell/UnitView.h"
#include "shell/Waiter.h"

namespace thornvale {

class Money;
class TownData;
class TownManager;

// What the town's events show, handed down by the UI above the views. An unset hook shows nothing; an
// unset text lookup shows the keys.
struct TownEventHooks {
    NamedPopupOpener openPopup;
    TextLookup text;
    std::function<void(const std::string& soundPath)> playSound;
    // A rising money text at a world point.
    std::function<void(const Money& money, Vector3 position)> moneyUp;
    // Moves the map camera onto a world point (a tapped slot).
    std::function<void(Vector3 point)> focusCamera;
};

// The sound played when one of the player's units leaves the town.
inline constexpr const char* kUnitLeaveSound = "Sounds/unit_leave";

class TownView {
  public:
    struct FightMarker {
        Vector3 position;
        Vector3 direction;
    };
    struct MergeEffect {
        Vector3 position;
        float timeLeft = 2;
    };

    explicit TownView(const TownManager& authored, TownEventHooks hooks = {});
    TownView(const TownView&) = delete;
    TownView& operator=(const TownView&) = delete;

    // Binds the town: slot views, unit views, fighting-area markers and the town's handlers.
    void SetData(std::shared_ptr<TownData> town);
    const std::shared_ptr<TownData>& Data() const { return data_; }

    // One frame: unit views follow the town's units by id, then place themselves; views of removed
    // units go.
    void Update(DateTime now, float dt);

    const std::vector<std::unique_ptr<BuildingSlotView>>& Slots() const { return slots_; }
    BuildingSlotView* GetBuildingBySlot(int slot) const;
    // The unlock button of a locked slot follows the town's locked list again (the tutorial changed it).
    void RefreshSlotButton(int slot);
    const std::map<int, std::unique_ptr<UnitView>>& Units() const { return units_; }
    UnitView* GetUnitById(int id) const;
    // The market's slot view, or null.
    BuildingSlotView* Market() const;
    // The waiters of every building, in slot order and then in the order of their paths.
    const std::vector<Waiter>& Waiters() const { return waiters_; }
    const std::map<int, FightMarker>& FightingAreas() const { return fightingAreas_; }
    const std::vector<MergeEffect>& MergeEffects() const { return merges_; }

    // The town controls of the scene. Unlocking a town appends one to the current map; the first handler
    // then lets the shell show an interstitial (its cooldown decides) and opens the new town's upgrade
    // panel.
    void OnWorkshopUnlock(DateTime now);
    void OnWorkshopUnlockNotShowUpgrade(DateTime now);
    // Set by the session: the shell's interstitial check, and the upgrade panel for a slot index.
    std::function<void()> checkAndShowAds;
    std::function<void(int index)> showUpgradePanel;

  private:
    void InitUnits();
    void AddUnitView(const std::shared_ptr<UnitData>& unit);
    void OnBuildingUnlocked(int slot);
    void OnUnitRemoved(const std::shared_ptr<UnitData>& unit, UnitData::LeaveTownReason reason);
    void OnEnemyFoeLevelChanged(int townId);
    void OnGameLosed();
    void OnProductSold(const Money& money);
    std::string Text(const std::string& key) const;
    void OpenPopup(const std::string& className, std::vector<std::any> args) const;
    void OpenSlotPopup(const PopupRequest& request) const;

    const TownManager& authored_;
    TownEventHooks hooks_;
    std::shared_ptr<TownData> data_;
    // Slot views go after the unit views that point at them (members are destroyed in reverse order).
    std::vector<std::unique_ptr<BuildingSlotView>> slots_;
    std::map<int, std::unique_ptr<UnitView>> units_;
    std::vector<Waiter> waiters_;
    std::map<int, FightMarker> fightingAreas_;
    std::vector<MergeEffect> merges_;
    Subscription unitAdded_;
    Subscription buildingUnlocked_;
    Subscription buildingStartBuild_;
    Subscription areaCreated_;
    Subscription areaRemoved_;
    Subscription unitRemoved_;
    Subscription foeStatusChanged_;
    Subscription gameLosed_;
    Subscription productSold_;
};

}  // namespace thornvale
