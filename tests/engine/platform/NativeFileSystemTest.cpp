// Disk-specific behaviour of NativeFileSystem: where files go and how failed writes are handled.

#include "engine/platform/NativeFileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Names everything in the directory, dot files included, so a temporary file left behind shows up.
// Sorted because directory_iterator promises no order.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// Goes around NativeFileSystem, so a check of what is on disk does not rest on the code under
// test. A file that cannot be opened gives an empty string.
std::string ReadDirectly(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NativeFileSystemTest : public testing::Test {
protected:
    // Must stay before files, whose initializer reads dir.Path(): members are built in the order
    // they are declared.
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
        // At most 4096 bytes of the 1048576 get through before EFBIG, so the failure comes after
        // data was written. The limit ends with this block, before the checks below.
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

// The write without syncs replaces the file the same way: whole, and no temporary file left, even when
// it fails part way.
TEST_F(NativeFileSystemTest, WriteWithoutSyncReplacesLikeWrite) {
    files.WriteWithoutSync("cut.json", "first");
    files.WriteWithoutSync("cut.json", "second");
    EXPECT_EQ(files.Read("cut.json"), "second");
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(files.WriteWithoutSync("cut.json", std::string(1 << 20, 'n')), std::runtime_error);
    }
    EXPECT_EQ(files.Read("cut.json"), "second");
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("cut.json"));
}

TEST_F(NativeFileSystemTest, WriteOverADirectoryFailsAndLeavesItAlone) {
    std::filesystem::create_directory(dir.Path() / "slot");
    // The unnamed stream is closed at the end of this statement, so "kept" is on disk before Write
    // runs.
    std::ofstream(dir.Path() / "slot" / "inner") << "kept";

    try {
        files.Write("slot", "new");
        ADD_FAILURE() << "Write over a directory did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "slot").string()));
    }
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("slot"));
    EXPECT_EQ(ReadDirectly(dir.Path() / "slot" / "inner"), "kept");
    // Exists answers for files only: a directory of that name counts as no file.
    EXPECT_FALSE(files.Exists("slot"));
}

TEST_F(NativeFileSystemTest, WriteInReadOnlyRootFailsAndKeepsTheOldFile) {
    // The effective user is what the kernel checks permissions against.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    files.Write("save.json", "old contents");
    // Without write permission on the directory no entry can be created or renamed in it, though
    // save.json itself stays writable. Write replaces the file through a temporary one, so it has
    // to fail; reading and listing still work.
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    EXPECT_THROW(files.Write("save.json", "new contents"), std::runtime_error);
    EXPECT_EQ(files.Read("save.json"), "old contents");
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("save.json"));
}

