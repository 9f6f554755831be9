// The thornvale program: the game's commands. A usage error exits with 2, any other failure with 1.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "meta/AnalyticsManager.h"
#include "platform/AdService.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/desktop/BreakCardAds.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/JsonLinesFile.h"
#include "platform/desktop/LoggingSocial.h"
#include "platform/desktop/SqliteStore.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/SaveTool.h"
#include "shell/SceneCheck.h"
#include "shell/SceneMapHost.h"
#include "shell/SimDriver.h"
#include "shell/SimReport.h"
#include "ui/GameServices.h"
#include "ui/GameTutorial.h"
#include "ui/GameWindow.h"
#include "ui/PopupBreakCard.h"
#include "ui/PopupInfo.h"
#include "ui/widgets/Localization.h"
#include "units/UnitConfig.h"

namespace {

using namespace thornvale;

// A command line the program cannot act on; `command` picks the help the message points to.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message, std::string command_ = "")
        : std::runtime_error(message), command(std::move(command_)) {}
    // The words of the command, such as "sim" or "save export". Left empty, main() points to the
    // help of the whole program.
    std::string command;
};

std::string ReadFile(const std::string& file) {
    // Binary mode keeps the bytes as they are on every platform. An empty file gives an empty
    // string; only a file that cannot be opened throws here.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + file + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- checks of option values; each message says what was expected ----

std::optional<double> ParseNumber(const std::string& text) {
    // stod stops at the first character it cannot use, so the count must reach the end of the
    // text: "12x" uses 2 of 3 characters and is refused. It accepts "inf" and "nan", which the
    // isfinite test turns away. Text without a number, or one out of range, arrives as an
    // exception and ends as nullopt.
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

CLI::Validator Number(const std::string& expected, std::function<bool(double)> fits) {
    // CLI11 reads an empty result as acceptance and any other text as the error. The lambda holds
    // copies of the message and the test because the validator outlives this call, and the test
    // sees only finite numbers.
    return CLI::Validator(
        [expected, fits](std::string& text) -> std::string {
            const auto value = ParseNumber(text);
            return value && fits(*value) ? "" : "'" + text + "' is not " + expected;
        },
        "", "");
}

CLI::Validator ZeroOrMore() {
    return Number("a number of zero or more", [](double v) { return v >= 0; });
}

CLI::Validator WholeFrom(double low, double high) {
    char expected[80];
    std::snprintf(expected, sizeof expected, "a whole number from %.0f to %.0f", low, high);
    // The value is tested, not its spelling: "30.0" and "3e1" both pass as 30. Options checked
    // this way are stored as doubles and cast after parsing, when the range is known to fit the
    // integer type.
    return Number(expected, [low, high](double v) { return v >= low && v <= high && v == std::floor(v); });
}

CLI::Validator Check(const std::string& expected, std::function<bool(const std::string&)> fits) {
    // The counterpart of Number for options that stay text; the test gets the raw words, and each
    // caller brings the parser that it uses again later.
    return CLI::Validator(
        [expected, fits](std::string& text) -> std::string {
            return fits(text) ? "" : "'" + text + "' is not " + expected;
        },
        "", "");
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    // The digit test comes first because stoull would take "-1" and wrap it to a huge value. 2^64
    // - 1 has 20 digits, so longer text is refused outright, and a 20-digit number above that
    // limit is caught as an exception below.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    try {
        return std::stoull(text);
    } catch (const std::exception&) {
        return std::nullopt;  // above 2^64 - 1
    }
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three fields must be read. "540x960" fills w, x and h; "540x960px" fills extra too
    // and makes it 4; "540x" stops at 2. Empty text reads none, so it is refused as well.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 || h < 64 ||
        w > 8192 || h > 8192)
        return std::nullopt;
    return std::pair{w, h};
}

// ---- save ----

struct SaveArgs {
    // CLI11 owns the commands; these pointers only serve to ask which one was parsed. Export and
    // import share the file name below, as a target for one and a source for the other.
    CLI::App* exportCommand = nullptr;
    CLI::App* importCommand = nullptr;
    CLI::App* checkCommand = nullptr;
    std::string file;
};

