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
        int replacedNormals = 0;  ///< corner normals pointing against their face's winding, made flat
        bool insideOut = false;   ///< the faces wound inwards; turned over, normals with them
        bool hasUvs = false;      ///< some face corner gave a texture coordinate
    };

    // Throws std::runtime_error naming the file (and the line, where there is one) for a missing file,
    // a directory, a file that is not OBJ text, one without a face, a coordinate that is not finite or
    // beyond the float range, an index out of range, a face that repeats a corner, has no area, crosses
    // itself or is not convex; a file that is not a regular file or is over FileSystem::maxReadSize.
    // Orientation comes from the faces' winding: corners without a normal, or with one pointing against
    // the winding, get their face's flat normal (computed in double, so tiny faces keep it); a mesh whose
    // winding encloses a negative volume is turned over. Without uvs, (0, 0).
    static Contents Read(const std::string& path);
    // The same for OBJ text already in memory; `name` stands for the file in messages.
    static Contents Parse(const std::string& name, std::string_view text);
    // The OBJ text of a mesh; sub-mesh i is written under "usemtl names[i]" (or "submesh<i>"). Positions,
    // normals and (with `uvs`) texture coordinates are each written once per distinct value and
    // referenced by index.
    static std::string Write(const Engine::Mesh& mesh, const std::vector<std::string>& names = {},
                             bool uvs = true);
};

}  // namespace MeshTool
