#pragma once
// The timed record of a building that sends customers from a neighbouring town to the market.
#include <vector>

#include "core/BaseData.h"
#include "platform/Json.h"

namespace thornvale {

class CustomerSpawnerData : public BaseData {
  public:
    int building = 0;            // the spawner's own building
    std::vector<int> customers;  // the customers it created, in creation order

    // Enters the record into the map's record list; the dispatch is installed only on the first entry.
    void InitUpdateAction();
    // One dispatch. It arrives with the customer rules.
    // Sending customers arrives with the spawner rules; until then the spawner sleeps instead of
    // falling due on every frame.
    void Update() { nextUpdateDate = DateTime::MaxValue(); }

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("building", building);
        io("customers", customers);
    }
};

}  // namespace thornvale
