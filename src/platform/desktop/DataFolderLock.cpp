#include "platform/desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/PreferenceStore.h"

namespace thornvale {
namespace {

// The pid the holder wrote into the lock file, or "unknown" while it has not written it yet.
std::string HolderPid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "unknown";
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() ? "unknown" : pid;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw StoreError("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? HolderPid(fd_) : "";
        close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw StoreError("the data folder " + folder.string() + " is in use by another game (pid " +
                             holder + "); close it first");
        throw StoreError("cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
    }
    // For the message a second game shows; the lock itself is what keeps it out.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_, 0) != 0 ||
        pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the note.
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace thornvale
