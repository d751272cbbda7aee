#pragma once

#include <sys/types.h>

#include "engine/platform/FileSystem.h"

namespace Engine {

// Files in a directory on disk, through POSIX calls. The root must already exist (see DataDirectory).
class NativeFileSystem final : public FileSystem {
public:
    explicit NativeFileSystem(std::filesystem::path root);

    // Opens without blocking, so a pipe in place of a file is refused instead of waiting for a writer.
    std::optional<std::string> Read(std::string_view name) const override;
    std::optional<FileStamp> Stamp(std::string_view name) const override;
    // Writes a uniquely named temporary file next to the target, syncs it and renames it over the target.
    // On failure the temporary file is removed and the old file is left as it was.
    void Write(std::string_view name, std::string_view contents) override;
    // The same temporary file and rename, without the syncs.
    void WriteWithoutSync(std::string_view name, std::string_view contents) override;
    // In place: writes the tail at `keep`, cuts the file to its new length and syncs it. When a step
    // fails, the old end is written back where it can be. The stamp changes even within one tick of the
    // file system's clock.
    void WriteTail(std::string_view name, std::uint64_t keep, std::string_view tail) override;
    // Appends through O_APPEND and syncs the file; only to a regular file. When a write or the sync fails,
    // the file is cut back to its old length, so a retry does not follow a partial piece. The file must not
    // be shared with another writer at the same time.
    void Append(std::string_view name, std::string_view contents) override;
    // True when a regular file of that name exists.
    bool Exists(std::string_view name) const override;
    bool Remove(std::string_view name) override;
    std::filesystem::path Root() const override;

    // Deletes the temporary files that writes cut short by a crash left behind; returns how many. Only
    // safe while no other process writes to the directory (see DataDirectoryLock).
    int RemoveStaleTemporaries();

    // The calls of Write, WriteTail and Append that a signal can interrupt (EINTR), each the system's own
    // when null: a test replaces them to interrupt them.
    struct InterruptibleCalls {
        ssize_t (*write)(int fd, const void* data, size_t size) = nullptr;
        ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset) = nullptr;
        int (*fsync)(int fd) = nullptr;
        int (*rename)(const char* from, const char* to) = nullptr;
    };
    void SetInterruptibleCalls(const InterruptibleCalls& calls) { _calls = calls; }

private:
    void Replace(std::string_view name, std::string_view contents, bool sync);
    std::filesystem::path PathOf(std::string_view name) const;

    std::filesystem::path _root;
    InterruptibleCalls _calls;
};

}  // namespace Engine
