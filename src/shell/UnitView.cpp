/*
 * Turns the state of one unit into what is drawn for it: position, facing, animation number, cart,
 * mount, bars and short-lived texts. Update samples the unit's movement and progress each frame,
 * while OnStatusChanged does the work that belongs to a change of status, such as claiming a
 * waiter or preparing a cart. Health, stress and resource events arrive through subscriptions and
 * set values or timers that Update then counts down. The view also writes into its building's slot
 * view, where its unit id marks the waiter serving it, so that mark must be released before the
 * view goes.
 */
#include "shell/UnitView.h"

#include <algorithm>

#include "combat/FightingAreaData.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "shell/BuildingSlotView.h"
#include "shell/MapComponents.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/UnitConfig.h"

namespace thornvale {

using Status = UnitData::Status;

int GetUnitAnimStatus(Status status, float progress, bool cartActive) {
    switch (status) {
        case Status::Idle:
        case Status::InWaitingSlot:
        case Status::WaitToFight:
        case Status::Occupying:
            return 0;
        case Status::Working:
            // Finished work drops back to 0 even if the status has not moved on yet.
            return progress < 1 ? 5 : 0;
        case Status::GoingDrop:
            return cartActive ? 15 : 1;
        case Status::MoveToWorkingSlot:
            return 11;
        case Status::PrepareFight:
        case Status::ComeinBuilding:
        case Status::FinishWorking:
            return 9;
        case Status::Fighting:
            return 10;
        case Status::FightCooldown:
            return 8;
        case Status::LostFight:
            return 2;
        case Status::GoOutMap:
            return 3;
        case Status::Merging:
            return 4;
        case Status::GoPickupItem:
            return 13;
        case Status::PickingItem:
            return 14;
        case Status::MoveOutBuilding:
            return 12;
        // Statuses without a case of their own, such as MoveToFightingArea, get 1, the value
        // Update also tests to show the mount.
        default:
            return 1;
    }
}

// Splits a working period over the segments between curve starts; in each share the unit first
// walks, then stands and works. With three points 1 apart, speed 1, no weights and 8000 ms, each
// segment gets 4000 ms: at progress 0.0625 (500 ms) the unit is halfway along the first segment
// with step -1, and at 0.25 (2000 ms) it stands at the second point with step 0. A path without
// curves gives no pose.
std::optional<InWorkingPose> InWorkingWalk(const BezierPathData& path, const std::vector<float>& weights,
                                           float progress, float totalMs, float speed) {
    const auto& curves = path.Curves();
    const std::size_t n = curves.size();
    if (n == 0) return std::nullopt;
    const auto point = [&](std::size_t k) { return curves[k].p1; };
    // Walking time of segment k; a unit that cannot move arrives at once.
    const auto walkMs = [&](std::size_t k) {
        return speed > 0 ? 1000 * Vector3::Distance(point(k + 1), point(k)) / speed : 0.0f;
    };
    float sum = 0;
    // A segment beyond the end of the weight list counts as 1, and the weight function below must
    // use the same default or the shares would not add up to the total.
    for (std::size_t k = 0; k + 1 < n; ++k) sum += k < weights.size() ? weights[k] : 1.0f;
    // Without a positive total the weights say nothing: every segment gets an equal share.
    const bool weighted = !weights.empty() && sum > 0;
    if (!weighted) sum = float(n > 1 ? n - 1 : 1);
    const auto weight = [&](std::size_t k) { return weighted && k < weights.size() ? weights[k] : 1.0f; };

    float t = std::max(0.0f, progress * totalMs);
    // Stays at the last point if the time runs past all the segments.
    std::size_t step = n - 1;
    if (n < 2) {
        step = 0;
    } else {
        for (std::size_t k = 0; k + 1 < n; ++k) {
            // Weights 1 and 3 over 8000 ms give 2000 and 6000 ms.
            const float length = weight(k) / sum * totalMs;
            if (t < length) {
                step = k;
                break;
            }
            // What remains in t is the time since the found segment began, which the walk below is
            // measured against.
            t -= length;
        }
    }
    // Zero-weight segments have no slot of their own: they are walked at the start of the next one.
    std::size_t b = step;
    if (weighted)
        while (b > 0 && b - 1 < weights.size() && weights[b - 1] == 0) --b;
    // The last point has no next point to measure a walk to, so a fixed 1000 ms is used there.
    float c = 1000;
    if (step + 1 < n) {
        c = 0;
        // Includes the zero-weight segments before this one, since their walks are made up at the
        // start of its share.
        for (std::size_t k = b; k <= step; ++k) c += walkMs(k);
    }
    // Time beyond the walk is cut off, which holds the unit at the end of the segment while it
    // works.
    float d = std::min(t, c);
    float e = c;
    // Spends the walking time segment by segment: with walks of 1000 and 500 ms and d at 1200, the
    // first is used up and the unit is 200 ms into the second.
    while (b <= step && b + 1 < n) {
        e = walkMs(b);
        if (d <= e) break;
        d -= e;
        ++b;
    }
    // A walk of no duration would divide by zero, so the fraction stays 0.
    const float fraction = e > 0 ? d / e : 0;
    InWorkingPose pose;
    pose.position = path.GetPositionOnPath(float(b) + fraction);
    pose.step = t < c ? -1 : int(step);
    return pose;
}

namespace {

// One fixed visual wins over the lists per town. Otherwise the slot the unit came from picks an
// entry, wrapping round: slot 4 in a list of 3 gives entry 1, and a negative slot gives entry 0.
// No match gives an empty name.
std::string BodyName(const UnitData& unit) {
    const auto config = unit.config();
    if (!config) return {};
    if (config->visual) return *config->visual;
    if (unit.townId >= 0 && std::size_t(unit.townId) < config->visuals.size()) {
        const auto& list = config->visuals[std::size_t(unit.townId)];
        if (!list.empty()) return list[std::size_t(std::max(0, unit.fromSlot)) % list.size()];
    }
    return {};
}

// A lasting empty list, so that Update can bind a reference to it when there is no slot view.
const std::vector<ComponentRef<BezierPath>> kNoPaths;

bool IsFightStatus(Status s) {
    return s == Status::WaitToFight || s == Status::PrepareFight || s == Status::Fighting ||
           s == Status::FightCooldown || s == Status::LostFight;
}

}  // namespace

// Subscribes first, then takes over the unit's present state by running the same handlers that
// later changes use. The handlers capture this view, so it must stay at one address while
// subscribed.
UnitView::UnitView(std::shared_ptr<UnitData> unit, SlotLookup slots)
    : data_(std::move(unit)), slots_(std::move(slots)) {
    visual_ = BodyName(*data_);
    if (const auto config = data_->config()) mount_ = config->horse;
    if (data_->combat)
        health_ = data_->combat->healthChanged.Subscribe(
            [this](int health, int healthMax, int delta) { OnHealthChanged(health, healthMax, delta); });
    stress_ = data_->OnStressChanged.Subscribe(
        [this](const StressData& stress, bool added) { OnStressChanged(&stress, added); });
    dropResource_ =
        data_->OnDropResource.Subscribe([this](const ResourceData& resources) { OnDropResource(resources); });
    // Null stands for no gain: the mood is read, but no charge text appears.
    OnStressChanged(nullptr, false);
    position = lastPos = data_->position;
    // Set before OnStatusChanged, which reads it as the previous status when it decides about the
    // carried item.
    lastStatus_ = data_->status;
    OnStatusChanged(GameData::Now());
}

void UnitView::Update(DateTime now, float dt) {
    UnitData& unit = *data_;
    const auto town = TownData::Current();
    // In a fighting area the unit faces its team's direction; on the way there it keeps the facing
    // of its walk.
    if (unit.fightingAreaId != 0 && unit.status != Status::MoveToFightingArea && town)
        if (const auto area = town->GetFightingAreaById(unit.fightingAreaId))
            LookAtDirection(area->GetTeamDirection(area->GetTeam(unit.id)));

    Vector3 pos = unit.GetCurrentPosition(now);
    const float progress = unit.GetCurrentProgress(now);
    job_ = 0;
    if (unit.status == Status::Working && town) {
        if (const auto building = town->GetBuildingBySlot(unit.workingBd)) {
            if (const SimplePath* working = building->GetWorkingPath(unit.slot);
                working && working->movePoints.size() >= 2) {
                // From the last point back to the one before it, so the unit turns to face the way
                // it came: points at x 0 and x 4 give direction -4.
                const auto& p = working->movePoints;
                LookAtDirection(p[p.size() - 2] - p.back());
            }
        }
        const BuildingSlotView* slot = slots_ ? slots_(unit.workingBd) : nullptr;
        // The authored in-building path replaces the plain position when this working slot has
        // one. The empty weights give each of its segments an equal share of the time.
        const auto& inWorkingPaths = slot ? slot->Authored().inWorkingPaths : kNoPaths;
        if (unit.slot >= 0 && std::size_t(unit.slot) < inWorkingPaths.size())
            if (const BezierPath* inWorking = inWorkingPaths[std::size_t(unit.slot)].Get())
                if (const auto pose = InWorkingWalk(inWorking->Sampled(), {}, progress, unit.GetTotalTime(),
                                                    unit.GetMoveSpeed())) {
                    pos = pose->position;
                    // Shifts the step by one, so 0 means walking between points and step 0 becomes
                    // job 1.
                    job_ = pose->step + 1;
                    if (pose->step >= 0) {
                        const auto& curves = inWorking->Sampled().Curves();
                        const std::size_t k = std::size_t(pose->step);
                        // At the last point there is no next segment to face along, so the
                        // direction is left alone.
                        if (k + 1 < curves.size()) LookAtDirection(curves[k + 1].p1 - curves[k].p1);
                    }
                }
    }
    SetPosition(pos, dt);
    // Comes after SetPosition so that the height of the fighting area overrides the height of the
    // path.
    if (IsFightStatus(unit.status))
        position.y = ConfigsManager::combat ? ConfigsManager::combat->fightingAreaSize.y : 0;

    animStatus_ = GetUnitAnimStatus(unit.status, progress, Cart() != nullptr);
    if (animStatus_ != 0) walkClock_ += dt;
    // The mount walks under its rider and waits out of sight while the rider does anything else.
    mountShown_ = !mount_.empty() && animStatus_ == 1;
    if (Cart()) {
        cart_->SetPosition(unit.path.GetPositionByDistance(progress, kCartLead), dt);
        cart_->EndFrame();
    }
    // The bar exists only while OnStatusChanged has switched it on; an absent bar is not created
    // here.
    if (workingBar_) workingBar_ = std::clamp(progress, 0.0f, 1.0f);
    for (std::size_t i = 0; i < chargingCount_; ++i) {
        StressChargingRow& row = chargingRows_[i];
        const float now = float(unit.stress.GetValue(StressData::TYPES[row.need]));
        // Previews the need as if the charge arrived evenly: a value of 40 with 30 being charged
        // at progress 0.5 shows 0.55.
        row.value = std::clamp((now + progress * float(row.charged)) / 100, 0.0f, 1.0f);
    }
    stressCharged_.timeLeft = std::max(0.0f, stressCharged_.timeLeft - dt);
    resourcesBar_ = unit.resources.elixir > 0 && unit.status != Status::Working;
    moodLeft_ = std::max(0.0f, moodLeft_ - dt);
    hitLeft_ = std::max(0.0f, hitLeft_ - dt);
    resourcesUp_.timeLeft = std::max(0.0f, resourcesUp_.timeLeft - dt);
    // Compared at the end of the frame, so a change made by the simulation is handled once,
    // whatever its source.
    if (unit.status != lastStatus_) OnStatusChanged(now);
    EndFrame();
}

// Reaches into the slot view, so slot views must outlive unit views.
UnitView::~UnitView() {
    ReleaseWaiter();
}

void UnitView::ReleaseWaiter() {
    // Clears the place only if it still holds this unit's id; another unit may have claimed it
    // since, and its waiter must not be taken away.
    if (servedBy_ && waiter_ < servedBy_->waiters.size() && servedBy_->waiters[waiter_] == data_->id)
        servedBy_->waiters[waiter_] = 0;
    servedBy_ = nullptr;
}

void UnitView::OnStatusChanged(DateTime now) {
    const UnitData& unit = *data_;
    const auto town = TownData::Current();
    const auto building = town ? town->GetBuildingBySlot(unit.workingBd) : nullptr;
    BuildingSlotView* slot = slots_ ? slots_(unit.workingBd) : nullptr;

    // Needs the old status, so it must run before lastStatus_ is overwritten at the end.
    MoveWorkingItem(lastStatus_, slot);

    // A waiter serves the unit while it works in the waiter's slot; `slot` is -1 while the unit walks.
    ReleaseWaiter();
    // The slot number alone does not prove that the unit works here; the building must also list
    // it among its working units.
    if (slot && building && unit.slot >= 0 && std::size_t(unit.slot) < slot->waiters.size() &&
        std::find(building->workingUnits.begin(), building->workingUnits.end(), unit.id) !=
            building->workingUnits.end()) {
        servedBy_ = slot;
        waiter_ = std::size_t(unit.slot);
        slot->waiters[waiter_] = unit.id;
    }

    if (unit.status == Status::GoingDrop) {
        // Only food and cargo travel by cart; a unit carrying just gold or elixir walks without
        // one.
        if (unit.resources.food > 0 || unit.resources.cargo > 0) {
            // Made from the building it worked at, the first time it is needed, then reused.
            if (!cart_ && slot) {
                cart_.emplace();
                cart_->picture = "carts/Cart" + slot->Authored().Object().Name();
            }
            if (cart_ && !cart_->active) {
                cart_->active = true;
                // It appears where it belongs, already facing along the path.
                const float progress = unit.GetCurrentProgress(now);
                cart_->position = unit.path.GetPositionByDistance(progress, kCartLead);
                // A second point half a unit further along gives the heading. At the end of the
                // path both points can coincide, and then the old rotation stays, because there is
                // no direction to take.
                const Vector3 ahead = unit.path.GetPositionByDistance(progress, kCartLead + 0.5f);
                if (!(ahead == cart_->position))
                    cart_->rotationY = cart_->lastRotationY =
                        FollowPathObject::Heading(ahead - cart_->position);
                cart_->EndFrame();
            }
        }
    } else if (cart_) {
        cart_->active = false;
    }
    // Both displays are cleared first, so a unit gets either the stress rows or the plain working
    // bar and never keeps one from its last job.
    workingBar_.reset();
    chargingCount_ = 0;
    if (unit.status == Status::Working) {
        if (building && building->IsChargingStressBuilding())
            ShowStressCharging(building->GetWorkingStress(&unit));
        else
            workingBar_ = 0.0f;
    }
    bodyShown_ = unit.status != Status::AtHome;
    lastStatus_ = unit.status;
}

// The item can be held only on the way to a working slot, and only in a building that the unit's
// configuration lists.
bool UnitView::GetWorkingItemSlot(const std::string& building, int slot, Status status) const {
    if (slot < 0 || status != Status::MoveToWorkingSlot) return false;
    const auto config = data_->config();
    return config && config->workingBuildings.Find(building);
}

void UnitView::MoveWorkingItem(Status previous, BuildingSlotView* slot) {
    // Leaving any other status cannot move an item, so what the unit holds is left as it is.
    if (previous != Status::Working && previous != Status::MoveToWorkingSlot &&
        previous != Status::PickingItem)
        return;
    // The item in hand, or else the one of the spot the unit is leaving.
    std::optional<CarriedItem> item = workingItem_;
    const int spot = data_->slot;
    // With empty hands, the item is taken from the unit's own spot, and only if it is active
    // there.
    if (!item && slot && spot >= 0 && std::size_t(spot) < slot->WorkingItems().size() &&
        slot->WorkingItems()[std::size_t(spot)].active)
        item = CarriedItem{slot, std::size_t(spot)};
    if (!item) return;
    // Into the hand when the body has a place for it now; else back to its place in the building.
    if (slot && GetWorkingItemSlot(slot->Authored().buildingName, spot, data_->status))
        workingItem_ = item;
    else
        workingItem_.reset();
}

void UnitView::OnHealthChanged(int health, int healthMax, int delta) {
    // A maximum of zero shows an empty bar instead of dividing by zero.
    healthBar_ = healthMax > 0 ? std::clamp(float(health) / float(healthMax), 0.0f, 1.0f) : 0.0f;
    // Only a loss starts the hit effect; healing just moves the bar.
    if (delta < 0) hitLeft_ = 0.1f;
}

void UnitView::OnDropResource(const ResourceData& resources) {
    // The largest amount speaks for the hand-in; it rises over the building it went to.
    const std::pair<double, const char*> amounts[] = {{double(resources.food), "icons/food"},
                                                      {double(resources.gold), "icons/gold"},
                                                      {double(resources.elixir), "icons/elixir"},
                                                      {double(resources.cargo), "icons/cargo"}};
    const auto* top = &amounts[0];
    // The strict comparison keeps the earlier entry on a tie, so 5 food and 5 gold show food.
    for (const auto& a : amounts)
        if (a.first > top->first) top = &a;
    if (top->first <= 0) return;
    // The cast drops the fraction, so 12.9 is shown as "+12".
    resourcesUp_.text = "+" + std::to_string(static_cast<long long>(top->first));
    resourcesUp_.icon = top->second;
    const BuildingSlotView* slot = slots_ ? slots_(data_->dropBuilding) : nullptr;
    // Without a view of the receiving building, the text rises from the unit itself.
    resourcesUp_.position = (slot ? slot->Position() : position) + Vector3{0, 1, 0};
    resourcesUp_.timeLeft = kResourcesUpSeconds;
}

void UnitView::OnStressChanged(const StressData* stress, bool added) {
    const int level = data_->GetStressOverallLevel();
    // The mood shows again only when the overall level changes, not on every small change of
    // stress.
    if (level != moodLevel_) {
        moodLevel_ = level;
        moodLeft_ = kMoodShowSeconds;
    }
    if (!added || !stress) return;
    // A gain shows once, "+" before positive amounts, needs not charged left out.
    for (std::size_t i = 0; i < StressData::TYPES.size(); ++i) {
        const int amount = stress->GetValue(StressData::TYPES[i]);
        std::string& text = stressCharged_.texts[i];
        // The texts are kept between gains, so a need not charged this time must be cleared or its
        // last amount would show again.
        if (amount == 0)
            text.clear();
        else
            text = (amount > 0 ? "+" : "") + std::to_string(amount);
    }
    stressCharged_.timeLeft = kStressChargedHold + kStressChargedRise;
}

void UnitView::ShowStressCharging(const StressData& stress) {
    chargingCount_ = 0;
    // Fills one row for each known need with a positive amount. The starting value is the present
    // stress over 100, and Update moves it on from there.
    for (const auto& [name, amount] : stress) {
        if (amount <= 0) continue;
        const auto type = std::find(StressData::TYPES.begin(), StressData::TYPES.end(), name);
        if (type == StressData::TYPES.end()) continue;
        StressChargingRow& row = chargingRows_[chargingCount_++];
        row.need = std::size_t(type - StressData::TYPES.begin());
        row.charged = amount;
        row.value = std::clamp(float(data_->stress.GetValue(name)) / 100, 0.0f, 1.0f);
        // Stops once the rows are full, before the next write would pass the end of the array.
        if (chargingCount_ == chargingRows_.size()) break;
    }
}

}  // namespace thornvale
