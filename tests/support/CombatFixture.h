#pragma once
// The small town with made-up warrior kinds whose skills, attack and health a test chooses, and skill
// numbers it sets, so each rule can be seen on its own.
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/ConfigsManager.h"
#include "support/TownFixture.h"
#include "units/UnitConfig.h"

namespace thornvale {

class CombatFixture : public TownFixture {
  protected:
    struct Kind {
        std::vector<UnitSkillType> skills;
        int health = 100;
        int attack = 10;
        AttackType attackType = AttackType::Melee;
        MovementType movementType = MovementType::Walker;
    };

    void SetUp() override {
        TownFixture::SetUp();
        // Skills act only when a test configures them.
        ConfigsManager::unitSkills.clear();
    }

    // Registers a unit kind `name` whose levels 0 and 1 have `kind`'s numbers (level 1 twice the health).
    static void AddKind(const std::string& name, const Kind& kind) {
        auto config = std::make_shared<UnitConfig>();
        config->speed = {2};
        auto combat = std::make_shared<UnitCombatConfig>();
        combat->health = {kind.health, kind.health * 2};
        combat->attackBase = {kind.attack, kind.attack};
        combat->speed = {1};
        combat->atkRange = {1};
        combat->attackType = kind.attackType;
        combat->movementType = kind.movementType;
        combat->fightCooldown = 1;
        combat->dances = {{0}};
        combat->skills = {kind.skills, kind.skills};
        config->combat = combat;
        ConfigsManager::units[name] = config;
    }

    static void SetSkill(UnitSkillType skill, std::vector<double> params) {
        auto config = std::make_shared<UnitSkillConfig>();
        config->Params = std::move(params);
        ConfigsManager::unitSkills[std::string(UnitSkillTypeName(skill))] = config;
    }

    // A warrior of a made-up kind in the town's list, at `level`, with full health for that level.
    std::shared_ptr<UnitData> PlaceWarrior(const std::string& name, int townId, int level = 0) {
        auto unit = PlaceUnit(name, townId == 0 ? kHome : kFarm, townId);
        unit->level = level;
        unit->InitCombatData(level);
        return unit;
    }
};

}  // namespace thornvale