int SaveCommand(const SaveArgs& args, const std::optional<std::string>& dataDir) {
    if (args.checkCommand->parsed()) {
        // Reading only: beside a running game, or on a read-only disk.
        const auto store = SqliteStore::OpenForReading(ResolveDataFolder(dataDir));
        const auto reports = SaveTool(*store).Check();
        // One invalid document makes the exit code 1, but the loop goes on so that each of them is
        // listed. A store without documents counts as valid and gives 0.
        bool allValid = true;
        for (const auto& r : reports) {
            std::printf("%-40s %-8s %s\n", r.key.c_str(), r.kind.c_str(),
                        r.problem.empty() ? "valid" : ("INVALID: " + r.problem).c_str());
            allValid = allValid && r.problem.empty();
        }
        if (reports.empty()) std::printf("the store holds no documents\n");
        return allValid ? 0 : 1;
    }
    const std::string& file = args.file;
    const auto folder = ResolveDataFolder(dataDir);
    if (args.exportCommand->parsed()) {
        const auto store = SqliteStore::OpenForReading(folder);
        SaveTool tool(*store);
        std::ofstream out(file, std::ios::binary);
        out << tool.Export();
        // A stream that failed to open stays failed, so this one test covers opening, writing and
        // the last buffered bytes. Without the flush, a full disk might show only in the
        // destructor, which reports nothing.
        if (!out.flush()) throw std::runtime_error("cannot write '" + file + "'");
        std::printf("exported %zu documents to %s\n", store->Keys().size(), file.c_str());
        return 0;
    }
    // A running game would overwrite what is imported when it next saves.
    const DataFolderLock lock(folder);
    // Opened after the lock is taken. Locals go in reverse order, so this handle is dropped before
    // the lock is.
    const auto store = SqliteStore::OpenInFolder(folder);
    // The file is read in full before Import is called, so an unreadable one throws with nothing
    // imported.
    const auto keys = SaveTool(*store).Import(ReadFile(file), GameData::Now());
    std::printf("imported %zu documents from %s\n", keys.size(), file.c_str());
    return 0;
}

// Finds the packaged game data and loads the configuration; the game cannot start without it.
void LoadConfiguration() {
    Resources::Install(std::make_shared<FileResources>(FileResources::FindAssetsRoot()));
    // A partial load is refused too: it throws here, before a command goes on to use the
    // configuration.
    if (!ConfigsManager::LoadAll().complete)
        throw std::runtime_error("the game data under " + FileResources::FindAssetsRoot().string() +
                                 " is incomplete");
}

// ---- scene ----

int SceneCommand(const std::string& map) {
    // Works from the game data alone: no player store is opened and no data folder is locked. Each
    // problem gets a line of its own, and a single one is enough for exit code 1.
    LoadConfiguration();
    const auto errors = CheckMapScene(map);
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    if (errors.empty()) std::printf("scene %s: ok\n", map.c_str());
    return errors.empty() ? 0 : 1;
}

// ---- sim ----

struct SimArgs {
    // The options are kept beside their values because only count() tells whether one was given:
    // hoursValue is 1 both by default and after "--hours 1".
    CLI::Option* hours = nullptr;
    CLI::Option* seconds = nullptr;
    double hoursValue = 1;
    double secondsValue = 0;
    double fps = 30;
    // Kept as text because seeds run up to 2^64 - 1, while a double holds every whole number only
    // up to 2^53.
    std::string seed = "1";
    CLI::Option* away = nullptr;
    double awayValue = 0;
    double autosave = 60;
    bool heartbeat = false;
    std::string start;
    std::string script;
    std::string policy = "none";
    std::string map;
    std::vector<std::string> report;
    std::string journal;
    bool listSlots = false;
};

