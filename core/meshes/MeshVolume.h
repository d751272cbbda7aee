#pragma once

#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace Core::Meshes {

// Enclosed volume of a mesh as the sum of the signed volumes of the tetrahedra joining each triangle to
// one reference point (the mean of all triangle corners).
class MeshVolume {
public:
    // Signed volume of the tetrahedron (o, p1, p2, p3); swapping two corners flips the sign.
    static float SignedVolumeOfTriangle(const Engine::Vector3& p1, const Engine::Vector3& p2,
                                        const Engine::Vector3& p3, const Engine::Vector3& o);
    // The volume enclosed by a closed, consistently wound mesh, in its local units; never negative.
    // An open mesh gives a value that depends on the reference point; no triangles give 0.
    // Two passes over the index lists, no allocation; sums in double.
    static float VolumeOfMesh(const Engine::Mesh& mesh);
};

}  // namespace Core::Meshes
