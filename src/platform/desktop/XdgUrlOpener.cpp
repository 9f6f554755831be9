#include "platform/desktop/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/DebugLog.h"

extern char** environ;

namespace thornvale {

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    std::error_code error;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, error)) return true;
    return false;
}

}  // namespace

bool XdgUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        DebugLog::LogWarning("refused to open an address that is not http(s): " + url);
        return false;
    }
    if (OnPath(program_)) {
        // Started without a shell, the address as one argument, so nothing in it is interpreted.
        std::string program = program_, argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ) == 0) {
            std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
            return true;
        }
    }
    if (showAddress)
        showAddress(url);
    else
        DebugLog::Log("open this address in a browser: " + url);
    return true;
}

}  // namespace thornvale
