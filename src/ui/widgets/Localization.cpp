/*
 * Keeps one shared state of text tables, the chosen language and the keys found nowhere, and
 * answers a lookup from the chosen language, then the fallback, then the key itself. The new
 * language is stored before its event is raised, so handlers that call Get already read the new
 * texts. Loading a table raises nothing: texts fetched earlier stay until fetched again.
 */
#include "ui/widgets/Localization.h"

#include "platform/DebugLog.h"
#include "platform/Json.h"
#include "platform/Resources.h"

namespace thornvale {
namespace {

using TextTable = std::map<std::string, std::string, std::less<>>;

struct State {
    std::map<std::string, TextTable, std::less<>> tables;
    std::string language = Localization::kFallbackLanguage;
    std::set<std::string, std::less<>> missing;
    Event<> languageChanged;
};

// Built on first use, so static objects elsewhere can call in during start-up whatever their
// initialisation order.
State& Current() {
    static State state;
    return state;
}

// The pointer leads into the stored table and dangles once that table is replaced or cleared, so
// callers copy the text at once.
const std::string* Lookup(const std::string& language, std::string_view key) {
    const State& s = Current();
    const auto table = s.tables.find(language);
    if (table == s.tables.end()) return nullptr;
    const auto entry = table->second.find(key);
    return entry == table->second.end() ? nullptr : &entry->second;
}

}  // namespace

bool Localization::LoadLanguage(const std::string& language, std::string_view jsonText) {
    // With exceptions off, malformed text parses to a discarded value, which the object check
    // rejects.
    const Json doc = Json::parse(jsonText, nullptr, false);
    if (!doc.is_object()) {
        DebugLog::LogError("localisation " + language + ": not a JSON object of texts");
        return false;
    }
    TextTable table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            DebugLog::LogError("localisation " + language + ": the text of \"" + key + "\" is not a string");
            return false;
        }
        table.emplace(key, value.get<std::string>());
    }
    Current().tables[language] = std::move(table);
    return true;
}

bool Localization::LoadFromResources(const std::string& language) {
    const std::optional<std::string> text = Resources::LoadText("Localization/" + language);
    if (!text) {
        DebugLog::LogError("localisation " + language + ": no table found");
        return false;
    }
    return LoadLanguage(language, *text);
}

void Localization::SetLanguage(const std::string& language) {
    if (Current().language == language) return;
    Current().language = language;
    Current().languageChanged.Raise();
}

const std::string& Localization::Language() {
    return Current().language;
}

bool Localization::Has(std::string_view key) {
    return Lookup(Current().language, key) || Lookup(kFallbackLanguage, key);
}

std::string Localization::Get(std::string_view key) {
    if (const std::string* text = Lookup(Current().language, key)) return *text;
    if (const std::string* text = Lookup(kFallbackLanguage, key)) return *text;
    State& s = Current();
    // insert reports true only for a key not yet in the set, which limits the warning to one per
    // key until Reset.
    if (s.missing.insert(std::string(key)).second)
        DebugLog::LogWarning("localisation: no text for \"" + std::string(key) + "\"");
    return std::string(key);
}

const std::set<std::string, std::less<>>& Localization::MissingKeys() {
    return Current().missing;
}

// Handlers stay subscribed and are not told of the change.
void Localization::Reset() {
    State& s = Current();
    s.tables.clear();
    s.missing.clear();
    s.language = kFallbackLanguage;
}

Event<>& Localization::OnLanguageChanged() {
    return Current().languageChanged;
}

}  // namespace thornvale
