// The lifecycle hooks of the configuration holder: the moments the player's progress is written.
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"

namespace thornvale {

void ConfigsManager::OnApplicationPause() {
    const auto& profile = GameData::Instance;
    if (!profile) return;
    if (profile->luckySpin) profile->luckySpin->SetOffline();
    GameData::CheckAndSaveData();
    SaveDocuments::Write(profile.get(), MapData::current.get(), true);
}

void ConfigsManager::Autosave() {
    if (GameData::Instance) SaveDocuments::Write(GameData::Instance.get(), MapData::current.get(), false);
}

void ConfigsManager::OnApplicationResume() {
    if (GameData::Instance && GameData::Instance->luckySpin) GameData::Instance->luckySpin->SetOnline();
}

}  // namespace thornvale
