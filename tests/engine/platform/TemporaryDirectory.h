#pragma once

#include <filesystem>

namespace Engine {

// A fresh directory for one test, removed with everything in it at the end of the test.
// Lives under $LAPIDARY_DATA_DIR when set (CTest points it into the build tree), else under the system's
// temporary directory.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Engine
