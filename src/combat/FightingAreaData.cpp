/*
 * Seats two teams of warriors in numbered slots, computes where each slot lies and settles every
 * finished attack. The shared state is the seating, a map from slot number (as text) to unit id,
 * in which each team owns a consecutive block and id 0 means a free seat. An attack is shared
 * among the opponents that are ready, adjusted by the skills of both sides, applied, and followed
 * by the effects of the attacker's or the dead victim's skills. When a unit leaves, its seat is
 * freed; an empty team ends the fight for the other, and an empty area is taken out of the town.
 * Units are found by id through the current town, so most steps do nothing without one.
 */
#include "combat/FightingAreaData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "platform/Random.h"
#include "town/StressData.h"
#include "town/TownData.h"
#include "units/UnitConfig.h"
#include "units/UnitData.h"

namespace thornvale {
namespace {

using Status = UnitData::Status;
// Team 0 has the first half of the slots and team 1 the second: with three seats a team, 0 to 2
// and 3 to 5.
constexpr int kSlotCount = 2 * FightingAreaData::unitPerTeam;
// The seating's keys, so a look-up by slot formats no number.
constexpr std::array<std::string_view, kSlotCount> kSlotKeys{"0", "1", "2", "3", "4", "5"};

int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Truncation toward zero that never overflows: NaN reads 0, the rest saturates.
std::int64_t Truncate(double v) {
    // This has to come first: clamp passes NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(v)) return 0;
    // Just under the largest 64-bit value, about 9.22e18, so the conversion stays in range.
    constexpr double limit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(v, -limit, limit));
}

// How many numbers each skill reads from its Params.
int ParamsNeeded(UnitSkillType skill) {
    // For the skills with two numbers, the first is a chance in per cent and the second the factor
    // or amount applied when it succeeds.
    switch (skill) {
        case UnitSkillType::damageAOE:
            return 0;
        case UnitSkillType::criticle:
        case UnitSkillType::stealHealth:
        case UnitSkillType::stealHunger:
        case UnitSkillType::stealWealth:
        case UnitSkillType::stealComfort:
        case UnitSkillType::stealSpirituality:
        case UnitSkillType::stealEntertainment:
            return 2;
        default:
            return 1;
    }
}

// The skill's numbers when it is configured fully enough to act, else nullptr.
const UnitSkillConfig* SkillConfig(UnitSkillType skill) {
    const auto it = ConfigsManager::unitSkills.find(std::string(UnitSkillTypeName(skill)));
    if (it == ConfigsManager::unitSkills.end() || !it->second) return nullptr;
    // This check lets callers read Params[0] and Params[1] without testing the size themselves.
    if (static_cast<int>(it->second->Params.size()) < ParamsNeeded(skill)) return nullptr;
    return it->second.get();
}

// The result points into the unit's config and owns nothing; it is null for a kind without a
// combat section.
const UnitCombatConfig* CombatOf(const UnitData& unit) {
    const auto config = unit.config();
    return config && config->combat ? &*config->combat : nullptr;
}

// The needs a surviving victim may lose, in the order their chances are drawn.
constexpr std::array<std::pair<UnitSkillType, std::string_view>, 6> kSteals{{
    {UnitSkillType::stealHealth, StressData::HEALTH},
    {UnitSkillType::stealWealth, StressData::WEALTH},
    {UnitSkillType::stealComfort, StressData::COMFORT},
    {UnitSkillType::stealEntertainment, StressData::ENTERTAINMENT},
    {UnitSkillType::stealSpirituality, StressData::SPIRITUALITY},
    {UnitSkillType::stealHunger, StressData::HUNGER},
}};

bool CanBeHit(const UnitData& unit) {
    // A unit still waiting or preparing cannot be hit, although IsUnitReadyInFight counts it. The
    // test of combat lets the attack use victim->combat directly.
    return (unit.status == Status::Fighting || unit.status == Status::FightCooldown) && unit.combat &&
           !unit.combat->died;
}

}  // namespace

