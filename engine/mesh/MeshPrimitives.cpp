/*
 * Builds a UV sphere and a box from computed corner positions, and splits a mesh so that no two
 * triangle corners share a vertex. Sphere and Box fill plain arrays and hand them to Assemble,
 * which loads them into a Mesh and, if asked, passes the result through Unweld. Positions go into
 * a mesh before the other attributes and the index lists, because the setters check those against
 * the vertex count.
 */
#include "engine/mesh/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// One sub-mesh, both uv channels alike.
Mesh Assemble(const char* name, std::vector<Vector3> positions, std::vector<Vector3> normals,
              std::vector<Vector2> uvs, std::vector<int> indices, bool unwelded) {
    Mesh mesh;
    mesh.name = name;
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    // Channel 0 gets a copy and channel 1 the list itself. The move has to come last, or the other
    // channel would be filled from a list already given away.
    mesh.SetUVs(0, uvs);
    mesh.SetUVs(1, std::move(uvs));
    mesh.SetTriangles(std::move(indices), 0);
    return unwelded ? MeshPrimitives::Unweld(mesh) : mesh;
}
}  // namespace

Mesh MeshPrimitives::Sphere(int triangles, float radius, bool unwelded) {
    // bands x segments quads make 2 * bands * segments triangles, minus the degenerate ones at the poles
    // (one per segment and pole), so triangles = 2 * segments * (bands - 1). Take segments = 2 * bands.
    const int bands = std::max(8, static_cast<int>(std::lround(std::sqrt(std::max(triangles, 1) / 4.0))));
    // Above the floor of 8 bands the count ends a little below the request: 1000 gives sqrt(250) =
    // 15.8, so 16 bands, 32 segments and 2 * 32 * 15 = 960 triangles. The floor itself gives 16
    // segments and 224 triangles.
    const int segments = 2 * bands;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    for (int b = 0; b <= bands; ++b) {
        const float theta = Mathf::Pi * static_cast<float>(b) / static_cast<float>(bands);
        // The end value is included, so the seam column is stored twice, with u = 0 and u = 1.
        // With one shared column the last quads would run u backwards across the whole texture.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(Mathf::Sin(theta) * Mathf::Cos(phi), Mathf::Cos(theta),
                            Mathf::Sin(theta) * Mathf::Sin(phi));
            positions.push_back(n * radius);
            normals.push_back(n);
            uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                             1.0f - static_cast<float>(b) / static_cast<float>(bands));
        }
    }
    std::vector<int> indices;
    const int row = segments + 1;
    for (int b = 0; b < bands; ++b) {
        for (int s = 0; s < segments; ++s) {
            const int a = b * row + s;
            const int c = a + row;
            // Seen from outside, (a, a + 1, c) runs counter-clockwise for this parametrisation.
            if (b != 0) {
                indices.insert(indices.end(), {a, a + 1, c});
            }
            // At the bottom pole c and c + 1 coincide and this triangle has no area, just as a and
            // a + 1 coincide at the top pole for the one above.
            if (b != bands - 1) {
                indices.insert(indices.end(), {a + 1, c + 1, c});
            }
        }
    }
    return Assemble("Sphere", std::move(positions), std::move(normals), std::move(uvs), std::move(indices),
                    unwelded);
}

Mesh MeshPrimitives::Box(const Vector3& size, bool unwelded) {
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, u, v;
    };
    // u x v = normal, so corners (-u-v, +u-v, +u+v, -u+v) run counter-clockwise seen from outside.
    const Face faces[] = {{Vector3::Right, Vector3::Forward * -1.0f, Vector3::Up},
                          {Vector3::Left, Vector3::Forward, Vector3::Up},
                          {Vector3::Up, Vector3::Right, Vector3::Forward * -1.0f},
                          {Vector3::Down, Vector3::Right, Vector3::Forward},
                          {Vector3::Forward, Vector3::Right, Vector3::Up},
                          {Vector3::Back, Vector3::Left, Vector3::Up}};
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    for (const Face& f : faces) {
        const int base = static_cast<int>(positions.size());
        // Each face adds four vertices of its own: a corner shared by three faces would need three
        // normals.
        const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners) {
            const Vector3 p = f.normal + f.u * c.x + f.v * c.y;
            positions.push_back(Vector3::Scale(p, h));
            normals.push_back(f.normal);
            uvs.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return Assemble("Box", std::move(positions), std::move(normals), std::move(uvs), std::move(indices),
                    unwelded);
}

// Writes one new vertex per index, so the new indices simply count up across all sub-meshes, and
// vertices that no triangle uses are dropped. A welded box with 24 vertices and 36 indices comes
// out with 36 vertices.
Mesh MeshPrimitives::Unweld(const Mesh& mesh) {
    const bool hasNormals = !mesh.normals().empty();
    const bool hasUv = !mesh.uv().empty();
    const bool hasUv2 = !mesh.uv2().empty();
    const bool hasTangents = !mesh.tangents().empty();
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv, uv2;
    std::vector<Vector4> tangents;
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        for (int i : mesh.GetTriangles(s)) {
            const auto v = static_cast<std::size_t>(i);
            // Read before the push below, so it names the vertex about to be added.
            lists[static_cast<std::size_t>(s)].push_back(static_cast<int>(positions.size()));
            positions.push_back(mesh.vertices()[v]);
            if (hasNormals)
                normals.push_back(mesh.normals()[v]);
            if (hasUv)
                uv.push_back(mesh.uv()[v]);
            if (hasUv2)
                uv2.push_back(mesh.uv2()[v]);
            if (hasTangents)
                tangents.push_back(mesh.tangents()[v]);
        }
    }
    Mesh out;
    out.name = mesh.name;
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    out.SetUVs(0, std::move(uv));
    out.SetUVs(1, std::move(uv2));
    out.SetTangents(std::move(tangents));
    // Empty lists are set too, which keeps the sub-mesh numbering of the source. The box is left
    // to one call after the loop instead of one per list.
    for (std::size_t s = 0; s < lists.size(); ++s) {
        out.SetTriangles(std::move(lists[s]), static_cast<int>(s), false);
    }
    out.RecalculateBounds();
    return out;
}

}  // namespace Engine
