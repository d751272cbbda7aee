#pragma once

#include <string>
#include <vector>

#include "engine/mesh/Mesh.h"

namespace MeshTool {

// Wavefront OBJ for the mesh tool: positions, normals, texture coordinates, one sub-mesh per
// group/usemtl pair (in order of appearance), polygons fanned from their first corner.
class ObjFile {
public:
    struct Contents {
        Engine::Mesh mesh;
        std::vector<std::string> subMeshNames;  ///< The usemtl name of each sub-mesh ("" without one).
    };

    // Throws std::runtime_error with a clear message for a missing or malformed file or an index out of
    // range. Corners without a normal get their face's flat normal; without uvs, (0, 0).
    static Contents Read(const std::string& path);
    // The OBJ text of a mesh; sub-mesh i is written under "usemtl names[i]" (or "submesh<i>").
    static std::string Write(const Engine::Mesh& mesh, const std::vector<std::string>& names = {});
};

}  // namespace MeshTool
