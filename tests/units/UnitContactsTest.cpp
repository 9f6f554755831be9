// The grid contact check against the pass over every pair, on seeded crowds: the same contacts in the
// same order, including the awkward places (cell borders, equal points, huge and non-finite numbers).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Random.h"
#include "units/UnitContacts.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

struct Crowd {
    std::vector<std::shared_ptr<UnitData>> warriors;
    std::vector<Vector3> positions;

    void Add(int townId, Vector3 at) {
        const int id = static_cast<int>(warriors.size()) + 1;
        warriors.push_back(std::make_shared<UnitData>(id, "Knight", townId, 0));
        positions.push_back(at);
    }
};

TEST(UnitContacts, GridFindsWhatEveryPairFindsInTheSameOrder) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf("");
    for (const float radius : {0.5f, 1.0f, 3.0f, 0.0f, kInf}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            Random random(seed);
            Crowd crowd;
            const float side = 2 + 8 * static_cast<float>(seed);
            for (int i = 0; i < 400; ++i) {
                // Some on exact multiples of the radius (cell borders), some heaped on one point.
                const float snap = random.Next(0, 4) == 0 ? std::round(random.Range(0.0f, side)) * 0.5f : -1;
                const Vector3 at = snap >= 0 ? Vector3{snap, 0, snap}
                                             : Vector3{random.Range(-side, side), random.Range(-0.5f, 0.5f),
                                                       random.Range(-side, side)};
                crowd.Add(random.Next(0, 3), at);
            }
            crowd.Add(1, {1e30f, 0, 1e30f});
            crowd.Add(0, {1e30f, 0, 1e30f});
            crowd.Add(2, {nan, 0, 0});
            crowd.Add(0, {0, kInf, 0});
            const auto grid = FindUnitContacts(crowd.warriors, crowd.positions, radius);
            const auto pairs = FindUnitContactsAllPairs(crowd.warriors, crowd.positions, radius);
            ASSERT_EQ(grid, pairs) << "radius " << radius << ", seed " << seed;
            std::size_t found = 0;
            for (const auto& list : pairs) found += list.size();
            if (radius > 0 && std::isfinite(radius)) {
                EXPECT_GT(found, 400u) << "the crowd must meet";
            }
        }
    }
}

}  // namespace
}  // namespace thornvale
