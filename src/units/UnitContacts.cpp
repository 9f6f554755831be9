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
bool Meet(int sideA, Vector3 pa, int sideB, Vector3 pb, float radius) {
    return sideA != sideB && !(Vector3::Distance(pa, pb) >= radius);
}

std::vector<int> SidesOf(const std::vector<std::shared_ptr<UnitData>>& warriors) {
    std::vector<int> sides;
    sides.reserve(warriors.size());
    for (const auto& warrior : warriors) sides.push_back(warrior->townId);
    return sides;
}

// Warriors bucketed by side into square cells of the x-z plane a little wider than the contact radius, so
// every pair that can meet stands in the same or a neighbouring cell of the other side's and only those
// pairs are measured: a crowd of one side costs nothing however tight it stands.
class ContactGrid {
  public:
    ContactGrid(const std::vector<int>& sides, const std::vector<Vector3>& positions, float radius)
        : cell_(static_cast<double>(radius) * (1 + 1e-3)) {
        cells_.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector3 p = positions[i];
            if (!IsFinite(p)) {
                everywhere_.push_back(static_cast<int>(i));
                continue;
            }
            const int side = sides[i];
            if (std::find(sides_.begin(), sides_.end(), side) == sides_.end()) sides_.push_back(side);
            cells_[{Cell(p.x), Cell(p.z), side}].push_back(static_cast<int>(i));
        }
    }

    // Every warrior of another side than `side` that may meet the one at `p`, and every warrior at no
    // finite place, in list order.
    void Near(Vector3 p, int side, std::vector<int>& out) const {
        out.clear();
        if (!IsFinite(p)) {
            for (const auto& [key, members] : cells_)
                if (key.side != side) out.insert(out.end(), members.begin(), members.end());
        } else {
            const std::int64_t cx = Cell(p.x), cz = Cell(p.z);
            for (const int other : sides_) {
                if (other == side) continue;
                for (std::int64_t dx = -1; dx <= 1; ++dx)
                    for (std::int64_t dz = -1; dz <= 1; ++dz)
                        if (const auto it = cells_.find({cx + dx, cz + dz, other}); it != cells_.end())
                            out.insert(out.end(), it->second.begin(), it->second.end());
            }
        }
        out.insert(out.end(), everywhere_.begin(), everywhere_.end());
        std::sort(out.begin(), out.end());
    }

  private:
    struct CellKey {
        std::int64_t x;
        std::int64_t z;
        int side;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHash {
        std::size_t operator()(const CellKey& k) const {
            return static_cast<std::size_t>(static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^
                                            static_cast<std::uint64_t>(k.z) * 0xC2B2AE3D27D4EB4Full ^
                                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.side)));
        }
    };

    // Clamped far out, so a huge coordinate only shares a cell with other huge ones.
    std::int64_t Cell(float v) const {
        return static_cast<std::int64_t>(std::floor(std::clamp(static_cast<double>(v) / cell_, -1e9, 1e9)));
    }

    double cell_;
    std::unordered_map<CellKey, std::vector<int>, CellKeyHash> cells_;
    std::vector<int> sides_;
    std::vector<int> everywhere_;  // warriors at no finite place are measured against everyone
};

}  // namespace

std::vector<std::vector<int>> FindUnitContacts(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                               const std::vector<Vector3>& positions, float radius) {
    // A radius that is no positive size (a broken table) gives no grid; every pair is measured then.
    if (!(radius > 0) || !std::isfinite(radius)) return FindUnitContactsAllPairs(warriors, positions, radius);
    std::vector<std::vector<int>> contacts(warriors.size());
    const std::vector<int> sides = SidesOf(warriors);
    const ContactGrid grid(sides, positions, radius);
    std::vector<int> near;
    for (std::size_t i = 0; i < warriors.size(); ++i) {
        grid.Near(positions[i], sides[i], near);
        // Each list in list order, as the pass over all pairs builds it; each pair measured one way.
        for (const int j : near) {
            const auto k = static_cast<std::size_t>(j);
            if (k == i) continue;
            const std::size_t a = std::min(i, k), b = std::max(i, k);
            if (Meet(sides[a], positions[a], sides[b], positions[b], radius))
                contacts[i].push_back(warriors[k]->id);
        }
    }
    return contacts;
}

std::vector<std::vector<int>> FindUnitContactsAllPairs(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                                       const std::vector<Vector3>& positions, float radius) {
    std::vector<std::vector<int>> contacts(warriors.size());
    const std::vector<int> sides = SidesOf(warriors);
    for (std::size_t i = 0; i < warriors.size(); ++i)
        for (std::size_t j = i + 1; j < warriors.size(); ++j) {
            if (!Meet(sides[i], positions[i], sides[j], positions[j], radius)) continue;
            contacts[i].push_back(warriors[j]->id);
            contacts[j].push_back(warriors[i]->id);
        }
    return contacts;
}

void UpdateUnitContacts(TownData& town) {
    const float radius = ConfigsManager::town ? ConfigsManager::town->unitContactRadius : 0;
    const DateTime now = GameData::Now();
    const std::vector<std::shared_ptr<UnitData>> warriors = town.GetWarriorsInTown();
    std::vector<Vector3> positions;
    positions.reserve(warriors.size());
    for (const auto& warrior : warriors) positions.push_back(warrior->GetCurrentPosition(now));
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
