#include "engine/platform/FileSystem.h"

#include <stdexcept>

namespace Engine {

void FileSystem::ValidateName(std::string_view name) {
    if (name.empty()) {
        throw std::invalid_argument("File name is empty");
    }
    if (name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        // The name may hold a NUL, so only show the part before it.
        throw std::invalid_argument("Invalid file name '" + std::string(name.substr(0, name.find('\0'))) +
                                    "': must be a plain file name");
    }
}

}  // namespace Engine
