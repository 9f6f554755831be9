#include "shell/SaveTool.h"

#include "core/SaveDocuments.h"
#include "platform/Json.h"

namespace thornvale {
namespace {

constexpr int kExportVersion = 1;

const char* KindName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Profile: return "profile";
        case DocumentKind::Map: return "map";
        case DocumentKind::Backup: return "backup";
        case DocumentKind::Unknown: return "unknown";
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
        const std::string text = store_.GetString(key).value_or("");
        try {
            documents[key] = Json::parse(text);
        } catch (const Json::parse_error&) {
            documents[key] = text;
        }
    }
    return out.dump(2) + "\n";
}

std::vector<std::string> SaveTool::Import(const std::string& exportText, DateTime now) {
    const Json in = ParseJsonText(exportText, "save file");
    if (!in.is_object() || in.value("thornvale", "") != "save")
        throw SaveToolError("save file: not a Thornvale save export");
    if (!in.contains("version") || !in["version"].is_number_integer() || in["version"].get<int>() != kExportVersion)
        throw SaveToolError("save file: version: expected " + std::to_string(kExportVersion));
    const auto documents = in.find("documents");
    if (documents == in.end() || !documents->is_object()) throw SaveToolError("save file: documents: expected an object");

    PreferenceStore::Entries writes;
    std::vector<std::string> keys;
    for (auto it = documents->begin(); it != documents->end(); ++it) {
        const std::string& key = it.key();
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        if (const auto problem = SaveDocuments::Problem(key, text))
            throw SaveToolError("save file: documents." + key + ": " + *problem);
        writes.emplace_back(key, text);
        keys.push_back(key);
    }
    const std::size_t documentCount = writes.size();
    for (std::size_t i = 0; i < documentCount; ++i) {
        const auto old = store_.GetString(writes[i].first);
        if (old && *old != writes[i].second)
            writes.emplace_back(SaveDocuments::BackupKey(writes[i].first, "before-import", now), *old);
    }
    store_.SetStrings(writes);
    return keys;
}

std::vector<DocumentReport> SaveTool::Check() const {
    std::vector<DocumentReport> reports;
    for (const auto& key : store_.Keys()) {
        const std::string text = store_.GetString(key).value_or("");
        reports.push_back({key, KindName(SaveDocuments::KindOfKey(key)), SaveDocuments::Problem(key, text).value_or("")});
    }
    return reports;
}

}  // namespace thornvale