void AddSimOptions(CLI::App& sim, SimArgs& args) {
    // CLI11 keeps references to the fields of args and writes them while parsing, so args must
    // outlive the parse; Run holds it in its own frame.
    args.hours = sim.add_option("--hours", args.hoursValue, "game time to play, in hours (default 1)")
                     ->type_name("H")
                     ->check(ZeroOrMore());
    args.seconds =
        sim.add_option("--seconds", args.secondsValue, "game time to play, in seconds, instead of --hours")
            ->type_name("S")
            ->check(ZeroOrMore());
    sim.add_option("--start", args.start,
                   "the clock at the start, such as 2026-01-31T08:00:00 (default: now)")
        ->type_name("DATE")
        ->check(Check("a date like 2026-01-31T08:00:00",
                      [](const std::string& t) { return DateTime::Parse(t).has_value(); }));
    sim.add_option("--fps", args.fps, "frames per game second, from 1 to 1000 (default 30)")
        ->type_name("N")
        ->check(WholeFrom(1, 1000));
    sim.add_option("--seed", args.seed, "seed of every random draw (default 1)")
        ->type_name("N")
        ->check(Check("a whole number of zero or more, below 2^64",
                      [](const std::string& t) { return ParseSeed(t).has_value(); }));
    args.away =
        sim.add_option("--away", args.awayValue, "halfway through, close the game for H hours and come back")
            ->type_name("H")
            ->check(ZeroOrMore());
    sim.add_option("--script", args.script,
                   "player operations at game times, one JSON object a line, such as\n"
                   "{\"at\": 120, \"do\": \"UnlockBuilding\", \"slot\": 3} (docs/SCRIPTS.md)")
        ->type_name("FILE");
    sim.add_option("--policy", args.policy,
                   "greedy plays like an attentive player; greedy-no-bonus builds the\n"
                   "same way but leaves quests, events, gifts, spins and flying\n"
                   "rewards; none makes no moves (default)")
        ->type_name("greedy|greedy-no-bonus|none")
        ->check(Check("greedy, greedy-no-bonus or none", [](const std::string& t) {
            return t == "greedy" || t == "greedy-no-bonus" || t == "none";
        }));
    sim.add_option("--map", args.map, "play that map: pellet, quarry or harbor (default: the last played)")
        ->type_name("NAME");
    // One or two words are taken, for "balance" and "csv FILE". The parser does not check what
    // they say; SimCommand sorts them out.
    sim.add_option("--report", args.report,
                   "one row per game minute; as FILE, - writes it to standard output\n"
                   "(and the summary to standard error). --report balance adds the\n"
                   "measures maps are balanced by to the summary (tools/balance_report.py\n"
                   "runs them over maps and seeds)")
        ->type_name("csv FILE")
        ->expected(1, 2);
    sim.add_option("--journal", args.journal,
                   "write the whole journal: every move, answer, script line (done or\n"
                   "refused, and why) and new unit with its id")
        ->type_name("FILE");
    sim.add_option("--autosave", args.autosave, "save every S game seconds and at each new day (default 60)")
        ->type_name("S")
        ->check(Number("a number of seconds above 0", [](double v) { return v > 0; }));
    sim.add_flag("--heartbeat", args.heartbeat, "print \"played N\" after each game second");
    sim.add_flag("--list-slots", args.listSlots,
                 "list the map's building slots and the player's units by the\n"
                 "numbers a script names them with, and play nothing");
    sim.footer("A second game on the same data folder is refused while one runs.");
}

