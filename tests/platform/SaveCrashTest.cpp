// A save interrupted by the process dying must leave the previous save or the new one, whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "platform/Random.h"
#include "platform/desktop/SqliteStore.h"
#include "support/GameFixture.h"

namespace thornvale {
namespace {

// Plays the game's own save on pause as fast as it can: the profile's coins and the map's money both carry
// the save number. After its first save it writes one byte to `ready`, so the parent kills it mid-stream
// however slow the disk is. Never returns into the test framework.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, std::int64_t firstSave, int ready) {
    try {
        Preferences::Install(SqliteStore::OpenInFolder(folder));
        for (std::int64_t save = firstSave;; ++save) {
            GameData::Instance->coin = save;
            MapData::current->money = Money(static_cast<double>(save), Currency::none);
            ConfigsManager::OnApplicationPause();
            if (save == firstSave && write(ready, "s", 1) != 1) _exit(3);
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
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) SaveForever(folder.Path(), lastSave + 1, ready[1]);
        close(ready[1]);
        char byte = 0;
        pollfd waitForFirstSave{ready[0], POLLIN, 0};
        const bool saved = poll(&waitForFirstSave, 1, 30'000) == 1 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (!saved) kill(child, SIGKILL);
        ASSERT_TRUE(saved) << "the saving process made no save within 30 s";

        // Then a random moment within the next few saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(random.Next(0, 25)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended by itself failed to save at all.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped with status " << WEXITSTATUS(status);

        const auto store = SqliteStore::OpenInFolder(folder.Path());
        ASSERT_EQ(store->IntegrityCheck(), "ok");
        // Both must read with the game's own readers: a torn document would throw here.
        const auto profile = GameData::ParseDocument(store->GetString("data").value_or(""))->coin;
        const Money map = MapData::ParseDocument(store->GetString("factory_data_pellet").value_or(""))->money;
        ASSERT_TRUE(map == Money(static_cast<double>(profile), Currency::none))
            << "profile and map come from different saves";
        ASSERT_GE(profile, lastSave) << "a finished save was lost";
        lastSave = profile;
    }
    // Every round saved at least once, so the rounds went through many saves.
    EXPECT_GE(lastSave, 20);
}

}  // namespace
}  // namespace thornvale
