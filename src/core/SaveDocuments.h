#pragma once
// The documents of the preference store: which key holds what, and the one reader of each kind that
// the game, the save tool and the tests share.
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "platform/PreferenceStore.h"

namespace thornvale {

enum class DocumentKind { Profile, Map, Backup, Unknown };

class SaveDocuments {
  public:
    static constexpr const char* kProfileKey = "data";
    static constexpr const char* kMapKeyPrefix = "factory_data_";

    static DocumentKind KindOfKey(const std::string& key);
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
