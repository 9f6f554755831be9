/*
 * Ties the rebuild to the widget callbacks: until Start has set `inited`, OnEnable does nothing
 * and leaves the first SyncGameData to Start.
 */
#include "ui/GameDataObject.h"

#include "core/GameData.h"
#include "core/MapData.h"

namespace thornvale {

void GameDataObject::Start() {
    inited = true;
    SyncGameData();
    isFirstTimeUpdateData = false;
}

void GameDataObject::OnEnable() {
    if (inited) SyncGameData();
}

void GameDataObject::Update(float) {
    if (MapData::modified || GameData::modified) SyncGameData();
}

}  // namespace thornvale
