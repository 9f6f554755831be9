#pragma once
// The preference store kept in an SQLite database file, "prefs.db" in the data folder.
// Writes are durable once they return (full sync, write-ahead log) and survive the process being
// killed at any moment.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace thornvale {

class SqliteStore final : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens or creates the database at `file`. Throws StoreError naming the file when it cannot be
    // opened, is not a database, or cannot be written (read-only file or folder). A file that is
    // not a database is left untouched, never replaced.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
    // Opens kFileName inside `dataFolder`.
    static std::unique_ptr<SqliteStore> OpenInFolder(const std::filesystem::path& dataFolder);
    // Opens an existing store for reading only, beside a game that may be writing it or on a read-only
    // disk; writes throw StoreError. Throws StoreError naming the file when there is no store to read.
    static std::unique_ptr<SqliteStore> OpenForReading(const std::filesystem::path& dataFolder);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetStrings(const Entries& entries) override;
    void DeleteKey(const std::string& key) override;

    // The database's own consistency check: "ok" when sound, else its list of problems.
    std::string IntegrityCheck() const;
    const std::filesystem::path& File() const { return file_; }

  private:
    explicit SqliteStore(std::filesystem::path file);
    void Prepare();
    void PrepareForReading();
    void PrepareStatements();
    // Runs one of our own fixed statements; nothing from the caller ever becomes SQL text.
    void RunFixed(const char* sql, const char* what) const;
    // Every row's first column, one line each.
    std::string QueryText(const char* sql, const char* what) const;
    void PutRow(const std::string& key, const std::string& value);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    // Statements are reused for every call; stepping one changes its state but not the store.
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace thornvale
