#pragma once
// The town settings of one map (file "town_" + map name): day length, stress thresholds, research
// factors, enemy towns and cost scales.
#include <string>
#include <vector>

#include "core/ResourceData.h"

namespace thornvale {

class TownCommonConfig {
  public:
    ResourceData startResources;
    float dayInGameMin = 0;    // minutes of a day phase
    float nightInGameMin = 0;  // minutes of a night phase
    int loseDay = 0;
    float characterScale = 0;         // carried; unused
    int unitBuildingLevelOffset = 0;  // carried; unused
    int unitCountMax = 0;
    std::vector<double> hidenTreasureRewardRate;  // [lower, upper] in hours of production
    // The lists below are indexed by enemy town id - 1.
    std::vector<std::string> enemyNames;
    std::vector<std::vector<int>> enemyFoeLevels;  // empty entry: that town never turns foe
    std::vector<int> enemyFoeStartStatus;
    int offerElixirTownId = 0;
    std::vector<float> offerRate;  // [lower, upper]
    double offerShowDelayMins = 0;
    int waitSlotForWorkingSlot = 0;
    float numStaffLeaveWhenEmptyResourcesPercent = 0;
    float staffChargeStartPercent = 0;
    float staffStressAvengeBeginLeave = 0;
    float staffStressBeginLeave = 0;
    float leaveRateWhenContactEnemy = 0;
    float staffStressSureLeave = 0;
    int stressPerDayMinValue = 0;
    float unitContactRadius = 0;
    int stressReduceFromResearch = 0;
    // Per cent per research level.
    int resourcesBonusFromResearch = 0;
    int attackBonusFromResearch = 0;
    int healthBonusFromResearch = 0;
    int regenBonusFromResearch = 0;
    // Indexed by the number of buildings already unlocked; past the end use the last entry.
    std::vector<double> buildingUnlockCostScale;
    std::vector<double> buildingUpgradeCostScale;
    std::vector<int> aiBuildingVisualRandomDelay;  // [lower, upper] in seconds

    template <class Io>
    void Fields(Io& io) {
        io("startResources", startResources);
        io("dayInGameMin", dayInGameMin);
        io("nightInGameMin", nightInGameMin);
        io("loseDay", loseDay);
        io("characterScale", characterScale);
        io("unitBuildingLevelOffset", unitBuildingLevelOffset);
        io("unitCountMax", unitCountMax);
        io("hidenTreasureRewardRate", hidenTreasureRewardRate);
        io("enemyNames", enemyNames);
        io("enemyFoeLevels", enemyFoeLevels);
        io("enemyFoeStartStatus", enemyFoeStartStatus);
        io("offerElixirTownId", offerElixirTownId);
        io("offerRate", offerRate);
        io("offerShowDelayMins", offerShowDelayMins);
        io("waitSlotForWorkingSlot", waitSlotForWorkingSlot);
        io("numStaffLeaveWhenEmptyResourcesPercent", numStaffLeaveWhenEmptyResourcesPercent);
        io("staffChargeStartPercent", staffChargeStartPercent);
        io("staffStressAvengeBeginLeave", staffStressAvengeBeginLeave);
        io("staffStressBeginLeave", staffStressBeginLeave);
        io("leaveRateWhenContactEnemy", leaveRateWhenContactEnemy);
        io("staffStressSureLeave", staffStressSureLeave);
        io("stressPerDayMinValue", stressPerDayMinValue);
        io("unitContactRadius", unitContactRadius);
        io("stressReduceFromResearch", stressReduceFromResearch);
        io("resourcesBonusFromResearch", resourcesBonusFromResearch);
        io("attackBonusFromResearch", attackBonusFromResearch);
        io("healthBonusFromResearch", healthBonusFromResearch);
        io("regenBonusFromResearch", regenBonusFromResearch);
        io("buildingUnlockCostScale", buildingUnlockCostScale);
        io("buildingUpgradeCostScale", buildingUpgradeCostScale);
        io("aiBuildingVisualRandomDelay", aiBuildingVisualRandomDelay);
    }
};

}  // namespace thornvale
