// One simulated game hour of a working town at 60 frames per second: buildings of 100 workers each, who
// queue, work, carry their food to the market and come back. The farm town gives every worker a fixed
// field; the mixed town adds workshops, whose workers take any free working slot, and wells where
// workers recharge the hunger they lose every dawn; the town with warriors is the mixed town with a tenth
// of its units warriors at their post (at peace: fights have a benchmark of their own). Reports the cost of
// one frame's tick (median, p99 and worst, on the monotonic clock: a thread-CPU read costs about a
// microsecond, as much as a small frame), simulated seconds per CPU second, and the heap the town holds per
// unit, measured with the benchmark's own buffers already in place. One size:
// --benchmark_filter='TownHour/units:1000/'.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchTown.h"
#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/desktop/SqliteStore.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

using namespace bench;

// A field of /proc/self/status in kB, or 0 where it cannot be read.
double StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0;
}

double HeapBytesInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

double MonotonicMicros() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The shared benchmark town, with workshops and wells for the mixed town and the stress workers lose.
const char* KindOf(int i, bool mixed);

void InstallConfigs(int buildings, bool mixed) {
    InstallTown().staffChargeStartPercent = 55;

    // Gold is handed in where the worker stands, so a workshop's line never stops at the market.
    auto workshop = std::make_shared<BuildingConfig>();
    workshop->workingTime = 3000;
    workshop->workingResources = ResourceData{.gold = 2};
    workshop->staff = kWorkersPerFarm;
    ConfigsManager::buildings["Workshop"] = workshop;
    auto well = std::make_shared<BuildingConfig>();
    well->workingTime = 2000;
    well->staff = kWorkersPerFarm;
    well->stress = StressData{};
    well->stress->SetValue("hunger", 40);
    ConfigsManager::buildings["Well"] = well;

    if (mixed) {
        auto& farmer = *ConfigsManager::units["Farmer"];
        farmer.stressPerDay = std::make_shared<StressCost>();
        farmer.stressPerDay->needs["hunger"] = {10};
    }
    auto guard = std::make_shared<UnitConfig>();
    guard->speed = {3};
    guard->combat = std::make_shared<UnitCombatConfig>();
    guard->combat->health = {100};
    guard->combat->attackBase = {10};
    guard->combat->healthRegen = {5};
    guard->combat->fightCooldown = 1;
    guard->combat->dances = {{0}};
    ConfigsManager::units["Guard"] = guard;

    // The market in the middle, the farms in rows of five 12 to 40 units from it.
    ConfigsManager::buildingSlots = {Slot("Home", {0, 0, -20}), Slot("Market", {0, 0, 0})};
    // In the mixed town every other building is a workshop and every fifth a well.
    for (int i = 0; i < buildings; ++i) {
        const float x = 15.0f * static_cast<float>(i % 5 - 2);
        const float z = (i / 5 % 2 == 0 ? 12.0f : -12.0f) * static_cast<float>(1 + i / 10);
        ConfigsManager::buildingSlots.push_back(Slot(KindOf(i, mixed), {x, 0, z}));
    }
}

// Building i of the town: per ten, five farms, three workshops and two wells in the mixed town.
const char* KindOf(int i, bool mixed) {
    if (!mixed || i % 2 == 0) return "Farm";
    return i % 5 == 1 || i % 5 == 4 ? "Well" : "Workshop";
}

// A new map of `units` units, `warriors` of them warriors at the home building, the others workers hired
// over the first cycle; then run for ten game minutes, so the workers spread over the cycle as they would
// in play.
std::shared_ptr<MapData> BuildTown(int units, bool mixed, ManualClock& clock, int warriors = 0) {
    const int workers = units - warriors;
    // Wells hold no workers of their own: the mixed town has more buildings for the same head count.
    int buildings = 0;
    for (int placed = 0; placed < workers; ++buildings)
        if (std::string(KindOf(buildings, mixed)) != "Well") placed += kWorkersPerFarm;
    InstallConfigs(buildings, mixed);
    auto map = NewMap();
    const auto town = map->towns.front();
    Random spread(5);
    int hired = 0;
    for (int b = 0; b < buildings; ++b) {
        if (std::string(KindOf(b, mixed)) == "Well") continue;
        const int count = std::min(kWorkersPerFarm, workers - hired);
        HireFarmers(*town, 2 + b, spread, count);
        hired += count;
    }
    for (int i = 0; i < warriors; ++i) town->AddUnit("Guard", 0, 0, {0, 0, -20}, false);
    for (int i = 0; i < 600 * 60; ++i) {
        clock.Advance(kFrame);
        map->ProcessFactoryData(clock.Now(), false);
    }
    return map;
}

