#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file storage of named files inside one root directory.
// Names are plain file names (see ValidateName), so a name taken from outside cannot reach beyond the root.
// Every function throws std::invalid_argument for an invalid name.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The file's contents, or nullopt when it does not exist. Throws std::runtime_error on other failures.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;

    // Replaces the file with the contents, atomically: after a failure the old file is still intact.
    // Throws std::runtime_error naming the file and the reason.
    virtual void Write(std::string_view name, std::string_view contents) = 0;

    // Adds the contents to the end of the file, creating it when missing. Throws std::runtime_error naming
    // the file and the reason; the file is then left as it was where the implementation can manage it.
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
