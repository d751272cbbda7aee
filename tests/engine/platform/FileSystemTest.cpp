// Behaviour every FileSystem shares, run against each implementation.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/NativeFileSystem.h"
#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

// Gives each test a new, empty file system of type T. The native one is rooted in its own
// temporary directory; the other is default-constructed.
template <typename T>
class FileSystemTest : public testing::Test {
protected:
    FileSystemTest() {
        // With if constexpr the branch not taken is not instantiated, so NativeFileSystem needs no
        // default constructor here.
        if constexpr (std::is_same_v<T, NativeFileSystem>) {
            _dir = std::make_unique<TemporaryDirectory>();
            files = std::make_unique<NativeFileSystem>(_dir->Path());
        } else {
            files = std::make_unique<T>();
        }
    }

    // Stays null for the memory file system. It is declared before files and so destroyed after
    // it, which keeps the directory in place for as long as the file system exists.
    std::unique_ptr<TemporaryDirectory> _dir;
    std::unique_ptr<FileSystem> files;
};

using Implementations = testing::Types<NativeFileSystem, MemoryFileSystem>;
// Runs each test below once per listed type. The tests reach the fixture through this-> because
// their base class depends on the type parameter.
TYPED_TEST_SUITE(FileSystemTest, Implementations);

TYPED_TEST(FileSystemTest, ReadOfMissingFileIsNullopt) {
    EXPECT_EQ(this->files->Read("missing.json"), std::nullopt);
    EXPECT_FALSE(this->files->Exists("missing.json"));
}

TYPED_TEST(FileSystemTest, ContentsRoundTripByteForByte) {
    // An empty file must read back as an empty string, not as nullopt. The third case needs its
    // explicit length of 6, or the string would end at the embedded null byte.
    const std::string cases[] = {"", "{\"coins\":12}\n", std::string("a\0b\r\n\xff", 6),
                                 std::string(300000, 'x')};
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents.size());
        this->files->Write("save.json", contents);
        EXPECT_EQ(this->files->Read("save.json"), contents);
        EXPECT_TRUE(this->files->Exists("save.json"));
    }
}

TYPED_TEST(FileSystemTest, OverwriteReplacesTheWholeFile) {
    // The first version is the longer one, so any of its tail left behind would show.
    this->files->Write("save.json", "a long first version of the file");
    this->files->Write("save.json", "short");
    EXPECT_EQ(this->files->Read("save.json"), "short");
}

TYPED_TEST(FileSystemTest, FilesAreIndependent) {
    this->files->Write("a", "first");
    this->files->Write("b", "second");
    EXPECT_EQ(this->files->Read("a"), "first");
    EXPECT_EQ(this->files->Read("b"), "second");
}

TYPED_TEST(FileSystemTest, AppendCreatesTheFileAndAddsToItsEnd) {
    this->files->Append("events.jsonl", std::string("a\0b\n", 4));
    // Appending nothing leaves an existing file as it is, but further down it still creates a
    // missing one.
    this->files->Append("events.jsonl", "");
    this->files->Append("events.jsonl", "{}\n");
    EXPECT_EQ(this->files->Read("events.jsonl"), std::string("a\0b\n{}\n", 7));

    this->files->Append("empty", "");
    EXPECT_TRUE(this->files->Exists("empty"));
    EXPECT_EQ(this->files->Read("empty"), "");
}

// A last line cut short (a crash in the middle of an append) is closed, not glued to the next one.
TYPED_TEST(FileSystemTest, AppendStartsOnAFreshLine) {
    // The second line has no newline, so the first Append has to put one in before its own text.
    // The next Append finds the file ending in a newline and must not add another.
    this->files->Write("events.jsonl", "{\"a\":1}\n{\"b\"");
    this->files->Append("events.jsonl", "{\"c\":3}\n");
    this->files->Append("events.jsonl", "{\"d\":4}\n");
    EXPECT_EQ(this->files->Read("events.jsonl"), "{\"a\":1}\n{\"b\"\n{\"c\":3}\n{\"d\":4}\n");
}

TYPED_TEST(FileSystemTest, AppendAndWriteWorkOnTheSameFile) {
    this->files->Write("log", "first\n");
    this->files->Append("log", "second\n");
    EXPECT_EQ(this->files->Read("log"), "first\nsecond\n");
    // Write drops what Append had added, and the following Append carries on from the new
    // contents.
    this->files->Write("log", "fresh\n");
    this->files->Append("log", std::string(300000, 'x'));
    EXPECT_EQ(this->files->Read("log"), "fresh\n" + std::string(300000, 'x'));
}

TYPED_TEST(FileSystemTest, RemoveReportsWhetherThereWasAFile) {
    this->files->Write("save.json", "data");
    EXPECT_TRUE(this->files->Remove("save.json"));
    EXPECT_FALSE(this->files->Exists("save.json"));
    EXPECT_EQ(this->files->Read("save.json"), std::nullopt);
    // Removing a missing file is reported as false, not thrown.
    EXPECT_FALSE(this->files->Remove("save.json"));
}

TYPED_TEST(FileSystemTest, UnusualButPlainNamesAreAccepted) {
    // Dots are refused only when they make up the whole name "." or "..", so names that merely
    // contain them pass. Each name doubles as the file's contents, so a mix-up between files would
    // be noticed.
    for (const char* name : {"...", ".hidden", "with space", "..x", "x..", "emoji-\xf0\x9f\x92\x8e"}) {
        SCOPED_TRACE(name);
        this->files->Write(name, name);
        EXPECT_EQ(this->files->Read(name), name);
        EXPECT_TRUE(this->files->Remove(name));
    }
}

TYPED_TEST(FileSystemTest, NamesThatCouldLeaveTheRootAreRejectedByEveryOperation) {
    // Both kinds of slash are refused on every platform. Embedded null bytes are refused too,
    // since a C call would read "a\0b" as just "a"; the explicit lengths keep those bytes in the
    // strings.
    const std::string names[] = {
        "",
        ".",
        "..",
        "../x",
        "/etc/passwd",
        "a/b",
        "a\\b",
        "..\\x",
        "dir/",
        "/",
        "C:\\x",
        std::string("a\0b", 3),
        std::string("\0", 1),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name '" + name + "'");
        EXPECT_THROW(this->files->Read(name), std::invalid_argument);
        EXPECT_THROW(this->files->Write(name, "x"), std::invalid_argument);
        EXPECT_THROW(this->files->Append(name, "x"), std::invalid_argument);
        // Even the queries throw for such a name, rather than answering that there is no such
        // file.
        EXPECT_THROW(this->files->Exists(name), std::invalid_argument);
        EXPECT_THROW(this->files->Remove(name), std::invalid_argument);
    }
}

}  // namespace
}  // namespace Engine
