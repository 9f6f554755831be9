#include "units/CustomerSpawnerData.h"

#include <algorithm>
#include <memory>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"

namespace thornvale {
namespace {

DateTime MapTimeNow() {
    return MapData::current ? MapData::current->crTime : GameData::Now();
}

// A usable delay table has a lower and an upper bound.
const std::vector<int>* SpawnTimeOf(const std::string& buildingName) {
    const auto config = ConfigsManager::GetBuildingConfig(buildingName);
    if (!config || !config->customerSpawner || config->customerSpawner->spawnTime.size() < 2) return nullptr;
    return &config->customerSpawner->spawnTime;
}

bool IsAtHomeOrGoingIn(UnitData::Status status) {
    using S = UnitData::Status;
    return status == S::Idle || status == S::Working || status == S::MoveToWaitingSlot ||
           status == S::InWaitingSlot;
}

}  // namespace

CustomerSpawnerData::FoeSubscription::~FoeSubscription() {
    if (const auto town = town_.lock()) town->OnEnemyFoeStatusChanged.Remove(token_);
}

void CustomerSpawnerData::FoeSubscription::Attach(const std::shared_ptr<TownData>& town,
                                                  std::uint64_t token) {
    if (const auto old = town_.lock()) old->OnEnemyFoeStatusChanged.Remove(token_);
    town_ = town;
    token_ = token;
}

void CustomerSpawnerData::InitUpdateAction() {
    std::weak_ptr<CustomerSpawnerData> self =
        std::static_pointer_cast<CustomerSpawnerData>(shared_from_this());
    // The record may have entered the list while its map was still being made, before the town was
    // current: the trade-stop handler is attached to the current town whenever it is not yet.
    if (const auto town = TownData::Current(); town && !foe_.IsAttachedTo(town)) {
        foe_.Attach(town, town->OnEnemyFoeStatusChanged.Add([self](int townId) {
            if (const auto spawner = self.lock()) spawner->OnFoeStatusChanged(townId);
        }));
    }
    if (!MapData::AddData(shared_from_this())) return;
    updateAction = [self] {
        if (const auto spawner = self.lock()) spawner->Update();
    };
}

bool CustomerSpawnerData::GetSpawnDelay(int ownBuildingSlot, int& lower, int& upper) {
    // The spawner's own building kind's table, so a second spawner (a pier beside the road's spawner) keeps
    // its own pace; a kind without a usable table uses the "CustomerSpawner" kind's.
    const auto& slots = ConfigsManager::buildingSlots;
    const std::vector<int>* own = nullptr;
    if (ownBuildingSlot >= 0 && static_cast<std::size_t>(ownBuildingSlot) < slots.size() &&
        slots[static_cast<std::size_t>(ownBuildingSlot)])
        own = SpawnTimeOf(slots[static_cast<std::size_t>(ownBuildingSlot)]->name);
    const std::vector<int>* shared = SpawnTimeOf("CustomerSpawner");
    const auto usable = [](const std::vector<int>* t) { return t && (*t)[1] > (*t)[0]; };
    const std::vector<int>* table = usable(own) ? own : usable(shared) ? shared : own ? own : shared;
    if (!table) return false;
    // Delays under a second would send a customer on every frame of a tick.
    lower = std::max((*table)[0], 1);
    upper = std::max((*table)[1], lower);
    return true;
}

int CustomerSpawnerData::Side() const {
    const auto town = TownData::Current();
    const auto home = town ? town->GetBuildingBySlot(building) : nullptr;
    return home ? home->townId : 0;
}

void CustomerSpawnerData::Update() {
    const auto town = TownData::Current();
    const auto home = town ? town->GetBuildingBySlot(building) : nullptr;
    if (!town || !home) {
        nextUpdateDate = DateTime::MaxValue();
        return;
    }
    const int side = home->townId;
    const bool known = side >= 1 && static_cast<std::size_t>(side) <= town->foeLevels.size();
    // Trade is stopped: look again at the next tick.
    if (known && town->CheckFoeStatus(side, 1)) return;

    int lower = 0, upper = 0;
    if (!GetSpawnDelay(building, lower, upper)) {
        nextUpdateDate = DateTime::MaxValue();
        return;
    }
    const DateTime now = MapTimeNow();
    nextUpdateDate = now.AddSeconds(upper > lower ? GlobalRandom::Range(lower, upper) : lower);

    const auto market = town->GetBuildingMarket();
    if (!market || market->IsInBuilding() || !market->HasWaitSlot(true)) return;

    std::shared_ptr<UnitData> customer;
    for (const int id : customers) {
        const auto unit = town->GetUnitById(id);
        if (unit && !unit->removed && unit->workingBd == building && IsAtHomeOrGoingIn(unit->status)) {
            customer = unit;
            break;
        }
    }
    if (!customer) {
        customer = town->AddUnit("Customer", building, 0, Vector3{}, false);
        customers.push_back(customer->id);
    }
    customer->LeaveBuilding();
    customer->UpdatePosition(now);
    customer->SetStatusMoveToBuilding(market);
    MapData::modified = true;
}

void CustomerSpawnerData::OnFoeStatusChanged(int townId) {
    const auto town = TownData::Current();
    if (!town || townId != Side() || !town->CheckFoeStatus(townId, 1)) return;
    const auto market = town->GetBuildingMarket();
    const auto home = town->GetBuildingBySlot(building);
    if (!market || !home) return;
    for (const int id : customers) {
        const auto unit = town->GetUnitById(id);
        if (!unit || unit->workingBd != market->id) continue;
        unit->LeaveBuilding();
        unit->SetStatusMoveToBuilding(home);
    }
}

}  // namespace thornvale
