/*
 * Prepares process-wide descriptor and signal state ahead of any file use; under Emscripten it
 * does nothing.
 */
#include "engine/platform/ProcessSetup.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace Engine {

void ProcessSetup::Harden() {
#if !defined(__EMSCRIPTEN__)
    // Goes upward so lower descriptors are taken first: with 0 and 1 closed, open returns 0, then
    // 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // open gives the lowest free descriptor: this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // They differ if, say, filling 0 failed and the open meant for 1 lands on 0.
        if (opened >= 0 && opened != fd) {
            ::close(opened);
        }
    }
    ::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace Engine
