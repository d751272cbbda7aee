#include "engine/platform/NativeFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/platform/SaveError.h"

namespace Engine {

namespace {

std::string Message(const char* action, const std::filesystem::path& path, std::string_view step,
                    std::string_view reason) {
    std::string message = std::string("Cannot ") + action + " '" + path.string() + "': ";
    if (!step.empty()) {
        message += step;
        message += ": ";
    }
    message += reason;
    return message;
}

// A failed write, with its short reason for the player.
SaveError WriteFailure(const char* action, const std::filesystem::path& path, std::string_view step,
                       int error) {
    return SaveError(Message(action, path, step, std::strerror(error)), SaveError::ReasonOf(error));
}

constexpr const char* temporaryPrefix = ".lapidary-";
constexpr const char* temporaryMarker = ".tmp-";

// True for the names CreateTemporary gives: ".lapidary-<target>.tmp-<pid>-<n>", pid and n decimal.
bool IsTemporaryName(const std::string& name) {
    const std::string_view prefix = temporaryPrefix;
    const std::string::size_type marker = name.rfind(temporaryMarker);
    if (name.compare(0, prefix.size(), prefix) != 0 || marker == std::string::npos ||
        marker <= prefix.size()) {
        return false;
    }
    const std::string_view rest =
        std::string_view(name).substr(marker + std::string_view(temporaryMarker).size());
    const std::string_view::size_type dash = rest.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 20 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

// Refuses anything but a regular file within the size limit.
void CheckReadable(const struct stat& info, const char* action, const std::filesystem::path& path) {
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)                            ? "a directory"
                           : S_ISFIFO(info.st_mode)                         ? "a pipe"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                            : "not a regular file";
        throw std::runtime_error(
            Message(action, path, "", std::string("it is ") + kind + ", not a regular file"));
    }
    if (static_cast<std::uint64_t>(info.st_size) > FileSystem::maxReadSize) {
        throw std::runtime_error(Message(action, path, "",
                                         std::to_string(info.st_size) + " bytes is over the limit of " +
                                             std::to_string(FileSystem::maxReadSize >> 20) + " MiB"));
    }
}

std::runtime_error Failure(const char* action, const std::filesystem::path& path, std::string_view step,
                           int error) {
    std::string message = std::string("Cannot ") + action + " '" + path.string() + "': ";
    if (!step.empty()) {
        message += step;
        message += ": ";
    }
    message += std::strerror(error);
    return std::runtime_error(message);
}

// A file descriptor that is closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : _fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }

    int Get() const { return _fd; }

    // Closes now and reports the result, as close can report a failed write back.
    int Close() {
        int fd = _fd;
        _fd = -1;
        return ::close(fd);
    }

private:
    int _fd;
};

// fsync and rename, retried when a signal interrupts them.
int SyncFile(const NativeFileSystem::InterruptibleCalls& calls, int fd) {
    int result;
    do {
        result = calls.fsync ? calls.fsync(fd) : ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}
int RenameFile(const NativeFileSystem::InterruptibleCalls& calls, const std::filesystem::path& from,
               const std::filesystem::path& to) {
    int result;
    do {
        result = calls.rename ? calls.rename(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str());
    } while (result != 0 && errno == EINTR);
    return result;
}

// Creates the temporary file of a Write next to the target, under a name no other file has yet.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    static unsigned long counter = 0;
    // Keep the name within NAME_MAX whatever the target's length.
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string at -O3.
    std::string base = temporaryPrefix;
    base += target.filename().string().substr(0, 128);
    base += temporaryMarker;
    base += std::to_string(::getpid());
    // Bounded, so a directory full of leftovers cannot keep a save spinning.
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        tempPath = target.parent_path() / (base + "-" + std::to_string(counter++));
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            return fd;
        }
        error = errno;
    }
    throw WriteFailure("write", target, "cannot create a temporary file", error);
}

// Deletes a file when it goes out of scope, unless it was kept.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(const std::filesystem::path& path) : _path(path) {}
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    ~RemoveUnlessKept() {
        if (!_kept) {
            ::unlink(_path.c_str());
        }
    }

    void Keep() { _kept = true; }

