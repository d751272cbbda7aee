/*
 * Picks one path for the data directory and turns it into an existing directory. Choose only
 * selects a candidate; Resolve makes it absolute and normal, checks its length and kind, and
 * creates it afterwards, so a path that fails those checks leaves nothing on disk. The first
 * candidate chosen is final: when it cannot be used, Resolve throws and does not try the next
 * source.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {

namespace {

std::optional<std::string> NonEmpty(const DataDirectory::EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // Copied, because a later getenv or change to the environment may invalidate the pointer.
    return std::string(value);
}

}  // namespace

const char* DataDirectory::SystemEnvironment(const char* name) {
    return std::getenv(name);
}

std::filesystem::path DataDirectory::Choose(const std::optional<std::string>& explicitDir,
                                            const EnvironmentLookup& lookup) {
    if (explicitDir) {
        if (explicitDir->empty()) {
            throw std::runtime_error("The data directory given with --data-dir is empty");
        }
        return *explicitDir;
    }
    if (auto dir = NonEmpty(lookup, "LAPIDARY_DATA_DIR")) {
        return *dir;
    }
    if (auto xdg = NonEmpty(lookup, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "lapidary";
    }
    if (auto home = NonEmpty(lookup, "HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "lapidary";
    }
    throw std::runtime_error(
        "Cannot find a data directory: none of --data-dir, LAPIDARY_DATA_DIR, XDG_DATA_HOME and HOME is set");
}

std::filesystem::path DataDirectory::Resolve(const std::optional<std::string>& explicitDir,
                                             const EnvironmentLookup& lookup) {
    std::filesystem::path chosen = Choose(explicitDir, lookup);
    std::error_code error;
    std::filesystem::path dir = std::filesystem::absolute(chosen, error).lexically_normal();
    if (error) {
        throw std::runtime_error("Cannot use data directory '" + chosen.string() + "': " + error.message());
    }
    // A trailing slash leaves an empty filename: "/srv/game/" becomes "/srv/game", while "/" has
    // no relative part and stays. The symbolic link test below needs this, since a trailing slash
    // would make it follow the link.
    if (!dir.has_filename() && dir.has_relative_path()) {
        dir = dir.parent_path();  // "dir/" -> "dir"
    }
    if (dir.string().size() > maxPathLength) {
        throw std::runtime_error("The data directory's path is too long (" +
                                 std::to_string(dir.string().size()) + " characters, at most " +
                                 std::to_string(maxPathLength) + "): '" + dir.string() + "'");
    }
    // exists follows links and is_symlink does not, so both conditions hold only for a dangling
    // link. Tested before creation so the message can name the missing target.
    if (std::filesystem::is_symlink(dir, error) && !std::filesystem::exists(dir, error)) {
        throw std::runtime_error("Data directory '" + dir.string() + "' is a symbolic link to '" +
                                 std::filesystem::read_symlink(dir, error).string() +
                                 "', which does not exist");
    }
    if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error)) {
        throw std::runtime_error("Data directory '" + dir.string() + "' is not a directory");
    }
    // An existing directory is no error here; the call just creates nothing.
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw std::runtime_error("Cannot create data directory '" + dir.string() + "': " + error.message());
    }
    if (!std::filesystem::is_directory(dir, error)) {
        throw std::runtime_error("Data directory '" + dir.string() + "' is not a directory");
    }
    return dir;
}

}  // namespace Engine
