#include "engine/gl/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {

bool PngWriter::Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                      int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    int size = 0;
    const std::unique_ptr<unsigned char, decltype(&std::free)> png(
        stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size), &std::free);
    if (!png || size <= 0) {
        return false;
    }
    // A regular file only: a device or a folder given as the path (or a link to one) is left alone.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        errno = EEXIST;
        return false;
    }
    // Every byte checked, the close too (a full disk reports there): a file cut short is removed.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written =
        std::fwrite(png.get(), 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::filesystem::remove(path, error);
        return false;
    }
    return true;
}

}  // namespace Engine
