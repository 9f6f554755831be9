// Health, level loss and the per-hit rules with every skill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "combat/FightingAreaData.h"
#include "support/CombatFixture.h"

namespace thornvale {
namespace {

using Skill = UnitSkillType;
using Status = UnitData::Status;

class UnitCombat : public CombatFixture {};

TEST_F(UnitCombat, DamageHealingAndANewMaximum) {
    AddKind("Tester", {.skills = {}, .health = 100});
    const auto unit = PlaceWarrior("Tester", 0);
    auto& c = *unit->combat;
    std::vector<int> deltas;
    c.healthChanged.Add([&](int, int, int delta) { deltas.push_back(delta); });

    c.health = 90;
    // Heal returns what was really restored, not what was asked for: from 90 of 100 only 10 points
    // fit.
    EXPECT_EQ(c.Heal(50), 10);
    EXPECT_EQ(c.health, 100);
    EXPECT_EQ(c.Heal(5), 0) << "at full health";
    EXPECT_EQ(deltas, std::vector<int>{10}) << "no callback for a heal of nothing";

    c.health = 50;
    // A new maximum keeps the proportion of health: 50 of 100 becomes 75 of 150.
    c.UpdateHealthMax(150);
    EXPECT_EQ(c.health, 75);
    c.UpdateHealthMax(150);
    EXPECT_EQ(c.health, 75) << "the same maximum again changes nothing";
    // With an old maximum of 0 there is no proportion to keep, so this case needs its own rule.
    c.healthMax = 0;
    c.health = 0;
    c.UpdateHealthMax(120);
    EXPECT_EQ(c.health, 120) << "from a maximum of 0 the unit starts full (no division by zero)";

    c.health = 20;
    EXPECT_EQ(c.TakeDamage(-15), 0) << "a negative damage heals nothing";
    EXPECT_EQ(c.health, 20);
    int died = 0;
    c.OnDied.Add([&] { ++died; });
    // The return value is the damage dealt, not the health lost. Health goes from 20 to -10 and is
    // not cut off at 0; life steal counts on the full figure.
    EXPECT_EQ(c.TakeDamage(30), 30) << "the whole damage, past the remaining health";
    EXPECT_TRUE(c.died);
    EXPECT_EQ(unit->status, Status::LostFight);
    // Death also sets the unit's next step to the end of lostFightTime, which is how long the body
    // stays in its seat.
    EXPECT_EQ(unit->nextUpdateDate, clock.Now().AddSeconds(ConfigsManager::combat->lostFightTime));
    // A second hit on a dead unit returns 0, leaves health at -10 and does not raise OnDied again.
    EXPECT_EQ(c.TakeDamage(30), 0);
    EXPECT_EQ(c.health, -10);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(c.Heal(50), 0) << "the dead are not healed";
}

TEST_F(UnitCombat, LevelListsAndLevelLoss) {
    AddKind("Tester", {.skills = {Skill::criticle}, .health = 100, .attack = 10});
    // The kind's health of 100 is the value for level 0, and the level 1 entry is twice that, so
    // this warrior starts with 200.
    const auto unit = PlaceWarrior("Tester", 0, 1);
    EXPECT_EQ(unit->combat->healthMax, 200);
    // The two lists treat a level past their end differently: health stays at the last entry,
    // while skills fall back to none. Code that reads a per-level list must know which rule
    // applies.
    unit->level = 3;
    EXPECT_EQ(unit->GetCombatPointMax(), 200) << "a level past the health list uses its last entry";
    EXPECT_FALSE(unit->HasSkill(Skill::criticle)) << "a level past the skills list has none";
    unit->level = 1;
    EXPECT_TRUE(unit->HasSkill(Skill::criticle));

    // Half of 200, so that after the loss of a level the proportion rule gives 50 of 100.
    unit->combat->health = 100;
    // The kind's configured attack is 10. A value that differs from it shows whether the downgrade
    // computes the attack again.
    unit->combat->attackBase = 33;
    int changed = 0;
    unit->OnLevelChanged.Add([&] { ++changed; });
    unit->DowngradeLevel();
    EXPECT_EQ(unit->level, 0);
    EXPECT_EQ(unit->combat->healthMax, 100);
    EXPECT_EQ(unit->combat->health, 50) << "health keeps its proportion";
    EXPECT_EQ(unit->combat->attackBase, 33) << "the attack is not recomputed";
    // Level 0 is the floor. The second call changes nothing and raises no event, so the counter
    // stays at 1.
    unit->DowngradeLevel();
    EXPECT_EQ(unit->level, 0);
    EXPECT_EQ(changed, 1);
}

// One hit's damage: base 10 unless the row says otherwise; chances of 100 always pass, 0 never.
struct HitCase {
    const char* what;
    Skill skill;
    std::vector<double> params;
    bool attackerHasIt;  // else the victim has it
    AttackType attackerType;
    MovementType victimMovement;
    // The attack value handed to the damage rule directly; the attack of the attacker's own kind
    // plays no part in these rows.
    int base;
    int damage;
};

class Hits : public UnitCombat, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, DamageOfOneHit) {
    const HitCase& c = GetParam();
    SetSkill(c.skill, c.params);
    // The filled list gets its element type from the skill, but an empty one has nothing to deduce
    // it from and must spell the type out.
    AddKind("Attacker", {.skills = c.attackerHasIt ? std::vector{c.skill} : std::vector<Skill>{},
                         .attackType = c.attackerType});
    AddKind("Victim", {.skills = c.attackerHasIt ? std::vector<Skill>{} : std::vector{c.skill},
                       .movementType = c.victimMovement});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto victim = PlaceWarrior("Victim", 1);
    // The damage rule needs no area and changes no health, so neither unit has to be seated.
    EXPECT_EQ(FightingAreaData::GetDMGOnTarget(c.base, *attacker, *victim), c.damage) << c.what;
}

// Short names for the attack and movement types, so that a row of the table fits on one line.
constexpr auto M = AttackType::Melee, R = AttackType::Ranger;
constexpr auto W = MovementType::Walker, H = MovementType::Rider;

// Results are cut to whole numbers: 7 plus 3.5 gives 10, and 9 x 1.5 = 13.5 gives 13. A reduction
// of 30% takes 3 from 10, while one of 250% would give -15 and stops at 0. A critical hit needs
// two numbers, the chance and the factor, and a headshot needs one, the chance. A skill with too
// few numbers does nothing, so the base comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Skills, Hits,
    ::testing::Values(
        HitCase{"walker bonus: 7 + 50% of 7 truncated", Skill::bonusDMGOnWalker, {50}, true, M, W, 7, 10},
        HitCase{"walker bonus against a rider", Skill::bonusDMGOnWalker, {50}, true, M, H, 7, 7},
        HitCase{"rider bonus", Skill::bonusDMGOnRider, {40}, true, M, H, 10, 14},
        HitCase{"rider bonus against a walker", Skill::bonusDMGOnRider, {40}, true, M, W, 10, 10},
        HitCase{"less from a ranger", Skill::reduceDMGTakenRanger, {30}, false, R, W, 10, 7},
        HitCase{"a melee attacker is not reduced", Skill::reduceDMGTakenRanger, {30}, false, M, W, 10, 10},
        HitCase{"a reduction past 100% leaves 0, never a heal",
                Skill::reduceDMGTakenRanger,
                {250},
                false,
                R,
                W,
                10,
                0},
        HitCase{"critical x1.5 on 9", Skill::criticle, {100, 1.5}, true, M, W, 9, 13},
        HitCase{"critical that misses", Skill::criticle, {0, 1.5}, true, M, W, 9, 9},
        HitCase{"critical with one number is inactive", Skill::criticle, {100}, true, M, W, 9, 9},
        HitCase{"headshot", Skill::headshoot, {100}, true, M, W, 9, 1000000},
        HitCase{"headshot with no numbers is inactive", Skill::headshoot, {}, true, M, W, 9, 9},
        HitCase{"a skill the defender holds does not help the attacker",
                Skill::headshoot,
                {100},
                false,
                M,
                W,
                9,
                9}));

