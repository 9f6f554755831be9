// A save interrupted by the process dying must leave the previous save or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "platform/desktop/SqliteStore.h"

namespace thornvale {
namespace {

constexpr const char* kProfileKey = "data";
constexpr const char* kMapKey = "factory_data_pellet";

// A document of a few kilobytes that says which save it belongs to.
std::string Document(const char* kind, std::int64_t save) {
    Json doc;
    doc["kind"] = kind;
    doc["save"] = save;
    for (int i = 0; i < 60; ++i) {
        doc["towns"].push_back({{"name", "town " + std::to_string(i)}, {"save", save}});
    }
    return doc.dump();
}

// The save number of a document, or -1 when it is torn, of the wrong kind or inconsistent inside.
std::int64_t SaveNumber(const std::optional<std::string>& text, const char* kind) {
    if (!text) return -1;
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || doc.value("kind", "") != kind || !doc["save"].is_number_integer()) return -1;
    const auto save = doc["save"].get<std::int64_t>();
    const auto& towns = doc["towns"];
    if (!towns.is_array() || towns.size() != 60) return -1;
    for (const auto& town : towns) {
        if (town.value("save", std::int64_t{-2}) != save) return -1;
    }
    return save;
}

// Saves profile and map together as fast as it can, never returning into the test framework.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, std::int64_t firstSave) {
    try {
        auto store = SqliteStore::OpenInFolder(folder);
        for (std::int64_t save = firstSave;; ++save) {
            store->SetStrings({{kProfileKey, Document("profile", save)}, {kMapKey, Document("map", save)}});
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(SaveCrash, KilledMidSaveLeavesOneWholeSave) {
    TempFolder folder;
    Random random(20260104);
    std::int64_t lastSave = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) SaveForever(folder.Path(), lastSave + 1);

        std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(3, 40)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended by itself failed to save at all.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped with status " << WEXITSTATUS(status);

        const auto store = SqliteStore::OpenInFolder(folder.Path());
        ASSERT_EQ(store->IntegrityCheck(), "ok");
        if (!store->HasKey(kProfileKey) && !store->HasKey(kMapKey)) continue;  // killed before any save
        const auto profile = SaveNumber(store->GetString(kProfileKey), "profile");
        const auto map = SaveNumber(store->GetString(kMapKey), "map");
        ASSERT_NE(profile, -1) << "torn profile";
        ASSERT_EQ(map, profile) << "profile and map come from different saves";
        ASSERT_GE(profile, lastSave) << "a finished save was lost";
        lastSave = profile;
    }
    // Otherwise the rounds proved nothing.
    EXPECT_GT(lastSave, 20);
}

}  // namespace
}  // namespace thornvale
