/*
 * Builds the jewelry pieces by adding tori one after another to a single mesh. Build picks the
 * tori by shape name, and each AppendTorus call copies out what the mesh already holds, adds its
 * own grid of vertices and writes everything back as sub-mesh 0. The bounds are computed once,
 * after the last torus.
 */
#include "content/JewelryMeshes.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Content {

// Normals and UVs must already be as long as the vertices, or the new entries would belong to the
// wrong vertex. Only sub-mesh 0 is carried over. `segments` and `sides` are divisors, so both must
// be above zero.
void JewelryMeshes::AppendTorus(Engine::Mesh& mesh, const Engine::Vector3& centre, float major, float minor,
                                float tiltDegrees, int segments, int sides) {
    using Engine::Vector2;
    using Engine::Vector3;
    const Engine::Quaternion tilt = Engine::Quaternion::AngleAxis(tiltDegrees, Vector3(1, 0, 0));
    std::vector<Vector3> positions = mesh.vertices();
    std::vector<Vector3> normals = mesh.normals();
    std::vector<Vector2> uvs = mesh.uv();
    std::vector<int> indices = mesh.subMeshCount() > 0 ? mesh.GetTriangles(0) : std::vector<int>{};
    const int base = static_cast<int>(positions.size());
    // Runs one step past the end so the seam has its own vertices with u = 1 beside those with u =
    // 0. The defaults give 33 x 13 = 429 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        // The seam's two rows come from the same angle, so they meet exactly.
        const float phi =
            2.0f * Engine::Mathf::Pi * static_cast<float>(s % segments) / static_cast<float>(segments);
        const Vector3 radial(Engine::Mathf::Cos(phi), 0, Engine::Mathf::Sin(phi));
        for (int t = 0; t <= sides; ++t) {
            const float v = static_cast<float>(t) / static_cast<float>(sides);
            const float theta =
                2.0f * Engine::Mathf::Pi * static_cast<float>(t % sides) / static_cast<float>(sides);
            const Vector3 n = radial * Engine::Mathf::Cos(theta) + Vector3(0, Engine::Mathf::Sin(theta), 0);
            // The tilt turns the tube about the torus's own centre, which is added last and so
            // stays put. For the Ring's band at phi = theta = 0 the point is (0.69, 0, 0) before
            // the shift and (0.69, -0.75, 0) after it.
            positions.push_back(centre + tilt * (radial * major + n * minor));
            normals.push_back(tilt * n);
            uvs.emplace_back(u, v);
        }
    }
    const int row = sides + 1;
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const int a = base + s * row + t;
            const int b = a + row;
            // Going round the tube (t) and then along the ring (s) runs clockwise seen from outside in
            // these left-handed axes; the order below makes the faces point out.
            indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    }
    // Copied before `uvs` is moved from below; both UV channels end up equal.
    std::vector<Vector2> uv2 = uvs;
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetUVs(1, std::move(uv2));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(std::move(indices), 0);
}

Engine::Mesh JewelryMeshes::Build(std::string_view shapeName) {
    Engine::Mesh mesh;
    mesh.name = "Jewelry " + std::string(shapeName);
    if (shapeName == "Ring") {
        // A band standing upright under the seat, with a collet ring holding the gem.
        AppendTorus(mesh, {0, -0.75f, 0}, 0.62f, 0.07f, 90);
        AppendTorus(mesh, {0, -0.08f, 0}, 0.34f, 0.05f, 0);
    } else if (shapeName == "Pendant") {
        AppendTorus(mesh, {0, -0.08f, 0}, 0.4f, 0.06f, 0);
        AppendTorus(mesh, {0, 0.0f, 0.56f}, 0.12f, 0.035f, 90);
    } else if (shapeName == "Brooch") {
        AppendTorus(mesh, {0, -0.1f, 0}, 0.48f, 0.08f, 0);
        AppendTorus(mesh, {0, -0.16f, 0}, 0.7f, 0.05f, 0);
    } else if (shapeName == "Earrings") {
        AppendTorus(mesh, {0, -0.08f, 0}, 0.34f, 0.05f, 0);
        AppendTorus(mesh, {0, 0.1f, 0.5f}, 0.16f, 0.03f, 90);
    } else {
        throw std::invalid_argument("unknown jewelry shape \"" + std::string(shapeName) + "\"");
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace Content
