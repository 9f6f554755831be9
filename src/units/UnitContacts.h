#pragma once
// Contacts between units of opposing sides, found by the simulation itself so that a headless run and the
// unit view see the same fights start. Every warrior that is still in town is told which warriors of
// other sides stand within the town's contact radius; UnitData::UpdateContactingUnits reacts to the new ones.
#include <memory>
#include <vector>

#include "core/BaseData.h"
#include "core/Vector3.h"

namespace thornvale {

class TownData;
class UnitData;

// One pass over the town's warriors.
void UpdateUnitContacts(TownData& town);

// For each warrior, the ids of the warriors of other sides closer than `radius`, in list order. The
// first looks only at neighbouring grid cells; the second measures every pair and is the reference.
std::vector<std::vector<int>> FindUnitContacts(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                               const std::vector<Vector3>& positions, float radius);
std::vector<std::vector<int>> FindUnitContactsAllPairs(const std::vector<std::shared_ptr<UnitData>>& warriors,
                                                       const std::vector<Vector3>& positions, float radius);

// The timed record that runs the pass every 0.1 s of game time on the current town.
class UnitContactClock : public BaseData {
  public:
    static constexpr double kIntervalSeconds = 0.1;

    // Enters a clock into the map's record list (once per loaded map: loading empties the list).
    static std::shared_ptr<UnitContactClock> Install();
    void Update();
};

}  // namespace thornvale
