#pragma once
// Combat balance: the global fight settings (file "combat"), skill parameters (file "unitSkills"), a
// warrior kind's per-level combat numbers, and the tuning of a neighbour's spawner building.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LevelList.h"
#include "core/Vector3.h"
#include "platform/Json.h"

namespace thornvale {

enum class AttackType : int { Melee = 0, Ranger = 1 };
enum class MovementType : int { Walker = 0, Rider = 1 };

enum class UnitSkillType : int {
    damageAOE = 0,
    bonusDMGOnWalker = 1,
    bonusDMGOnRider = 2,
    reduceDMGTakenRanger = 3,
    criticle = 4,
    headshoot = 5,
    dealDMGOnDeath = 6,
    lifeSteal = 7,
    levelDown = 8,
    stealHealth = 9,
    stealHunger = 10,
    stealWealth = 11,
    stealComfort = 12,
    stealSpirituality = 13,
    stealEntertainment = 14,
};

template <>
struct EnumBounds<AttackType> {
    static constexpr int min = 0, max = 1;
};
template <>
struct EnumBounds<MovementType> {
    static constexpr int min = 0, max = 1;
};
template <>
struct EnumBounds<UnitSkillType> {
    static constexpr int min = 0, max = 14;
};

// The skill's name exactly as spelled above; the "unitSkills" file is keyed by it.
std::string_view UnitSkillTypeName(UnitSkillType skill);
// The skill named `name` (case-sensitive), or nullopt for an unknown name.
std::optional<UnitSkillType> ParseUnitSkillType(std::string_view name);

// One attack sequence; a dancing unit lands one hit per second of it.
class DanceConfig {
  public:
    std::string name;
    float time = 0;  // seconds

    template <class Io>
    void Fields(Io& io) {
        io("name", name);
        io("time", time);
    }
};

class CombatConfig {
  public:
    int maxNumOfFighingArea = 0;
    float prepareFightTime = 0;    // seconds
    float meleeStartCooldown = 0;  // seconds
    float lostFightTime = 0;       // seconds
    float mergeSpeed = 0;
    float mergeDistance = 0;
    // x: gap between the two teams' lines; z: spacing of places along a line.
    Vector3 fightingAreaSize;
    std::vector<DanceConfig> dances;

    template <class Io>
    void Fields(Io& io) {
        io("maxNumOfFighingArea", maxNumOfFighingArea);
        io("prepareFightTime", prepareFightTime);
        io("meleeStartCooldown", meleeStartCooldown);
        io("lostFightTime", lostFightTime);
        io("mergeSpeed", mergeSpeed);
        io("mergeDistance", mergeDistance);
        io("fightingAreaSize", fightingAreaSize);
        io("dances", dances);
    }

    // The dance at `index`, or nullptr when there is none.
    const DanceConfig* GetDance(int index) const { return EntryAt(dances, index); }
};

// A skill's numbers; what each one means depends on the skill (a chance in per cent, a factor, ...).
class UnitSkillConfig {
  public:
    std::vector<double> Params;

    template <class Io>
    void Fields(Io& io) {
        io("Params", Params);
    }

    // Params[index], or 0 when the file gives fewer numbers.
    double GetParam(int index) const {
        const double* value = EntryAt(Params, index);
        return value ? *value : 0;
    }
};

// The combat section of a unit kind. Per-level lists read entry min(level, last); an empty list reads 0.
class UnitCombatConfig {
  public:
    int levelMax = 9;  // highest level a merge may reach
    std::vector<int> health;
    std::vector<int> attackBase;
    std::vector<int> attackFinish;
    std::vector<int> healthRegen;  // regained every dawn
    std::vector<float> speed;
    std::vector<float> atkRange;
    AttackType attackType = AttackType::Melee;
    MovementType movementType = MovementType::Walker;
    float fightCooldown = 0;                         // seconds of rest after each dance
    std::vector<std::vector<int>> dances;            // per level: indices into CombatConfig::dances
    std::vector<std::vector<UnitSkillType>> skills;  // per level, not clamped: see GetSkills
    // Per neighbour (entry townId - 1): the unit kinds that neighbour sends against a new unit of this kind.
    std::vector<std::vector<std::string>> haters;

    template <class Io>
    void Fields(Io& io) {
        io("levelMax", levelMax);
        io("health", health);
        io("attackBase", attackBase);
        io("attackFinish", attackFinish);
        io("healthRegen", healthRegen);
        io("speed", speed);
        io("atkRange", atkRange);
        io("attackType", attackType);
        io("movementType", movementType);
        io("fightCooldown", fightCooldown);
        io("dances", dances);
        io("skills", skills);
        io("haters", haters);
    }

    int GetHealth(int level) const { return AtLevelOr(health, level, 0); }
    int GetAttackBase(int level) const { return AtLevelOr(attackBase, level, 0); }
    int GetAttackFinish(int level) const { return AtLevelOr(attackFinish, level, 0); }
    int GetHealthRegen(int level) const { return AtLevelOr(healthRegen, level, 0); }
    float GetSpeed(int level) const { return AtLevelOr(speed, level, 0.0f); }
    float GetAtkRange(int level) const { return AtLevelOr(atkRange, level, 0.0f); }
    // The dances of `level`; empty when none are configured.
    const std::vector<int>& GetDances(int level) const;
    // The skills of exactly `level`: a level past the list has none (nullptr), unlike the clamped lists.
    const std::vector<UnitSkillType>* GetSkills(int level) const;
    // A uniformly random dance of `level` (GlobalRandom), or nullopt when the level has none.
    std::optional<int> GetRandomDance(int level) const;
};

// A neighbour's spawner building. Every list is indexed by the neighbour: entry townId - 1 (EntryAt).
class CombatantSpawnerConfig {
  public:
    std::vector<double> spawnChances;     // 0..1: answering a new warrior of the player
    std::vector<double> mergeChances;     // 0..1: an own warrior looking for a merge partner
    std::vector<double> occupyCheckTime;  // seconds between two occupations
    // Seconds before each automatic spawn, by firing (clamped); an empty entry: no automatic spawning.
    std::vector<std::vector<float>> autoSpawnDelay;
    std::vector<int> maxLevelRequire;
    std::vector<int> aiUnitCountMax;
    std::vector<std::vector<std::string>> autoSpawnUnits;

    template <class Io>
    void Fields(Io& io) {
        io("spawnChances", spawnChances);
        io("mergeChances", mergeChances);
        io("occupyCheckTime", occupyCheckTime);
        io("autoSpawnDelay", autoSpawnDelay);
        io("maxLevelRequire", maxLevelRequire);
        io("aiUnitCountMax", aiUnitCountMax);
        io("autoSpawnUnits", autoSpawnUnits);
    }
};

}  // namespace thornvale
