// Behaviour every FileSystem shares (tests/support/FileSystemContract.h), run against each native
// implementation; the browser's platform test runs the same cases on its own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/NativeFileSystem.h"
#include "tests/engine/platform/TemporaryDirectory.h"
#include "tests/support/FileSystemContract.h"

namespace TestSupport {
// Test names and failure lines name a case, not its bytes.
void PrintTo(const FileSystemContract::Case& contractCase, std::ostream* out) {
    *out << contractCase.name;
}
}  // namespace TestSupport

namespace Engine {
namespace {

using Contract = TestSupport::FileSystemContract;

// One file system under test: a label for test names, and a factory so that no object is shared
// between tests.
struct Implementation {
    friend void PrintTo(const Implementation& implementation, std::ostream* out) {
        *out << implementation.name;
    }

    const char* name;
    std::function<std::unique_ptr<FileSystem>(const TemporaryDirectory& dir)> make;
};

// Both entries take the directory so that one signature fits; the memory one ignores it.
const Implementation kImplementations[] = {
    {"Native", [](const TemporaryDirectory& dir) { return std::make_unique<NativeFileSystem>(dir.Path()); }},
    {"Memory", [](const TemporaryDirectory&) { return std::make_unique<MemoryFileSystem>(); }},
};

class FileSystemContractTest : public testing::TestWithParam<std::tuple<Implementation, Contract::Case>> {};

TEST_P(FileSystemContractTest, Holds) {
    const auto& [implementation, contractCase] = GetParam();
    // Declared before files, so the directory outlives the file system rooted in it.
    TemporaryDirectory dir;
    const std::unique_ptr<FileSystem> files = implementation.make(dir);
    // The contract reports through this callback instead of calling gtest itself. EXPECT_TRUE lets
    // a case go on after a failed check.
    contractCase.run(*files, [](bool ok, const std::string& what) { EXPECT_TRUE(ok) << what; });
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FileSystemContractTest,
                         testing::Combine(testing::ValuesIn(kImplementations),
                                          testing::ValuesIn(Contract::Cases())),
                         [](const auto& info) {
                             // gtest accepts only unique names of letters, digits and underscores
                             // here, so labels and case names must keep to those.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The native file systems keep any bytes; the browser's keeps UTF-8 text only.
class NativeFileSystemBytesTest : public testing::TestWithParam<Implementation> {};

TEST_P(NativeFileSystemBytesTest, BytesThatAreNoTextRoundTrip) {
    TemporaryDirectory dir;
    const std::unique_ptr<FileSystem> files = GetParam().make(dir);
    // The length is needed: without it the string would stop at the zero byte and hold just "a".
    // The seven bytes are a, 0, b, CR, LF, 0xff and 0xfe.
    const std::string contents("a\0b\r\n\xff\xfe", 7);
    files->Write("save.bin", contents);
    EXPECT_EQ(files->Read("save.bin"), contents);
    files->Append("save.bin", "\x80");
    // The contents do not end in a newline, so Append puts one before the new piece: 7 + 1 + 1 = 9
    // bytes.
    EXPECT_EQ(files->Read("save.bin"), contents + "\n\x80");
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NativeFileSystemBytesTest, testing::ValuesIn(kImplementations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
