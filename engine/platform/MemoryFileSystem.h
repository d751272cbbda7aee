#pragma once

#include <functional>
#include <map>

#include "engine/platform/FileSystem.h"

namespace Engine {

// Files kept in memory: for tests and for platforms without a writable disk.
class MemoryFileSystem final : public FileSystem {
public:
    // root is only reported by Root(), for messages; nothing is stored there.
    explicit MemoryFileSystem(std::filesystem::path root = "memory");

    std::optional<std::string> Read(std::string_view name) const override;
    // The size and a version number that rises with every change of a file, unique across instances.
    std::optional<FileStamp> Stamp(std::string_view name) const override;
    // Throws std::runtime_error, leaving the files unchanged, while failWrites is set.
    void Write(std::string_view name, std::string_view contents) override;
    // Fails like Write while failWrites is set.
    void Append(std::string_view name, std::string_view contents) override;
    bool Exists(std::string_view name) const override;
    bool Remove(std::string_view name) override;
    std::filesystem::path Root() const override;

    // While true, every Write and Append fails: lets callers test what happens when a save fails.
    bool failWrites = false;
    // While true, every Read fails with std::runtime_error naming the file.
    bool failReads = false;

private:
    std::filesystem::path _root;
    struct File {
        std::string contents;
        std::int64_t version = 0;
    };

    File& Change(std::string_view name);

    std::map<std::string, File, std::less<>> _files;
};

}  // namespace Engine
