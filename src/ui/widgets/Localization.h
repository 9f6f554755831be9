#pragma once
// The player's texts by key, one table per language, read from "Localization/<language>" (a JSON
// object of key → text). A key the chosen language lacks falls back to English; a key no table has
// shows as the key itself, so a gap is visible on screen, and is logged once.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Event.h"
#include "ui/widgets/TextFormat.h"

namespace thornvale {

class Localization {
  public:
    static constexpr const char* kFallbackLanguage = "English";

    // Replaces the table of `language` with the key → text object in `jsonText`. A text that is not
    // such an object leaves the table as it was, logs why and answers false.
    static bool LoadLanguage(const std::string& language, std::string_view jsonText);
    // Reads "Localization/<language>" from the packaged resources; false when missing or unreadable.
    static bool LoadFromResources(const std::string& language);

    // The language texts are looked up in first. Raises OnLanguageChanged when it changes.
    static void SetLanguage(const std::string& language);
    static const std::string& Language();

    static bool Has(std::string_view key);
    // The text of `key`: the chosen language's, else English, else the key itself (logged once).
    static std::string Get(std::string_view key);
    // The text of `key` with its "{0}" placeholders filled.
    static std::string Format(std::string_view key, std::initializer_list<FormatArg> args) {
        return FormatText(Get(key), args);
    }

    // Keys asked for that no table had: for tests and a content check.
    static const std::set<std::string, std::less<>>& MissingKeys();

    // Drops every table and the missing-key record; the language returns to English.
    static void Reset();

    // Localised labels refresh themselves when this is raised.
    static Event<>& OnLanguageChanged();
};

}  // namespace thornvale