// The attacker's kind lists a skill that has no entry in the skill table. GetUnitSkillConfig
// throws for such a key, so the combat helpers have to cover the case themselves: no change to the
// damage, a chance that never passes and a modifier of 0.
TEST_F(UnitCombat, AMissingSkillEntryIsInactive) {
    AddKind("Attacker", {.skills = {Skill::headshoot}});
    AddKind("Victim", {});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto victim = PlaceWarrior("Victim", 1);
    EXPECT_EQ(FightingAreaData::GetDMGOnTarget(10, *attacker, *victim), 10);
    EXPECT_FALSE(FightingAreaData::CheckSkillChanceActive(Skill::headshoot));
    EXPECT_EQ(FightingAreaData::GetModifyValueFromConfig(10, Skill::lifeSteal), 0);
}

// One fight turn of an attacker against seated victims who are dancing, and what the skills did.
class FightTurn : public UnitCombat {
  protected:
    // Builds a running fight by hand and skips walking and preparing. The link between unit and
    // area has two ends, the seat in the area and the area id in the unit, and both must be set.
    // The result of AddUnit is not checked, so pass at most three victims, as a team has no more
    // seats.
    std::shared_ptr<FightingAreaData> Arena(const std::shared_ptr<UnitData>& attacker,
                                            const std::vector<std::shared_ptr<UnitData>>& victims) {
        auto area = std::make_shared<FightingAreaData>(1, Vector3{20, 0, 0}, Vector3{1, 0, 0});
        // The area has to be in the town's list under the id that the units carry, or
        // GetFightingAreaById(1) would not find it.
        town->fightingAreas.push_back(area);
        area->AddUnit(attacker->id, 0);
        attacker->fightingAreaId = 1;
        attacker->status = Status::Fighting;
        for (const auto& victim : victims) {
            area->AddUnit(victim->id, 1);
            victim->fightingAreaId = 1;
            victim->status = Status::Fighting;
        }
        return area;
    }
};

