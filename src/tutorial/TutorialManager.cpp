/*
 * Plays the steps one at a time, with the profile's step index deciding which. SetTutorialIndex
 * sets up a step's units, slots and screen and ends in UpdateTutorial, which tests the step,
 * raises the profile's index once it is done and calls SetTutorialIndex again for the new one.
 * Frame repeats that test as time passes, and does nothing while index_ is still -1. When the
 * profile's index reaches the number of steps, finished_ is set and these calls return at once.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "core/GameData.h"
#include "core/MapData.h"
#include "core/Money.h"
#include "platform/DebugLog.h"
#include "town/TownData.h"
#include "units/UnitData.h"

namespace thornvale {

TutorialManager* TutorialManager::instance = nullptr;

namespace {

constexpr float kAutoPlayInterval = 0.15f;
constexpr int kDefaultHandOrder = 1000;

int Sign(double d) {
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

int Compare(std::int64_t a, std::int64_t b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

}  // namespace

TutorialManager::TutorialManager(std::shared_ptr<const TutorialConfig> config, TutorialView& view)
    : config_(std::move(config)), view_(view) {
    // The newest driver takes over the pointer. The destructor clears it only while it still names
    // this one, so an older driver destroyed later leaves its successor in place.
    instance = this;
}

TutorialManager::~TutorialManager() {
    if (instance == this) instance = nullptr;
}

const TutorialConfig::TutorialStepConfig* TutorialManager::Step() const {
    if (!config_ || index_ < 0 || index_ >= static_cast<int>(config_->steps.size())) return nullptr;
    return &config_->steps[static_cast<std::size_t>(index_)];
}

float TutorialManager::Zoom(const TutorialConfig::TutorialStepConfig& step) const {
    return step.camSize > 0 ? step.camSize : config_->camSize;
}

void TutorialManager::SwitchOff() {
    finished_ = true;
    DebugLog::Log("tutorial: finished");
    view_.Finish();
}

void TutorialManager::SetTutorialIndex(int index) {
    const auto& profile = GameData::Instance;
    if (finished_ || !profile || !config_) return;
    const int count = static_cast<int>(config_->steps.size());
    // Tests the profile's index, not the argument: with 12 steps, a saved 12 ends the tutorial
    // here.
    if (profile->tutorial >= count) {
        SwitchOff();
        return;
    }
    if (!initialised_) {
        // A restart inside a group of sub-steps goes back to the step that opens the group.
        initialised_ = true;
        // With sub-steps at 5 and 6, a saved 6 goes back to 4, which then replaces both the
        // profile's index and the argument. A negative saved index counts as 0.
        int at = std::max(profile->tutorial, 0);
        while (at > 0 && config_->steps[static_cast<std::size_t>(at)].subStep) --at;
        profile->tutorial = at;
        index = at;
        if (at == 0) duration = 0;
    }
    if (index < 0 || index >= count) return;
    index_ = index;
    const auto& step = config_->steps[static_cast<std::size_t>(index)];
    DebugLog::Log("tutorial: step " + std::to_string(index) + " " + step.id);

    // Runs before the camera and hand are set, so a unit the step adds is in the town by the time
    // its target is looked up.
    RunStartActions(step);

    targetFound_ = !step.target.empty() && view_.FocusCamera(step.target, Zoom(step));

    const bool mask = step.hand && step.hand->showMask;
    handTargetFound_ = false;
    view_.ShowHand(step.hand != nullptr, step.hand ? step.hand->offset : Vector2{},
                   step.handOrder != 0 ? step.handOrder : kDefaultHandOrder);
    view_.ShowMask(mask, 0.2f * std::max(step.boxSize.x, step.boxSize.y));
    view_.SetHole(step.boxSize);

    if (!step.text.empty()) {
        view_.DismissOtherPopups();
        // The tap ends only a step without a data, UI, button or time condition, because
        // IsComplete tests those before it looks at the message.
        const bool tapToNext = !step.dataCondition && !step.ui && !step.button && step.duration <= 0;
        view_.ShowMessage(step.text, step.image, tapToNext);
    } else if (view_.MessageOpen()) {
        // A message left open and ready by the previous step would otherwise pass IsComplete's
        // message test for a step that has no text.
        view_.CloseMessage();
    }

    view_.SetCameraTouch(!mask);
    view_.StopSound();
    if (!step.sound.empty()) view_.PlaySound(step.sound);

    UpdateTutorial(false);
}

void TutorialManager::RunStartActions(const TutorialConfig::TutorialStepConfig& step) {
    const auto town = TownData::Current();
    if (town) {
        const DateTime now = GameData::Now();
        // Changes every unit of a listed name and moves both its dates to now. Unlocking runs
        // second, so a name in both lists ends up unlocked.
        auto setLock = [&](const std::vector<std::string>& names, bool locked) {
            for (const auto& name : names)
                for (const auto& unit : town->units)
                    if (unit && unit->name == name) {
                        unit->locked = locked;
                        unit->startTime = now;
                        unit->nextUpdateDate = now;
                    }
        };
        setLock(step.lockUnits, true);
        setLock(step.unlockUnits, false);
        if (!step.finishUnitAction.empty())
            if (const auto unit = town->GetUnitByName(step.finishUnitAction)) unit->FinishCurrentAction();
        if (step.addUnit) AddTutorialUnit(*step.addUnit);
    }
    if (const auto& map = MapData::current) {
        if (step.lockDay) map->lockDay = true;
        if (step.unlockDay) map->lockDay = false;
    }
    if (town) {
        auto& locking = town->lockingBuildings;
        for (const int slot : step.lockBuildings)
            if (std::find(locking.begin(), locking.end(), slot) == locking.end()) {
                locking.push_back(slot);
                view_.RefreshSlotButton(slot);
            }
        for (const int slot : step.unlockBuildings) {
            // Removes every copy of the slot. It runs after the locking loop, so a slot in both
            // lists ends up unlocked.
            locking.erase(std::remove(locking.begin(), locking.end(), slot), locking.end());
            view_.RefreshSlotButton(slot);
        }
    }
}

void TutorialManager::AddTutorialUnit(const TutorialConfig::AddUnitConfig& add) {
    const auto town = TownData::Current();
    const auto building = town ? town->GetBuildingBySlot(add.building) : nullptr;
    if (!building) return;
    // A resumed step finds the unit it added last time still in town: adding it again would double it.
    // That unit is still frozen (only a later step releases it), which tells it from the building's own.
    for (const auto& unit : town->units)
        if (unit && unit->locked && unit->name == add.name && unit->townId == add.townId &&
            unit->fromBd == add.building && !unit->IsLeavedTown())
            return;
    // The unit takes its side from the building it comes from; the building keeps its own owner.
    const int owner = building->townId;
    building->townId = add.townId;
    std::shared_ptr<UnitData> unit;
    // The building only borrows the unit's side for this call, so its owner is put back on the
    // throwing path too.
    try {
        unit = town->AddUnit(add.name, add.building, add.level, Vector3{}, false);
    } catch (...) {
        building->townId = owner;
        throw;
    }
    building->townId = owner;
    if (!unit) return;
    if (unit->combat) {
        unit->combat->health = add.health;
        unit->combat->healthMax = add.health;
    }
    // The search above recognises the unit by this flag when the step is resumed.
    unit->locked = true;
}

void TutorialManager::Frame(float dt) {
    if (finished_ || index_ < 0) return;
    duration += dt;
    clock_ += dt;
    // clock_ runs on across steps, unlike duration, so the gap between automatic actions holds
    // over a step change. With frames of 0.1 s an action comes every second frame; the first comes
    // at once because lastAutoAction_ starts far in the past. The action precedes UpdateTutorial,
    // so its effect is tested in the same frame.
    if (const auto* step = Step();
        step && index_ < autoFinishIndex && clock_ - lastAutoAction_ >= kAutoPlayInterval) {
        lastAutoAction_ = clock_;
        AutoPlay(*step);
    }
    UpdateTutorial(false);
}

void TutorialManager::AutoPlay(const TutorialConfig::TutorialStepConfig& step) {
    // The branches follow the order of IsComplete, so the condition worked on is the one that
    // decides the step.
    if (step.dataCondition) {
        const auto town = TownData::Current();
        if (!town) return;
        if (!step.target.empty())
            if (const int id = view_.UnitAt(step.target))
                if (const auto unit = town->GetUnitById(id)) unit->FinishCurrentAction();
        // Picks a day that compares as wanted: value 3 with compair 1 gives day 4, and 4 against 3
        // is 1; compair 0 gives 3 and -1 gives 2.
        if (step.dataCondition->field == "day")
            town->day = step.dataCondition->compair + step.dataCondition->value;
    } else if (step.ui || step.button) {
        if (step.hand && !step.hand->target.empty()) view_.Click(step.hand->target);
    } else if (step.duration > 0) {
        duration = std::max(duration, step.duration);
    } else if (view_.MessageOpen()) {
        view_.SetMessageReady();
    }
}

void TutorialManager::UpdateTutorial(bool /*init*/) {
    const auto& profile = GameData::Instance;
    const auto* step = Step();
    if (finished_ || !profile || !step) return;

    // The camera stays on a moving target; a target not found yet is looked up again.
    if (!step->target.empty()) targetFound_ = view_.FocusCamera(step->target, Zoom(*step));
    const std::string handTarget = step->hand ? step->hand->target : std::string();
    handTargetFound_ = view_.PlaceAt(handTarget, step->offset);

    if (view_.MessageOpen()) view_.DismissOtherPopups();

    if (IsComplete(*step)) {
        // The event count and the rewards depend on the profile accepting the advance.
        if (profile->IncreaseTutIndex(step->subStep)) {
            if (!step->analytics.empty()) profile->tutorialEventIndex += 1;
            if (step->rewards)
                if (const auto town = TownData::Current()) town->AddResource(*step->rewards);
        }
        // Must precede the next SetTutorialIndex, which tests the new step at once: after a 5 s
        // step, a 2 s step would otherwise be over immediately.
        duration = 0;
    }
    // A chain of steps that are done at once passes within this one call.
    if (index_ != profile->tutorial) SetTutorialIndex(profile->tutorial);
}

