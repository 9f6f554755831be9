/*
 * Runs one set of checks on the in-memory and the SQLite store through their common interface, so
 * that either can stand in for the other. Each maker is a test parameter, and the fixture uses it
 * to build a new store over its own temporary folder for each test. Separate tests cover the
 * memory store's switchable write failures and the process-wide holder of the current store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TempFolder.h"
#include "platform/PreferenceStore.h"
#include "platform/desktop/SqliteStore.h"

namespace thornvale {
namespace {

// Every store must behave the same to the game, so the same checks run against each.
struct StoreMaker {
    // Becomes the end of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::function<std::shared_ptr<PreferenceStore>(const TempFolder&)> make;
};

class PreferenceStoreContract : public testing::TestWithParam<StoreMaker> {
  protected:
    // Declared before store_ because members are built in order: the folder must exist when make
    // runs. Destruction goes the other way, so the fixture lets go of the store before the folder
    // is removed.
    TempFolder folder_;
    std::shared_ptr<PreferenceStore> store_ = GetParam().make(folder_);
};

TEST_P(PreferenceStoreContract, RoundTripsValuesAndKeys) {
    EXPECT_EQ(store_->GetString("data"), std::nullopt);
    EXPECT_FALSE(store_->HasKey("data"));
    EXPECT_TRUE(store_->Keys().empty());

    // Keys and values are data, whatever characters they hold.
    const std::string awkwardKey = "it's\"; DROP TABLE prefs; --\n\xc3\xa9";
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // "a".
    const std::string withNul("a\0b", 3);
    store_->SetString("data", "{\"coin\":5}");
    store_->SetString(awkwardKey, withNul);
    store_->SetString("empty", "");
    store_->SetString("data", "{\"coin\":6}");

    EXPECT_EQ(store_->GetString("data"), "{\"coin\":6}");
    EXPECT_EQ(store_->GetString(awkwardKey), withNul);
    EXPECT_EQ(store_->GetString("empty"), "");
    EXPECT_TRUE(store_->HasKey("empty"));
    // The order is sorted, not that of writing, which would put awkwardKey before "empty".
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"data", "empty", awkwardKey}));

    store_->DeleteKey("empty");
    // Deleting a key that does not exist must pass quietly and leave the others alone.
    store_->DeleteKey("never-there");
    EXPECT_FALSE(store_->HasKey("empty"));
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"data", awkwardKey}));
}

TEST_P(PreferenceStoreContract, BatchWritesEveryEntryAndLastValueWins) {
    store_->SetString("data", "old");
    store_->SetStrings(
        {{"data", "profile"}, {"factory_data_pellet", "map 1"}, {"factory_data_pellet", "map 2"}});
    // An empty batch is allowed and must not clear what is stored.
    store_->SetStrings({});
    EXPECT_EQ(store_->GetString("data"), "profile");
    EXPECT_EQ(store_->GetString("factory_data_pellet"), "map 2");
    EXPECT_EQ(store_->Keys().size(), 2u);
}

// Takes the folder only to match the signature of StoreMaker::make.
std::shared_ptr<PreferenceStore> MakeMemoryStore(const TempFolder&) {
    return std::make_shared<MemoryPreferenceStore>();
}

std::shared_ptr<PreferenceStore> MakeSqliteStore(const TempFolder& folder) {
    return SqliteStore::OpenInFolder(folder.Path());
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract,
                         testing::Values(StoreMaker{"Memory", MakeMemoryStore},
                                         StoreMaker{"Sqlite", MakeSqliteStore}),
                         [](const testing::TestParamInfo<StoreMaker>& info) { return info.param.name; });

TEST(MemoryPreferenceStore, FailedWritesThrowAndChangeNothing) {
    MemoryPreferenceStore store;
    store.SetString("data", "saved");
    store.SetFailWrites(true);
    EXPECT_THROW(store.SetString("data", "lost"), StoreError);
    // Neither entry may get through: the key list below would show the second one.
    EXPECT_THROW(store.SetStrings({{"data", "lost"}, {"factory_data_pellet", "lost"}}), StoreError);
    EXPECT_THROW(store.DeleteKey("data"), StoreError);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"data"});
    EXPECT_EQ(store.GetString("data"), "saved");
}

TEST(Preferences, HoldsTheInstalledStoreUntilReset) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    Preferences::Install(store);
    EXPECT_EQ(Preferences::Current(), store);
    // The holder is shared by the whole process, so a store left in it would reach later tests.
    Preferences::Reset();
    EXPECT_EQ(Preferences::Current(), nullptr);
}

}  // namespace
}  // namespace thornvale
