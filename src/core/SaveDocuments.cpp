#include "core/SaveDocuments.h"

#include <cstdio>

#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/DebugLog.h"

namespace thornvale {

DocumentKind SaveDocuments::KindOfKey(const std::string& key) {
    if (key.find('.') != std::string::npos) return DocumentKind::Backup;
    if (key == kProfileKey) return DocumentKind::Profile;
    if (key.starts_with(kMapKeyPrefix) && key.size() > std::string_view(kMapKeyPrefix).size())
        return DocumentKind::Map;
    return DocumentKind::Unknown;
}

void SaveDocuments::Write(const GameData* profile, MapData* map, bool pausing) {
    const auto store = Preferences::Current();
    if (!store || (!profile && !map)) return;
    PreferenceStore::Entries documents;
    if (profile) documents.emplace_back(kProfileKey, profile->ToDocument());
    if (map) {
        const bool wasOffline = map->isOffline;
        map->isOffline = true;
        documents.emplace_back(MapKey(map->name), map->ToDocument());
        if (!pausing) map->isOffline = wasOffline;
    }
    store->SetStrings(documents);
}

std::string SaveDocuments::BackupKey(const PreferenceStore& store, const std::string& key,
                                     std::string_view reason, DateTime now) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d.%07lld", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second(),
                  static_cast<long long>(now.Ticks() % TimeSpan::kTicksPerSecond));
    const std::string base = key + "." + std::string(reason) + "-" + stamp;
    // Two backups in one tick of the clock get a counter: a backup never replaces another.
    std::string candidate = base;
    for (int n = 2; store.HasKey(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::optional<std::string> SaveDocuments::Problem(const std::string& key, std::string_view text) {
    try {
        switch (KindOfKey(key)) {
            case DocumentKind::Profile:
                GameData::ParseDocument(text);
                return std::nullopt;
            case DocumentKind::Map:
                MapData::ParseDocument(text);
                return std::nullopt;
            case DocumentKind::Backup:
                return std::nullopt;
            case DocumentKind::Unknown:
                return "not a key the game uses";
        }
    } catch (const std::exception& e) {  // a reader's failure of any kind is the document's problem
        return e.what();
    }
    return std::nullopt;
}

void SaveDocuments::KeepUnreadable(PreferenceStore& store, const std::string& key, const std::string& text,
                                   std::string_view problem) {
    const std::string backup = BackupKey(store, key, "unreadable", GameData::Now());
    store.SetString(backup, text);
    DebugLog::LogError("the document under '" + key + "' could not be read (" + std::string(problem) +
                       "); its text is kept under '" + backup + "' and a new one is started");
}

}  // namespace thornvale
