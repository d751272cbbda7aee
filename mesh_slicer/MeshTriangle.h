#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace MeshSlicer {

// One triangle carried through the slicer, with its own corner data in the source mesh's local space.
// Entry k of the three lists describes corner k; the corner order is the winding. The lists are copies:
// changing the triangle never changes the arrays it was built from, nor the other way round.
//
// The lists normally hold three entries each. The cutter also builds two-entry scratch triangles; those
// are never appended to a GeneratedMesh.
class MeshTriangle {
public:
    // Copies every entry of the arrays, whatever their lengths (they are not checked against each other).
    MeshTriangle(std::span<const Engine::Vector3> _vertices, std::span<const Engine::Vector3> _normals,
                 std::span<const Engine::Vector2> _uvs, int _submeshIndex);

    // Empties the three lists and sets the sub-mesh number to 0.
    void Clear();

    // Sub-mesh the triangle is drawn in.
    int SubmeshIndex() const { return _submesh; }

    std::vector<Engine::Vector3> vertices;  ///< Corner positions.
    std::vector<Engine::Vector3> normals;   ///< Corner normals, entry k belongs to corner k.
    std::vector<Engine::Vector2> uvs;       ///< Corner texture coordinates, entry k belongs to corner k.

private:
    int _submesh = 0;
};

}  // namespace MeshSlicer
