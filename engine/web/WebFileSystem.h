#pragma once

#include <functional>
#include <map>

#include "engine/platform/FileSystem.h"

namespace Engine {

// Files kept in the browser's localStorage, one item per file under the key "lapidary/file/<name>",
// holding the same text a native file would. Root() is the key prefix "lapidary/file", so Root() / name
// is the item's key. Every Write and Append is a single setItem: whole or not at all.
// Files must be UTF-8 text, which every file of the game is; a write of other bytes throws.
class WebFileSystem final : public FileSystem {
public:
    static inline const char* const keyPrefix = "lapidary/file/";

    std::optional<std::string> Read(std::string_view name) const override;
    // The size in bytes and a version that changes with every write through this object (from the
    // clock, so it does not repeat across objects or page loads); 0 for a file this object has not
    // written.
    std::optional<FileStamp> Stamp(std::string_view name) const override;
    // Throws a SaveError naming the file when the storage is full (the old file stays as it was).
    void Write(std::string_view name, std::string_view contents) override;
    void Append(std::string_view name, std::string_view contents) override;
    bool Exists(std::string_view name) const override;
    bool Remove(std::string_view name) override;
    std::filesystem::path Root() const override;

private:
    static std::string KeyOf(std::string_view name);
    void Put(std::string_view name, std::string_view contents, const char* action);

    std::map<std::string, std::int64_t, std::less<>> _versions;
    std::int64_t _lastVersion = 0;
};

}  // namespace Engine
