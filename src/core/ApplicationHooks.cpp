// The lifecycle hooks of the configuration holder: the moments the player's progress is written.
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "platform/PreferenceStore.h"

namespace thornvale {

void ConfigsManager::OnApplicationPause() {
    const auto& profile = GameData::Instance;
    if (!profile) return;
    if (profile->luckySpin) profile->luckySpin->SetOffline();
    GameData::CheckAndSaveData();
    const auto store = Preferences::Current();
    if (!store) return;
    PreferenceStore::Entries documents{{SaveDocuments::kProfileKey, profile->ToDocument()}};
    if (const auto& map = MapData::current) {
        map->isOffline = true;
        documents.emplace_back(MapData::GetDBKey(map->name), map->ToDocument());
    }
    store->SetStrings(documents);
}

void ConfigsManager::OnApplicationResume() {
    if (GameData::Instance && GameData::Instance->luckySpin) GameData::Instance->luckySpin->SetOnline();
}

}  // namespace thornvale
