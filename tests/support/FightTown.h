#pragma once
// The hand-built town of FixtureTown with fights: a neighbour's camp (slot 6, town 1, hostile on contact),
// two fighting-area points far from the buildings, a melee "Knight" (30 health, 10 attack) and a ranged
// "Brute" (20, 5), both at speed 10; prepare 1 s, melee start 0.5 s, lying dead 3 s, dances of 2 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatConfig.h"
#include "core/TownCommonConfig.h"
#include "support/FixtureTown.h"
#include "units/BuildingConfig.h"
#include "units/UnitConfig.h"

namespace thornvale {

class FightTown : public FixtureTown {
  protected:
    static constexpr int kCamp = 6;

    void SetUp() override {
        FixtureTown::SetUp();
        auto combat = std::make_shared<CombatConfig>();
        combat->maxNumOfFighingArea = 2;
        combat->prepareFightTime = 1;
        combat->meleeStartCooldown = 0.5;
        combat->lostFightTime = 3;
        combat->fightingAreaSize = {4, 0, 2};
        combat->dances = {{"step", 2}};
        ConfigsManager::combat = combat;
        ConfigsManager::unitSkills.clear();
        ConfigsManager::fightingAreaPos = {{50, 0, 0}, {80, 0, 0}};
        ConfigsManager::town->enemyFoeLevels = {{1, 2}};  // attack on contact
        ConfigsManager::town->enemyFoeStartStatus = {1};
        AddBuildingConfig("Camp");
        AddSlot("Camp", {60, 0, 10}, true).townId = 1;
        AddKind("Knight", 30, 10, AttackType::Melee);
        AddKind("Brute", 20, 5, AttackType::Ranger);
        town->UnlockBuilding(kCamp, true);
        town->foeLevels = {1};
    }

    static void AddKind(const std::string& name, int health, int attack, AttackType type) {
        auto config = std::make_shared<UnitConfig>();
        config->speed = {10};
        config->combat = std::make_shared<UnitCombatConfig>();
        config->combat->health = {health};
        config->combat->attackBase = {attack};
        config->combat->attackType = type;
        config->combat->fightCooldown = 1;
        config->combat->dances = {{0}};
        ConfigsManager::units[name] = config;
    }

    std::shared_ptr<UnitData> Enemy(const std::string& name) {
        return town->AddUnit(name, kCamp, 0, {60, 0, 10}, false);
    }

    // The game times at which the unit's health changed, in seconds from now, with the health after.
    struct Step {
        double at;
        int health;
    };
    std::vector<Step>& Watch(const std::shared_ptr<UnitData>& unit) {
        auto& steps = watched_.emplace_back(std::make_unique<std::vector<Step>>());
        auto* list = steps.get();
        const DateTime start = clock.Now();
        unit->combat->healthChanged.Add([this, list, start](int health, int, int) {
            list->push_back({(clock.Now() - start).TotalSeconds(), health});
        });
        return *list;
    }

  private:
    std::vector<std::unique_ptr<std::vector<Step>>> watched_;
};

}  // namespace thornvale
