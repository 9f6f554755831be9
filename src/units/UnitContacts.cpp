#include "units/UnitContacts.h"

#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "town/TownData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

bool TakesPart(const UnitData& unit) {
    return unit.IsWarrior() && !unit.IsLeavedTown();
}

}  // namespace

void UpdateUnitContacts(TownData& town) {
    const float radius = ConfigsManager::town ? ConfigsManager::town->unitContactRadius : 0;
    const DateTime now = GameData::Now();
    std::vector<std::shared_ptr<UnitData>> warriors;
    std::vector<Vector3> positions;
    for (const auto& unit : town.units) {
        if (!unit || !TakesPart(*unit)) continue;
        warriors.push_back(unit);
        positions.push_back(unit->GetCurrentPosition(now));
    }
    std::vector<std::vector<int>> contacts(warriors.size());
    for (std::size_t i = 0; i < warriors.size(); ++i)
        for (std::size_t j = i + 1; j < warriors.size(); ++j) {
            if (warriors[i]->townId == warriors[j]->townId) continue;
            if (Vector3::Distance(positions[i], positions[j]) >= radius) continue;
            contacts[i].push_back(warriors[j]->id);
            contacts[j].push_back(warriors[i]->id);
        }
    // Reacting may start fights or send units away, so every list is settled before anyone reacts.
    for (std::size_t i = 0; i < warriors.size(); ++i)
        if (TakesPart(*warriors[i])) warriors[i]->UpdateContactingUnits(contacts[i]);
}

std::shared_ptr<UnitContactClock> UnitContactClock::Install() {
    auto clock = std::make_shared<UnitContactClock>();
    clock->startTime = GameData::Now();
    clock->nextUpdateDate = clock->startTime;
    MapData::AddData(clock);
    std::weak_ptr<UnitContactClock> self = clock;
    clock->updateAction = [self] {
        if (const auto record = self.lock()) record->Update();
    };
    return clock;
}

void UnitContactClock::Update() {
    const DateTime now = MapData::current ? MapData::current->crTime : GameData::Now();
    startTime = now;
    nextUpdateDate = now.AddSeconds(kIntervalSeconds);
    if (const auto town = TownData::Current()) UpdateUnitContacts(*town);
}

}  // namespace thornvale
