#pragma once
// A warrior's fight state: health, attack and the dance it is performing. Saved as its unit's `combat`.
#include <vector>

#include "platform/Event.h"
#include "platform/Json.h"

namespace thornvale {

class UnitCombatData {
  public:
    int unitId = 0;  // the owning unit; never 0 for a real warrior
    int health = 0;  // 0 or below: dead
    int healthMax = 0;
    int attackBase = 0;
    int attackFinish = 0;  // set with attackBase when the "attack" research completes
    bool died = false;     // set once, when health first reaches 0
    std::vector<int> unitsTargetingSelf;
    int target = 0;
    int dance = 0;        // index into CombatConfig::dances
    float danceTime = 0;  // seconds of the current dance still to perform

    // Raised once when the unit dies. Attached at run time, never saved.
    Event<> OnDied;
    // (health, healthMax, delta) after every change of health by damage or healing; the health bar listens.
    Event<int, int, int> healthChanged;

    // Takes the whole damage (a negative one counts as 0) and answers it, even past the remaining health,
    // so an overkill feeds life steal in full. The first blow that brings health to 0 or below sets
    // `died`, raises OnDied and has the town mark the unit dying; a dead unit takes nothing and answers 0.
    int TakeDamage(int damage);
    // Heals up to the maximum and answers the amount healed; a dead unit is not healed.
    int Heal(int amount);
    // A new maximum keeps health in proportion; from a maximum of 0 the unit starts full.
    void UpdateHealthMax(int newHealthMax);

    template <class Io>
    void Fields(Io& io) {
        io("unitId", unitId);
        io("health", health);
        io("healthMax", healthMax);
        io("attackBase", attackBase);
        io("attackFinish", attackFinish);
        io("died", died);
        io("unitsTargetingSelf", unitsTargetingSelf);
        io("target", target);
        io("dance", dance);
        io("danceTime", danceTime);
    }
};

}  // namespace thornvale