int SimCommand(const SimArgs& args, const std::optional<std::string>& dataDir) {
    SimOptions options;
    // A default only, read from the system clock before the run's own clock exists; --start
    // replaces it below.
    options.start = SystemClock().Now();
    // hoursValue has a default, so this must ask whether the options were given and cannot compare
    // their values.
    if (args.seconds->count() > 0 && args.hours->count() > 0)
        throw UsageError("--hours and --seconds: give one of them", "sim");
    // With neither option given, the default of 1 hour becomes 3600 seconds; "--hours 0.5" becomes
    // 1800.
    if (args.seconds->count() > 0)
        options.seconds = args.secondsValue;
    else
        options.seconds = args.hoursValue * 3600;
    options.fps = static_cast<int>(args.fps);
    // The dereference holds because the option's check used the same parser, and the default "1"
    // passes it too. The same goes for --start, which is skipped while empty.
    const std::uint64_t seed = *ParseSeed(args.seed);
    if (args.away->count() > 0) options.awayHours = args.awayValue;
    options.autosaveSeconds = args.autosave;
    if (!args.start.empty()) options.start = *DateTime::Parse(args.start);
    // Two switches come out of three policies: "greedy" sets both, "greedy-no-bonus" only the
    // first, and "none" neither.
    options.greedy = args.policy != "none";
    options.bonuses = args.policy == "greedy";
    options.map = args.map;
    std::optional<std::string> csvFile;
    bool balanceReport = false;
    // "csv" takes the next word as its file, and ++i steps over that word, so it is not read as a
    // report name. As the last word it has no file, fails the i + 1 test and ends in the error.
    for (std::size_t i = 0; i < args.report.size(); ++i) {
        if (args.report[i] == "balance")
            balanceReport = true;
        else if (args.report[i] == "csv" && i + 1 < args.report.size())
            csvFile = args.report[++i];
        else
            throw UsageError("--report: expected csv FILE or balance", "sim");
    }
    // An unset optional is not equal to "-", so this is false without a CSV report.
    const bool csvToStdout = csvFile == "-";
    if (csvToStdout && args.heartbeat)
        throw UsageError("--heartbeat and --report csv - would both write to standard output", "sim");
    if (args.heartbeat) {
        options.everySecond = [](double played) {
            std::printf("played %.0f\n", played);
            // Output to a pipe is buffered in blocks; flushing lets a reader see each second as it
            // is played.
            std::fflush(stdout);
        };
    }
    if (!args.script.empty()) {
        try {
            options.script = SimScript::Parse(ReadFile(args.script));
        } catch (const ScriptError& e) {
            // The parser sees only the text, so the file's name is added here. Rethrown as a plain
            // runtime_error, a bad script counts as a failure and not as a usage error.
            throw std::runtime_error(args.script + ": " + e.what());
        }
    }

    // Tested before the data folder is locked or its store opened, so a refused set of options
    // leaves the player's data alone.
    if (const auto problem = SimDriver::Problem(options)) throw UsageError("sim: " + *problem, "sim");
    const auto folder = ResolveDataFolder(dataDir);
    const DataFolderLock lock(folder);  // one game per data folder, for the whole run
    Preferences::Install(SqliteStore::OpenInFolder(folder));
    AnalyticsManager::InstallSink(std::make_shared<JsonLinesFile>(folder));
    LoadConfiguration();
    // The names are looked up after the configuration has loaded. An empty name skips the test and
    // leaves the choice of the map to the run.
    if (const auto maps = KnownMaps();
        !options.map.empty() && std::find(maps.begin(), maps.end(), options.map) == maps.end()) {
        std::string known;
        for (const auto& m : maps) known += (known.empty() ? "" : ", ") + m;
        throw UsageError("--map: no map named '" + options.map + "'; the maps are " + known, "sim");
    }
    // The scoped installation must not outlive the clock it points to, so the clock is declared
    // first and destroyed last.
    ManualClock clock(options.start);
    ScopedClock scoped(clock);
    // Seeded before the scenes and the driver are created, so that what they draw from the global
    // generator follows from --seed.
    GlobalRandom::Seed(seed);

    // Returns before the report and journal files are opened, so listing the slots does not empty
    // a file left by an earlier run.
    if (args.listSlots) {
        options.slotList = &std::cout;
        SceneMapHost scenes;
        SimDriver(scenes, options).Run(clock);
        return 0;
    }
    // The files are opened before the run, so a bad path does not cost a long run.
    std::ofstream csv;
    // The stream is declared outside the branches because options.csv keeps its address for the
    // whole run.
    if (csvToStdout) {
        options.csv = &std::cout;
    } else if (csvFile) {
        csv.open(*csvFile, std::ios::binary);
        if (!csv) throw std::runtime_error("cannot write '" + *csvFile + "'");
        options.csv = &csv;
    }
    std::ofstream journalFile;
    if (!args.journal.empty()) {
        // Opening empties an existing file, but the lines are written only after the run; a run
        // that throws leaves the file empty.
        journalFile.open(args.journal, std::ios::binary);
        if (!journalFile) throw std::runtime_error("cannot write '" + args.journal + "'");
    }
    // The bar redraws its line with a carriage return, which would clutter a log, so it is set up
    // only when standard error is a terminal.
    if (isatty(STDERR_FILENO)) {
        options.progress = [](double fraction) {
            const int width = 40;
            // The two parts add up to the width: a fraction of 0.25 gives 10 marks and 30 blanks.
            // The fraction must stay between 0 and 1, or one of the lengths would be negative and
            // turn into a huge size.
            const int done = static_cast<int>(fraction * width);
            std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(done), '#').c_str(),
                         std::string(static_cast<std::size_t>(width - done), ' ').c_str(),
                         static_cast<int>(fraction * 100));
            if (fraction >= 1) std::fputc('\n', stderr);
        };
    }
    SceneMapHost scenes;
    // The options are complete by this point: the report stream and the progress callback have to
    // be set before they are handed over.
    SimDriver driver(scenes, options);
    driver.Run(clock);

    // A reference into the driver, valid as long as the driver lives; the rest of the function
    // reads from it.
    const auto& journal = driver.Journal();
    if (journalFile.is_open()) {
        for (const auto& line : journal) journalFile << line << "\n";
        if (!journalFile.flush()) throw std::runtime_error("cannot write '" + args.journal + "'");
    }
    // With the report on standard output, the summary goes to standard error so the output stays CSV.
    std::cout.flush();
    FILE* const out = csvToStdout ? stderr : stdout;
    if (driver.MapLost())
        std::fprintf(out, "the map was lost; the next run starts a new one\n");
    else
        std::fprintf(out, "played %.0f game seconds; the store in %s holds the result\n", options.seconds,
                     folder.c_str());
    // The count test also guards the division that gives the mean.
    if (const auto& saves = driver.AutosaveStats(); saves.count > 0)
        std::fprintf(out, "autosaves: %d, longest %.2f ms, mean %.2f ms, failed %d\n", saves.count,
                     saves.longestMs, saves.totalMs / saves.count, saves.failed);
    // Shows at most the last 12 lines: a journal of 30 prints entries 18 to 29, one of 5 prints
    // them all. As shown never exceeds the size, the subtraction below cannot wrap.
    const std::size_t shown = std::min<std::size_t>(journal.size(), 12);
    if (shown)
        std::fprintf(out, "last moves%s:\n", journalFile.is_open() ? " (all in the journal file)" : "");
    for (std::size_t i = journal.size() - shown; i < journal.size(); ++i)
        std::fprintf(out, "  %s\n", journal[i].c_str());
    // Refused lines are listed but do not change the exit code. A script without lines prints
    // nothing here.
    if (!options.script.empty()) {
        const auto& refusals = driver.Refusals();
        std::fprintf(out, "script: %zu of %zu lines refused\n", refusals.size(), options.script.size());
        for (const auto& r : refusals)
            std::fprintf(out, "  line %d %s at %.1fs: %s\n", r.line, r.op.c_str(), r.at,
                         r.refusal.reason.c_str());
    }
    // The kinds come from the loaded configuration, so a unit added to the data reaches the
    // summary without a change here.
    std::vector<std::string> kinds;
    for (const auto& [name, config] : ConfigsManager::units) kinds.push_back(name);
    SimReport summary(kinds);
    // Only a pointer is passed, so the driver must outlive the summary; it is declared earlier and
    // destroyed later.
    summary.SetFightLog(&driver.Fights());
    // The lines above go through C stdio and the summary through a C++ stream; flushing between
    // them keeps them in order.
    std::fflush(out);
    summary.WriteSummary(csvToStdout ? std::cerr : std::cout);
    if (balanceReport) driver.Balance().Write(csvToStdout ? std::cerr : std::cout);
    return 0;
}

