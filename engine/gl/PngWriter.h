#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

// Writes RGBA images (rows from the top) as PNG files.
class PngWriter {
public:
    // False when the file cannot be written whole (the part written is removed) or the path names
    // something other than a regular file.
    static bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                      int height);
};

}  // namespace Engine