TEST_F(FightTurn, TheAttackIsSharedAmongReadyOpponentsOrWholeOnEachWithAreaDamage) {
    AddKind("Attacker", {.skills = {}, .attack = 10});
    AddKind("Victim", {.skills = {}, .health = 100});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto a = PlaceWarrior("Victim", 1), b = PlaceWarrior("Victim", 1), c = PlaceWarrior("Victim", 1);
    const auto area = Arena(attacker, {a, b, c});
    area->OnUnitFinishFightTurn(*attacker);
    // The attack of 10 is divided by three ready opponents and rounded up, 3.33 to 4, so the three
    // blows together deal 12.
    EXPECT_EQ(a->combat->health, 96) << "ceil(10 / 3)";
    EXPECT_EQ(c->combat->health, 96);

    // Being counted and being hit are separate tests. The divisor is the number of ready
    // opponents, here a and c, but only a is in a state in which a blow lands. It loses 5, from 96
    // to 91, and the share of c is lost.
    c->status = Status::PrepareFight;        // ready, so it takes a share, but not hit
    b->status = Status::MoveToFightingArea;  // neither ready nor hit
    area->OnUnitFinishFightTurn(*attacker);
    EXPECT_EQ(a->combat->health, 91) << "ceil(10 / 2)";
    EXPECT_EQ(b->combat->health, 96);
    EXPECT_EQ(c->combat->health, 96);

    // Area damage takes no numbers, so an empty list does not switch it off, unlike the skills
    // that need a chance.
    SetSkill(Skill::damageAOE, {});
    // Replacing the kind also affects the attacker placed earlier, because its skills are looked
    // up when it strikes.
    AddKind("Attacker", {.skills = {Skill::damageAOE}, .attack = 10});
    // A resting unit can be hit. With area damage a goes from 91 to 81 and c from 96 to 86, each
    // taking the whole 10.
    c->status = Status::FightCooldown;
    area->OnUnitFinishFightTurn(*attacker);
    EXPECT_EQ(a->combat->health, 81);
    EXPECT_EQ(c->combat->health, 86);
}

TEST_F(FightTurn, NoReadyOpponentSkipsTheTurn) {
    AddKind("Attacker", {.skills = {}, .attack = 10});
    AddKind("Victim", {.skills = {}, .health = 5});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto victim = PlaceWarrior("Victim", 1);
    const auto area = Arena(attacker, {victim});
    victim->combat->TakeDamage(50);  // dead and lying in its seat
    ASSERT_EQ(victim->status, Status::LostFight);
    area->OnUnitFinishFightTurn(*attacker);  // would divide by zero
    // Health stays where the killing blow left it, 5 - 50 = -45, so the skipped turn did not touch
    // the body.
    EXPECT_EQ(victim->combat->health, -45);
}

struct TurnCase {
    const char* what;
    Skill skill;
    std::vector<double> params;
    bool attackerHasIt;
    // The victim's health at level 1. It must be even, because the kind is given half of it for
    // level 0 and level 1 doubles that again.
    int victimHealth;
    // Expected afterwards:
    int attackerHealth;  // of 100, after starting at 50
    int victimLevel;     // from 1
    // The stress needs start at 100, so 93 means that 7 points were stolen.
    int victimHealthNeed;
    int victimHungerNeed;
};

