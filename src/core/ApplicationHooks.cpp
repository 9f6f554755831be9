// The lifecycle hooks of the configuration holder: the moments the player's progress is written.
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "platform/PreferenceStore.h"

namespace thornvale {

namespace {

void WriteDocuments(bool pausing) {
    const auto& profile = GameData::Instance;
    const auto store = Preferences::Current();
    if (!profile || !store) return;
    PreferenceStore::Entries documents{{SaveDocuments::kProfileKey, profile->ToDocument()}};
    if (const auto& map = MapData::current) {
        const bool wasOffline = map->isOffline;
        map->isOffline = true;
        documents.emplace_back(MapData::GetDBKey(map->name), map->ToDocument());
        if (!pausing) map->isOffline = wasOffline;
    }
    store->SetStrings(documents);
}

}  // namespace

void ConfigsManager::OnApplicationPause() {
    const auto& profile = GameData::Instance;
    if (!profile) return;
    if (profile->luckySpin) profile->luckySpin->SetOffline();
    GameData::CheckAndSaveData();
    WriteDocuments(true);
}

void ConfigsManager::Autosave() {
    WriteDocuments(false);
}

void ConfigsManager::OnApplicationResume() {
    if (GameData::Instance && GameData::Instance->luckySpin) GameData::Instance->luckySpin->SetOnline();
}

}  // namespace thornvale
