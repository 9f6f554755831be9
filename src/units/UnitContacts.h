#pragma once
// Contacts between units of opposing sides, found by the simulation itself so that a headless run and the
// unit view see the same fights start. Every warrior that is still in town is told which warriors of
// other sides stand within the town's contact radius; UnitData::UpdateContactingUnits reacts to the new ones.
#include <memory>

#include "core/BaseData.h"

namespace thornvale {

class TownData;

// One pass over the town's warriors.
void UpdateUnitContacts(TownData& town);

// The timed record that runs the pass every 0.1 s of game time on the current town.
class UnitContactClock : public BaseData {
  public:
    static constexpr double kIntervalSeconds = 0.1;

    // Enters a clock into the map's record list (once per loaded map: loading empties the list).
    static std::shared_ptr<UnitContactClock> Install();
    void Update();
};

}  // namespace thornvale
