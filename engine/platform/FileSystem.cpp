/*
 * Supplies the name check and a default way to replace a file's end, built from the virtual Read
 * and Write, so an atomic Write makes that default atomic too.
 */
#include "engine/platform/FileSystem.h"

#include <stdexcept>
#include <string>

namespace Engine {

void FileSystem::ValidateName(std::string_view name) {
    if (name.empty()) {
        throw std::invalid_argument("File name is empty");
    }
    // The set's length is given as 3 because a plain C string would stop at its NUL and let that
    // character through.
    if (name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        // The name may hold a NUL, so only show the part before it.
        throw std::invalid_argument("Invalid file name '" + std::string(name.substr(0, name.find('\0'))) +
                                    "': must be a plain file name");
    }
}

void FileSystem::WriteTail(std::string_view name, std::uint64_t keep, std::string_view tail) {
    std::optional<std::string> contents = Read(name);
    if (!contents || contents->size() < keep) {
        throw std::runtime_error("Cannot write the end of '" + std::string(name) + "': the file " +
                                 (contents ? "is shorter than the " + std::to_string(keep) + " bytes kept"
                                           : std::string("is missing")));
    }
    // The size check above means this can shorten the contents but not pad them: "abcdef" with
    // keep 4 and tail "XY" becomes "abcdXY".
    contents->resize(keep);
    contents->append(tail);
    Write(name, *contents);
}

}  // namespace Engine