// The area's centre is moved half a spacing along the direction. With fightingAreaSize.z = 2, pos
// (0, 0, 0) and dir (0, 0, 5), it lies at (0, 0, 1); the length of dir does not matter.
FightingAreaData::FightingAreaData(int id_, Vector3 pos, Vector3 dir)
    : id(id_), position(pos), direction(dir) {
    // A zero direction has no axis to step along, so the area stays on the point itself.
    const float length = dir.Magnitude();
    const float spacing = ConfigsManager::combat ? ConfigsManager::combat->fightingAreaSize.z : 0;
    if (length > 0) position = pos + dir / length * (spacing / 2);
}

// ---- seating ----

bool FightingAreaData::AddUnit(int unitId, int team) {
    // Fails for a full team or a team other than 0 and 1. Whether the unit already has a seat is
    // not checked, so the caller must not add it twice: RemoveUnit frees one seat per call.
    const int slot = GetFreeSlot(team);
    if (slot < 0) return false;
    units.Set(std::to_string(slot), unitId);
    return true;
}

void FightingAreaData::RemoveUnit(int unitId) {
    const int slot = GetUnitSlot(unitId);
    if (slot >= 0) units.Erase(std::to_string(slot));
}

int FightingAreaData::GetFreeSlot(int team) const {
    if (team < 0 || team > 1) return -1;
    // The lowest free seat goes first, so a team fills the middle of its line before the sides.
    for (int k = 0; k < unitPerTeam; ++k) {
        const int slot = team * unitPerTeam + k;
        if (GetUnitId(slot) == 0) return slot;
    }
    return -1;
}

// A slot out of range, one never used and one emptied again all read 0.
int FightingAreaData::GetUnitId(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return 0;
    const int* seated = units.Find(kSlotKeys[static_cast<std::size_t>(slot)]);
    return seated ? *seated : 0;
}

int FightingAreaData::GetUnitSlot(int unitId) const {
    // Id 0 marks a free seat and so never counts as seated.
    if (unitId == 0) return -1;
    for (const auto& [key, seated] : units) {
        if (seated != unitId) continue;
        // The usual one-digit key is decoded directly, without the number parser.
        if (key.size() == 1 && key[0] >= '0' && key[0] < '0' + kSlotCount) return key[0] - '0';
        // A key that is not a slot number (a hand-edited save) seats nobody.
        char* end = nullptr;
        // The end pointer shows whether the whole key was a number: "abc" stops at its start and
        // "3x" before the x, and both are skipped.
        const long slot = std::strtol(key.c_str(), &end, 10);
        if (end == key.c_str() || *end != '\0' || slot < 0 || slot >= kSlotCount) continue;
        return static_cast<int>(slot);
    }
    return -1;
}

int FightingAreaData::GetTeam(int unitId) const {
    const int slot = GetUnitSlot(unitId);
    // Callers must test for -1 before they compute the other team as 1 - team, which would give 2.
    return slot < 0 ? -1 : GetTeamBySlot(slot);
}

// Counts taken seats whatever the unit's state, so the dead and those still on their way are
// included. CountUnitReadyInFight is the narrower count.
int FightingAreaData::GetUnitCount(int team) const {
    int count = 0;
    for (int k = 0; k < unitPerTeam; ++k) count += GetUnitId(team * unitPerTeam + k) != 0;
    return count;
}

bool FightingAreaData::IsUnitReadyInFight(int unitId) const {
    const auto town = TownData::Current();
    const auto unit = town && unitId != 0 ? town->GetUnitById(unitId) : nullptr;
    if (!unit || unit->removed) return false;
    return unit->status == Status::WaitToFight || unit->status == Status::PrepareFight ||
           unit->status == Status::Fighting || unit->status == Status::FightCooldown;
}

int FightingAreaData::CountUnitReadyInFight(int team) const {
    int count = 0;
    for (int k = 0; k < unitPerTeam; ++k) {
        const int unitId = GetUnitId(team * unitPerTeam + k);
        count += unitId != 0 && IsUnitReadyInFight(unitId);
    }
    return count;
}

