#pragma once

namespace Engine {

// What a process of the game sets up first, before it opens any file.
class ProcessSetup {
public:
    // Opens /dev/null on any of descriptors 0-2 that is closed, so that no file the game opens becomes
    // its standard output; ignores SIGXFSZ, so that a write beyond the file-size limit fails with EFBIG
    // (and is reported like any failed write) instead of killing the process.
    static void Harden();
};

}  // namespace Engine
