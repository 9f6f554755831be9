#pragma once
// The documents of the preference store: which key holds what, and the one reader of each kind that
// the game, the save tool and the tests share.
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "platform/PreferenceStore.h"

namespace thornvale {

class GameData;
class MapData;

enum class DocumentKind { Profile, Map, Backup, Unknown };

class SaveDocuments {
  public:
    static constexpr const char* kProfileKey = "data";
    static constexpr const char* kMapKeyPrefix = "factory_data_";

    // The key a map is stored under: "factory_data_" and its name.
    static std::string MapKey(const std::string& mapName) { return kMapKeyPrefix + mapName; }
    static DocumentKind KindOfKey(const std::string& key);

    // The one writer of saves. Writes the profile and the map that are given (either may be null) to the
    // installed store in one transaction, so a crash never leaves a new profile beside an old map. The
    // map is always stored as if paused, so reading it back counts the gap as time away; it stays
    // offline afterwards only when `pausing`. Without a store, or with neither document, nothing happens.
    static void Write(const GameData* profile, MapData* map, bool pausing);

    // Where a document's old text is kept before the game or a tool replaces it: the key, the reason and
    // the time to the tick, such as "data.unreadable-20260101T080000.0000000", with "-2", "-3", ... added
    // when `store` already holds that key.
    static std::string BackupKey(const PreferenceStore& store, const std::string& key,
                                 std::string_view reason, DateTime now);

    // Reads `text` with the real reader of its kind, without touching the game's state.
    // Answers the first problem, or nothing when the document is valid. Backups are never checked.
    static std::optional<std::string> Problem(const std::string& key, std::string_view text);

    // A document that cannot be read is about to be replaced by a new one: keep its text under a backup
    // key first and say so in the debug log.
    static void KeepUnreadable(PreferenceStore& store, const std::string& key, const std::string& text,
                               std::string_view problem);
};

}  // namespace thornvale
