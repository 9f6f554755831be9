#pragma once
// A unit kind's balance (file "units_" + map name, keyed by unit name): hire price, walking speed,
// upkeep, daily stress loss, combat section and per-building work factors.
//
// Lists read entry min(level, last); an empty list in the file means the same as an absent one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/LevelList.h"
#include "core/OrderedMap.h"
#include "town/StressData.h"
#include "units/ResourceCostConfig.h"

namespace thornvale {

// How a unit kind performs at one building, by unit level.
class UnitWorkingConfig {
  public:
    std::vector<int> duration;    // factor on the building's work cycle length
    std::vector<int> production;  // factor on the produce, working cost and stress recharge

    template <class Io>
    void Fields(Io& io) {
        io("duration", duration);
        io("production", production);
    }
};

class UnitConfig {
  public:
    OrderedMap<int> requireResearch;  // research item -> level the town needs before hiring
    ResourceCostConfig cost;          // hire cost and hire time (seconds) by level
    std::vector<float> speed;         // walking speed by level, distance per second
    std::shared_ptr<ResourceCostConfig> resourcesPerDay;        // upkeep paid at every dawn
    std::shared_ptr<ResourceCostConfig> resourcesWhenDefeated;  // reward for defeating this enemy
    std::shared_ptr<StressCost> stressPerDay;                   // needs lost at every dawn
    std::shared_ptr<UnitCombatConfig> combat;                   // present: a warrior kind
    OrderedMap<UnitWorkingConfig> workingBuildings;             // building name -> work factors
    std::optional<std::string> visual;                          // model name; absent: pick from `visuals`
    // Entry townId, then entry fromSlot modulo its length, names the model.
    std::vector<std::vector<std::string>> visuals;
    std::string horse;  // mount model; empty: walks

    template <class Io>
    void Fields(Io& io) {
        io("requireResearch", requireResearch);
        io("cost", cost);
        io("speed", speed);
        io("resourcesPerDay", resourcesPerDay);
        io("resourcesWhenDefeated", resourcesWhenDefeated);
        io("stressPerDay", stressPerDay);
        io("combat", combat);
        io("workingBuildings", workingBuildings);
        io("visual", visual);
        io("visuals", visuals);
        io("horse", horse);
    }

    // Walking speed at `level`; 0 when the kind has no speed list.
    float GetSpeed(int level) const { return AtLevelOr(speed, level, 0.0f); }

    // Work factors at building `building`: 1 when the kind has no entry (or an empty list) for it.
    int GetWorkingDuration(std::string_view building, int level) const {
        const UnitWorkingConfig* working = workingBuildings.Find(building);
        return working ? AtLevelOr(working->duration, level, 1) : 1;
    }
    int GetWorkingProduction(std::string_view building, int level) const {
        const UnitWorkingConfig* working = workingBuildings.Find(building);
        return working ? AtLevelOr(working->production, level, 1) : 1;
    }
};

}  // namespace thornvale
