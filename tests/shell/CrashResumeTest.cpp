// The real program killed at random moments of play: after every kill the store is sound, every document
// reads, and at most a minute of play (the autosave interval) is lost. Each round resumes the last.
// A few rounds run with the other tests; `./run-tests --crash` sets THORNVALE_CRASH_ROUNDS for many more.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../platform/TempFolder.h"
#include "core/GameData.h"
#include "core/MapData.h"
#include "core/SaveDocuments.h"
#include "platform/Random.h"
#include "platform/desktop/SqliteStore.h"

namespace thornvale {
namespace {

int Rounds() {
    const char* text = std::getenv("THORNVALE_CRASH_ROUNDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : 3;
}

struct Killed {
    double lastPlayed = -1;  // the last whole game second the program reported before it died
    bool signalled = false;
};

// Runs `thornvale sim` on `folder` from `start` and kills it once it reports `killAt` game seconds played.
Killed RunAndKill(const std::string& folder, const std::string& start, double killAt) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string exe = THORNVALE_BINARY;
        execl(exe.c_str(), exe.c_str(), "--data-dir", folder.c_str(), "sim", "--seconds", "100000", "--fps",
              "5", "--policy", "greedy", "--heartbeat", "--start", start.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    Killed killed;
    char line[256];
    bool sent = false;
    while (std::fgets(line, sizeof line, lines)) {
        double played = 0;
        if (std::sscanf(line, "played %lf", &played) == 1) killed.lastPlayed = played;
        if (!sent && killed.lastPlayed >= killAt) {
            kill(child, SIGKILL);
            sent = true;  // what it wrote before dying is still read
        }
    }
    std::fclose(lines);
    if (!sent) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    killed.signalled = sent && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return killed;
}

TEST(CrashResume, AKillAtAnyMomentLosesAtMostAMinuteOfPlay) {
    TempFolder folder;
    Random random(20261223);
    std::string start = "2026-03-14T09:00:00";
    double longestLoss = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " from " + start);
        const DateTime began = *DateTime::Parse(start);
        const double killAt = random.Next(1, 400) + random.NextDouble();
        const Killed killed = RunAndKill(folder.Path().string(), start, killAt);
        ASSERT_TRUE(killed.signalled) << "the program ended before it was killed";

        const auto store = SqliteStore::OpenForReading(folder.Path());
        ASSERT_EQ(store->IntegrityCheck(), "ok");
        for (const auto& key : store->Keys())
            ASSERT_EQ(SaveDocuments::Problem(key, store->GetString(key).value()), std::nullopt) << key;
        const auto text = store->GetString("factory_data_pellet");
        ASSERT_TRUE(text) << "nothing was saved";
        const auto map = MapData::ParseDocument(*text);
        // The program died within the game second after its last report.
        const double reached = killed.lastPlayed + 1;
        const double saved = (map->crTime - began).TotalSeconds();
        ASSERT_GE(saved, 0) << "the store went back before the round's start";
        const double lost = reached - saved;
        EXPECT_LE(lost, 60 + 1) << "killed after " << killed.lastPlayed << " s, saved at " << saved << " s";
        longestLoss = std::max(longestLoss, lost);
        start = map->crTime.ToString();  // the next round resumes what was stored
    }
    std::printf("[crash] %d kills, longest loss of play %.1f s\n", rounds, longestLoss);
}

}  // namespace
}  // namespace thornvale
