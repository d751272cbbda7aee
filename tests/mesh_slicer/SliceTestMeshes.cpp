/*
 * Builds meshes from literal triangles, takes them apart again, and measures them by volume and by
 * matching edges, so that results can be checked without knowing how vertices are shared or
 * numbered. Corners are reached through the index lists, three indices to a triangle. The volume
 * and the edge check run over the sub-meshes together, so a surface whose parts lie in different
 * sub-meshes is judged as one solid. Merging and moving make new meshes and leave the caller's as
 * they were.
 */
#include "tests/mesh_slicer/SliceTestMeshes.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace SliceTest {

using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;

Mesh MeshOf(const std::vector<Triangle>& triangles) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    for (const Triangle& t : triangles) {
        for (const Corner& c : t) {
            // Taken before the push, the size is this corner's own slot, so the indices simply run
            // 0, 1, 2 and no vertex is shared.
            indices.push_back(static_cast<int>(positions.size()));
            positions.push_back(c.position);
            normals.push_back(c.normal);
            uvs.push_back(c.uv);
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetTriangles(std::move(indices), 0);
    return mesh;
}

std::vector<Triangle> TrianglesOf(const Mesh& mesh, int subMesh) {
    std::vector<Triangle> out;
    if (subMesh >= mesh.subMeshCount()) {
        return out;
    }
    const std::vector<int>& indices = mesh.GetTriangles(subMesh);
    // Written as i + 2 < size because the size is unsigned: an empty list ends the loop at once,
    // where size - 2 would wrap to a huge number.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto v = static_cast<std::size_t>(indices[i + k]);
            // One index reads all three arrays, so the mesh needs a normal and a uv for every
            // vertex.
            t[k] = {mesh.vertices()[v], mesh.normals()[v], mesh.uv()[v]};
        }
        out.push_back(t);
    }
    return out;
}

double SignedVolume(const Mesh& mesh, const Vector3& offset) {
    double volume = 0.0;
    const auto& p = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            double c[3][3];
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector3& v = p[static_cast<std::size_t>(indices[i + k])];
                // Widened before the offset is added: a float sum far from the origin would round
                // away the low digits of the coordinate.
                c[k][0] = static_cast<double>(v.x) + offset.x;
                c[k][1] = static_cast<double>(v.y) + offset.y;
                c[k][2] = static_cast<double>(v.z) + offset.z;
            }
            // Corner 0 dotted with this is six times the signed volume of the tetrahedron to the
            // origin. Corners (1,0,0), (0,1,0), (0,0,1) give the cross (1,0,0), the dot 1 and the
            // volume 1/6.
            const double cross[3] = {c[1][1] * c[2][2] - c[1][2] * c[2][1],
                                     c[1][2] * c[2][0] - c[1][0] * c[2][2],
                                     c[1][0] * c[2][1] - c[1][1] * c[2][0]};
            volume += (c[0][0] * cross[0] + c[0][1] * cross[1] + c[0][2] * cross[2]) / 6.0;
        }
    }
    return volume;
}

bool IsClosedExactly(const Mesh& mesh) {
    // + 0.0f turns -0 into +0, so the key compares like the positions do.
    auto key = [](const Vector3& v) { return std::make_tuple(v.x + 0.0f, v.y + 0.0f, v.z + 0.0f); };
    using Key = decltype(key(Vector3::Zero));
    // The smaller end comes first in the key, so both directions of an edge share one count: +1
    // forwards, -1 backwards, 0 when matched.
    std::map<std::pair<Key, Key>, int> balance;
    const auto& p = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const Key from = key(p[static_cast<std::size_t>(indices[i + k])]);
                const Key to = key(p[static_cast<std::size_t>(indices[i + (k + 1) % 3])]);
                // An edge without length has no direction. It would fall into the else branch
                // below and leave a count of -1 that nothing balances.
                if (from == to) {
                    continue;
                }
                if (from < to) {
                    ++balance[{from, to}];
                } else {
                    --balance[{to, from}];
                }
            }
        }
    }
    for (const auto& [edge, count] : balance) {
        if (count != 0) {
            return false;
        }
    }
    return true;
}

Mesh Merge(const std::vector<Mesh>& meshes) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<int>> lists;
    for (const Mesh& m : meshes) {
        // Offset of this mesh's vertices in the merged arrays: after a mesh of 3 vertices, index 0
        // of the next becomes 3. Normals and uvs must be as many as the positions, or later ones
        // shift.
        const int base = static_cast<int>(positions.size());
        positions.insert(positions.end(), m.vertices().begin(), m.vertices().end());
        normals.insert(normals.end(), m.normals().begin(), m.normals().end());
        uvs.insert(uvs.end(), m.uv().begin(), m.uv().end());
        // Grows to the highest sub-mesh count so far and does not shrink for a mesh with fewer.
        lists.resize(std::max(lists.size(), static_cast<std::size_t>(m.subMeshCount())));
        for (int s = 0; s < m.subMeshCount(); ++s) {
            for (int i : m.GetTriangles(s)) {
                lists[static_cast<std::size_t>(s)].push_back(base + i);
            }
        }
    }
    Mesh mesh;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    for (std::size_t s = 0; s < lists.size(); ++s) {
        mesh.SetTriangles(std::move(lists[s]), static_cast<int>(s));
    }
    return mesh;
}

Mesh Moved(Mesh mesh, const Vector3& offset) {
    std::vector<Vector3> positions = mesh.vertices();
    for (Vector3& p : positions) {
        p += offset;
    }
    mesh.SetVertices(std::move(positions));
    return mesh;
}

}  // namespace SliceTest
