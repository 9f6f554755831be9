#pragma once
// A standing goal of a map: stages of cumulative event counts, each paying a reward when claimed.
// The quest's key in the quest table is also the event it counts.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelList.h"
#include "core/ResourceData.h"
#include "meta/MedalData.h"

namespace thornvale {

class QuestConfig {
  public:
    enum class QuestType : int {
        UnlockBuilding = 0,   // key: the building's name
        UpgradeBuilding = 1,  // key: the building item's name
        HireUnit = 2,         // key: unit name + "_" + level
    };

    QuestType type = QuestType::UnlockBuilding;
    int building = 0;                   // the building slot the quest is about
    std::vector<int> requirements;      // per stage, the cumulative count needed
    std::vector<int> sortingOrders;     // per stage, the display order (lower first)
    std::vector<ResourceData> rewards;  // per stage
    // Per stage, medals granted with the reward; a stage past the end of the list grants none, so a
    // medal is never repeated by the stages after it.
    std::vector<std::vector<MedalData>> medals;

    // Per-stage values; stages past the end read the last entry, an empty list reads nothing (0).
    int GetRequirement(int level) const { return AtLevelOr(requirements, level, 0); }
    int GetSortingOrder(int level) const { return AtLevelOr(sortingOrders, level, 0); }
    ResourceData GetRewards(int level) const { return AtLevelOr(rewards, level, ResourceData{}); }
    std::vector<MedalData> GetMedals(int level) const {
        if (level < 0 || static_cast<std::size_t>(level) >= medals.size()) return {};
        return medals[static_cast<std::size_t>(level)];
    }

    // A hire quest's key is unit name + "_" + level. Unit names may hold "_" themselves, so the key is
    // split at its last "_".
    static std::string GetUnitName(std::string_view name) {
        const auto last = name.rfind('_');
        return std::string(last == std::string_view::npos ? name : name.substr(0, last));
    }

    // The level of a hire quest's key; 0 when the part after the last "_" is not a number.
    static int GetUnitLevel(std::string_view name) {
        const auto last = name.rfind('_');
        if (last == std::string_view::npos) return 0;
        const std::string_view part = name.substr(last + 1);
        int level = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), level);
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return 0;
        return level;
    }

    template <class Io>
    void Fields(Io& io) {
        io("type", type);
        io("building", building);
        io("requirements", requirements);
        io("sortingOrders", sortingOrders);
        io("rewards", rewards);
        io("medals", medals);
    }
};

}  // namespace thornvale