private:
    const std::filesystem::path& _path;
    bool _kept = false;
};

// Writes all of data, carrying on after partial writes and interruptions. Returns 0 or an errno value.
int WriteAll(const NativeFileSystem::InterruptibleCalls& calls, int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written =
            calls.write ? calls.write(fd, data.data(), data.size()) : ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// Writes all of data at an offset, like WriteAll.
int WriteAllAt(const NativeFileSystem::InterruptibleCalls& calls, int fd, std::string_view data,
               off_t offset) {
    while (!data.empty()) {
        ssize_t written = calls.pwrite ? calls.pwrite(fd, data.data(), data.size(), offset)
                                       : ::pwrite(fd, data.data(), data.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(written));
        offset += static_cast<off_t>(written);
    }
    return 0;
}

// Truncates the file back to the given length. Best effort: it only tidies up after a failure.
void CutBack(int fd, off_t length) {
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

// Makes a rename or a new file in the directory durable. Best effort: the file itself is already in place.
void SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

NativeFileSystem::NativeFileSystem(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path NativeFileSystem::PathOf(std::string_view name) const {
    ValidateName(name);
    return _root / name;
}

std::optional<std::string> NativeFileSystem::Read(std::string_view name) const {
    std::filesystem::path path = PathOf(name);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw Failure("read", path, "", errno);
    }
    FileHandle file(fd);

    std::string contents;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw Failure("read", path, "", errno);
    }
    CheckReadable(info, "read", path);
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Failure("read", path, "", errno);
        }
        if (count == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<size_t>(count));
        if (contents.size() > maxReadSize) {
            throw std::runtime_error(Message("read", path, "", "the file grew over the size limit"));
        }
    }
}

