/*
 * Checks that a data directory, and optionally a store file in it, has one holder at a time.
 * TryAcquire returns an owning pointer, null when something else holds the lock, and throws when
 * the directory is missing; resetting the pointer releases the lock.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

TEST(DataDirectoryLockTest, OneHolderAtATime) {
    TemporaryDirectory dir;
    auto first = DataDirectoryLock::TryAcquire(dir.Path());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DataDirectoryLock::TryAcquire(dir.Path()), nullptr);
    // Another process is kept out too.
    const pid_t child = ::fork();
    // The child leaves through _exit so that it runs no destructors or exit handlers; a normal
    // return would delete the parent's temporary directory and continue the test run twice.
    if (child == 0) {
        ::_exit(DataDirectoryLock::TryAcquire(dir.Path()) == nullptr ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a crashed child counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    EXPECT_NE(DataDirectoryLock::TryAcquire(dir.Path()), nullptr);
}

// The lock file was once all there was: deleted, or with the store linked into a second directory, a
// second game wrote the same store.
TEST(DataDirectoryLockTest, TheStoreItselfIsHeld) {
    TemporaryDirectory dir;
    const std::filesystem::path one = dir.Path() / "one";
    const std::filesystem::path two = dir.Path() / "two";
    std::filesystem::create_directories(one);
    std::filesystem::create_directories(two);
    // The link dangles until the first TryAcquire creates its target.
    std::filesystem::create_symlink(one / "prefs.sqlite", two / "prefs.sqlite");
    auto first = DataDirectoryLock::TryAcquire(one, one / "prefs.sqlite");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(one / "prefs.sqlite")) << "made for the lock";
    // The second folder's own lock file is free, so the refusal must come from the shared store.
    EXPECT_EQ(DataDirectoryLock::TryAcquire(two, two / "prefs.sqlite"), nullptr) << "one store, two folders";
    std::filesystem::remove(one / DataDirectoryLock::fileName);
    EXPECT_EQ(DataDirectoryLock::TryAcquire(one, one / "prefs.sqlite"), nullptr) << "lock file deleted";
    EXPECT_TRUE(std::filesystem::exists(two / DataDirectoryLock::fileName)) << "taken and let go again";
    // Without a store path only the folder is locked, so success shows the refused attempt kept
    // nothing. The temporary result is released at the end of the statement.
    EXPECT_NE(DataDirectoryLock::TryAcquire(two), nullptr) << "once let go";

    first.reset();
    EXPECT_NE(DataDirectoryLock::TryAcquire(two, two / "prefs.sqlite"), nullptr);
}

TEST(DataDirectoryLockTest, MissingDirectoryThrowsNamingTheLockFile) {
    TemporaryDirectory dir;
    try {
        DataDirectoryLock::TryAcquire(dir.Path() / "absent");
        // Reached only when nothing was thrown; an exception of another type escapes the catch and
        // fails the test too.
        ADD_FAILURE() << "did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((dir.Path() / "absent" / "lapidary.lock").string()),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace Engine
