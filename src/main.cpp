// The thornvale program: the game's headless commands.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ConfigsManager.h"
#include "core/GameData.h"
#include "meta/AnalyticsManager.h"
#include "platform/AdService.h"
#include "platform/DebugLog.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/desktop/BreakCardAds.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/FileResources.h"
#include "platform/desktop/JsonLinesFile.h"
#include "platform/desktop/SqliteStore.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/SaveTool.h"
#include "shell/SceneCheck.h"
#include "shell/SceneMapHost.h"
#include "shell/SimDriver.h"
#include "shell/SimReport.h"
#include "ui/GameWindow.h"
#include "ui/PopupBreakCard.h"

namespace {

using namespace thornvale;

const char* const kHelp =
    "Thornvale, an idle town-management game.\n"
    "\n"
    "usage: thornvale [--data-dir DIR] <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  sim [options]      play the game headless on the player's store, on a clock of its own:\n"
    "      --hours H | --seconds S   game time to play (default 1 hour)\n"
    "      --start DATE              the clock at the start, as 2026-01-31T08:00:00 (default: now)\n"
    "      --fps N                   frames per game second (default 30)\n"
    "      --seed N                  seed of every random draw (default 1)\n"
    "      --away H                  halfway through, close the game for H hours and come back\n"
    "      --script FILE             player operations at game times, one JSON object a line:\n"
    "                                {\"at\": 120, \"do\": \"UnlockBuilding\", \"slot\": 3}\n"
    "      --policy greedy|none      greedy plays like an attentive player (default none)\n"
    "      --policy greedy-no-bonus  greedy, but leaves quests, events, gifts, spins and flying rewards\n"
    "      --map NAME                play that map: pellet, quarry or harbor (default: the last played)\n"
    "      --report csv FILE         one row per game minute\n"
    "      --autosave S              save every S game seconds and at each new day (default 60)\n"
    "      --heartbeat               print \"played N\" after each game second\n"
    "                     a second game on the same data folder is refused while one runs\n"
    "  play [options]     open the game's window on the player's store:\n"
    "      --size WxH                the window's size (default 540x960, portrait)\n"
    "      --fullscreen              start full screen (F11 toggles)\n"
    "      --debug-draw              outline the scene's slots, paths, fighting areas and exit points\n"
    "      --headless-frames N       draw N frames offscreen, without a display, then stop\n"
    "      --screenshot FILE         with --headless-frames: write the last frame as a PNG\n"
    "      --verbose                 log every message (taps, camera moves, loading) to stderr\n"
    "  scene check MAP    check a map's scene against the configuration\n"
    "  save export FILE   write every document of the save store into one JSON file\n"
    "  save import FILE   check every document of FILE, then write them all (nothing if any is invalid);\n"
    "                     what is replaced is kept under a backup key\n"
    "  save check         read every document of the store and report each as valid or not, and why\n"
    "                     (export and check only read: they work beside a running game)\n"
    "  --help             show this text\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     the player's data folder (default: $THORNVALE_DATA_DIR, else\n"
    "                     $XDG_DATA_HOME/thornvale, else ~/.local/share/thornvale)\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + file + "'");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int SaveCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    if (args.empty()) throw UsageError("save: expected export, import or check");
    const std::string& what = args[0];
    if (what == "check") {
        if (args.size() != 1) throw UsageError("save check takes no arguments");
        // Reading only: beside a running game, or on a read-only disk.
        const auto store = SqliteStore::OpenForReading(ResolveDataFolder(dataDir));
        const auto reports = SaveTool(*store).Check();
        bool allValid = true;
        for (const auto& r : reports) {
            std::printf("%-40s %-8s %s\n", r.key.c_str(), r.kind.c_str(),
                        r.problem.empty() ? "valid" : ("INVALID: " + r.problem).c_str());
            allValid = allValid && r.problem.empty();
        }
        if (reports.empty()) std::printf("the store holds no documents\n");
        return allValid ? 0 : 1;
    }
    if (what != "export" && what != "import") throw UsageError("save: unknown command '" + what + "'");
    if (args.size() != 2) throw UsageError("save " + what + ": expected one FILE");
    const std::string& file = args[1];
    const auto folder = ResolveDataFolder(dataDir);
    if (what == "export") {
        const auto store = SqliteStore::OpenForReading(folder);
        SaveTool tool(*store);
        std::ofstream out(file, std::ios::binary);
        out << tool.Export();
        if (!out.flush()) throw std::runtime_error("cannot write '" + file + "'");
        std::printf("exported %zu documents to %s\n", store->Keys().size(), file.c_str());
        return 0;
    }
    // A running game would overwrite what is imported when it next saves.
    const DataFolderLock lock(folder);
    const auto store = SqliteStore::OpenInFolder(folder);
    const auto keys = SaveTool(*store).Import(ReadFile(file), GameData::Now());
    std::printf("imported %zu documents from %s\n", keys.size(), file.c_str());
    return 0;
}

