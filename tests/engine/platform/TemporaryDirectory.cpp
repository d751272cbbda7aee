/*
 * Builds a directory name from the process id, a per-process counter and the running test's name,
 * creates it empty in the constructor and takes it away in the destructor. The clean-up first
 * gives the owner full access to the tree, then deletes it, and collects failures in an error code
 * instead of throwing.
 */
#include "tests/engine/platform/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace Engine {

TemporaryDirectory::TemporaryDirectory() {
    const char* dataDir = std::getenv("LAPIDARY_DATA_DIR");
    std::filesystem::path base = dataDir != nullptr && *dataDir != '\0'
                                     ? std::filesystem::path(dataDir)
                                     : std::filesystem::temp_directory_path();
    // The second directory of process 4711 in a test called Loads is named
    // "platform-4711-1-Loads".
    static int counter = 0;
    std::string name = "platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
        name += "-";
        name += test->name();
    }
    // Parameterised test names hold '/'.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    _path = base / name;
    // Process ids are reused, so an earlier run may have left a directory of this name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code error;
    // A test may have left parts read-only.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    // An entry gets its permissions before the increment descends into it.
    for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(_path, error);
}

}  // namespace Engine
