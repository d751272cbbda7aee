/*
 * Checks that an in-memory file system told to fail its writes throws an error naming the full
 * path and keeps its contents as they were, for both writing and appending.
 */
#include "engine/platform/MemoryFileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Engine {
namespace {

using testing::HasSubstr;

TEST(MemoryFileSystemTest, FailingWritesThrowNamingTheFileAndChangeNothing) {
    struct Case {
        bool append;
        const char* name;
    };
    const Case cases[] = {
        {false, "save.json"}, {false, "other.json"}, {true, "save.json"}, {true, "other.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.append ? "Append " : "Write ") + c.name);
        MemoryFileSystem files("/data");
        files.Write("save.json", "old");
        // Set only after save.json holds "old", so that the setup succeeds and just the call under
        // test fails; other.json covers a failed call on a file that does not exist yet.
        files.failWrites = true;
        try {
            c.append ? files.Append(c.name, "new") : files.Write(c.name, "new");
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("/data/") + c.name));
        }
        EXPECT_EQ(files.Read("save.json"), "old");
        EXPECT_FALSE(files.Exists("other.json"));
    }
}

}  // namespace
}  // namespace Engine
