/*
 * Takes flock locks without waiting, first on the directory's lock file and then on the store, and
 * gives both descriptors to one object whose destructor closes them. A lock held elsewhere comes
 * back as -1 and then nullptr, other failures as exceptions. The lock belongs to the open file, so
 * closing its descriptor is the release.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// The descriptor of `path` with an exclusive lock on it; -1 when another holds the lock.
int LockFile(const std::filesystem::path& path, int flags, const char* what) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw std::runtime_error(std::string("Cannot open ") + what + " '" + path.string() +
                                 "' for writing: " + std::strerror(errno));
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return -1;
        }
        throw std::runtime_error("Cannot lock '" + path.string() + "': " + std::strerror(error));
    }
    return fd;
}

}  // namespace

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::TryAcquire(const std::filesystem::path& directory,
                                                                 const std::filesystem::path& store) {
    std::filesystem::path path = directory / fileName;
    // With O_NOFOLLOW, a symbolic link under the lock file's name fails to open and throws.
    const int fd = LockFile(path, O_NOFOLLOW, "the lock file");
    if (fd < 0) {
        return nullptr;
    }
    // Owned from here on, so a store that is taken or cannot be opened also releases the
    // directory's lock.
    std::unique_ptr<DataDirectoryLock> lock(new DataDirectoryLock(std::move(path), fd));
    if (!store.empty()) {
        // Through whatever link leads to it: the file itself is what two games must not share.
        lock->_storeFd = LockFile(store, 0, "the store");
        if (lock->_storeFd < 0) {
            return nullptr;
        }
    }
    return lock;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (_storeFd >= 0) {
        ::close(_storeFd);
    }
    ::close(_fd);
}

}  // namespace Engine
