/*
 * Applies damage, healing and a changed maximum to a warrior's health. Sums run in 64 bits and are
 * clamped back to int, so extreme values cannot wrap. Damage and healing report through
 * healthChanged; once died is set, both do nothing and return 0.
 */
#include "combat/UnitCombatData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Numeric.h"
#include "town/TownData.h"

namespace thornvale {
namespace {

int ClampCombatValueToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int UnitCombatData::TakeDamage(int damage) {
    if (died) return 0;
    damage = std::max(damage, 0);
    health = ClampCombatValueToInt(static_cast<std::int64_t>(health) - damage);
    // Raised before died is set, so OnDied follows the final health change.
    healthChanged.Raise(health, healthMax, -damage);
    if (health > 0) return damage;
    died = true;
    OnDied.Raise();
    if (const auto town = TownData::Current()) town->OnUnitDied(unitId);
    return damage;
}

int UnitCombatData::Heal(int amount) {
    if (died) return 0;
    amount =
        ClampCombatValueToInt(std::min<std::int64_t>(amount, static_cast<std::int64_t>(healthMax) - health));
    if (amount <= 0) return amount;
    health += amount;
    healthChanged.Raise(health, healthMax, amount);
    return amount;
}

// Health 30 of 50 under a new maximum of 80 becomes 48; healthChanged is not raised.
void UnitCombatData::UpdateHealthMax(int newHealthMax) {
    if (newHealthMax == healthMax) return;
    // From a maximum of 0 there is no proportion to keep.
    health = healthMax > 0
                 ? ClampCombatValueToInt(RoundToInt64(static_cast<double>(health) / healthMax * newHealthMax))
                 : newHealthMax;
    healthMax = newHealthMax;
}

}  // namespace thornvale
