// The program's command line, run as a player runs it: usage errors exit with 2 and say what was wrong,
// and the outputs go where the options send them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/TempFolder.h"

namespace thornvale {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the built program through the shell. The runs of one test share a data folder, so a later
// run finds what an earlier one saved.
class CommandLine : public ::testing::Test {
  protected:
    struct Result {
        // Stays -1 when there is no normal exit, which matches none of the codes the tests expect.
        int code = -1;
        std::string out;
        std::string err;
    };

    // The shell splits `args`, so one string can hold a command with several options, and an empty
    // one means no command at all. Both streams are caught in files inside the data folder, and
    // each run overwrites those of the run before.
    Result Run(const std::string& args) {
        const std::string command = std::string(THORNVALE_BINARY) + " --data-dir " + folder.Path().string() +
                                    " " + args + " > " + (folder / "out.txt").string() + " 2> " +
                                    (folder / "err.txt").string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(folder / "out.txt"),
                Read(folder / "err.txt")};
    }

    // A file that cannot be opened reads as empty text, so a missing output shows up as a failed
    // match.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder;
};

TEST_F(CommandLine, UsageErrorsExitWithTwoAndNameTheProblem) {
    // Each row pairs the arguments with a part of the expected message. Ranges are tried just
    // outside their ends, such as 0 and 1001 for a frame rate of 1 to 1000, and the long seed is
    // beyond what 64 bits can hold. Rows about the map or the start date also give a valid length,
    // so that the value under test is what gets refused.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no command given"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"sim --bogus", "sim: unknown option '--bogus'"},
        {"sim 5", "sim: unexpected argument '5'"},
        {"sim --fps 0", "--fps: '0' is not a whole number from 1 to 1000"},
        {"sim --fps 2.5", "--fps: '2.5' is not a whole number"},
        {"sim --fps 1001", "--fps: '1001' is not a whole number"},
        {"sim --hours -1", "--hours: '-1' is not a number of zero or more"},
        {"sim --seconds inf", "--seconds: 'inf' is not a number of zero or more"},
        {"sim --hours", "--hours needs H"},
        {"sim --hours 1 --seconds 5", "give one of them"},
        {"sim --seed 1.5", "--seed: '1.5' is not a whole number"},
        {"sim --seed 99999999999999999999", "--seed: '99999999999999999999' is not a whole number"},
        {"sim --autosave 0", "--autosave: '0' is not a number of seconds above 0"},
        {"sim --start yesterday", "--start: 'yesterday' is not a date like 2026-01-31T08:00:00"},
        {"sim --policy clever", "--policy: 'clever' is not greedy, greedy-no-bonus or none"},
        {"sim --report csv", "--report"},
        {"sim --report csv --heartbeat", "--report"},
        {"sim --report tsv out.tsv", "--report: expected csv FILE"},
        {"sim --report csv - --heartbeat", "would both write to standard output"},
        {"sim --seconds 1 --map atlantis", "no map named 'atlantis'; the maps are pellet, quarry, harbor"},
        {"sim --seconds 1 --start 9999-12-30T00:00:00", "would pass"},
        {"play --size 10x10", "--size: '10x10' is not a size WxH"},
        {"play --headless-frames 0", "--headless-frames: '0' is not a whole number from 1"},
        {"play --screenshot shot.png", "--screenshot requires --headless-frames"},
        {"play --clock-speed 0.5", "--clock-speed: '0.5' is not a number from 1 to 100"},
        {"scene", "expected: scene check MAP"},
        {"scene check", "scene check: MAP is required"},
        {"save", "save: expected export, import or check"},
        {"save frobnicate", "save: unknown command 'frobnicate'"},
        {"save export", "save export: FILE is required"},
    };
    for (const auto& [args, message] : cases) {
        const auto result = Run(args);
        EXPECT_EQ(result.code, 2) << args << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(message)) << args;
        // The prefix must come first, so nothing else may be printed to standard error before the
        // problem is named.
        EXPECT_THAT(result.err, StartsWith("thornvale: ")) << args;
        EXPECT_THAT(result.err, HasSubstr("--help)")) << args << ": points to the help";
    }
}

