/*
 * Turns the preference store into one JSON text and back, and reports which stored documents are
 * valid. ExportedDocument and ImportedText are a pair: each form the first can write, a JSON
 * value, a plain string or marked base64, is recognised by the second. Import checks the envelope,
 * then each document, then adds backups, and passes everything to the store in one call at the
 * end. Check judges documents by the same SaveDocuments::Problem as Import.
 */
#include "shell/SaveTool.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/SaveDocuments.h"
#include "platform/Json.h"

namespace thornvale {
namespace {

constexpr int kExportVersion = 1;
// A kept text that is not UTF-8 cannot be a JSON string: it is exported as {kBase64Marker: "..."}.
constexpr const char* kBase64Marker = "thornvale-base64";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four digits of 6 bits each. The single byte
// "M" (77) becomes 77 << 16, whose digits 19 and 16 give "TQ", and two '=' fill the group.
std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        // A group of n bytes fills n + 1 digits; the places after that are padding.
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64Digits[v >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

// Strict on purpose of the round trip: the length must be a multiple of 4, '=' may stand only in
// the last two places of the last group, and no digit may follow it. "TQ==" counts two pads, so
// only 3 - 2 = 1 byte is written, 77 or "M".
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::size_t digit = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
            } else if (pad > 0 || (digit = kBase64Digits.find(c)) == std::string_view::npos) {
                return std::nullopt;
            }
            v = v << 6 | static_cast<std::uint32_t>(digit);
        }
        for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>(v >> (16 - 8 * k) & 0xff);
    }
    return out;
}

// The JSON library throws when it has to dump a string that is not valid UTF-8, so a trial dump
// serves as the test.
bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// The exported form of one stored text: its JSON when it parses, else the text itself, else base64.
Json ExportedDocument(const std::string& text) {
    // Two cases end at the base64 line below: an object whose only key is the marker, which leaves
    // the try without returning, and a text that neither parses nor is UTF-8.
    try {
        const JsonDocument parsed = ParseJsonText(text, "document");
        const JsonNode& document = parsed.Root();
        // A JSON string would come back without its quotes, and a text that looks like the marker as bytes.
        if (document.is_string()) return text;
        // The export is composed as the library's tree; the text parsed above parses there too.
        if (!(document.is_object() && document.size() == 1 && document.contains(kBase64Marker)))
            return Json::parse(text);
    } catch (const JsonError&) {
        if (IsUtf8(text)) return text;
    }
    return Json{{kBase64Marker, EncodeBase64(text)}};
}

// The stored text of one exported document, byte for byte what was exported.
std::string ImportedText(const std::string& key, const Json& document) {
    // Strings come back without JSON quoting. A stored text that was itself a quoted JSON string
    // was exported with its quotes as content, so they survive.
    if (document.is_string()) return document.get<std::string>();
    if (document.is_object() && document.size() == 1 && document.contains(kBase64Marker)) {
        const Json& encoded = document[kBase64Marker];
        const auto bytes =
            encoded.is_string() ? DecodeBase64(encoded.get_ref<const std::string&>()) : std::nullopt;
        // A marker whose value is not a string is refused here as well, since it leaves bytes
        // empty.
        if (!bytes) throw SaveToolError("save file: documents." + key + ": not valid base64");
        return *bytes;
    }
    // Dumped without indentation, so the layout of the export file does not reach the store.
    return document.dump();
}

const char* KindName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Profile:
            return "profile";
        case DocumentKind::Map:
            return "map";
        case DocumentKind::Backup:
            return "backup";
        case DocumentKind::Unknown:
            return "unknown";
    }
    return "unknown";
}

}  // namespace

std::string SaveTool::Export() const {
    Json out = Json::object();
    out["thornvale"] = "save";
    out["version"] = kExportVersion;
    Json& documents = out["documents"] = Json::object();
    for (const auto& key : store_.Keys()) {
        documents[key] = ExportedDocument(store_.GetString(key).value_or(""));
    }
    return out.dump(2) + "\n";
}

std::vector<std::string> SaveTool::Import(const std::string& exportText, DateTime now) {
    ParseJsonText(exportText, "save file");  // a text that is not JSON is refused with the line
    const Json in = Json::parse(exportText);
    // For input that is not an object, end() stands for "no marker", so the next test covers both
    // cases.
    const auto marker = in.is_object() ? in.find("thornvale") : in.end();
    if (marker == in.end() || !marker->is_string() || *marker != "save")
        throw SaveToolError("save file: not a Thornvale save export");
    // The type is tested before the value is read, so a version of "1" or 1.0 gets this error and
    // not one from the library.
    if (!in.contains("version") || !in["version"].is_number_integer() ||
        in["version"].get<int>() != kExportVersion)
        throw SaveToolError("save file: version: expected " + std::to_string(kExportVersion));
    const auto documents = in.find("documents");
    if (documents == in.end() || !documents->is_object())
        throw SaveToolError("save file: documents: expected an object");

    PreferenceStore::Entries writes;
    std::vector<std::string> keys;
    for (auto it = documents->begin(); it != documents->end(); ++it) {
        const std::string& key = it.key();
        const std::string text = ImportedText(key, *it);
        if (const auto problem = SaveDocuments::Problem(key, text))
            throw SaveToolError("save file: documents." + key + ": " + *problem);
        writes.emplace_back(key, text);
        keys.push_back(key);
    }
    // Fixed before the loop because the loop appends backups to the same list; with a live size it
    // would visit those too.
    const std::size_t documentCount = writes.size();
    for (std::size_t i = 0; i < documentCount; ++i) {
        const auto old = store_.GetString(writes[i].first);
        // Only a document that exists and differs is backed up; new and unchanged ones need no
        // copy.
        if (old && *old != writes[i].second)
            writes.emplace_back(SaveDocuments::BackupKey(store_, writes[i].first, "before-import", now),
                                *old);
    }
    store_.SetStrings(writes);
    // Names the imported documents only; the backup keys are not included.
    return keys;
}

std::vector<DocumentReport> SaveTool::Check() const {
    std::vector<DocumentReport> reports;
    for (const auto& key : store_.Keys()) {
        const std::string text = store_.GetString(key).value_or("");
        // A problem is recorded instead of thrown, unlike in Import, so the report continues past
        // a bad document.
        reports.push_back(
            {key, KindName(SaveDocuments::KindOfKey(key)), SaveDocuments::Problem(key, text).value_or("")});
    }
    return reports;
}

}  // namespace thornvale
