/*
 * Opens or creates the lock file and takes an exclusive flock on it without waiting. The lock
 * belongs to the open descriptor, which the returned object owns and closes; the file itself stays
 * on disk.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Engine {

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::TryAcquire(const std::filesystem::path& directory) {
    std::filesystem::path path = directory / fileName;
    int fd;
    do {
        // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would
        // hold the lock after this object is gone.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw std::runtime_error("Cannot open the lock file '" + path.string() +
                                 "': " + std::strerror(errno));
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, since close may overwrite errno.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return nullptr;
        }
        throw std::runtime_error("Cannot lock '" + path.string() + "': " + std::strerror(error));
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(std::move(path), fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    ::close(_fd);
}

}  // namespace Engine