// ---- play ----

struct PlayArgs {
    // Left empty when not given; PlayCommand then keeps the width and height that SdlOptions
    // starts with.
    std::string size;
    bool fullscreen = false;
    bool debugDraw = false;
    bool verbose = false;
    double clockSpeed = 1;
    // Asked for its count, because headless mode depends on the option being given; the 0 below
    // lies outside the range that the option accepts.
    CLI::Option* headlessFramesOption = nullptr;
    double headlessFrames = 0;
    std::string screenshot;
};

void AddPlayOptions(CLI::App& play, PlayArgs& args) {
    play.add_option("--size", args.size,
                    "the window's size, each from 64 to 8192 (default 540x960, portrait)")
        ->type_name("WxH")
        ->check(Check("a size WxH, each from 64 to 8192, such as 540x960",
                      [](const std::string& t) { return ParseSize(t).has_value(); }));
    play.add_flag("--fullscreen", args.fullscreen, "start full screen (F11 toggles)");
    play.add_flag("--debug-draw", args.debugDraw,
                  "outline the scene's slots, paths, fighting areas and exit points");
    args.headlessFramesOption = play.add_option("--headless-frames", args.headlessFrames,
                                                "draw N frames offscreen, without a display, then stop")
                                    ->type_name("N")
                                    ->check(WholeFrom(1, 1e6));
    // CLI11 refuses this option without --headless-frames, so PlayCommand looks at it only in the
    // headless branch. The other option must be created first, since its pointer is used here.
    play.add_option("--screenshot", args.screenshot, "with --headless-frames: write the last frame as a PNG")
        ->type_name("FILE")
        ->needs(args.headlessFramesOption);
    play.add_flag("--verbose", args.verbose, "log every message (taps, camera moves, loading) to stderr");
    play.add_option("--clock-speed", args.clockSpeed,
                    "run the game's clock X times as fast as the wall clock, from 1 to 100 (default 1): "
                    "long waits pass quickly while trying things")
        ->type_name("X")
        ->check(Number("a number from 1 to 100", [](double v) { return v >= 1 && v <= 100; }));
}

