// A town of 1000 units at war and the same town at peace, ten game minutes at 60 frames per second:
// 600 farm workers, 400 warriors of the player's at their post, and at war raiders sent every 3 s until
// a third of the town is in fights, each raider met by one warrior. Reports the CPU cost of one frame's
// tick (median and worst) and how many units were fighting on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchTown.h"
#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "core/MapData.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "town/TownData.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {
namespace {

using namespace bench;

constexpr int kFarms = 6, kWarriors = 400, kInFights = 333;

std::shared_ptr<UnitConfig> Warrior(int health, int attack) {
    auto config = std::make_shared<UnitConfig>();
    config->speed = {3};
    config->combat = std::make_shared<UnitCombatConfig>();
    config->combat->health = {health};
    config->combat->attackBase = {attack};
    config->combat->fightCooldown = 1;
    config->combat->dances = {{0}};
    return config;
}

// The shared benchmark town with a camp of raiders and room for 400 fights.
void InstallConfigs() {
    InstallTown().enemyFoeStartStatus = {1};
    auto combat = std::make_shared<CombatConfig>();
    combat->maxNumOfFighingArea = 400;
    combat->prepareFightTime = 1;
    combat->meleeStartCooldown = 0.5;
    combat->lostFightTime = 3;
    combat->fightingAreaSize = {3, 0, 1};
    combat->dances = {{"slash", 2}};
    ConfigsManager::combat = combat;

    ConfigsManager::buildings["Camp"] = std::make_shared<BuildingConfig>();
    ConfigsManager::units["Guard"] = Warrior(100, 10);
    ConfigsManager::units["Raider"] = Warrior(60, 8);

    ConfigsManager::buildingSlots = {Slot("Home", {0, 0, -20}), Slot("Market", {0, 0, 0}),
                                     Slot("Camp", {80, 0, 0}, 1)};
    for (int i = 0; i < kFarms; ++i)
        ConfigsManager::buildingSlots.push_back(
            Slot("Farm", {15.0f * static_cast<float>(i % 3 - 1), 0, (i < 3 ? 15.0f : -35.0f)}));
    for (int i = 0; i < 400; ++i)
        ConfigsManager::fightingAreaPos.push_back(
            {40.0f + 6.0f * static_cast<float>(i % 20), 0, 40.0f + 6.0f * static_cast<float>(i / 20)});
}

int CountFighting(const TownData& town) {
    return static_cast<int>(std::count_if(town.units.begin(), town.units.end(), [](const auto& u) {
        return !u->removed && (u->fightingAreaId != 0 || u->IsInFighting());
    }));
}

// Raiders until a third of the town fights, each with one idle guard sent at it; guards that fell are
// hired again so the town keeps its size.
void SendRaiders(TownData& town) {
    std::vector<std::shared_ptr<UnitData>> idle, waitingRaiders;
    int guards = 0;
    for (const auto& u : town.units) {
        if (u->removed || u->IsLeavedTown()) continue;
        guards += u->name == "Guard";
        if (u->fightingAreaId != 0 || u->IsInFighting() || u->status == UnitData::Status::MoveToFightingArea)
            continue;
        // After a fight a unit walks back to its post; it is free to be sent again on the way.
        (u->name == "Raider" ? waitingRaiders : idle).push_back(u);
    }
    for (; guards < kWarriors; ++guards) town.AddUnit("Guard", 0, 0, {0, 0, -20}, false);
    int fighting = CountFighting(town);
    for (const auto& guard : idle) {
        if (guard->name != "Guard") continue;
        if (fighting + 2 > kInFights) break;
        // A raider that won its last fight goes again before a new one is sent.
        std::shared_ptr<UnitData> raider;
        if (!waitingRaiders.empty()) {
            raider = waitingRaiders.back();
            waitingRaiders.pop_back();
        } else {
            raider = town.AddUnit("Raider", 2, 0, {80, 0, 0}, false);
        }
        if (town.CanSetupFighting(*guard, *raider)) continue;
        town.SetupFighting(guard, raider, false);
        fighting += 2;
    }
}

void BM_TownAtWar(benchmark::State& state) {
    const bool war = state.range(0) != 0;
    ManualClock clock(kStart);
    ScopedClock scoped(clock);
    InstallConfigs();
    auto map = NewMap();
    const auto town = map->towns.front();
    Random spread(5);
    for (int f = 0; f < kFarms; ++f) HireFarmers(*town, 3 + f, spread);
    for (int i = 0; i < kWarriors; ++i) town->AddUnit("Guard", 0, 0, {0, 0, -20}, false);
    const auto play = [&](int frames, std::vector<double>* costs, double* fightingSum) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kFrame);
            if (war && i % (3 * 60) == 0) SendRaiders(*town);
            const double before = ThreadCpuMicros();
            map->ProcessFactoryData(clock.Now(), false);
            if (costs) costs->push_back(ThreadCpuMicros() - before);
            if (fightingSum && i % 60 == 0) *fightingSum += CountFighting(*town);
        }
    };
    play(60 * 60, nullptr, nullptr);  // a game minute to settle

    const int frames = 600 * 60;
    std::vector<double> costs;
    double fightingSum = 0;
    for (auto _ : state) {
        costs.clear();
        fightingSum = 0;
        play(frames, &costs, &fightingSum);
    }
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    state.counters["units"] = static_cast<double>(town->units.size());
    state.counters["fighting_avg"] = fightingSum / (frames / 60);

    ClearTown();
}

BENCHMARK(BM_TownAtWar)->Arg(0)->Arg(1)->ArgName("war")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace thornvale
