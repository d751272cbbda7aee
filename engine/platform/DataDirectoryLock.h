#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

// Keeps other copies of the game off one data directory: an exclusive lock on the file "lapidary.lock"
// in it and one on the store's file itself, held until this object is destroyed or the process ends (the
// system drops them even after a kill). The store's lock holds when the lock file is deleted or
// replaced, and when one store is linked into two directories.
class DataDirectoryLock {
public:
    static inline const char* const fileName = "lapidary.lock";

    // The lock, or nullptr when another holds either: the directory's lock file, or `store` (created
    // when missing; none when empty). Throws std::runtime_error naming the file when one cannot be
    // opened. Destroy it only after the store is closed: SQLite's own locks on the file are dropped
    // with any descriptor of it that closes.
    static std::unique_ptr<DataDirectoryLock> TryAcquire(const std::filesystem::path& directory,
                                                         const std::filesystem::path& store = {});

    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

    const std::filesystem::path& Path() const { return _path; }

private:
    DataDirectoryLock(std::filesystem::path path, int fd) : _path(std::move(path)), _fd(fd) {}

    std::filesystem::path _path;
    int _fd;
    int _storeFd = -1;
};

}  // namespace Engine