// Finds the packaged game data and loads the configuration; the game cannot start without it.
void LoadConfiguration() {
    Resources::Install(std::make_shared<FileResources>(FileResources::FindAssetsRoot()));
    if (!ConfigsManager::LoadAll().complete)
        throw std::runtime_error("the game data under " + FileResources::FindAssetsRoot().string() +
                                 " is incomplete");
}

int SceneCommand(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "check") throw UsageError("expected: scene check MAP");
    LoadConfiguration();
    const auto errors = CheckMapScene(args[1]);
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    if (errors.empty()) std::printf("scene %s: ok\n", args[1].c_str());
    return errors.empty() ? 0 : 1;
}

double NumberArgument(const std::vector<std::string>& args, std::size_t& i, const std::string& name) {
    if (i + 1 >= args.size()) throw UsageError(name + " needs a number");
    const std::string& text = args[++i];
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value) || value < 0) throw std::invalid_argument(text);
        return value;
    } catch (const std::exception&) {
        throw UsageError(name + ": '" + text + "' is not a number of zero or more");
    }
}

std::string TextArgument(const std::vector<std::string>& args, std::size_t& i, const std::string& name) {
    if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
    return args[++i];
}

int SimCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    SimOptions options;
    options.start = SystemClock().Now();
    std::uint64_t seed = 1;
    std::optional<std::string> csvFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a == "--hours")
            options.seconds = NumberArgument(args, i, a) * 3600;
        else if (a == "--seconds")
            options.seconds = NumberArgument(args, i, a);
        else if (a == "--fps")
            options.fps = std::max(1, static_cast<int>(NumberArgument(args, i, a)));
        else if (a == "--seed")
            seed = static_cast<std::uint64_t>(NumberArgument(args, i, a));
        else if (a == "--away")
            options.awayHours = NumberArgument(args, i, a);
        else if (a == "--autosave") {
            options.autosaveSeconds = NumberArgument(args, i, a);
            if (!(options.autosaveSeconds > 0))
                throw UsageError("--autosave: expected a number of seconds above 0");
        } else if (a == "--heartbeat") {
            options.everySecond = [](double played) {
                std::printf("played %.0f\n", played);
                std::fflush(stdout);
            };
        } else if (a == "--start") {
            const std::string text = TextArgument(args, i, a);
            const auto start = DateTime::Parse(text);
            if (!start) throw UsageError("--start: '" + text + "' is not a date like 2026-01-31T08:00:00");
            options.start = *start;
        } else if (a == "--script") {
            const std::string file = TextArgument(args, i, a);
            try {
                options.script = SimScript::Parse(ReadFile(file));
            } catch (const ScriptError& e) {
                throw std::runtime_error(file + ": " + e.what());
            }
        } else if (a == "--policy") {
            const std::string policy = TextArgument(args, i, a);
            if (policy != "greedy" && policy != "greedy-no-bonus" && policy != "none")
                throw UsageError("--policy: expected greedy, greedy-no-bonus or none");
            options.greedy = policy != "none";
            options.bonuses = policy == "greedy";
        } else if (a == "--map") {
            options.map = TextArgument(args, i, a);
        } else if (a == "--report") {
            if (TextArgument(args, i, a) != "csv") throw UsageError("--report: expected csv FILE");
            csvFile = TextArgument(args, i, "--report csv");
        } else {
            throw UsageError("sim: unknown option '" + a + "'");
        }
    }

    if (const auto problem = SimDriver::Problem(options)) throw UsageError("sim: " + *problem);
    const auto folder = ResolveDataFolder(dataDir);
    const DataFolderLock lock(folder);  // one game per data folder, for the whole run
    Preferences::Install(SqliteStore::OpenInFolder(folder));
    AnalyticsManager::InstallSink(std::make_shared<JsonLinesFile>(folder));
    LoadConfiguration();
    if (const auto maps = KnownMaps();
        !options.map.empty() && std::find(maps.begin(), maps.end(), options.map) == maps.end()) {
        std::string known;
        for (const auto& m : maps) known += (known.empty() ? "" : ", ") + m;
        throw UsageError("--map: no map named '" + options.map + "'; the maps are " + known);
    }
    ManualClock clock(options.start);
    ScopedClock scoped(clock);
    GlobalRandom::Seed(seed);

    std::ofstream csv;
    if (csvFile) {
        csv.open(*csvFile, std::ios::binary);
        if (!csv) throw std::runtime_error("cannot write '" + *csvFile + "'");
        options.csv = &csv;
    }
    if (isatty(STDERR_FILENO)) {
        options.progress = [](double fraction) {
            const int width = 40;
            const int done = static_cast<int>(fraction * width);
            std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(done), '#').c_str(),
                         std::string(static_cast<std::size_t>(width - done), ' ').c_str(),
                         static_cast<int>(fraction * 100));
            if (fraction >= 1) std::fputc('\n', stderr);
        };
    }
    SceneMapHost scenes;
    SimDriver driver(scenes, options);
    driver.Run(clock);

    if (driver.MapLost())
        std::printf("the map was lost; the next run starts a new one\n");
    else
        std::printf("played %.0f game seconds; the store in %s holds the result\n", options.seconds,
                    folder.c_str());
    if (const auto& saves = driver.AutosaveStats(); saves.count > 0)
        std::printf("autosaves: %d, longest %.2f ms, mean %.2f ms, failed %d\n", saves.count, saves.longestMs,
                    saves.totalMs / saves.count, saves.failed);
    const auto& journal = driver.Journal();
    const std::size_t shown = std::min<std::size_t>(journal.size(), 12);
    if (shown) std::printf("last moves:\n");
    for (std::size_t i = journal.size() - shown; i < journal.size(); ++i)
        std::printf("  %s\n", journal[i].c_str());
    if (!options.script.empty()) {
        const auto& refusals = driver.Refusals();
        std::printf("script: %zu of %zu lines refused\n", refusals.size(), options.script.size());
        for (const auto& r : refusals)
            std::printf("  line %d %s at %.1fs: %s\n", r.line, r.op.c_str(), r.at, r.refusal.reason.c_str());
    }
    std::vector<std::string> kinds;
    for (const auto& [name, config] : ConfigsManager::units) kinds.push_back(name);
    SimReport summary(kinds);
    summary.SetFightLog(&driver.Fights());
    summary.WriteSummary(std::cout);
    return 0;
}

int PlayCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    const auto started = std::chrono::steady_clock::now();
    SdlOptions options;
    bool debugDraw = false;
    std::optional<long> headlessFrames;
    std::optional<std::string> screenshot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size") {
            const std::string size = TextArgument(args, i, a);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                throw UsageError("--size: expected WxH, each from 64 to 8192, such as 540x960");
            options.width = w, options.height = h;
        } else if (a == "--fullscreen") {
            options.fullscreen = true;
        } else if (a == "--debug-draw") {
            debugDraw = true;
        } else if (a == "--verbose") {
            DebugLog::SetStderrLevel(LogLevel::Info);
        } else if (a == "--headless-frames") {
            const double n = NumberArgument(args, i, a);
            if (n < 1 || n > 1e6 || n != std::floor(n))
                throw UsageError("--headless-frames: expected a whole number from 1");
            headlessFrames = static_cast<long>(n);
        } else if (a == "--screenshot") {
            screenshot = TextArgument(args, i, a);
        } else {
            throw UsageError("play: unknown option '" + a + "'");
        }
    }
    if (screenshot && !headlessFrames) throw UsageError("--screenshot needs --headless-frames");

    const auto folder = ResolveDataFolder(dataDir);
    Preferences::Install(SqliteStore::OpenInFolder(folder));
    AnalyticsManager::InstallSink(std::make_shared<JsonLinesFile>(folder));
    LoadConfiguration();
    options.assets = FileResources::FindAssetsRoot();
    options.offscreen = headlessFrames.has_value();
    options.audio = !options.offscreen;
    SdlPlatform platform(options);
    FrameLoop loop(platform.GetInput(), platform.GetCanvas());
    GameWindow game(loop, platform.GetAudio(), debugDraw);
    // Rewarded breaks are cards in the window; the adverts go before the window does.
    auto ads = std::make_shared<BreakCardAds>();
    ads->SetPresenter(PopupBreakCard::Presenter(game.Manager()));
    ads->FollowNoAds(&GameWindow::NoAdsChosen);
    Ads::Install(ads);
    struct AdsUninstall {
        ~AdsUninstall() { Ads::Install(nullptr); }
    } adsUninstall;
    bool firstMapFrame = true;
    auto reportFirstFrame = [&] {
        if (!firstMapFrame || game.Loading()) return;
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
            clock.Advance(TimeSpan::FromSeconds(1.0 / 30));
            loop.Step(1.0 / 30);
            reportFirstFrame();
            if (f + 1 == *headlessFrames && screenshot && !platform.SavePng(*screenshot))
                throw std::runtime_error("cannot write '" + *screenshot + "'");
            platform.Present();
        }
        game.Session().Shell().Quit();
        return 0;
    }

    game.Start();
    loop.Add(FrameStage::Input, [&](const Frame& f) {
        if (f.input.KeyPressed("F11")) platform.ToggleFullscreen();
    });
    auto last = std::chrono::steady_clock::now();
    while (loop.Running()) {
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
        last = now;
        loop.Step(dt);
        if (!loop.Running()) break;
        reportFirstFrame();
        platform.Present();
        // Without vsync a frame could spin the processor; a game at 60 frames a second is enough.
        const auto spent = std::chrono::steady_clock::now() - now;
        if (spent < std::chrono::milliseconds(16))
            SDL_Delay(static_cast<Uint32>(
                16 - std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
    }
    std::printf("the game was saved in %s\n", folder.c_str());
    return 0;
}

int Run(std::vector<std::string> args) {
    std::optional<std::string> dataDir;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) throw UsageError("--data-dir needs a folder");
            dataDir = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else {
            ++i;
        }
    }
    if (args.empty()) throw UsageError("no command given");
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "--help" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "save") return SaveCommand(args, dataDir);
    if (command == "sim") return SimCommand(args, dataDir);
    if (command == "scene") return SceneCommand(args);
    if (command == "play") return PlayCommand(args, dataDir);
    throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "thornvale: %s (see thornvale --help)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thornvale: %s\n", e.what());
        return 1;
    }
}
