#pragma once

#include <filesystem>
#include <memory>

namespace Engine {

// Keeps other copies of the game off one data directory: an exclusive lock on the file "lapidary.lock"
// in it, held until this object is destroyed or the process ends (the system drops it even after a kill).
class DataDirectoryLock {
public:
    static inline const char* const fileName = "lapidary.lock";

    // The lock, or nullptr when another process holds it. Throws std::runtime_error naming the file
    // when the lock file cannot be opened.
    static std::unique_ptr<DataDirectoryLock> TryAcquire(const std::filesystem::path& directory);

    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

    const std::filesystem::path& Path() const { return _path; }

private:
    DataDirectoryLock(std::filesystem::path path, int fd) : _path(std::move(path)), _fd(fd) {}

    std::filesystem::path _path;
    int _fd;
};

}  // namespace Engine