void BM_TownHour(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    const int warriors = state.range(1) == 2 ? units / 10 : 0;
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    const int frames = 3600 * 60;
    std::vector<double> costs(frames, 0.0);  // touched now, so the heap figure below leaves it out
    const double heapBefore = HeapBytesInUse();
    const double residentBefore = StatusKb("VmRSS");
    const auto map = BuildTown(units, mixed, clock, warriors);
    const auto town = map->towns.front();

    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = ThreadCpuMicros();
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            const double before = MonotonicMicros();
            map->ProcessFactoryData(clock.Now(), false);
            costs[static_cast<std::size_t>(i)] = MonotonicMicros() - before;
        }
        cpu = ThreadCpuMicros() - cpuBefore;
    }
    const double heapAfter = HeapBytesInUse();
    const double residentAfter = StatusKb("VmRSS");

    double total = 0;
    for (const double c : costs) total += c;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["mean_us"] = total / frames;
    int working = 0;
    for (const auto& unit : town->units)
        if (!unit->removed && unit->status == UnitData::Status::Working) ++working;
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    // When in the hour the worst frame fell (game seconds), to tell day changes from busy doors.
    state.counters["worst_at_s"] =
        static_cast<double>(std::max_element(costs.begin(), costs.end()) - costs.begin()) / 60.0;
    state.counters["sim_seconds_per_cpu_second"] = 3600.0 / (cpu / 1e6);
    state.counters["peak_rss_kb"] = StatusKb("VmHWM");
    state.counters["heap_kb_per_unit"] = (heapAfter - heapBefore) / 1024 / units;
    state.counters["rss_kb_per_unit"] = (residentAfter - residentBefore) / units;
    state.counters["working_now"] = working;
    state.counters["warriors"] = warriors;
    state.counters["food"] = static_cast<double>(town->resources.food);
    ClearTown();
}

// mix 0: farms only, every worker on its own field; mix 1: farms, workshops with free slots, and wells;
// mix 2: mix 1 with a tenth of the units warriors.
BENCHMARK(BM_TownHour)
    ->ArgsProduct({{100, 1000, 3000, 10000}, {0, 1, 2}})
    ->ArgNames({"units", "mix"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Saving and loading the mixed town through the desktop store, as pause and the next start do: in a new
// store, and in one an older game made (4 KB pages), as the stores players already have are.
class StoreInTempFolder {
  public:
    explicit StoreInTempFolder(bool older = false)
        : folder_(std::filesystem::temp_directory_path() / ("thornvale-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_);
        if (older) MakeOlderStore(folder_ / SqliteStore::kFileName);
        Preferences::Install(std::shared_ptr<PreferenceStore>(SqliteStore::OpenInFolder(folder_)));
    }
    ~StoreInTempFolder() {
        Preferences::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

  private:
    static void MakeOlderStore(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; "
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::filesystem::path folder_;
};

void SaveTown(benchmark::State& state, bool olderStore) {
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    const StoreInTempFolder store(olderStore);
    const auto map = BuildTown(static_cast<int>(state.range(0)), true, clock);
    for (auto _ : state) MapData::SaveData(*map);
    state.counters["document_kb"] = static_cast<double>(map->ToDocument().size()) / 1024;
    // The share of the text alone; the rest is the store's write and its wait for the disk.
    const double before = MonotonicMicros();
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(map->ToDocument());
    state.counters["text_ms"] = (MonotonicMicros() - before) / 10 / 1000;
    ClearTown();
}

void LoadTown(benchmark::State& state, bool olderStore) {
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    const StoreInTempFolder store(olderStore);
    MapData::SaveData(*BuildTown(static_cast<int>(state.range(0)), true, clock));
    std::size_t units = 0;
    for (auto _ : state) units = MapData::LoadData("bench")->towns.front()->units.size();
    state.counters["units"] = static_cast<double>(units);
    // The share of reading the text into the map alone.
    const std::string text = Preferences::Current()->GetString(SaveDocuments::MapKey("bench")).value_or("");
    const double before = MonotonicMicros();
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(MapData::ParseDocument(text));
    state.counters["text_ms"] = (MonotonicMicros() - before) / 10 / 1000;
    ClearTown();
}

void BM_SaveTown(benchmark::State& state) {
    SaveTown(state, false);
}
void BM_SaveTownOlderStore(benchmark::State& state) {
    SaveTown(state, true);
}
void BM_LoadTown(benchmark::State& state) {
    LoadTown(state, false);
}
void BM_LoadTownOlderStore(benchmark::State& state) {
    LoadTown(state, true);
}

BENCHMARK(BM_SaveTown)->Arg(1000)->Arg(10000)->ArgName("units")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTownOlderStore)->Arg(1000)->Arg(10000)->ArgName("units")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTown)->Arg(1000)->Arg(10000)->ArgName("units")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTownOlderStore)->Arg(1000)->Arg(10000)->ArgName("units")->Unit(benchmark::kMillisecond);

// What the disk alone takes to make a save durable: a text the size of the 1000-unit town's written over
// the same place in a file and synced, as the store's log is reused, with nothing else around it.
void BM_DiskSync(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)) * 1024, 'x');
    const auto file = std::filesystem::temp_directory_path() / ("thornvale-sync-" + std::to_string(getpid()));
    const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file to sync");
        return;
    }
    for (auto _ : state) {
        if (pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
            fdatasync(fd) != 0) {
            state.SkipWithError("cannot write the file to sync");
            break;
        }
    }
    close(fd);
    std::filesystem::remove(file);
}
BENCHMARK(BM_DiskSync)->Arg(666)->ArgName("kb")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thornvale
