/*
 * Tests a key-value store kept in a SQLite file, using real files in a temporary folder. Values go
 * in through the store and are then checked from outside it: by reopening the file, through a
 * second raw connection, or by comparing bytes. Failures are provoked with a trigger, with file
 * permissions or with a file of another format, and the tests expect both a StoreError and earlier
 * data left as it was. Each test declares its TempFolder first, so the stores declared after it
 * are destroyed before the folder is removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/desktop/SqliteStore.h"

namespace thornvale {
namespace {

using testing::HasSubstr;

// Runs SQL on the store's file from a second connection, as another program touching it would.
void RunOnFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Opening creates the file when it does not exist yet; the test of older stores relies on this
    // to make its database.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message was allocated by SQLite and must go back through its own free, which accepts the
    // null left by a successful run.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row of a query on the store's file, from a second connection.
std::string QueryOnFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string answer;
    // The column's text belongs to the statement, so it is copied before the finalize below. A
    // query that fails to prepare or finds no row gives an empty string, which matches none of the
    // values the callers expect.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return answer;
}

// A text as long as a big town's map, different in every save.
std::string MapSizedText(char seed) {
    std::string text(700 * 1024, ' ');
    // With seed 1 the text starts 'b', 'i', 'p'; the i / 4096 term moves the pattern on one more
    // letter after every 4096 bytes. Seeds 1 to 5 differ at every position, so a mix-up between
    // two saves cannot go unnoticed.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + (seed + i * 7 + i / 4096) % 26);
    return text;
}

TEST(SqliteStore, ReopeningSeesWhatWasSaved) {
    TempFolder folder;
    {
        // The inner block ends this store's life before the file is opened again.
        auto store = SqliteStore::OpenInFolder(folder.Path());
        EXPECT_EQ(store->File(), folder / "prefs.db");
        store->SetStrings({{"data", "profile"}, {"factory_data_pellet", "map"}});
        // The key already exists from the batch, so this write has to replace its value rather
        // than fail on a duplicate.
        store->SetString("data", "profile 2");
        EXPECT_EQ(store->IntegrityCheck(), "ok");
    }
    auto reopened = SqliteStore::OpenInFolder(folder.Path());
    EXPECT_EQ(reopened->GetString("data"), "profile 2");
    EXPECT_EQ(reopened->GetString("factory_data_pellet"), "map");
    EXPECT_EQ(reopened->IntegrityCheck(), "ok");
}

TEST(SqliteStore, BatchThatFailsMidwayLeavesNothingAndTheStoreKeepsWorking) {
    TempFolder folder;
    auto store = SqliteStore::OpenInFolder(folder.Path());
    store->SetString("data", "old profile");
    // A trigger makes the second write of the batch fail after the first has gone in.
    RunOnFile(store->File(),
              "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'factory_data_pellet' "
              "BEGIN SELECT RAISE(ABORT, 'disk refused'); END;");

    try {
        // The failing entry sits in the middle: "data" has been written before it, and "extra"
        // would come after it.
        store->SetStrings({{"data", "new profile"}, {"factory_data_pellet", "new map"}, {"extra", "x"}});
        FAIL() << "the batch should have failed";
    } catch (const StoreError& e) {
        // The error has to name the key that failed as well as carry SQLite's own message.
        EXPECT_THAT(e.what(), HasSubstr("factory_data_pellet"));
        EXPECT_THAT(e.what(), HasSubstr("disk refused"));
    }
    // RAISE(ABORT) undoes only the statement that hit it and keeps the earlier writes of the
    // transaction, so the old profile is back only if the store rolls back the whole batch itself.
    EXPECT_EQ(store->GetString("data"), "old profile");
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"data"});

    EXPECT_THROW(store->SetString("factory_data_pellet", "again"), StoreError);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"data"});

    // The failed batches left no transaction open behind them.
    RunOnFile(store->File(), "DROP TRIGGER refuse;");
    // Dropping the trigger from the second connection needed the write lock, which a transaction
    // left open by this store would have held.
    store->SetStrings({{"data", "new profile"}, {"factory_data_pellet", "new map"}});
    auto reopened = SqliteStore::OpenInFolder(folder.Path());
    EXPECT_EQ(reopened->GetString("data"), "new profile");
    EXPECT_EQ(reopened->GetString("factory_data_pellet"), "new map");
}

// The store reads the caller's texts in place: each must be stored whole although it goes away as soon as
// the call returns, also after a batch that failed half-way.
TEST(SqliteStore, TextsGoneRightAfterTheCallAreStoredWhole) {
    TempFolder folder;
    auto store = SqliteStore::OpenInFolder(folder.Path());
    // Keys and values are all temporaries here, destroyed at the end of this statement.
    store->SetStrings(
        {{std::string("data"), MapSizedText(1)}, {std::string("factory_data_a"), MapSizedText(2)}});
    RunOnFile(store->File(),
              "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'factory_data_b' "
              "BEGIN SELECT RAISE(ABORT, 'disk refused'); END;");
    EXPECT_THROW(store->SetStrings({{"data", MapSizedText(3)}, {"factory_data_b", MapSizedText(4)}}),
                 StoreError);
    // Memory of the same size, written over, where the gone texts were.
    std::vector<std::string> scribbles;
    // Four blocks of capitals, 'A' to 'D'. MapSizedText yields only small letters, so a late read
    // from freed memory would show up in the comparisons below.
    for (char c = 'A'; c < 'E'; ++c) scribbles.emplace_back(700 * 1024, c);
    store->SetString(std::string("factory_data_a"), MapSizedText(5));

    auto reopened = SqliteStore::OpenInFolder(folder.Path());
    // Seed 1 and not 3: the batch that carried seed 3 was rolled back.
    EXPECT_EQ(reopened->GetString("data"), MapSizedText(1));
    EXPECT_EQ(reopened->GetString("factory_data_a"), MapSizedText(5));
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"data", "factory_data_a"}));
    EXPECT_EQ(reopened->IntegrityCheck(), "ok");
}

// A new store takes pages big enough for a map's text; one made by an older game keeps its smaller pages
// and its documents.
TEST(SqliteStore, NewStoresHaveBigPagesAndOlderStoresKeepTheirs) {
    TempFolder folder;
    SqliteStore::OpenInFolder(folder.Path())->SetString("data", MapSizedText(1));
    // At 16384 bytes a page, a text of 716800 bytes takes about 44 pages instead of 175 at 4096.
    EXPECT_EQ(QueryOnFile(folder / "prefs.db", "PRAGMA page_size"), "16384");

    const auto older = folder / "older.db";
    // The page size must come first: SQLite fixes it once the database has content, and it cannot
    // be changed in WAL mode.
    RunOnFile(older,
              "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; "
              "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT NOT NULL); "
              "INSERT INTO prefs VALUES ('data', 'old profile');");
    {
        auto store = SqliteStore::Open(older);
        EXPECT_EQ(store->GetString("data"), "old profile");
        store->SetString("factory_data_a", MapSizedText(2));
    }
    // Still 4096 after a large write, so opening an older store does not rebuild its file.
    EXPECT_EQ(QueryOnFile(older, "PRAGMA page_size"), "4096");
    auto reopened = SqliteStore::Open(older);
    EXPECT_EQ(reopened->GetString("data"), "old profile");
    EXPECT_EQ(reopened->GetString("factory_data_a"), MapSizedText(2));
    EXPECT_EQ(reopened->IntegrityCheck(), "ok");
}

TEST(SqliteStore, FileThatIsNotADatabaseIsRefusedAndLeftAlone) {
    TempFolder folder;
    // Long enough to look like a database header to a lazy reader.
    const std::string text = "{\"coin\": 5, \"note\": \"" + std::string(5000, 'x') + "\"}";
    WriteWholeFile(folder / "prefs.db", text);

    try {
        // sqlite3_open does not read the file's header, so a refusal at this point, rather than at
        // the first query, takes a real access to the content while opening.
        SqliteStore::OpenInFolder(folder.Path());
        FAIL() << "a text file should not open as a store";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr((folder / "prefs.db").string()));
        EXPECT_THAT(e.what(), HasSubstr("not a database"));
    }
    EXPECT_EQ(ReadWholeFile(folder / "prefs.db"), text);
    // One entry means that no journal or other side file was left next to the text.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(SqliteStore, ReadOnlyFolderOrFileIsRefusedAndLeftAlone) {
    TempFolder folder;
    const auto emptyFolder = folder / "empty";
    const auto savedFolder = folder / "saved";
    const auto lockedFileFolder = folder / "locked";
    for (const auto& dir : {emptyFolder, savedFolder, lockedFileFolder}) {
        std::filesystem::create_directory(dir);
    }
    for (const auto& dir : {savedFolder, lockedFileFolder}) {
        SqliteStore::OpenInFolder(dir)->SetString("data", "kept");
    }
    // Taken before the permissions change, as the reference for the comparison after the refused
    // open.
    const std::string savedBytes = ReadWholeFile(savedFolder / "prefs.db");

    // Three different obstacles: no file can be created, a writable file whose folder admits no
    // journal beside it, and a write-protected file in a writable folder. SQLite falls back to a
    // read-only connection for the last, so a plain open would not report it.
    chmod(emptyFolder.c_str(), 0555);
    chmod(savedFolder.c_str(), 0555);
    chmod((lockedFileFolder / "prefs.db").c_str(), 0444);
    if (!PermissionsAreEnforced(emptyFolder)) GTEST_SKIP() << "file permissions do not bind this user";

    for (const auto& dir : {emptyFolder, savedFolder, lockedFileFolder}) {
        SCOPED_TRACE(dir.string());
        try {
            SqliteStore::OpenInFolder(dir);
            FAIL() << "a store that cannot be written should not open";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr((dir / "prefs.db").string()));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(emptyFolder / "prefs.db"));
    EXPECT_EQ(ReadWholeFile(savedFolder / "prefs.db"), savedBytes);

    // With write permission back the same store opens normally, so the refusal did no lasting
    // harm.
    chmod(savedFolder.c_str(), 0755);
    EXPECT_EQ(SqliteStore::OpenInFolder(savedFolder)->GetString("data"), "kept");
}

TEST(SqliteStore, ReadingOnlyWorksBesideAWriterAndNeverWrites) {
    TempFolder folder;
    // Opening for reading must not create a store, unlike OpenInFolder.
    EXPECT_THROW(SqliteStore::OpenForReading(folder.Path()), StoreError) << "no store to read";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.db"));
    const auto writer = SqliteStore::OpenInFolder(folder.Path());
    writer->SetString("data", "one");
    const auto reader = SqliteStore::OpenForReading(folder.Path());
    EXPECT_EQ(reader->GetString("data"), "one");
    writer->SetString("data", "two");
    // The reader was opened before this change; a cached value or a read transaction left open
    // would still give "one".
    EXPECT_EQ(reader->GetString("data"), "two");
    EXPECT_THROW(reader->SetString("data", "three"), StoreError);
    EXPECT_EQ(writer->GetString("data"), "two");
}

TEST(SqliteStore, AStoreOnAReadOnlyDiskCanBeRead) {
    TempFolder folder;
    const auto saved = folder.Path() / "saved";
    std::filesystem::create_directory(saved);
    SqliteStore::OpenInFolder(saved)->SetString("data", "kept");
    // File and folder are both locked, so SQLite can neither write the database nor create a side
    // file next to it. OpenInFolder refuses either lock alone, but reading has to work with both.
    chmod((saved / "prefs.db").c_str(), 0444);
    chmod(saved.c_str(), 0555);
    if (!PermissionsAreEnforced(saved)) GTEST_SKIP() << "file permissions do not bind this user";
    EXPECT_EQ(SqliteStore::OpenForReading(saved)->GetString("data"), "kept");
}

}  // namespace
}  // namespace thornvale