// Asks whether someone may join against the target, so the free seat is sought in the team facing
// it: for a target in team 0, in team 1.
bool FightingAreaData::CheckCanJointFight(int targetId) const {
    const int team = GetTeam(targetId);
    if (team < 0) return false;
    return GetUnitCount(1 - team) < unitPerTeam;
}

// ---- geometry ----

Vector3 FightingAreaData::GetSlotPosition(int slot) const {
    const Vector3 size = ConfigsManager::combat ? ConfigsManager::combat->fightingAreaSize : Vector3{};
    const float length = direction.Magnitude();
    const Vector3 axis = length > 0 ? direction / length : Vector3{};
    // A negative slot is treated as slot 0.
    const int team = GetTeamBySlot(std::max(slot, 0));
    const int k = std::max(slot, 0) - team * unitPerTeam;
    // The lines lie on either side of the centre: with size.x = 4, team 0 stands at +2 along the
    // axis and team 1 at -2.
    const Vector3 line = position + axis * ((0.5f - static_cast<float>(team)) * size.x);
    // The direction turned by a quarter in the ground plane. It is at right angles to the
    // direction as long as y is 0.
    const Vector3 acrossRaw{-direction.z, direction.y, direction.x};
    const float acrossLength = acrossRaw.Magnitude();
    const Vector3 across = acrossLength > 0 ? acrossRaw / acrossLength : Vector3{};
    // Places alternate around the middle: k = 0, 1, 2 give offsets 0, -1, +1. With size.z = 2 they
    // stand at 0, -1 and +1 along the line.
    const int offset = k == 0 ? 0 : (k % 2 == 1 ? -1 : 1) * ((k + 1) / 2);
    return line + across * (static_cast<float>(offset) * size.z / 2);
}

Vector3 FightingAreaData::GetTeamDirection(int team) const {
    // Team 0 stands on the positive side of the axis and looks back against it, so the two teams
    // face each other.
    return team == 1 ? direction : -direction;
}

// ---- the fight ----

void FightingAreaData::OnUnitFinishFightTurn(UnitData& unit) {
    const auto town = TownData::Current();
    const int team = GetTeam(unit.id);
    if (!town || team < 0 || !unit.combat) return;
    const int enemyTeam = 1 - team;
    // Most warriors have no skills at their level: their hits need none of the skill look-ups.
    const auto* skills = unit.GetSkills();
    const bool skilled = skills && !skills->empty();
    const bool aoe = skilled && HasActiveSkill(unit, UnitSkillType::damageAOE);
    // Counts waiting and preparing opponents too. They take a share of the attack but cannot be
    // hit yet, so their part is lost, not passed on to the others.
    const int ready = CountUnitReadyInFight(enemyTeam);
    // Every opponent is dead but still lying in its seat: nobody to share the attack with.
    if (ready == 0) return;
    const int attack = unit.combat->attackBase;
    // The share is rounded up: attack 10 against 3 ready opponents gives (10 + 2) / 3 = 4 each.
    // With damageAOE each one gets the full 10. The wider type keeps the sum from overflowing, and
    // the return above rules out a division by zero.
    const int share =
        aoe ? attack : static_cast<int>((static_cast<std::int64_t>(attack) + ready - 1) / ready);

    std::int64_t total = 0;
    for (int k = 0; k < unitPerTeam; ++k) {
        const auto victim = town->GetUnitById(GetUnitId(enemyTeam * unitPerTeam + k));
        if (!victim || victim->removed || !CanBeHit(*victim)) continue;
        const int damage = GetDMGOnTarget(share, unit, *victim);
        // The total adds up what TakeDamage returns, not the damage asked for, and is the base for
        // lifeSteal below.
        total += victim->combat->TakeDamage(damage);
        if (!victim->combat->died) {
            // An attacker without skills is done with a survivor here. The branch for a dead
            // victim stays outside this test, because there the victim's skill counts.
            if (!skilled) continue;
            // Drawn anew for each surviving victim.
            if (HasActiveSkill(unit, UnitSkillType::levelDown) &&
                CheckSkillChanceActive(UnitSkillType::levelDown))
                victim->DowngradeLevel();
            // Each need has its own draw, but the losses are collected so that the victim is
            // reduced once.
            StressData stolen;
            for (const auto& [skill, need] : kSteals)
                if (const int amount = GetStealStress(unit, *victim, skill, 1); amount > 0)
                    stolen.SetValue(need, amount);
            if (!stolen.Empty()) victim->ReduceStress(stolen);
        } else if (HasActiveSkill(*victim, UnitSkillType::dealDMGOnDeath)) {
            // Not null, since HasActiveSkill has just found the same entry.
            const UnitSkillConfig* config = SkillConfig(UnitSkillType::dealDMGOnDeath);
            // The attacker takes the configured amount as it is, without the skill rules of
            // GetDMGOnTarget, and once per victim that dies in this turn.
            unit.combat->TakeDamage(ClampToInt(Truncate(config->Params[0])));
        }
    }
    // Healing comes once, after all hits: a total of 30 with lifeSteal at 20 gives 6.
    if (total > 0 && skilled && HasActiveSkill(unit, UnitSkillType::lifeSteal))
        unit.combat->Heal(GetModifyValueFromConfig(ClampToInt(total), UnitSkillType::lifeSteal));
}

