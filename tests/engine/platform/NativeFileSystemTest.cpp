// Disk-specific behaviour of NativeFileSystem: where files go and how failed writes are handled.

#include "engine/platform/NativeFileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

std::string ReadDirectly(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NativeFileSystemTest : public testing::Test {
protected:
    TemporaryDirectory dir;
    NativeFileSystem files{dir.Path()};
};

TEST_F(NativeFileSystemTest, WritesPlainFilesUnderTheRoot) {
    files.Write("save.json", "{}");
    EXPECT_EQ(files.Root(), dir.Path());
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("save.json"));
    EXPECT_EQ(ReadDirectly(dir.Path() / "save.json"), "{}");
}

TEST_F(NativeFileSystemTest, WriteFailingPartWayKeepsTheOldFileAndNoTemporaryFile) {
    files.Write("save.json", "old contents");
    {
        FileSizeLimit limit(4096);
        try {
            files.Write("save.json", std::string(1 << 20, 'n'));
            ADD_FAILURE() << "Write beyond the file size limit did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "save.json").string()));
            EXPECT_THAT(error.what(), HasSubstr(std::strerror(EFBIG)));
        }
    }
    EXPECT_EQ(files.Read("save.json"), "old contents");
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("save.json"));
}

TEST_F(NativeFileSystemTest, WriteOverADirectoryFailsAndLeavesItAlone) {
    std::filesystem::create_directory(dir.Path() / "slot");
    std::ofstream(dir.Path() / "slot" / "inner") << "kept";

    try {
        files.Write("slot", "new");
        ADD_FAILURE() << "Write over a directory did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "slot").string()));
    }
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("slot"));
    EXPECT_EQ(ReadDirectly(dir.Path() / "slot" / "inner"), "kept");
    EXPECT_FALSE(files.Exists("slot"));
}

TEST_F(NativeFileSystemTest, WriteInReadOnlyRootFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    files.Write("save.json", "old contents");
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    EXPECT_THROW(files.Write("save.json", "new contents"), std::runtime_error);
    EXPECT_EQ(files.Read("save.json"), "old contents");
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("save.json"));
}

TEST_F(NativeFileSystemTest, WriteIntoMissingRootThrowsNamingTheFile) {
    NativeFileSystem missing(dir.Path() / "absent");
    try {
        missing.Write("save.json", "x");
        ADD_FAILURE() << "Write into a missing directory did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "absent" / "save.json").string()));
        EXPECT_THAT(error.what(), HasSubstr(std::strerror(ENOENT)));
    }
}

// A partial piece would run into whatever a retry appends next.
TEST_F(NativeFileSystemTest, AppendFailingPartWayLeavesTheFileAsItWas) {
    files.Append("events.jsonl", "{\"event\":\"start\"}\n");
    {
        FileSizeLimit limit(4096);
        try {
            files.Append("events.jsonl", std::string(1 << 20, 'n'));
            ADD_FAILURE() << "Append beyond the file size limit did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "events.jsonl").string()));
            EXPECT_THAT(error.what(), HasSubstr(std::strerror(EFBIG)));
        }
    }
    EXPECT_EQ(files.Read("events.jsonl"), "{\"event\":\"start\"}\n");
}

TEST_F(NativeFileSystemTest, AppendThatCannotOpenTheFileThrowsNamingIt) {
    std::filesystem::create_directory(dir.Path() / "slot");
    NativeFileSystem missing(dir.Path() / "absent");
    struct Case {
        FileSystem* files;
        std::filesystem::path path;
        int error;
    };
    const Case cases[] = {
        {&files, dir.Path() / "slot", EISDIR},
        {&missing, dir.Path() / "absent" / "slot", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            c.files->Append("slot", "x");
            ADD_FAILURE() << "Append did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.path.string()));
            EXPECT_THAT(error.what(), HasSubstr(std::strerror(c.error)));
        }
    }
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("slot"));
}

TEST_F(NativeFileSystemTest, ReadOfSomethingThatIsNotAFileThrows) {
    std::filesystem::create_directory(dir.Path() / "slot");
    EXPECT_THROW(files.Read("slot"), std::runtime_error);
}

TEST_F(NativeFileSystemTest, RemoveOfSomethingThatIsNotAFileThrows) {
    std::filesystem::create_directory(dir.Path() / "slot");
    EXPECT_THROW(files.Remove("slot"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "slot"));
}

}  // namespace
}  // namespace Engine
