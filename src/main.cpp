// The thornvale program: the game's headless commands.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/SqliteStore.h"
#include "shell/SaveTool.h"

namespace {

using namespace thornvale;

const char* const kHelp =
    "Thornvale, an idle town-management game.\n"
    "\n"
    "usage: thornvale [--data-dir DIR] <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  save export FILE   write every document of the save store into one JSON file\n"
    "  save import FILE   check every document of FILE, then write them all (nothing if any is invalid);\n"
    "                     what is replaced is kept under a backup key\n"
    "  save check         read every document of the store and report each as valid or not, and why\n"
    "  --help             show this text\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     the player's data folder (default: $THORNVALE_DATA_DIR, else\n"
    "                     $XDG_DATA_HOME/thornvale, else ~/.local/share/thornvale)\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::unique_ptr<SqliteStore> OpenStore(const std::optional<std::string>& dataDir) {
    return SqliteStore::OpenInFolder(ResolveDataFolder(dataDir));
}

int SaveCommand(const std::vector<std::string>& args, const std::optional<std::string>& dataDir) {
    if (args.empty()) throw UsageError("save: expected export, import or check");
    const std::string& what = args[0];
    if (what == "check") {
        if (args.size() != 1) throw UsageError("save check takes no arguments");
        const auto store = OpenStore(dataDir);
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
    const auto store = OpenStore(dataDir);
    SaveTool tool(*store);
    if (what == "export") {
        std::ofstream out(file, std::ios::binary);
        out << tool.Export();
        if (!out.flush()) throw std::runtime_error("cannot write '" + file + "'");
        std::printf("exported %zu documents to %s\n", store->Keys().size(), file.c_str());
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + file + "'");
    std::ostringstream text;
    text << in.rdbuf();
    const auto keys = tool.Import(text.str(), GameData::Now());
    std::printf("imported %zu documents from %s\n", keys.size(), file.c_str());
    return 0;
}

int Run(std::vector<std::string> args) {
    std::optional<std::string> dataDir;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) throw UsageError("--data-dir needs a folder");
            dataDir = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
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
