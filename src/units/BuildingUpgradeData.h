#pragma once
// A building's running construction, item upgrade or unit hiring. These keep wall-clock time: the
// offline catch-up never shifts them, so a build started before a break finishes on schedule.
#include <memory>
#include <string>

#include "core/BaseData.h"
#include "platform/Json.h"

namespace thornvale {

class BuildingData;

class BuildingUpgradeData : public BaseData {
  public:
    enum class UpgradeType : int { Build = 0, UpgradeItem = 1, HireUnit = 2 };

    UpgradeType type = UpgradeType::Build;
    std::string name;  // Build: the building's name; UpgradeItem: the item; HireUnit: the unit kind
    int level = 0;     // Build: 0; UpgradeItem: the item's level when it began; HireUnit: the unit's level

    BuildingUpgradeData() { ignoreOffline = true; }
    // Starts now (GameData::Now) and falls due `seconds` later.
    BuildingUpgradeData(UpgradeType type_, std::string name_, int level_, double seconds);

    // Enters the record into the map's record list; the step is installed only on the first entry.
    void InitUpdateAction(const std::shared_ptr<BuildingData>& building);
    // What the record does when due: leaves the building's list, then hires, upgrades or completes.
    void Update(const std::shared_ptr<BuildingData>& building);

    template <class Io>
    void Fields(Io& io) {
        BaseData::Fields(io);
        io("type", type);
        io("name", name);
        io("level", level);
    }
};

template <>
struct EnumBounds<BuildingUpgradeData::UpgradeType> {
    static constexpr int min = 0, max = 2;
};

}  // namespace thornvale
