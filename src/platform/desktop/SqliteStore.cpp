#include "platform/desktop/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace thornvale {
namespace {

// Gives a reused statement back clean however the call using it ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// Binds a text parameter without copying it (a map's text is hundreds of kilobytes): the statement reads
// it in place, so every binding is made inside a StatementUse, whose end clears the bindings while the
// caller's text still lives.
int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    store->Prepare();
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenInFolder(const std::filesystem::path& dataFolder) {
    return Open(dataFolder / kFileName);
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {get_, keys_, put_, delete_}) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

void SqliteStore::Prepare() {
    // A new file in a folder we may not write to: SQLite would blame a missing file instead.
    const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec) && access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StoreError("cannot create the preference store " + file_.string() + ": " +
                         std::strerror(errno));
    }
    // A new or empty file holds nothing of the player's yet (see the set-up below).
    const bool fresh = !std::filesystem::exists(file_, ec) || std::filesystem::file_size(file_, ec) == 0;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        // A failed open may still hand back a handle, which holds the reason.
        if (!db_) throw StoreError("cannot open the preference store " + file_.string() + ": out of memory");
        Fail("cannot open the preference store");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file for a moment; wait rather than fail a save.
    sqlite3_busy_timeout(db_, 2000);

    // SQLite reads the file lazily; reading the schema first proves it is a database before
    // anything is written to it.
    QueryText("SELECT count(*) FROM sqlite_master", "cannot read the preference store");
    // SQLite quietly falls back to read-only for a write-protected file.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw StoreError("the preference store " + file_.string() + " is read-only");
    }

    // A new file is set up without waiting for the disk at every step (switching to the log and creating
    // the table would cost seven syncs); one checkpoint at the end puts its header and table on the disk
    // before anything is saved into it.
    if (fresh) RunFixed("PRAGMA synchronous=OFF", "cannot set the preference store's sync mode");
    // A map's text spans hundreds of pages, and the log writes each page with its own calls: bigger pages
    // make a save cheaper. Only a new file can choose; an older store keeps its pages.
    if (fresh) RunFixed("PRAGMA page_size=16384", "cannot set up the preference store");
    // The pragma answers the mode in force; it keeps the old one when the log cannot be created.
    if (QueryText("PRAGMA journal_mode=WAL", "cannot set up the preference store") != "wal") {
        throw StoreError("cannot keep a write-ahead log beside the preference store " + file_.string() +
                         ": is its folder writable?");
    }
    RunFixed("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
             "cannot create the preference table");
    RunFixed("PRAGMA synchronous=FULL", "cannot set the preference store's sync mode");
    if (fresh) RunFixed("PRAGMA wal_checkpoint(FULL)", "cannot write the preference store");
    // Taking the write lock proves the folder lets us write the log beside the file, so a store
    // that cannot save fails here and not at the first save.
    RunFixed("BEGIN IMMEDIATE", "cannot write the preference store");
    RunFixed("COMMIT", "cannot write the preference store");
    PrepareStatements();
}

std::unique_ptr<SqliteStore> SqliteStore::OpenForReading(const std::filesystem::path& dataFolder) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(dataFolder / kFileName));
    store->PrepareForReading();
    return store;
}

void SqliteStore::PrepareForReading() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec))
        throw StoreError("there is no preference store to read at " + file_.string());
    const auto open = [this](const std::string& name, int flags) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        const int opened = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (opened != SQLITE_OK && !db_)
            throw StoreError("cannot open the preference store " + file_.string());
        if (opened != SQLITE_OK) Fail("cannot open the preference store");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        QueryText("SELECT count(*) FROM sqlite_master", "cannot read the preference store");
    };
    try {
        open(file_.string(), SQLITE_OPEN_READONLY);
    } catch (const StoreError&) {
        // On a read-only disk the write-ahead log's index cannot be made; nobody can be writing there, so
        // the file is read as it stands.
        std::string uri = "file:";
        for (const char c : file_.string()) {
            if (c == '%' || c == '?' || c == '#') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    PrepareStatements();
}

void SqliteStore::PrepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            Fail("cannot prepare the preference store's queries");
        }
    };
    prepare("SELECT value FROM prefs WHERE key = ?1", &get_);
    prepare("SELECT key FROM prefs ORDER BY key", &keys_);
    prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &put_);
    prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
}

void SqliteStore::RunFixed(const char* sql, const char* what) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

std::string SqliteStore::QueryText(const char* sql, const char* what) const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) Fail(what);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::string rows;
    int stepped;
    while ((stepped = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!rows.empty()) rows += '\n';
        rows += ColumnText(raw, 0);
    }
    if (stepped != SQLITE_DONE) Fail(what);
    return rows;
}

void SqliteStore::Fail(const std::string& what) const {
    std::string message = what + " " + file_.string() + ": " + sqlite3_errmsg(db_);
    // The operating system's reason, such as a missing permission, is often the useful part.
    if (const int systemError = sqlite3_system_errno(db_); systemError != 0) {
        message += std::string(" (") + std::strerror(systemError) + ")";
    }
    throw StoreError(message);
}

std::optional<std::string> SqliteStore::GetString(const std::string& key) const {
    StatementUse use(get_);
    if (BindText(get_, 1, key) != SQLITE_OK) Fail("cannot read from the preference store");
    const int stepped = sqlite3_step(get_);
    if (stepped == SQLITE_ROW) return ColumnText(get_, 0);
    if (stepped == SQLITE_DONE) return std::nullopt;
    Fail("cannot read from the preference store");
}

bool SqliteStore::HasKey(const std::string& key) const {
    return GetString(key).has_value();
}

std::vector<std::string> SqliteStore::Keys() const {
    StatementUse use(keys_);
    std::vector<std::string> keys;
    int stepped;
    while ((stepped = sqlite3_step(keys_)) == SQLITE_ROW) keys.push_back(ColumnText(keys_, 0));
    if (stepped != SQLITE_DONE) Fail("cannot read from the preference store");
    return keys;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    SetStrings({{key, value}});
}

void SqliteStore::SetStrings(const Entries& entries) {
    if (entries.empty()) return;
    RunFixed("BEGIN IMMEDIATE", "cannot start a write to the preference store");
    try {
        for (const auto& [key, value] : entries) PutRow(key, value);
        RunFixed("COMMIT", "cannot save to the preference store");
    } catch (...) {
        // Some failures end the transaction themselves; roll back only one still open.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::PutRow(const std::string& key, const std::string& value) {
    StatementUse use(put_);
    if (BindText(put_, 1, key) != SQLITE_OK || BindText(put_, 2, value) != SQLITE_OK ||
        sqlite3_step(put_) != SQLITE_DONE) {
        Fail("cannot save \"" + key + "\" to the preference store");
    }
}

void SqliteStore::DeleteKey(const std::string& key) {
    StatementUse use(delete_);
    if (BindText(delete_, 1, key) != SQLITE_OK || sqlite3_step(delete_) != SQLITE_DONE) {
        Fail("cannot delete \"" + key + "\" from the preference store");
    }
}

std::string SqliteStore::IntegrityCheck() const {
    return QueryText("PRAGMA integrity_check", "cannot check the preference store");
}

}  // namespace thornvale