TEST_F(NativeFileSystemTest, WriteIntoMissingRootThrowsNamingTheFile) {
    // Only the object is made here; the directory is not, so the error is expected from the write.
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
// Each replaced call fails with EINTR twice before it goes through; a write then writes a few bytes
// at a time.
int interruptionsLeft = 0;
// Counts the failures handed out. After an operation, 2 means it met both and tried again, and 0
// means it never makes the replaced call.
int interrupted = 0;
bool Interrupt() {
    if (interruptionsLeft == 0) {
        return false;
    }
    --interruptionsLeft;
    ++interrupted;
    errno = EINTR;
    return true;
}
// Writes 3 bytes at most, so the caller must also go on after a short write: the 11 bytes of
// {"cash":12} take four calls, of 3, 3, 3 and 2.
ssize_t InterruptedWrite(int fd, const void* data, size_t size) {
    return Interrupt() ? -1 : ::write(fd, data, std::min<size_t>(size, 3));
}
int InterruptedSync(int fd) {
    return Interrupt() ? -1 : ::fsync(fd);
}
int InterruptedRename(const char* from, const char* to) {
    return Interrupt() ? -1 : std::rename(from, to);
}
// Short writes here also check that the offset moves on: the 5 bytes "1234}" at offset 8 go in as
// 3 bytes at 8 and 2 at 11.
ssize_t InterruptedPwrite(int fd, const void* data, size_t size, off_t offset) {
    return Interrupt() ? -1 : ::pwrite(fd, data, std::min<size_t>(size, 3), offset);
}

TEST_F(NativeFileSystemTest, InterruptedCallsAreRetried) {
    // One replaced call, and which of Write, Append and WriteTail are expected to make it. The
    // flags pin down how each works: only Write renames, only WriteTail uses pwrite, and all three
    // sync.
    struct Case {
        const char* call;
        NativeFileSystem::InterruptibleCalls calls;
        bool writeMakesIt;
        bool appendMakesIt;
        bool writeTailMakesIt;
    };
    const Case cases[] = {
        {"write", {.write = InterruptedWrite}, true, true, false},
        {"pwrite", {.pwrite = InterruptedPwrite}, false, false, true},
        {"fsync", {.fsync = InterruptedSync}, true, true, true},
        {"rename", {.rename = InterruptedRename}, true, false, false},
    };
    for (const Case& c : cases) {
        files.SetInterruptibleCalls(c.calls);
        interruptionsLeft = 2;
        interrupted = 0;
        EXPECT_NO_THROW(files.Write("prefs.json", "{\"cash\":12}")) << c.call;
        EXPECT_EQ(interrupted, c.writeMakesIt ? 2 : 0) << c.call;
        EXPECT_EQ(ReadDirectly(dir.Path() / "prefs.json"), "{\"cash\":12}") << c.call;

        interruptionsLeft = 2;
        interrupted = 0;
        // Makes Append create the file anew in each round; otherwise the lines of earlier rounds
        // would pile up. In the first round there is no file yet, and Remove must accept that.
        files.Remove("events.jsonl");
        EXPECT_NO_THROW(files.Append("events.jsonl", "{\"event\":\"start\"}\n")) << c.call;
        EXPECT_EQ(interrupted, c.appendMakesIt ? 2 : 0) << c.call;
        EXPECT_EQ(files.Read("events.jsonl"), "{\"event\":\"start\"}\n") << c.call;

        interruptionsLeft = 2;
        interrupted = 0;
        // Offset 8 is just past {"cash": so the new end replaces 12} and the file grows by two
        // bytes.
        EXPECT_NO_THROW(files.WriteTail("prefs.json", 8, "1234}")) << c.call;
        EXPECT_EQ(interrupted, c.writeTailMakesIt ? 2 : 0) << c.call;
        EXPECT_EQ(files.Read("prefs.json"), "{\"cash\":1234}") << c.call;
        EXPECT_THAT(Entries(dir.Path()), ElementsAre("events.jsonl", "prefs.json")) << c.call;
    }
}

// The end a failed write replaced is put back: the file stays whole for a reader without the journal.
TEST_F(NativeFileSystemTest, WriteTailFailingPartWayPutsTheOldEndBack) {
    // 9 + 2000 + 2 = 2011 bytes, so the tail is written from offset 2009, over the closing "]}".
    // Under the 4096 cap up to 2087 bytes get in before the failure: the old end is overwritten
    // and the file has grown, and both must be undone.
    const std::string old = "{\"list\":[" + std::string(2000, '1') + "]}";
    files.Write("orders.json", old);
    const std::optional<FileStamp> before = files.Stamp("orders.json");
    {
        FileSizeLimit limit(4096);
        try {
            files.WriteTail("orders.json", old.size() - 2, "," + std::string(1 << 20, '2') + "]}");
            ADD_FAILURE() << "WriteTail beyond the file size limit did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "orders.json").string()));
            EXPECT_THAT(error.what(), HasSubstr(std::strerror(EFBIG)));
        }
    }
    EXPECT_EQ(files.Read("orders.json"), old);
    // The same inode shows that the old end was restored in this very file, not by renaming a copy
    // over it.
    EXPECT_EQ(files.Stamp("orders.json")->inode, before->inode) << "written in place";
}

// The file holds 18 bytes, so up to 4078 bytes of the new piece fit under the cap before EFBIG.
// They must be cut off again, or the next append would follow a broken line.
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
    // Two ways for the open itself to fail: the name is taken by a directory, or the root does not
    // exist.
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
    // Also shows that the failed append did not create the absent root.
    EXPECT_THAT(Entries(dir.Path()), ElementsAre("slot"));
}

// A directory in the place of a file is reported as an error, not passed off as an absent or empty
// file.
TEST_F(NativeFileSystemTest, ReadOfSomethingThatIsNotAFileThrows) {
    std::filesystem::create_directory(dir.Path() / "slot");
    EXPECT_THROW(files.Read("slot"), std::runtime_error);
}

// The directory is empty, so a plain std::filesystem::remove would delete it; Remove has to check
// what it is about to delete.
TEST_F(NativeFileSystemTest, RemoveOfSomethingThatIsNotAFileThrows) {
    std::filesystem::create_directory(dir.Path() / "slot");
    EXPECT_THROW(files.Remove("slot"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "slot"));
}

