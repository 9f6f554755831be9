#pragma once
// The elixir offer: while the town has no elixir mine, it is offered a share of a neighbour's elixir
// at a fixed interval, until it accepts one.
#include "core/BaseData.h"
#include "core/Refusal.h"

namespace thornvale {

class ElixirOfferData : public BaseData {
  public:
    float offerRate = 0;  // the share last offered

    // Enters the record into the map's record list; the step is installed only on the first entry.
    void InitUpdateAction();
    // The step: reschedules, then offers a share unless the watched town is hostile or an offer was taken.
    void Update();
    // The player's choice on the offer shown. Accepting keeps the share in the town, which ends further
    // offers; declining changes nothing, so the offer comes again one interval later.
    Check CanAccept() const;
    void Accept();

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("offerRate", offerRate);
    }

  private:
    // Index of the watched neighbour in the town's per-neighbour lists, or -1 when it has no entry there.
    static int WatchedTownIndex();
};

}  // namespace thornvale
