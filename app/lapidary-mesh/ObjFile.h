#pragma once

#include <string>
#include <string_view>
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

    // Throws std::runtime_error naming the file (and the line, where there is one) for a missing file,
    // a directory, a file that is not OBJ text, one without a face, a coordinate that is not finite or
    // beyond the float range, an index out of range, or a face that is not convex. Corners without a
    // normal get their face's flat normal (computed in double, so tiny faces keep it); without uvs, (0, 0).
    static Contents Read(const std::string& path);
    // The same for OBJ text already in memory; `name` stands for the file in messages.
    static Contents Parse(const std::string& name, std::string_view text);
    // The OBJ text of a mesh; sub-mesh i is written under "usemtl names[i]" (or "submesh<i>").
    static std::string Write(const Engine::Mesh& mesh, const std::vector<std::string>& names = {});
};

}  // namespace MeshTool
