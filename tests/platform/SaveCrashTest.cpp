// A save interrupted by the process dying must leave the previous save or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "support/GameFixture.h"
#include "platform/Random.h"
#include "platform/desktop/SqliteStore.h"

namespace thornvale {
namespace {

// Plays the game's own save on pause as fast as it can: the profile's coins and the map's money both carry
// the save number. Never returns into the test framework.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, std::int64_t firstSave) {
    try {
        Preferences::Install(SqliteStore::OpenInFolder(folder));
        for (std::int64_t save = firstSave;; ++save) {
            GameData::Instance->coin = save;
            MapData::current->money = Money(static_cast<double>(save), Currency::none);
            ConfigsManager::OnApplicationPause();
        }
    } catch (...) {
        _exit(2);
    }
}

class SaveCrash : public GameFixture {};

TEST_F(SaveCrash, KilledMidSaveLeavesOneWholeSave) {
    GameData::Load();
    MapData::CreateNewData("pellet");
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
        if (!store->HasKey("data") && !store->HasKey("factory_data_pellet")) continue;  // killed before any save
        // Both must read with the game's own readers: a torn document would throw here.
        const auto profile = GameData::ParseDocument(store->GetString("data").value_or(""))->coin;
        const Money map = MapData::ParseDocument(store->GetString("factory_data_pellet").value_or(""))->money;
        ASSERT_TRUE(map == Money(static_cast<double>(profile), Currency::none))
            << "profile and map come from different saves";
        ASSERT_GE(profile, lastSave) << "a finished save was lost";
        lastSave = profile;
    }
    // Otherwise the rounds proved nothing.
    EXPECT_GT(lastSave, 20);
}

}  // namespace
}  // namespace thornvale
