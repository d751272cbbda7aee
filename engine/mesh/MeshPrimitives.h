#pragma once

#include "engine/mesh/Mesh.h"

namespace Engine {

// Closed test and placeholder shapes, centred on the origin, outward winding (counter-clockwise seen
// from outside), one sub-mesh. "Unwelded": every triangle has its own three vertices, as cut output has.
class MeshPrimitives {
public:
    // A UV sphere of about `triangles` triangles (at least 8 bands x 8 segments), radius `radius`.
    // Welded spheres share vertices between neighbouring triangles; unwelded ones do not.
    static Mesh Sphere(int triangles, float radius = 1.0f, bool unwelded = true);
    // An axis-aligned box with flat faces, 12 triangles, 24 vertices (or 36 unwelded).
    static Mesh Box(const Vector3& size = Vector3(1, 1, 1), bool unwelded = false);
    // Gives every triangle its own vertices, keeping sub-meshes, normals, uvs and tangents.
    static Mesh Unweld(const Mesh& mesh);
};

}  // namespace Engine