int PlayCommand(const PlayArgs& args, const std::optional<std::string>& dataDir) {
    // Taken first, so that the time to the first map frame includes opening the store, loading the
    // data and creating the window. The steady clock is not affected by --clock-speed.
    const auto started = std::chrono::steady_clock::now();
    SdlOptions options;
    // Empty text does not parse, and the options keep their own size; "540x960" sets the width to
    // 540 and the height to 960.
    if (const auto size = ParseSize(args.size)) std::tie(options.width, options.height) = *size;
    options.fullscreen = args.fullscreen;
    const bool debugDraw = args.debugDraw;
    if (args.verbose) DebugLog::SetStderrLevel(LogLevel::Info);
    std::optional<long> headlessFrames;
    // The option's check allows whole numbers from 1 to 1e6, so the cast loses nothing.
    if (args.headlessFramesOption->count() > 0) headlessFrames = static_cast<long>(args.headlessFrames);
    std::optional<std::string> screenshot;
    if (!args.screenshot.empty()) screenshot = args.screenshot;

    // Installed before anything reads the time, so every date of the session is on the one clock.
    const SystemClock wallClock;
    const ScaledClock fastClock(wallClock, args.clockSpeed);
    std::optional<ScopedClock> fastClockInstalled;
    // Constructing the ScopedClock is what installs it, hence the optional: at speed 1 it stays
    // empty and nothing is replaced. Both clocks are declared before it and so outlast the
    // installation.
    if (args.clockSpeed != 1) fastClockInstalled.emplace(fastClock);

    const auto folder = ResolveDataFolder(dataDir);
    Preferences::Install(SqliteStore::OpenInFolder(folder));
    AnalyticsManager::InstallSink(std::make_shared<JsonLinesFile>(folder));
    LoadConfiguration();
    options.assets = FileResources::FindAssetsRoot();
    options.offscreen = headlessFrames.has_value();
    // Offscreen frames are drawn without sound as well as without a display.
    options.audio = !options.offscreen;
    // The order of these locals matters: the loop is built on the platform's input and canvas, the
    // game on the loop, and the tutorial on both. Destruction runs the other way, so each one goes
    // before what it was built on.
    SdlPlatform platform(options);
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    GameWindow game(loop, platform.GetAudio(), debugDraw);
    // A new player is guided from the first tap; a returning one resumes at the step the profile holds.
    GameTutorial tutorial(game, loop);
    // Rewarded breaks are cards in the window; the adverts go before the window does.
    auto ads = std::make_shared<BreakCardAds>();
    ads->SetPresenter(PopupBreakCard::Presenter(game.Manager()));
    // The function itself is handed over, not its present answer, so the choice can be asked for
    // again later in the session.
    ads->FollowNoAds(&GameWindow::NoAdsChosen);
    Ads::Install(ads);
    struct AdsUninstall {
        // Runs on a normal return and on an exception alike. Being declared after the game, it
        // runs while the game's popup manager, from which the presenter was made, still exists.
        ~AdsUninstall() { Ads::Install(nullptr); }
    } adsUninstall;
    // The share button's picture goes to the data folder, and the player is told where it is.
    LoggingSocial social;
    // Holds a reference to the game, which is declared earlier and therefore outlives this
    // callback.
    social.tellPlayer = [&game](const std::string& message) {
        game.OpenPopup(PopupInfo::kClassName, {Localization::Get("popup_share_title"), message});
    };
    game.EnableSharing(platform, social, folder.string());
    AnalyticsManager::ReportAppActivation(social);
    // The handler already set is copied into the capture before the assignment replaces it, and is
    // called first, so the report is added to it. The test is needed because calling an empty
    // std::function throws. The start itself was reported just above.
    loop.onForeground = [resume = loop.onForeground, &social] {
        if (resume) resume();
        AnalyticsManager::ReportAppActivation(social);
    };
    bool firstMapFrame = true;
    auto reportFirstFrame = [&] {
        // Called after each frame, but it prints once: it returns until the game has started and
        // finished loading, and again after the flag has been cleared. An earlier frame would give
        // the time of a loading screen.
        if (!firstMapFrame || !game.Started() || game.Loading()) return;
        firstMapFrame = false;
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "play: first frame of the map drawn %.0f ms after start\n", ms);
    };

    if (headlessFrames) {
        // Headless frames run on a clock of their own, one 30th of a second per frame, so they repeat.
        ManualClock clock(GameData::Now());
        ScopedClock scoped(clock);
        game.Start();
        for (long f = 0; f < *headlessFrames && loop.Running(); ++f) {
            // The clock moves by the same step the loop is given, so dates and frame times agree:
            // 90 frames make 3 game seconds, however long drawing them takes.
            clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
            loop.Step(1.0 / 30);
            reportFirstFrame();
            // Saved after the step has drawn the frame and before it is presented. With 90 frames
            // this happens at f = 89; a loop that stops sooner writes no picture.
            if (f + 1 == *headlessFrames && screenshot && !platform.SavePng(*screenshot))
                throw std::runtime_error("cannot write '" + *screenshot + "'");
            platform.Present();
        }
        game.Session().Shell().Quit();
        return 0;
    }

    // The player meets the world map first; headless frames (a look at a scene) go straight to the map.
    game.StartAtWorldMap();
    loop.Add(FrameStage::Input, [&](const Frame& f) {
        if (f.input.KeyPressed("F11")) platform.ToggleFullscreen();
    });
    auto last = std::chrono::steady_clock::now();
    while (loop.Running()) {
        const auto now = std::chrono::steady_clock::now();
        // A long stall counts as a quarter of a second at most: after 3 seconds without a frame
        // the game moves on by 0.25, not in one leap of 3.
        const double dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
        last = now;
        loop.Step(dt);
        // The step itself can end the loop; its frame is then neither reported nor presented.
        if (!loop.Running()) break;
        reportFirstFrame();
        platform.Present();
        // Without vsync a frame could spin the processor; a game at 60 frames a second is enough.
        const auto spent = std::chrono::steady_clock::now() - now;
        // Presenting is part of the time spent, so a wait for vsync shortens the delay. The cast
        // drops fractions: 5.7 ms counts as 5 and gives a delay of 11. The test keeps the result
        // between 1 and 16; a negative one would become a huge unsigned delay.
        if (spent < std::chrono::milliseconds(16))
            SDL_Delay(static_cast<Uint32>(
                16 - std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
    }
    std::printf("the game was saved in %s\n", folder.c_str());
    return 0;
}

// ---- the command line ----

// The help shows each option with its value's name only; what it needs or excludes is in its text.
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        // Replaces the library's own text for this column. An option without a type name, such as
        // a flag, gets nothing here.
        return option->get_type_name().empty() ? "" : " " + option->get_type_name();
    }
};

