#pragma once
// A standing goal of a map: stages of cumulative event counts, each paying a reward when claimed.
// The quest's key in the quest table is also the event it counts.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelList.h"
#include "core/ResourceData.h"

namespace thornvale {

class QuestConfig {
public:
    enum class QuestType : int {
        UnlockBuilding = 0,   // key: the building's name
        UpgradeBuilding = 1,  // key: the building item's name
        HireUnit = 2,         // key: unit name + "_" + level
    };

    QuestType type = QuestType::UnlockBuilding;
    int building = 0;                 // the building slot the quest is about
    std::vector<int> requirements;    // per stage, the cumulative count needed
    std::vector<int> sortingOrders;   // per stage, the display order (lower first)
    std::vector<ResourceData> rewards;  // per stage

    // Per-stage values; stages past the end read the last entry, an empty list reads nothing (0).
    int GetRequirement(int level) const { return AtLevelOr(requirements, level, 0); }
    int GetSortingOrder(int level) const { return AtLevelOr(sortingOrders, level, 0); }
    ResourceData GetRewards(int level) const { return AtLevelOr(rewards, level, ResourceData{}); }

    // The unit name of a hire quest's key: the part before the first "_".
    static std::string GetUnitName(std::string_view name) {
        return std::string(name.substr(0, name.find('_')));
    }

    // The level of a hire quest's key: its second "_"-separated part; 0 when that is not a number.
    static int GetUnitLevel(std::string_view name) {
        const auto first = name.find('_');
        if (first == std::string_view::npos) return 0;
        const std::string_view rest = name.substr(first + 1);
        const std::string_view part = rest.substr(0, rest.find('_'));
        int level = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), level);
        if (error != std::errc{} || end != part.data() + part.size()) return 0;
        return level;
    }

    template <class Io>
    void Fields(Io& io) {
        io("type", type);
        io("building", building);
        io("requirements", requirements);
        io("sortingOrders", sortingOrders);
        io("rewards", rewards);
    }
};

}  // namespace thornvale