void FightingAreaData::OnUnitLeaveArea(UnitData& unit) {
    // Read before the seat is freed, because afterwards the unit has no team and the check for an
    // empty team would be skipped.
    const int team = GetTeam(unit.id);
    RemoveUnit(unit.id);
    if (team >= 0) EndFightIfTeamEmpty(team);
    // Counted only after the other team may have been sent away, so the end of a fight can empty
    // the area within this same call.
    if (GetUnitCount(0) + GetUnitCount(1) > 0) return;
    const auto town = TownData::Current();
    if (!town) return;
    // The town holds the shared pointer; this object lives on through the caller's copy.
    if (const auto self = town->GetFightingAreaById(id); self.get() == this) town->RemoveFightingArea(self);
}

void FightingAreaData::WakeWaitingOpponents(const UnitData& unit) const {
    const auto town = TownData::Current();
    const int team = GetTeam(unit.id);
    if (!town || team < 0) return;
    const int enemyTeam = 1 - team;
    for (int k = 0; k < unitPerTeam; ++k) {
        const auto other = town->GetUnitById(GetUnitId(enemyTeam * unitPerTeam + k));
        // Making the date now lets a waiting opponent act at the next update instead of sitting
        // out its wait. The area id is compared because a seat may name a unit that now belongs
        // elsewhere.
        if (other && !other->removed && other->status == Status::WaitToFight && other->fightingAreaId == id)
            other->nextUpdateDate = GameData::Now();
    }
}

void FightingAreaData::EndFightIfTeamEmpty(int team) {
    if (GetUnitCount(team) > 0) return;
    // The given team is empty at this point, so the units walked through below are its opponents.
    // Without a town no unit can be found and their seats are simply freed.
    const auto town = TownData::Current();
    // A copy: every leaver changes the seating.
    const OrderedMap<int> seated = units;
    for (const auto& [key, unitId] : seated) {
        const auto other = town ? town->GetUnitById(unitId) : nullptr;
        if (other && !other->removed && other->fightingAreaId == id)
            other->LeaveFightingArea();
        else
            RemoveUnit(unitId);  // a seat naming no unit of this area frees itself
    }
}

// ---- per-hit rules ----

bool FightingAreaData::HasActiveSkill(const UnitData& unit, UnitSkillType skill) {
    // A skill the unit has but the file leaves out, or gives too few numbers for, acts as if
    // absent. After a true result SkillConfig(skill) can be used without a null test.
    return unit.HasSkill(skill) && SkillConfig(skill) != nullptr;
}

