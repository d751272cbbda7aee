/*
 * Maps a regular file into memory for reading and owns that mapping until destruction or a move.
 * The constructor opens the file, checks its type and size on the open descriptor, and only then
 * maps it, throwing at the first step that fails. Moves hand the mapping over and leave the other
 * object empty, so it is released once.
 */
#include "app/lapidary-mesh/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/platform/FileSystem.h"

namespace MeshTool {

namespace {
std::runtime_error Refused(const std::string& path, const std::string& reason) {
    return std::runtime_error("Cannot read '" + path + "': " + reason);
}

// Closes the descriptor on every way out of the constructor; the mapping does not need it.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};
}  // namespace

MappedFile::MappedFile(const std::string& path) {
    Descriptor file{-1};
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, so the type check below
    // is reached. An open interrupted by a signal is tried again.
    do {
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        throw errno == ENOENT ? std::runtime_error("cannot open " + path)
                              : Refused(path, std::strerror(errno));
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the answer is about the file that was opened even if
    // the name has since been given to another.
    if (::fstat(file.fd, &info) != 0) {
        throw Refused(path, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)                            ? "a directory"
                           : S_ISFIFO(info.st_mode)                         ? "a pipe"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                            : "not a regular file";
        throw Refused(path, std::string("it is ") + kind + ", not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > Engine::FileSystem::maxReadSize) {
        throw Refused(path, std::to_string(size) + " bytes is over the limit of " +
                                std::to_string(Engine::FileSystem::maxReadSize >> 20) + " MiB");
    }
    // mmap refuses a length of 0, so an empty file keeps the default members and text() gives an
    // empty view.
    if (size == 0) {
        return;
    }
    // Private and read-only: a file shortened meanwhile would fault on its lost pages, which a regular
    // file of a local tool's input is not expected to be.
    void* data =
        ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0);
    // mmap reports failure with MAP_FAILED, not null. The members are set only after this check.
    if (data == MAP_FAILED) {
        throw Refused(path, std::strerror(errno));
    }
    _data = static_cast<const char*>(data);
    _size = static_cast<std::size_t>(size);
    _mapped = true;
}

MappedFile::~MappedFile() {
    if (_mapped) {
        ::munmap(const_cast<char*>(_data), _size);
    }
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _mapped(std::exchange(other._mapped, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check a self-assignment would unmap the pages and then keep pointing at them.
    // Views taken from the old mapping end here.
    if (this != &other) {
        if (_mapped) {
            ::munmap(const_cast<char*>(_data), _size);
        }
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _mapped = std::exchange(other._mapped, false);
    }
    return *this;
}

}  // namespace MeshTool
