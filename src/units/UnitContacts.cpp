#include "units/UnitContacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/TownCommonConfig.h"
#include "town/TownData.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

bool TakesPart(const UnitData& unit) {
    return unit.IsWarrior() && !unit.IsLeavedTown();
}

bool IsFinite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether two warriors meet: the test every contact check shares. A distance that is not a number
// (a position off the map's numbers) is not "at least the radius", so such a pair meets, as it always has.
bool Meet(const UnitData& a, Vector3 pa, const UnitData& b, Vector3 pb, float radius) {
    return a.townId != b.townId && !(Vector3::Distance(pa, pb) >= radius);
}

// Warriors bucketed into square cells of the x-z plane a little wider than the contact radius, so every
// pair that can meet stands in the same or a neighbouring cell and only those pairs are measured.
class ContactGrid {
  public:
    ContactGrid(const std::vector<Vector3>& positions, float radius)
        : cell_(static_cast<double>(radius) * (1 + 1e-3)) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector3 p = positions[i];
            if (!IsFinite(p)) {
                everywhere_.push_back(static_cast<int>(i));
                continue;
            }
            cells_[Key(Cell(p.x), Cell(p.z))].push_back(static_cast<int>(i));
        }
    }

    // Every warrior that may meet the one at `p`, in list order (itself included).
    void Near(Vector3 p, std::vector<int>& out) const {
        out.clear();
        if (!IsFinite(p)) {
            for (const auto& [key, members] : cells_) out.insert(out.end(), members.begin(), members.end());
        } else {
            const std::int64_t cx = Cell(p.x), cz = Cell(p.z);
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dz = -1; dz <= 1; ++dz)
                    if (const auto it = cells_.find(Key(cx + dx, cz + dz)); it != cells_.end())
                        out.insert(out.end(), it->second.begin(), it->second.end());
        }
        out.insert(out.end(), everywhere_.begin(), everywhere_.end());
        std::sort(out.begin(), out.end());
    }

  private:
    // Clamped far out, so a huge coordinate only shares a cell with other huge ones.
    std::int64_t Cell(float v) const {
        return static_cast<std::int64_t>(std::floor(std::clamp(static_cast<double>(v) / cell_, -1e9, 1e9)));
    }
    static std::uint64_t Key(std::int64_t x, std::int64_t z) {
        return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(z & 0xffffffff);
    }

    double cell_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
    std::vector<int> everywhere_;  // warriors at no finite place are measured against everyone
};

}  // namespace

std::vector<std::vector<int>> FindUnitContacts(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                               const std::vector<Vector3>& positions, float radius) {
    // A radius that is no positive size (a broken table) gives no grid; every pair is measured then.
    if (!(radius > 0) || !std::isfinite(radius)) return FindUnitContactsAllPairs(warriors, positions, radius);
    std::vector<std::vector<int>> contacts(warriors.size());
    const ContactGrid grid(positions, radius);
    std::vector<int> near;
    for (std::size_t i = 0; i < warriors.size(); ++i) {
        grid.Near(positions[i], near);
        // Each list in list order, as the pass over all pairs builds it; each pair measured one way.
        for (const int j : near) {
            const auto k = static_cast<std::size_t>(j);
            if (k == i) continue;
            const std::size_t a = std::min(i, k), b = std::max(i, k);
            if (Meet(*warriors[a], positions[a], *warriors[b], positions[b], radius))
                contacts[i].push_back(warriors[k]->id);
        }
    }
    return contacts;
}

std::vector<std::vector<int>> FindUnitContactsAllPairs(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                                       const std::vector<Vector3>& positions, float radius) {
    std::vector<std::vector<int>> contacts(warriors.size());
    for (std::size_t i = 0; i < warriors.size(); ++i)
        for (std::size_t j = i + 1; j < warriors.size(); ++j) {
            if (!Meet(*warriors[i], positions[i], *warriors[j], positions[j], radius)) continue;
            contacts[i].push_back(warriors[j]->id);
            contacts[j].push_back(warriors[i]->id);
        }
    return contacts;
}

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
    const std::vector<std::vector<int>> contacts = FindUnitContacts(warriors, positions, radius);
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
