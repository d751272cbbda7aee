/*
 * Lowers the process's file size limit and ignores SIGXFSZ in the constructor, then restores both
 * in the destructor.
 */
#include "tests/engine/platform/FileSizeLimit.h"

#include <csignal>

namespace Engine {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &_previous);
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _previous;
    // Only the soft limit changes, because an unprivileged process cannot raise a lowered hard
    // limit again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
}

}  // namespace Engine
