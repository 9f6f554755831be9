#pragma once
// The save tool for players and support: every document of the store in one JSON file, and back.
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/PreferenceStore.h"

namespace thornvale {

class SaveToolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct DocumentReport {
    std::string key;
    std::string kind;     // "profile", "map", "backup" or "unknown"
    std::string problem;  // empty when the document is valid
};

class SaveTool {
  public:
    explicit SaveTool(PreferenceStore& store) : store_(store) {}

    // {"thornvale": "save", "version": 1, "documents": {key: document}}; a document that is not JSON is kept
    // as its text, and a text that is not UTF-8 as {"thornvale-base64": "..."}, so nothing is lost.
    std::string Export() const;
    // Checks every document first and writes nothing unless all are valid; what it replaces is kept under a
    // backup key. Answers the keys written.
    std::vector<std::string> Import(const std::string& exportText, DateTime now);
    // Every document of the store, read with the game's own readers.
    std::vector<DocumentReport> Check() const;

  private:
    PreferenceStore& store_;
};

}  // namespace thornvale
