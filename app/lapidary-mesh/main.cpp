// lapidary-mesh: the mesh libraries on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/lapidary-mesh/MeshTool.h"
#include "engine/platform/ProcessSetup.h"

int main(int argc, char** argv) {
    Engine::ProcessSetup::Harden();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return MeshTool::Run(args, std::cout, std::cerr);
}
