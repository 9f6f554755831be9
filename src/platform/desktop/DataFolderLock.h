#pragma once
// One game per data folder: an exclusive lock on a lock file in the folder, held for the life of this
// object. The operating system drops it when the process ends, however it ends.
#include <filesystem>

namespace thornvale {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "thornvale.lock";

    // Takes the lock at once or throws StoreError naming the folder and the process that holds it.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace thornvale
