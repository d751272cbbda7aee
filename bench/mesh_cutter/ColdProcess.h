#pragma once

// Timing one call in a fresh process image, for the benchmarks of what a command-line tool does once.

#if defined(__unix__)
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace Bench {

// Runs `prepare`, then `work`, in a forked child and returns the seconds `work` took there: the child
// starts with the parent's memory but none of its own for what `work` allocates, as a tool's one call in
// a fresh process does (data made in the parent before the fork is read as a loaded input is). Returns
// -1 when the child failed.
template <class Prepare, class Work>
double ColdSeconds(Prepare prepare, Work work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1.0;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool sent =
            write(pipeEnds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    double seconds = -1.0;
    if (child < 0 || read(pipeEnds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) {
        seconds = -1.0;
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 &&
        (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        seconds = -1.0;
    }
    return seconds;
}

}  // namespace Bench
#endif
