/*
 * Links each skill to its name in both directions through one table, and picks a unit kind's
 * dances and skills for a level.
 */
#include "combat/CombatConfig.h"

#include <array>

#include "platform/Random.h"

namespace thornvale {

namespace {

// Each name sits at the index equal to its enum value, since both conversions use that index.
constexpr std::array<std::string_view, 15> kSkillNames{
    "damageAOE",    "bonusDMGOnWalker",  "bonusDMGOnRider",    "reduceDMGTakenRanger",
    "criticle",     "headshoot",         "dealDMGOnDeath",     "lifeSteal",
    "levelDown",    "stealHealth",       "stealHunger",        "stealWealth",
    "stealComfort", "stealSpirituality", "stealEntertainment",
};
// This checks the count alone; the order has to be kept by hand.
static_assert(kSkillNames.size() == EnumBounds<UnitSkillType>::max + 1);

}  // namespace

std::string_view UnitSkillTypeName(UnitSkillType skill) {
    // A negative value becomes a huge index and gets the empty name.
    const auto index = static_cast<std::size_t>(skill);
    return index < kSkillNames.size() ? kSkillNames[index] : std::string_view{};
}

std::optional<UnitSkillType> ParseUnitSkillType(std::string_view name) {
    for (std::size_t i = 0; i < kSkillNames.size(); ++i)
        if (kSkillNames[i] == name) return static_cast<UnitSkillType>(i);
    return std::nullopt;
}

const std::vector<int>& UnitCombatConfig::GetDances(int level) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<int> none;
    const auto* entry = AtLevel(dances, level);
    return entry ? *entry : none;
}

const std::vector<UnitSkillType>* UnitCombatConfig::GetSkills(int level) const {
    CheckLevelNotNegative(level);
    return EntryAt(skills, level);
}

std::optional<int> UnitCombatConfig::GetRandomDance(int level) const {
    const auto& choices = GetDances(level);
    if (choices.empty()) return std::nullopt;
    // Range's upper bound is exclusive, as indexing needs.
    return choices[static_cast<std::size_t>(GlobalRandom::Range(0, static_cast<int>(choices.size())))];
}

}  // namespace thornvale
