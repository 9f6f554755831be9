#include "core/MapData.h"

namespace thornvale {

void MapData::UpdateLevel(double /*addTimeSec*/) {}

void MapData::ReceiveLevelUpReward(bool /*withAds*/) {}

}  // namespace thornvale
