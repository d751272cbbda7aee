#pragma once

#include <sys/resource.h>

namespace Engine {

// Caps the size of files this process may write while it lives, so a write past the cap fails with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

}  // namespace Engine
