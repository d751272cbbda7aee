#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace MeshTool {

// A regular file's bytes mapped read-only into memory (pages read in up front), for a reader that parses
// in place. Move-only; unmapped when destroyed.
class MappedFile {
public:
    // Throws std::runtime_error naming the file when it cannot be opened, is not a regular file (a
    // directory, a pipe, a device) or is over FileSystem::maxReadSize.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return {_data, _size}; }

private:
    const char* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;  ///< an empty file maps nothing
};

}  // namespace MeshTool
