// One contact check over a crowd of warriors of two sides, spread so that each stands within the contact
// radius of about two others, as a busy battle line would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/ConfigsManager.h"
#include "core/TownCommonConfig.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/UnitContacts.h"

namespace thornvale {
namespace {

constexpr float kRadius = 0.5f;

void BM_UnitContacts(benchmark::State& state) {
    const int warriors = static_cast<int>(state.range(0));
    ManualClock clock(DateTime::FromParts(2026, 5, 1, 9));
    ScopedClock scoped(clock);
    ConfigsManager::Reset();
    ConfigsManager::town = std::make_shared<TownCommonConfig>();
    ConfigsManager::town->unitContactRadius = kRadius;

    TownData town;
    Random random(3);
    const float side = std::sqrt(static_cast<float>(warriors) * 3.14159f * kRadius * kRadius / 2);
    for (int id = 1; id <= warriors; ++id) {
        auto unit = std::make_shared<UnitData>(id, "Knight", id % 2, 0);
        unit->combat = std::make_shared<UnitCombatData>();
        unit->combat->unitId = id;
        unit->SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
        town.units.push_back(unit);
    }
    std::size_t contacts = 0;
    for (auto _ : state) {
        UpdateUnitContacts(town);
        state.PauseTiming();
        contacts = 0;
        // Every contact is new again at the next pass, so each pass does the same work.
        for (const auto& unit : town.units) {
            contacts += unit->contactingUnits.size();
            unit->contactingUnits.clear();
        }
        state.ResumeTiming();
    }
    state.counters["contacts"] = static_cast<double>(contacts);
    ConfigsManager::Reset();
}
BENCHMARK(BM_UnitContacts)->Arg(1000)->Arg(10000)->ArgName("warriors")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace thornvale
