/*
 * Checks that the buffer holds at least width * height * 4 bytes before stb_image_write reads it,
 * since the encoder gets only a pointer and trusts the dimensions.
 */
#include "engine/gl/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {

bool PngWriter::Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
                      int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace Engine
