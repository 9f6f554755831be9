/*
 * Checks that a program exists, spawns it directly and leaves a detached thread to collect its
 * exit status, so the caller never waits for it to end.
 */
#include "platform/desktop/StartProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace thornvale {
namespace {

bool Exists(const std::string& program) {
    std::error_code error;
    if (program.find('/') != std::string::npos) return std::filesystem::exists(program, error);
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, error)) return true;
    return false;
}

}  // namespace

bool StartProgram(const std::string& program, const std::string& argument) {
    if (program.empty() || !Exists(program)) return false;
    // The argument is passed as one word, so nothing in it is interpreted.
    std::string name = program, word = argument;
    // The argument list must end with a null pointer and hold writable strings, hence the local
    // copies.
    char* argv[] = {name.data(), word.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // A child nobody waits for would stay a zombie; pid is copied because this function returns
    // first.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace thornvale
