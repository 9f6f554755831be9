#pragma once
// The game's statics as a fresh start finds them, with the shipped data and an empty store: the
// window and view benchmarks each start from here.
#include <memory>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"
#include "platform/desktop/FileResources.h"

namespace thornvale {

inline void FreshStart() {
    MapData::Records().Clear();
    MapData::current.reset();
    GameData::Instance.reset();
    ConfigsManager::Reset();
    Preferences::Reset();
    Resources::Install(std::make_shared<FileResources>(THORNVALE_ASSETS_DIR));
    ConfigsManager::LoadAll();
    Preferences::Install(std::make_shared<MemoryPreferenceStore>());
}

}  // namespace thornvale
