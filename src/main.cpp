// The thornvale program: the game and its headless commands.
#include <cstdio>
#include <cstring>

namespace {

void PrintHelp() {
    std::puts(
        "Thornvale, an idle town-management game.\n"
        "\n"
        "usage: thornvale <command> [options]\n"
        "\n"
        "commands:\n"
        "  --help    show this text");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintHelp();
        return argc < 2 ? 1 : 0;
    }
    std::fprintf(stderr, "thornvale: unknown command '%s' (see thornvale --help)\n", argv[1]);
    return 2;
}