bool FightingAreaData::CheckSkillChanceActive(UnitSkillType skill) {
    const UnitSkillConfig* config = SkillConfig(skill);
    if (!config || config->Params.empty()) return false;
    // With a chance of 25, a draw of 0.2 succeeds (25 > 20) and 0.3 fails; a chance of 0 never
    // succeeds.
    return config->Params[0] > GlobalRandom::Value() * 100;
}

int FightingAreaData::GetModifyValueFromConfig(int baseDamage, UnitSkillType skill) {
    const UnitSkillConfig* config = SkillConfig(skill);
    if (!config || config->Params.empty()) return 0;
    // Params[0] is a percentage and fractions are dropped: 15 per cent of 50 is 750 / 100 = 7.
    return ClampToInt(Truncate(config->Params[0] * baseDamage) / 100);
}

int FightingAreaData::GetDMGOnTarget(int baseDamage, const UnitData& attacker, const UnitData& victim) {
    const auto* attackerSkills = attacker.GetSkills();
    const auto* victimSkills = victim.GetSkills();
    // When neither side has skills, nothing can change the damage, so configs are not looked up
    // and no random number is drawn.
    if ((!attackerSkills || attackerSkills->empty()) && (!victimSkills || victimSkills->empty()))
        return std::max(baseDamage, 0);
    const UnitCombatConfig* attackerCombat = CombatOf(attacker);
    const UnitCombatConfig* victimCombat = CombatOf(victim);
    std::int64_t d = baseDamage;
    // Bonuses and the reduction are all taken from baseDamage, so they add up rather than
    // compound. Base 100 against a rider, with a bonus of 50 and a ranger reduction of 20, gives
    // 130.
    if (victimCombat && victimCombat->movementType == MovementType::Walker &&
        HasActiveSkill(attacker, UnitSkillType::bonusDMGOnWalker))
        d = static_cast<std::int64_t>(baseDamage) +
            GetModifyValueFromConfig(baseDamage, UnitSkillType::bonusDMGOnWalker);
    if (victimCombat && victimCombat->movementType == MovementType::Rider &&
        HasActiveSkill(attacker, UnitSkillType::bonusDMGOnRider))
        d += GetModifyValueFromConfig(baseDamage, UnitSkillType::bonusDMGOnRider);
    if (attackerCombat && attackerCombat->attackType == AttackType::Ranger &&
        HasActiveSkill(victim, UnitSkillType::reduceDMGTakenRanger))
        d -= GetModifyValueFromConfig(baseDamage, UnitSkillType::reduceDMGTakenRanger);
    // Multiplies the sum reached so far, so it must follow the bonuses: a factor of 2 turns 130
    // into 260.
    if (HasActiveSkill(attacker, UnitSkillType::criticle) && CheckSkillChanceActive(UnitSkillType::criticle))
        d = Truncate(SkillConfig(UnitSkillType::criticle)->Params[1] * static_cast<double>(d));
    // Comes last because it replaces the damage outright, whatever the steps before gave.
    if (HasActiveSkill(attacker, UnitSkillType::headshoot) &&
        CheckSkillChanceActive(UnitSkillType::headshoot))
        d = 1000000;
    // A reduction above 100 per cent ends at 0 rather than at negative damage.
    return ClampToInt(std::max<std::int64_t>(d, 0));
}

int FightingAreaData::GetStealStress(const UnitData& unit, const UnitData& /*target*/, UnitSkillType skill,
                                     float fightTime) {
    // The skill is tested first, so a unit without it uses up no random number.
    if (!HasActiveSkill(unit, skill) || !CheckSkillChanceActive(skill)) return 0;
    // Fractions are dropped: 2.5 over a time of 1 steals 2, and anything below 1 gives 0, which
    // the caller ignores.
    return ClampToInt(Truncate(SkillConfig(skill)->Params[1] * fightTime));
}

}  // namespace thornvale
