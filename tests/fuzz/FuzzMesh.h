#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Plane.h"
#include "engine/mesh/Mesh.h"

namespace Fuzz {

// A mesh and a plane decoded from fuzz input. Coordinates lie on a grid of 1/16 (times a power of two
// the input picks), so vertices on the plane, repeated corners, flat and zero-area triangles are common.
class FuzzMesh {
public:
    FuzzMesh(const std::uint8_t* data, std::size_t size);

    Engine::Mesh mesh;    ///< With a normal and a texture coordinate per vertex.
    Engine::Plane plane;  ///< Unit normal.

    // Aborts unless every vertex of `piece` is finite, lies in the source's box (grown by a tolerance) and
    // on one side of the plane (within the tolerance), for sides other than 0; side 0 checks only the box.
    void CheckPiece(const Engine::Mesh& piece, int side) const;
};

}  // namespace Fuzz