TEST_F(CommandLine, HelpIsPrintedWithoutAnError) {
    // Help wins over missing arguments: `scene check` alone exits with 2 for want of a map, but
    // with `--help` it succeeds.
    for (const char* args :
         {"--help", "help", "sim --help", "play --help", "save --help", "scene check --help"}) {
        const auto result = Run(args);
        EXPECT_EQ(result.code, 0) << args << ": " << result.err;
        EXPECT_THAT(result.out, HasSubstr("Usage: thornvale")) << args;
    }
    const auto all = Run("--help");
    for (const char* option : {"--hours H", "--report csv FILE", "--journal FILE", "--list-slots",
                               "--size WxH", "--headless-frames N", "--data-dir DIR"})
        EXPECT_THAT(all.out, HasSubstr(option)) << "the program's help lists every command's options";
}

// As before the parser, an option given twice takes its last value.
TEST_F(CommandLine, TheDataFolderMayFollowTheCommand) {
    TempFolder other;
    // `Run` already names its own folder before the command, so this is the second `--data-dir` on
    // the line.
    const auto result = Run("sim --seconds 1 --fps 5 --data-dir " + other.Path().string());
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(other / "prefs.db"));
    // The caught output still lands in the first folder, so the test looks for the store's file
    // and not for an empty folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.db"));
}

// The report on standard output is CSV only; the summary moves to standard error, the journal to its file.
TEST_F(CommandLine, ReportToStandardOutputAndJournalToAFile) {
    const std::string journal = (folder / "journal.txt").string();
    // 120 seconds are two full minutes. The report has a row for the start and one after each
    // minute, which with the header makes four lines. The `-` stands for standard output.
    const auto result = Run("sim --seconds 120 --fps 5 --policy greedy --report csv - --journal " + journal);
    ASSERT_EQ(result.code, 0) << result.err;
    // The header has to be the very first text, or a program reading the output would take
    // something else for the column names.
    EXPECT_THAT(result.out, StartsWith("minute,day,"));
    EXPECT_THAT(result.out, Not(HasSubstr("played")));
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 4) << "header and minutes 0 to 2";
    EXPECT_THAT(result.err, HasSubstr("played 120 game seconds"));
    const std::string lines = Read(journal);
    // The greedy policy has to build and hire within the two minutes, so the journal has both
    // kinds of line to show.
    EXPECT_THAT(lines, HasSubstr("build Farm"));
    EXPECT_THAT(lines, HasSubstr("unit 1 Farmer level 0 added at slot 1"));
}

// The listing names the slots and units a script refers to, and plays nothing: the store is not written.
TEST_F(CommandLine, ListSlotsNamesSlotsAndUnitsAndPlaysNothing) {
    // Plays first, so that the store holds a built farm and a worker for the listing to name.
    ASSERT_EQ(Run("sim --seconds 120 --fps 5 --policy greedy").code, 0);
    // Exports the save and returns its text. It uses EXPECT because gtest's ASSERT macros return
    // without a value and cannot stand in a function that returns one.
    const auto exported = [&](const std::string& name) {
        EXPECT_EQ(Run("save export " + (folder / name).string()).code, 0);
        return Read(folder / name);
    };
    // Taken after the play and before the listing, so any difference later comes from the listing.
    const std::string before = exported("before.json");
    const auto result = Run("sim --list-slots");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("slot 0: Home, yours, built; items: elixir 0 attack 0"));
    EXPECT_THAT(result.out, HasSubstr("slot 1: Farm, yours, built; items: fields"));
    EXPECT_THAT(result.out, HasSubstr("slot 5: CustomerSpawner, town 1, built"));
    // Stops before the building's state, which depends on how far the policy got.
    EXPECT_THAT(result.out, HasSubstr("slot 8: Barracks, yours, "));  // built later, once the upkeep is kept
    // A slot not built yet shows its price in place of its items.
    EXPECT_THAT(result.out, HasSubstr("slot 4: ElixirMine, yours, not built (food 40, gold 70)"));
    EXPECT_THAT(result.out, HasSubstr("unit 1: Farmer level 0, worker, slot 1"));
    // The whole export is compared as text, so a change to any exported value would show, even a
    // saved time.
    EXPECT_EQ(exported("after.json"), before);
}

}  // namespace
}  // namespace thornvale
