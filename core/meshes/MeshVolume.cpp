/*
 * Computes the volume a mesh encloses by summing signed tetrahedra, one per triangle, that share
 * one apex. VolumeOfMesh walks the index lists twice: first to average the referenced vertices
 * into that apex, then to add up the triple products. Opposite signs cancel what lies outside the
 * surface, so the sum is the enclosed volume only for a closed mesh with consistent winding.
 */
#include "core/meshes/MeshVolume.h"

#include <cmath>

namespace Core::Meshes {

float MeshVolume::SignedVolumeOfTriangle(const Engine::Vector3& p1, const Engine::Vector3& p2,
                                         const Engine::Vector3& p3, const Engine::Vector3& o) {
    return Engine::Vector3::Dot(Engine::Vector3::Cross(p1 - o, p2 - o), p3 - o) / 6.0f;
}

float MeshVolume::VolumeOfMesh(const Engine::Mesh& mesh) {
    const Engine::Vector3* v = mesh.vertices().data();
    double sx = 0, sy = 0, sz = 0;
    std::size_t references = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        for (int i : mesh.GetTriangles(s)) {
            const Engine::Vector3& p = v[i];
            sx += p.x;
            sy += p.y;
            sz += p.z;
        }
        references += mesh.GetTriangles(s).size();
    }
    // Without indices there is no average to take; the divisions below would give NaN.
    if (references == 0) {
        return 0;
    }
    const double ox = sx / static_cast<double>(references);
    const double oy = sy / static_cast<double>(references);
    const double oz = sz / static_cast<double>(references);

    // Relative to o in double: the products of large coordinates would lose the small volumes in float.
    double sum = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetTriangles(s);
        // Leaves out an incomplete last triangle: 8 indices give n = 6, so list[t + 2] stays in
        // range.
        const std::size_t n = list.size() - list.size() % 3;
        for (std::size_t t = 0; t < n; t += 3) {
            const Engine::Vector3& a = v[list[t]];
            const Engine::Vector3& b = v[list[t + 1]];
            const Engine::Vector3& c = v[list[t + 2]];
            const double ax = a.x - ox, ay = a.y - oy, az = a.z - oz;
            const double bx = b.x - ox, by = b.y - oy, bz = b.z - oz;
            const double cx = c.x - ox, cy = c.y - oy, cz = c.z - oz;
            sum += (ay * bz - az * by) * cx + (az * bx - ax * bz) * cy + (ax * by - ay * bx) * cz;
        }
    }
    // The absolute value makes the result the same for either winding of the whole mesh.
    return static_cast<float>(std::abs(sum) / 6.0);
}

}  // namespace Core::Meshes
