#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

// Finds and creates the directory where the game keeps its saves and settings.
class DataDirectory {
public:
    // The longest absolute path of a data directory: the store's files in it (the database and its
    // journal) must stay within SQLite's 512-byte file names.
    static constexpr std::size_t maxPathLength = 491;

    // Looks up an environment variable: its value, or nullptr when it is not set.
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    // The first that applies: explicitDir (the --data-dir value), $LAPIDARY_DATA_DIR,
    // $XDG_DATA_HOME/lapidary, $HOME/.local/share/lapidary. Empty variables count as unset, as does a
    // relative XDG_DATA_HOME. Creates the directory and its parents when missing and returns it as an
    // absolute path. Throws std::runtime_error naming the directory when it cannot be created, is not a
    // directory, is a dangling symbolic link or its path is longer than maxPathLength, and when
    // explicitDir is empty or no candidate is available.
    static std::filesystem::path Resolve(const std::optional<std::string>& explicitDir,
                                         const EnvironmentLookup& lookup = SystemEnvironment);

    // std::getenv.
    static const char* SystemEnvironment(const char* name);

private:
    static std::filesystem::path Choose(const std::optional<std::string>& explicitDir,
                                        const EnvironmentLookup& lookup);
};

}  // namespace Engine