// The first condition the step has decides alone and later ones are not looked at. A step with
// none of them stays open until a message is answered or the profile's index moves.
bool TutorialManager::IsComplete(const TutorialConfig::TutorialStepConfig& step) {
    if (step.done) return true;
    if (step.dataCondition) {
        const auto town = TownData::Current();
        return town && CompareObjects(town->GetValueByField(step.dataCondition->field),
                                      step.dataCondition->value) == step.dataCondition->compair;
    }
    if (step.ui) {
        const auto look = view_.Look(step.ui->path);
        // A popup fading out is still active but does not count as open; a step waiting for it to
        // close is done only when it is gone or inactive.
        if (step.ui->enabled) return look.exists && look.active && !look.closingPopup;
        return !look.exists || !look.active;
    }
    if (step.button) {
        const auto look = view_.Look(step.button->path);
        // An inactive button passes as enabled here, while a missing one satisfies neither case.
        if (step.button->isEnabled) return look.hasButton && (look.buttonEnabled || !look.active);
        return look.hasButton && !look.buttonEnabled;
    }
    if (step.duration > 0) return duration >= step.duration;
    // An open message holds back the merge test below until it is closed.
    if (view_.MessageOpen()) return view_.MessageReady();
    if (step.checkCanMerge) {
        const auto town = TownData::Current();
        int u1 = 0, u2 = 0;
        if (!town || !town->ContainUnitCanMergeWith(u1, u2)) return false;
        view_.SetSortingUnits(u1, u2);
        return true;
    }
    return false;
}

int TutorialManager::CompareObjects(const std::optional<Json>& a, int b) {
    if (!a || a->is_null()) return Compare(0, b);
    if (a->is_object() && a->contains("value") && a->contains("c")) {
        Money money;
        ReadJsonValue(JsonDocument::FromTree(*a).Root(), money, "money");
        return money > b ? 1 : (money == b ? 0 : -1);
    }
    if (a->is_boolean()) return Compare(a->get<bool>() ? 1 : 0, b);
    if (a->is_number_integer()) {
        // Unsigned values above the signed 64-bit maximum would turn negative in the cast below,
        // yet they exceed any int, so the answer is 1.
        if (a->is_number_unsigned() &&
            a->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return 1;
        return Compare(a->get<std::int64_t>(), b);
    }
    if (a->is_number()) return Sign(a->get<double>() - b);
    if (a->is_string()) {
        const std::string& text = a->get_ref<const std::string&>();
        std::int64_t value = 0;
        // The whole text must be a number: "12" gives 12, while "12x", an empty text or one out of
        // range gives 0.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) value = 0;
        return Compare(value, b);
    }
    return Compare(0, b);
}

}  // namespace thornvale
