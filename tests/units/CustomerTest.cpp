#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/TownCommonConfig.h"
#include "support/FixtureTown.h"
#include "units/BuildingConfig.h"
#include "units/BuildingData.h"
#include "units/CustomerSpawnerData.h"
#include "units/UnitConfig.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;

// The fixture town plus a neighbour's customer spawner (slot 6, town 1) and a market that buys cargo
// from its own stock: 5 cargo for 12 gold per one-second visit, one working place.
class Customers : public FixtureTown {
  protected:
    static constexpr int kSpawner = 6;

    void SetUp() override {
        FixtureTown::SetUp();
        auto& market = *ConfigsManager::buildings["Market"];
        market.workingTime = 1000;
        market.workingCost = ResourceData{.cargo = 5};
        market.workingResources = ResourceData{.gold = 12};
        market.staff = 1;
        ConfigsManager::buildingSlots[kMarket]->hasResources = true;
        auto& spawner = AddBuildingConfig("CustomerSpawner");
        spawner.customerSpawner = std::make_shared<CustomerSpawnerConfig>();
        spawner.customerSpawner->spawnTime = {10, 20};
        AddSlot("CustomerSpawner", {-4, 0, 10}).townId = 1;
        ConfigsManager::units["Customer"] = std::make_shared<UnitConfig>(*ConfigsManager::units["Farmer"]);
    }

    std::shared_ptr<CustomerSpawnerData> BuildSpawner() {
        const auto building = Build(kSpawner);
        return building->customerSpawner;
    }

    // Moves the clock past the spawner's next dispatch and ticks until it has run (a pass may step over a
    // due record when the one before it moves away); answers the delay it set after.
    double NextDispatch(const CustomerSpawnerData& spawner) {
        Tick(std::max(0.0, (spawner.nextUpdateDate.Get() - clock.Now()).TotalSeconds()) + 0.01);
        for (int i = 0; i < 100 && spawner.nextUpdateDate.Get() <= clock.Now(); ++i) Tick(0.01);
        return (spawner.nextUpdateDate.Get() - clock.Now()).TotalSeconds();
    }

    int CountCustomers() const { return static_cast<int>(town->GetUnitsByName("Customer", 1).size()); }
};

TEST_F(Customers, DispatchesComeWithinTheConfiguredRangeAndAFullLineSkipsOneButKeepsTheSchedule) {
    const auto market = Build(kMarket);  // no stock: every customer waits in the line
    const auto spawner = BuildSpawner();
    ASSERT_TRUE(spawner);
    std::set<int> delays;
    for (int i = 0; i < 8; ++i) {
        const double delay = NextDispatch(*spawner);
        EXPECT_GE(delay, 10);
        EXPECT_LT(delay, 20);
        delays.insert(static_cast<int>(delay));
    }
    EXPECT_GT(delays.size(), 2u);  // drawn, not fixed
    // One working place and three waiting places: four customers fill the line, the rest are skipped.
    EXPECT_EQ(CountCustomers(), 4);
    EXPECT_FALSE(market->HasWaitSlot(true));
    EXPECT_GT(spawner->nextUpdateDate.Get(), clock.Now());
}

TEST_F(Customers, ACustomerBuysTheMarketStockAndIsReusedOnceHomeAgain) {
    const auto market = Build(kMarket);
    market->resources = ResourceData{.cargo = 5};
    ConfigsManager::buildings["CustomerSpawner"]->customerSpawner->spawnTime = {30, 40};
    const auto spawner = BuildSpawner();
    NextDispatch(*spawner);
    ASSERT_EQ(spawner->customers.size(), 1u);
    const auto customer = town->GetUnitById(spawner->customers.front());
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->townId, 1);
    EXPECT_EQ(customer->workingBd, kMarket);

    // It pays the stock, is paid the market's gold and, the stock gone, walks home and rests there.
    ASSERT_TRUE(
        RunUntil([&] { return customer->workingBd == kSpawner && customer->status == Status::Idle; }, 29));
    EXPECT_EQ(market->resources.cargo, 0);
    EXPECT_EQ(town->resources.gold, 12);

    market->resources = ResourceData{.cargo = 5};
    NextDispatch(*spawner);
    EXPECT_EQ(spawner->customers.size(), 1u);
    EXPECT_EQ(customer->workingBd, kMarket);
}

TEST_F(Customers, TradeStopsAtFoeStatusOneAndCustomersAtTheMarketTurnBack) {
    ConfigsManager::town->enemyFoeLevels = {{1}};
    Build(kMarket);
    const auto spawner = BuildSpawner();
    NextDispatch(*spawner);
    const auto customer = town->GetUnitById(spawner->customers.front());
    ASSERT_EQ(customer->workingBd, kMarket);

    town->UpdateFoeStatus(1);
    EXPECT_EQ(customer->workingBd, kSpawner);
    EXPECT_EQ(customer->status, Status::MoveToBuilding);
    const DateTime due = spawner->nextUpdateDate.Get();
    Tick((due - clock.Now()).TotalSeconds() + 30);
    EXPECT_EQ(spawner->customers.size(), 1u);               // nobody sent while trade is stopped
    EXPECT_LE(spawner->nextUpdateDate.Get(), clock.Now());  // stays due, looked at every tick
}

TEST_F(Customers, AMapWithoutAMarketKeepsTheScheduleAndSendsNobody) {
    const auto spawner = BuildSpawner();
    for (int i = 0; i < 3; ++i) {
        const double delay = NextDispatch(*spawner);
        EXPECT_GE(delay, 10);
        EXPECT_LT(delay, 20);
    }
    EXPECT_EQ(CountCustomers(), 0);
}

TEST_F(Customers, EachSpawnerKeepsItsOwnDelayAndABrokenTableFallsBackToTheSharedOne) {
    // The spawner here is a kind of its own; its table comes first, the "CustomerSpawner" kind's next.
    auto& own = AddBuildingConfig("Caravan");
    own.customerSpawner = std::make_shared<CustomerSpawnerConfig>();
    own.customerSpawner->spawnTime = {30, 40};
    AddSlot("Caravan", {-30, 0, 0});
    const int caravan = static_cast<int>(ConfigsManager::buildingSlots.size()) - 1;
    auto& shared = ConfigsManager::buildings["CustomerSpawner"]->customerSpawner->spawnTime;
    struct Case {
        std::vector<int> own, shared;
        int lower, upper;
    };
    for (const Case& c :
         {Case{{30, 40}, {10, 20}, 30, 40}, Case{{30, 40}, {10}, 30, 40}, Case{{30}, {10, 20}, 10, 20},
          Case{{35, 35}, {10, 20}, 10, 20}, Case{{30, 40}, {25, 5}, 30, 40}}) {
        own.customerSpawner->spawnTime = c.own;
        shared = c.shared;
        int lower = -1, upper = -1;
        ASSERT_TRUE(CustomerSpawnerData::GetSpawnDelay(caravan, lower, upper));
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
    }
    // Both broken: upper at or below lower means exactly the lower bound.
    shared = {25, 5};
    own.customerSpawner->spawnTime = {30, 30};
    int lower = -1, upper = -1;
    ASSERT_TRUE(CustomerSpawnerData::GetSpawnDelay(caravan, lower, upper));
    EXPECT_EQ(lower, 30);
    EXPECT_EQ(upper, 30);
    // No table at all: the spawner sleeps.
    ConfigsManager::buildings.erase("CustomerSpawner");
    own.customerSpawner.reset();
    EXPECT_FALSE(CustomerSpawnerData::GetSpawnDelay(caravan, lower, upper));
}

}  // namespace
}  // namespace thornvale
