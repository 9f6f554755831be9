#pragma once
// The timed record of a building that sends customers from a neighbouring town to the market.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseData.h"
#include "platform/Json.h"

namespace thornvale {

class TownData;

class CustomerSpawnerData : public BaseData {
  public:
    int building = 0;            // the spawner's own building
    std::vector<int> customers;  // the customers it created, in creation order

    // Enters the record into the map's record list; the dispatch and the trade-stop handler are
    // installed only on the first entry.
    void InitUpdateAction();
    // One dispatch: schedules the next one and sends a customer to the market when its line has room.
    void Update();
    // The delay range in whole seconds, [lower, upper); upper == lower means exactly lower. Answers false
    // when no configuration gives a delay.
    static bool GetSpawnDelay(int ownBuildingSlot, int& lower, int& upper);

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("building", building);
        io("customers", customers);
    }

  private:
    void OnFoeStatusChanged(int townId);
    int Side() const;

    // The town's foe-status callback this spawner listens to; a copy is not subscribed, and the
    // subscription ends with the spawner.
    class FoeSubscription {
      public:
        FoeSubscription() = default;
        FoeSubscription(const FoeSubscription&) {}
        FoeSubscription& operator=(const FoeSubscription&) { return *this; }
        ~FoeSubscription();
        void Attach(const std::shared_ptr<TownData>& town, std::uint64_t token);
        bool IsAttachedTo(const std::shared_ptr<TownData>& town) const { return town_.lock() == town; }

      private:
        std::weak_ptr<TownData> town_;
        std::uint64_t token_ = 0;
    };

    FoeSubscription foe_;
};

}  // namespace thornvale
