// lapidary-mesh: the mesh libraries on the command line.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lapidary-mesh/MeshTool.h"
#include "engine/platform/ProcessSetup.h"

int main(int argc, char** argv) {
    Engine::ProcessSetup::Harden();
    // Large blocks from the heap, kept there when freed: the memory the reader's lists free is then
    // what the cut and the writer take, instead of fresh pages (a page fault each) from the system.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return MeshTool::Run(args, std::cout, std::cerr);
}
