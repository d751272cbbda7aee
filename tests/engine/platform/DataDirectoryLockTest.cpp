/*
 * Checks that a data directory has one DataDirectoryLock holder at a time, within a process and
 * across a fork, and that destroying the holder frees it.
 */
#include "engine/platform/DataDirectoryLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The child reports through its exit code. Using _exit keeps it from going on with the tests
    // or flushing stdio buffers copied from the parent.
    if (child == 0) {
        ::_exit(DataDirectoryLock::TryAcquire(dir.Path()) == nullptr ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WIFEXITED comes first because WEXITSTATUS means something only after a normal exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    first.reset();
    EXPECT_NE(DataDirectoryLock::TryAcquire(dir.Path()), nullptr);
}

TEST(DataDirectoryLockTest, MissingDirectoryThrowsNamingTheLockFile) {
    TemporaryDirectory dir;
    try {
        DataDirectoryLock::TryAcquire(dir.Path() / "absent");
        ADD_FAILURE() << "did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((dir.Path() / "absent" / "lapidary.lock").string()),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace Engine