// A parse error in the program's words: the option or command it is about comes first.
std::string UsageMessage(const CLI::ParseError& error, const CLI::App& app, const std::string& path) {
    const std::string text = error.what();
    // The error class also covers other mismatches in the number of values, so the wording is
    // searched to pick out a missing value. Other errors keep the library's text.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) &&
        (text.find("missing") != std::string::npos ||
         text.find("required but received") != std::string::npos)) {
        // "--hours: 1 required H missing" says less than which value is missing.
        const std::string name = text.substr(0, text.find(':'));
        // An option may belong to the program or to a command under it, so the search goes down
        // through the commands given. "--hours" is not found on the program but on sim, and the
        // message becomes "--hours needs H". With no match the text is used as it is.
        for (const CLI::App* at = &app;;) {
            for (const CLI::Option* option : at->get_options())
                if (option->check_name(name)) return name + " needs " + option->get_type_name();
            if (at->get_subcommands().empty()) break;
            at = at->get_subcommands().front();
        }
    }
    // Text that starts with a dash already names its option; other text gets the command in front.
    if (!text.starts_with("-") && !path.empty()) return path + ": " + text;
    return text;
}

// "sim", "save export": the commands given, outermost first.
std::string CommandPath(const CLI::App& app) {
    std::string path;
    // Called without arguments, get_subcommands() lists the commands found on the command line,
    // not all that exist. The walk takes the first at each level and ends at one with none below
    // it; with no command at all the path is empty.
    for (const CLI::App* at = &app; !at->get_subcommands().empty();) {
        at = at->get_subcommands().front();
        path += (path.empty() ? "" : " ") + at->get_name();
    }
    return path;
}

