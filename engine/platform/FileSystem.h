#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What identifies one version of a file: it changes whenever the file is replaced or written.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// Whole-file storage of named files inside one root directory.
// Names are plain file names (see ValidateName), so a name taken from outside cannot reach beyond the root.
// Every function throws std::invalid_argument for an invalid name.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Files larger than this are refused by Read: no saved file of the game comes near it.
    static constexpr std::uint64_t maxReadSize = 64ull << 20;

    // The file's contents, or nullopt when it does not exist. Throws std::runtime_error naming the file
    // on other failures, for anything but a regular file (a pipe, a device, a directory) and for a file
    // above maxReadSize.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;

    // The stamp of the file, or nullopt when it does not exist. Throws like Read for anything but a
    // regular file.
    virtual std::optional<FileStamp> Stamp(std::string_view name) const = 0;

    // Replaces the file with the contents, atomically: after a failure the old file is still intact.
    // Throws std::runtime_error naming the file and the reason.
    virtual void Write(std::string_view name, std::string_view contents) = 0;

    // Like Write, atomic, but without waiting for the contents to reach the disk: after a crash of the
    // program the new file is whole; after a power cut it may be the old one or, rarely, torn. For
    // state saved many times a minute that a reader can do without (by default, Write).
    virtual void WriteWithoutSync(std::string_view name, std::string_view contents) { Write(name, contents); }

    // Keeps the file's first `keep` bytes and replaces the rest with `tail`, waiting for it to reach the
    // disk. Not atomic: after a failure or a crash the file holds its first `keep` bytes followed by
    // anything (a journal entry that holds the tail mends it). Throws std::runtime_error naming the file
    // when it is missing, shorter than `keep` or cannot be written. The file's stamp changes. By
    // default, a Write of the whole new contents.
    virtual void WriteTail(std::string_view name, std::uint64_t keep, std::string_view tail);

    // Adds the contents to the end of the file, creating it when missing. When the file does not end in
    // a line break (a line cut short), one is added first, so the contents start on a fresh line. Throws
    // std::runtime_error naming the file and the reason; the file is then left as it was where the
    // implementation can manage it.
    virtual void Append(std::string_view name, std::string_view contents) = 0;

    virtual bool Exists(std::string_view name) const = 0;

    // Deletes the file; false when there was none. Throws std::runtime_error when it cannot be deleted.
    virtual bool Remove(std::string_view name) = 0;

    virtual std::filesystem::path Root() const = 0;

    // Throws std::invalid_argument unless the name is a plain file name: not empty, not "." or "..",
    // without '/', '\\' or NUL (which also rules out absolute paths).
    static void ValidateName(std::string_view name);
};

}  // namespace Engine
