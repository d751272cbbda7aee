#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace MeshTool {

// The lapidary-mesh command line: cut, slice, crop and volume over OBJ files. Prints one JSON object on
// `out`; on bad input prints a message on `err`, writes nothing and returns 2.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string Usage();

}  // namespace MeshTool
