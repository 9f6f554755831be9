// One simulated game hour of a working town at 60 frames per second: farms of 100 workers each, who queue,
// work, carry their food to the market and come back. Reports the CPU cost of one frame's tick (median
// and worst), simulated seconds per CPU second, the peak resident size of the process and the resident
// memory the town added per unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/UnitContacts.h"

namespace thornvale {
namespace {

constexpr int kUnitsPerFarm = 100;
const DateTime kStart = DateTime::FromParts(2026, 5, 1, 9);
const TimeSpan kFrame = TimeSpan::FromMilliseconds(1000.0 / 60);

// A field of /proc/self/status in kB, or 0 where it cannot be read.
double StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0;
}

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::shared_ptr<BuildingSlotConfig> Slot(const std::string& name, Vector3 position, bool unlocked) {
    auto slot = std::make_shared<BuildingSlotConfig>();
    slot->name = name;
    slot->position = position;
    slot->size = {10, 1, 10};
    slot->unlocked = unlocked;
    slot->dropResPoint = position;
    slot->restPoint = position;
    slot->waitPath = {position + Vector3{-6, 0, -6}, position + Vector3{-1, 0, -1}};
    for (int i = 0; i < kUnitsPerFarm; ++i)
        slot->workingSlots.push_back(position +
                                     Vector3{static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    return slot;
}

// The balance tables of the benchmark town, built here so the run reads no files: a day of 4 and a night
// of 2 game minutes, farms open all the time with 100 working slots, one cycle of 4 s yielding 5 food.
void InstallConfigs(int farms) {
    ConfigsManager::Reset();
    auto town = std::make_shared<TownCommonConfig>();
    town->dayInGameMin = 4;
    town->nightInGameMin = 2;
    town->waitSlotForWorkingSlot = 2;
    town->unitCountMax = 10000;
    town->unitContactRadius = 0.5f;
    town->enemyNames = {"Rival"};
    town->enemyFoeLevels = {{}};
    town->enemyFoeStartStatus = {0};
    ConfigsManager::town = town;

    ConfigsManager::buildings["Home"] = std::make_shared<BuildingConfig>();
    ConfigsManager::buildings["Market"] = std::make_shared<BuildingConfig>();
    auto farm = std::make_shared<BuildingConfig>();
    farm->workingTime = 4000;
    farm->workingResources = ResourceData{.food = 5};
    farm->staff = kUnitsPerFarm;
    farm->resourcesDropTargets = {"Market"};
    ConfigsManager::buildings["Farm"] = farm;

    auto farmer = std::make_shared<UnitConfig>();
    farmer->speed = {1.5f};
    ConfigsManager::units["Farmer"] = farmer;

    // The market in the middle, the farms in rows of five 12 to 40 units from it.
    ConfigsManager::buildingSlots = {Slot("Home", {0, 0, -20}, true), Slot("Market", {0, 0, 0}, true)};
    for (int i = 0; i < farms; ++i) {
        const float x = 15.0f * static_cast<float>(i % 5 - 2);
        const float z = (i / 5 % 2 == 0 ? 12.0f : -12.0f) * static_cast<float>(1 + i / 10);
        ConfigsManager::buildingSlots.push_back(Slot("Farm", {x, 0, z}, true));
    }
}

void BM_TownHour(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const int farms = units / kUnitsPerFarm;
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    GlobalRandom::Seed(11);
    InstallConfigs(farms);
    MapData::Records().Clear();

    const double residentBefore = StatusKb("VmRSS");
    auto map = MapData::CreateNewData("bench");
    map->InitAutoUpdateEvents();
    UnitContactClock::Install();
    const auto town = map->towns.front();
    Random spread(5);
    for (int f = 0; f < farms; ++f)
        for (int i = 0; i < kUnitsPerFarm; ++i) {
            const auto unit =
                town->AddUnit("Farmer", 2 + f, 0, town->GetBuildingBySlot(2 + f)->position(), false);
            // Hired over the first cycle rather than all at one instant.
            unit->nextUpdateDate = kStart.AddMilliseconds(spread.NextDouble() * 4000);
        }
    // Ten game minutes first, so the workers spread over the cycle as they would in play.
    for (int i = 0; i < 600 * 60; ++i) {
        clock.Advance(kFrame);
        map->ProcessFactoryData(clock.Now(), false);
    }

    const int frames = 3600 * 60;
    std::vector<double> costs;
    costs.reserve(frames);
    for (auto _ : state) {
        costs.clear();
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            const double before = ThreadCpuMicros();
            map->ProcessFactoryData(clock.Now(), false);
            costs.push_back(ThreadCpuMicros() - before);
        }
    }
    const double residentAfter = StatusKb("VmRSS");

    double total = 0;
    for (const double c : costs) total += c;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    int working = 0;
    for (const auto& unit : town->units)
        if (!unit->removed && unit->status == UnitData::Status::Working) ++working;
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    // When in the hour the worst frame fell (game seconds), to tell day changes from busy doors.
    state.counters["worst_at_s"] =
        static_cast<double>(std::max_element(costs.begin(), costs.end()) - costs.begin()) / 60.0;
    state.counters["sim_seconds_per_cpu_second"] = 3600.0 / (total / 1e6);
    state.counters["peak_rss_kb"] = StatusKb("VmHWM");
    state.counters["kb_per_unit"] = (residentAfter - residentBefore) / units;
    state.counters["working_now"] = working;
    state.counters["food"] = static_cast<double>(town->resources.food);

    MapData::Records().Clear();
    MapData::current.reset();
    ConfigsManager::Reset();
}

BENCHMARK(BM_TownHour)->Arg(100)->Arg(1000)->ArgName("units")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thornvale