// Things in place of a saved file that would hang the game or eat its memory: each is refused at once,
// naming the path, by every call that opens it.
TEST_F(NativeFileSystemTest, OnlyRegularFilesAreOpened) {
    // Opening a pipe that has no writer blocks a plain reader forever, so a failure of this check
    // can show as a hanging test.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.json").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.Path() / "dir.json");
    // Reading /dev/zero never reaches an end. It is placed behind a link, so the check must look
    // at the target and not at the link.
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.json");
    struct Case {
        const char* name;
        const char* kind;
    };
    for (const Case& c :
         {Case{"pipe.json", "a pipe"}, Case{"dir.json", "a directory"}, Case{"zero.json", "a device"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / c.name).string();
        for (const auto& call :
             std::vector<std::function<void()>>{[&] { files.Read(c.name); }, [&] { files.Stamp(c.name); }}) {
            try {
                call();
                ADD_FAILURE() << "did not throw";
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), HasSubstr(path));
                EXPECT_THAT(error.what(), HasSubstr(c.kind));
            }
        }
        // Exists says false for these where Read and Stamp throw.
        EXPECT_FALSE(files.Exists(c.name));
    }
    // Append is checked apart from the loop: opening a pipe for writing can block too, when nobody
    // reads from it.
    EXPECT_THROW(files.Append("pipe.json", "{}\n"), std::runtime_error);
    EXPECT_THROW(files.Append("zero.json", "{}\n"), std::runtime_error);
}

TEST_F(NativeFileSystemTest, FilesAboveTheSizeLimitAreRefused) {
    { std::ofstream big(dir.Path() / "big.json"); }
    std::filesystem::resize_file(dir.Path() / "big.json",
                                 FileSystem::maxReadSize + 1);  // sparse: no disk used
    try {
        files.Read("big.json");
        ADD_FAILURE() << "did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((dir.Path() / "big.json").string()));
        EXPECT_THAT(error.what(), HasSubstr("over the limit of 64 MiB"));
    }
    // The limit is inclusive: exactly maxReadSize bytes are read, one more is refused.
    std::filesystem::resize_file(dir.Path() / "big.json", FileSystem::maxReadSize);
    EXPECT_EQ(files.Read("big.json")->size(), FileSystem::maxReadSize);
}

TEST_F(NativeFileSystemTest, StampChangesWithEveryWriteAndAppend) {
    EXPECT_EQ(files.Stamp("save.json"), std::nullopt);
    files.Write("save.json", "{}");
    const auto first = files.Stamp("save.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 2u);
    // Without a write in between the stamp must stay equal, or an unchanged file would look
    // changed.
    EXPECT_EQ(files.Stamp("save.json"), first);
    files.Write("save.json", "[]");  // same size, maybe the same time: a new file all the same
    EXPECT_NE(files.Stamp("save.json"), first);
    const auto second = files.Stamp("save.json");
    // An append makes the file longer, so the size alone tells these two stamps apart.
    files.Append("save.json", "\n");
    EXPECT_NE(files.Stamp("save.json"), second);
}

TEST_F(NativeFileSystemTest, StaleTemporariesAreRemovedAndNothingElse) {
    // Only the game's own pattern: a data directory may be a folder of the user's other files ($HOME).
    for (const char* name :
         {".lapidary-AcceptedOrders.json.tmp-41-0", ".lapidary-GemShapes.json.tmp-977-12",
          "AcceptedOrders.json", ".hidden", "notes.tmp-1", ".AcceptedOrders.json.tmp-41-0",
          ".bashrc.tmp-12-3", ".lapidary-x.tmp-12", ".lapidary-x.tmp-1-2b", ".lapidary-.tmp-1-2"}) {
        std::ofstream(dir.Path() / name) << "x";
    }
    // Only the first two names match in full: the prefix, a name that is not empty, ".tmp-", and
    // two numbers joined by a dash. The others each miss some part, such as the second number in
    // ".lapidary-x.tmp-12" or the digits-only ending in ".lapidary-x.tmp-1-2b".
    EXPECT_EQ(files.RemoveStaleTemporaries(), 2);
    // The order is by byte value: dots come before letters, capitals before small letters, and "-"
    // before "2", which puts tmp-1-2b ahead of tmp-12.
    EXPECT_THAT(Entries(dir.Path()), ElementsAre(".AcceptedOrders.json.tmp-41-0", ".bashrc.tmp-12-3",
                                                 ".hidden", ".lapidary-.tmp-1-2", ".lapidary-x.tmp-1-2b",
                                                 ".lapidary-x.tmp-12", "AcceptedOrders.json", "notes.tmp-1"));
}

}  // namespace
}  // namespace Engine