int Run(int argc, char** argv) {
    CLI::App app("Thornvale, an idle town-management game.", "thornvale");
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(34);
    // As ever, an option given twice takes its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Unknown words are gathered and reported below in the program's own words.
    app.allow_extras();
    std::string dataDirValue;
    CLI::Option* const dataDirOption =
        app.add_option("--data-dir", dataDirValue,
                       "the player's data folder (default: $THORNVALE_DATA_DIR, else\n"
                       "$XDG_DATA_HOME/thornvale, else ~/.local/share/thornvale)")
            ->type_name("DIR");
    app.footer("`thornvale COMMAND --help` shows one command's options.");
    // Subcommands pass what they do not know (such as --data-dir after the command) up to the program.
    const auto command = [](CLI::App& parent, const std::string& name, const std::string& description) {
        CLI::App* sub = parent.add_subcommand(name, description);
        sub->fallthrough();
        sub->allow_extras();
        return sub;
    };

    CLI::App* sim =
        command(app, "sim", "play the game headless on the player's store, on a clock of its own");
    SimArgs simArgs;
    AddSimOptions(*sim, simArgs);

    CLI::App* play = command(app, "play", "open the game's window on the player's store");
    PlayArgs playArgs;
    AddPlayOptions(*play, playArgs);

    CLI::App* scene = command(app, "scene", "check a map's scene against the configuration");
    std::string sceneMap;
    command(*scene, "check", "check a map's scene against the configuration")
        ->add_option("MAP", sceneMap, "the map: pellet, quarry or harbor")
        ->type_name("")
        ->required();

    CLI::App* save = command(app, "save", "the save tool: export, import or check the store's documents");
    save->footer("export and check only read: they work beside a running game.");
    SaveArgs saveArgs;
    // The returned commands are kept so that SaveCommand can ask which was parsed; each also
    // stores its FILE argument in the shared field.
    saveArgs.exportCommand = command(*save, "export", "write every document of the store into one JSON file");
    saveArgs.exportCommand->add_option("FILE", saveArgs.file, "the file written")->type_name("")->required();
    saveArgs.importCommand = command(*save, "import",
                                     "check every document of FILE, then write them all (nothing if\n"
                                     "any is invalid); what is replaced is kept under a backup key");
    saveArgs.importCommand->add_option("FILE", saveArgs.file, "the file read")->type_name("")->required();
    saveArgs.checkCommand =
        command(*save, "check", "report each document of the store as valid or not, and why");

    CLI::App* help = command(app, "help", "show this text");
    // An empty group name keeps the command out of the listed ones.
    help->group("");  // the same as --help

    const auto fullHelp = [&] { return app.help("", CLI::AppFormatMode::All); };
    try {
        // CallForHelp is itself a ParseError, so its handler has to come first; otherwise asking
        // for help would end as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Without a command the help spells out the options of every command; with one, app.help()
        // passes the request down to that command.
        std::fputs((app.get_subcommands().empty() ? fullHelp() : app.help()).c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        throw UsageError(UsageMessage(e, app, CommandPath(app)), CommandPath(app));
    }

    const std::string path = CommandPath(app);
    std::optional<std::string> dataDir;
    // Set only when the option was given, so that an absent folder and an empty one stay distinct
    // for ResolveDataFolder.
    if (dataDirOption->count() > 0) dataDir = dataDirValue;
    // Extras are allowed on the program and its commands, so unknown words raise no parse error
    // and must be turned away here before anything runs. The first one decides the message:
    // "thornvale fly" is an unknown command, "sim --fly" an unknown option and "sim fly" an
    // unexpected argument.
    if (const auto extras = app.remaining(true); !extras.empty()) {
        const std::string& word = extras.front();
        if (path.empty()) throw UsageError("unknown command '" + word + "'");
        if (word.starts_with("-")) throw UsageError(path + ": unknown option '" + word + "'", path);
        // These two take another command as their next word, so a stray word is reported as a
        // command and not as an argument.
        if (path == "save" || path == "scene")
            throw UsageError(path + ": unknown command '" + word + "'", path);
        throw UsageError(path + ": unexpected argument '" + word + "'", path);
    }
    // Comes after the check for extras, so that a mistyped command is named instead of being
    // reported as missing.
    if (path.empty()) throw UsageError("no command given");
    if (help->parsed()) {
        std::fputs(fullHelp().c_str(), stdout);
        return 0;
    }
    if (sim->parsed()) return SimCommand(simArgs, dataDir);
    if (play->parsed()) return PlayCommand(playArgs, dataDir);
    if (scene->parsed()) {
        // "scene" alone also counts as parsed; the full path shows whether "check" followed.
        if (path != "scene check") throw UsageError("expected: scene check MAP", "scene");
        return SceneCommand(sceneMap);
    }
    if (path == "save") throw UsageError("save: expected export, import or check", "save");
    // The other commands have returned by now and "save" alone has thrown, so one of the three
    // save commands was parsed, as SaveCommand expects.
    return SaveCommand(saveArgs, dataDir);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        // The command goes between the program's name and the option: "save export" gives
        // "thornvale save export --help".
        const std::string help =
            e.command.empty() ? "thornvale --help" : "thornvale " + e.command + " --help";
        std::fprintf(stderr, "thornvale: %s (see %s)\n", e.what(), help.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thornvale: %s\n", e.what());
        return 1;
    }
}