std::optional<FileStamp> NativeFileSystem::Stamp(std::string_view name) const {
    std::filesystem::path path = PathOf(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw Failure("read", path, "", errno);
    }
    CheckReadable(info, "read", path);
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

void NativeFileSystem::Write(std::string_view name, std::string_view contents) {
    Replace(name, contents, true);
}

void NativeFileSystem::WriteWithoutSync(std::string_view name, std::string_view contents) {
    Replace(name, contents, false);
}

void NativeFileSystem::Replace(std::string_view name, std::string_view contents, bool sync) {
    std::filesystem::path path = PathOf(name);
    std::filesystem::path tempPath;
    FileHandle file(CreateTemporary(path, tempPath));
    RemoveUnlessKept removeTemp(tempPath);
    if (int error = WriteAll(_calls, file.Get(), contents)) {
        throw WriteFailure("write", path, "", error);
    }
    // EINVAL: the file system has nothing to sync to.
    if (sync && SyncFile(_calls, file.Get()) != 0 && errno != EINVAL) {
        throw WriteFailure("write", path, "sync failed", errno);
    }
    // After a successful fsync close has nothing left to lose, EINTR included.
    if (file.Close() != 0 && errno != EINTR) {
        throw WriteFailure("write", path, "close failed", errno);
    }
    if (RenameFile(_calls, tempPath, path) != 0) {
        throw WriteFailure("write", path, "cannot replace the file", errno);
    }
    removeTemp.Keep();
    if (sync) {
        SyncDirectory(_root);
    }
}

void NativeFileSystem::WriteTail(std::string_view name, std::uint64_t keep, std::string_view tail) {
    std::filesystem::path path = PathOf(name);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw WriteFailure("write the end of", path, "", errno);
    }
    FileHandle file(fd);
    struct stat before {};
    if (::fstat(file.Get(), &before) != 0) {
        throw WriteFailure("write the end of", path, "", errno);
    }
    if (!S_ISREG(before.st_mode)) {
        throw SaveError(Message("write the end of", path, "", "not a regular file"), "not a regular file");
    }
    if (static_cast<std::uint64_t>(before.st_size) < keep) {
        throw std::runtime_error(Message("write the end of", path, "",
                                         "it is shorter than the " + std::to_string(keep) + " bytes kept"));
    }
    const auto start = static_cast<off_t>(keep);
    // The end it replaces, put back when the write fails (a full disk), so the file stays whole in
    // the common case: a journal entry with the new end mends every other one.
    std::string old(static_cast<std::size_t>(before.st_size - start), '\0');
    for (std::size_t done = 0; done < old.size();) {
        const ssize_t count =
            ::pread(file.Get(), old.data() + done, old.size() - done, start + static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw WriteFailure("write the end of", path, "cannot read it", count < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(count);
    }
    const auto putBack = [&] {
        if (WriteAllAt(_calls, file.Get(), old, start) == 0) {
            CutBack(file.Get(), before.st_size);
        }
    };
    if (int error = WriteAllAt(_calls, file.Get(), tail, start)) {
        putBack();
        throw WriteFailure("write the end of", path, "", error);
    }
    const off_t length = start + static_cast<off_t>(tail.size());
    int result;
    while ((result = ::ftruncate(file.Get(), length)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        const int error = errno;
        putBack();
        throw WriteFailure("write the end of", path, "cannot set the length", error);
    }
    // The stamp tells versions apart by size and time: a change within one clock tick that keeps the
    // size must still give another stamp.
    struct stat after {};
    if (::fstat(file.Get(), &after) == 0 && after.st_size == before.st_size &&
        after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec) {
        struct timespec times[2] = {{0, UTIME_OMIT}, after.st_mtim};
        if (++times[1].tv_nsec == 1'000'000'000) {
            times[1].tv_nsec = 0;
            ++times[1].tv_sec;
        }
        ::futimens(file.Get(), times);
    }
    // EINVAL: the file system has nothing to sync to.
    if (SyncFile(_calls, file.Get()) != 0 && errno != EINVAL) {
        const int error = errno;
        putBack();
        throw WriteFailure("write the end of", path, "sync failed", error);
    }
    if (file.Close() != 0 && errno != EINTR) {
        throw WriteFailure("write the end of", path, "close failed", errno);
    }
}

void NativeFileSystem::Append(std::string_view name, std::string_view contents) {
    std::filesystem::path path = PathOf(name);
    struct stat info {};
    bool isNew = ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
    int fd;
    do {
        // O_NONBLOCK: a pipe without a reader fails at once instead of waiting for one.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw WriteFailure("append to", path, "", errno);
    }
    FileHandle file(fd);
    if (::fstat(file.Get(), &info) != 0) {
        throw WriteFailure("append to", path, "", errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw SaveError(Message("append to", path, "", "not a regular file"), "not a regular file");
    }
    // A last line cut short (by a crash) is closed first, so it does not swallow the new contents.
    std::string fresh;
    if (info.st_size > 0) {
        char last = '\n';
        ssize_t count;
        do {
            count = ::pread(file.Get(), &last, 1, info.st_size - 1);
        } while (count < 0 && errno == EINTR);
        if (count == 1 && last != '\n') {
            fresh.reserve(contents.size() + 1);
            fresh += '\n';
            fresh += contents;
            contents = fresh;
        }
    }
    if (int error = WriteAll(_calls, file.Get(), contents)) {
        CutBack(file.Get(), info.st_size);
        throw WriteFailure("append to", path, "", error);
    }
    // EINVAL: the file system has nothing to sync to.
    if (SyncFile(_calls, file.Get()) != 0 && errno != EINVAL) {
        int error = errno;
        CutBack(file.Get(), info.st_size);
        throw WriteFailure("append to", path, "sync failed", error);
    }
    if (file.Close() != 0 && errno != EINTR) {
        throw WriteFailure("append to", path, "close failed", errno);
    }
    if (isNew) {
        SyncDirectory(_root);
    }
}

bool NativeFileSystem::Exists(std::string_view name) const {
    std::filesystem::path path = PathOf(name);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool NativeFileSystem::Remove(std::string_view name) {
    std::filesystem::path path = PathOf(name);
    if (::unlink(path.c_str()) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    throw Failure("remove", path, "", errno);
}

std::filesystem::path NativeFileSystem::Root() const {
    return _root;
}

int NativeFileSystem::RemoveStaleTemporaries() {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_root, error)) {
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryName(name)) {
            continue;
        }
        std::error_code kind;
        if (entry.is_regular_file(kind) && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace Engine