class TurnSkills : public FightTurn, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnSkills, SideEffectsOfOneTurn) {
    const TurnCase& c = GetParam();
    SetSkill(c.skill, c.params);
    AddKind("Attacker", {.skills = c.attackerHasIt ? std::vector{c.skill} : std::vector<Skill>{},
                         .health = 100,
                         .attack = 10});
    AddKind("Victim", {.skills = c.attackerHasIt ? std::vector<Skill>{} : std::vector{c.skill},
                       .health = c.victimHealth / 2});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto victim = PlaceWarrior("Victim", 1, 1);
    // Starting at half health leaves room for a gain from life steal as well as a loss from a blow
    // struck back.
    attacker->combat->health = 50;
    Arena(attacker, {victim});
    town->GetFightingAreaById(1)->OnUnitFinishFightTurn(*attacker);
    EXPECT_EQ(attacker->combat->health, c.attackerHealth) << c.what;
    EXPECT_EQ(victim->level, c.victimLevel) << c.what;
    EXPECT_EQ(victim->stress.Health(), c.victimHealthNeed) << c.what;
    EXPECT_EQ(victim->stress.Hunger(), c.victimHungerNeed) << c.what;
    // None of the skills in the table touches comfort, so it shows that a steal takes only its own
    // need.
    EXPECT_EQ(victim->stress.Comfort(), 100) << c.what;
}

// Half of the 10 damage heals 5, even when the victim had only 4 health left, because the whole
// damage counts. Striking back for 20.7 is cut to 20 and takes the attacker from 50 to 30. A steal
// needs two numbers, the chance and the amount; 7.9 is cut to 7 and leaves 93. Striking back needs
// a dead victim, and the loss of a level needs a living one.
INSTANTIATE_TEST_SUITE_P(
    Skills, TurnSkills,
    ::testing::Values(
        TurnCase{
            "life steal heals 50% of the damage dealt", Skill::lifeSteal, {50}, true, 100, 55, 1, 100, 100},
        TurnCase{"an overkill feeds life steal in full", Skill::lifeSteal, {50}, true, 4, 55, 1, 100, 100},
        TurnCase{"life steal with no numbers is inactive", Skill::lifeSteal, {}, true, 100, 50, 1, 100, 100},
        TurnCase{"the dying victim strikes back", Skill::dealDMGOnDeath, {20.7}, false, 4, 30, 1, 100, 100},
        TurnCase{"a surviving victim does not strike back",
                 Skill::dealDMGOnDeath,
                 {20},
                 false,
                 100,
                 50,
                 1,
                 100,
                 100},
        TurnCase{"a surviving victim loses a level", Skill::levelDown, {100}, true, 100, 50, 0, 100, 100},
        TurnCase{"a killed victim keeps its level", Skill::levelDown, {100}, true, 4, 50, 1, 100, 100},
        TurnCase{"health is stolen", Skill::stealHealth, {100, 7}, true, 100, 50, 1, 93, 100},
        TurnCase{"hunger is stolen", Skill::stealHunger, {100, 7.9}, true, 100, 50, 1, 100, 93},
        TurnCase{"a steal that misses", Skill::stealHunger, {0, 7}, true, 100, 50, 1, 100, 100},
        TurnCase{
            "a steal with one number is inactive", Skill::stealHealth, {100}, true, 100, 50, 1, 100, 100}));

TEST_F(FightTurn, AttackerKilledByACounterBlowStaysDead) {
    // Far more than the attacker's 30 health, so one blow struck back is sure to kill it.
    SetSkill(Skill::dealDMGOnDeath, {500});
    AddKind("Attacker", {.skills = {}, .health = 30, .attack = 10});
    AddKind("Victim", {.skills = {Skill::dealDMGOnDeath}, .health = 5});
    const auto attacker = PlaceWarrior("Attacker", 0);
    const auto victim = PlaceWarrior("Victim", 1);
    Arena(attacker, {victim});
    // The attacker's own step: its dance ends with this hit, so it would rest if the step did not stop.
    attacker->combat->danceTime = 1;
    MapData::AddData(attacker);
    attacker->InitUpdateAction();
    // The blow goes through the unit's own step here, not through a direct call to the area. The
    // attacker dies in the middle of that step, and whatever the step would do next must not
    // replace its LostFight status.
    attacker->Update();
    EXPECT_TRUE(attacker->combat->died);
    EXPECT_EQ(attacker->status, Status::LostFight) << "not overwritten by a rest";
    EXPECT_EQ(victim->status, Status::LostFight);
    // Death does not free the seat; the attacker stays in the area while it lies there.
    EXPECT_EQ(attacker->fightingAreaId, 1);
}

}  // namespace
}  // namespace thornvale
