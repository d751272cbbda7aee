#include "content/JewelryMeshes.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GemMeshes.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Content {

namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

// Appends vertices and triangles (indices counted from 0) to the mesh's one sub-mesh.
void Append(Engine::Mesh& mesh, const std::vector<Vector3>& addedPositions,
            const std::vector<Vector3>& addedNormals, const std::vector<Vector2>& addedUvs,
            const std::vector<int>& addedIndices) {
    std::vector<Vector3> positions = mesh.vertices();
    std::vector<Vector3> normals = mesh.normals();
    std::vector<Vector2> uvs = mesh.uv();
    std::vector<int> indices = mesh.subMeshCount() > 0 ? mesh.GetTriangles(0) : std::vector<int>{};
    const int base = static_cast<int>(positions.size());
    positions.insert(positions.end(), addedPositions.begin(), addedPositions.end());
    normals.insert(normals.end(), addedNormals.begin(), addedNormals.end());
    uvs.insert(uvs.end(), addedUvs.begin(), addedUvs.end());
    for (int i : addedIndices) {
        indices.push_back(base + i);
    }
    std::vector<Vector2> uv2 = uvs;
    mesh.SetSubMeshCount(0);
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetUVs(1, std::move(uv2));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(std::move(indices), 0);
}

void AppendTorusTurned(Engine::Mesh& mesh, const Vector3& centre, float major, float minor,
                       const Quaternion& turn, int segments, int sides) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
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
            positions.push_back(centre + turn * (radial * major + n * minor));
            normals.push_back(turn * n);
            uvs.emplace_back(u, v);
        }
    }
    const int row = sides + 1;
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const int a = s * row + t;
            const int b = a + row;
            // Going round the tube (t) and then along the ring (s) runs clockwise seen from outside in
            // these left-handed axes; the order below makes the faces point out.
            indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    }
    Append(mesh, positions, normals, uvs, indices);
}

// A capped cylinder from `from` to `to`: smooth sides, flat caps.
void AppendCylinder(Engine::Mesh& mesh, const Vector3& from, const Vector3& to, float radius,
                    int sides = 16) {
    const Vector3 axis = (to - from).Normalized();
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 side = Vector3::Cross(axis, helper).Normalized();
    const Vector3 other = Vector3::Cross(axis, side);
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    auto around = [&](int i) {
        const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(i % sides) / static_cast<float>(sides);
        return side * Engine::Mathf::Cos(a) + other * Engine::Mathf::Sin(a);
    };
    for (int i = 0; i <= sides; ++i) {
        const Vector3 n = around(i);
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        positions.push_back(from + n * radius);
        positions.push_back(to + n * radius);
        normals.push_back(n);
        normals.push_back(n);
        uvs.emplace_back(u, 0);
        uvs.emplace_back(u, 1);
    }
    for (int i = 0; i < sides; ++i) {
        const int a = 2 * i;
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 2, a + 3, a + 1});
    }
    // Caps: a centre and a fan.
    for (int cap = 0; cap < 2; ++cap) {
        const Vector3 centre = cap == 0 ? from : to;
        const Vector3 n = cap == 0 ? axis * -1.0f : axis;
        const int first = static_cast<int>(positions.size());
        positions.push_back(centre);
        normals.push_back(n);
        uvs.emplace_back(0.5f, 0.5f);
        for (int i = 0; i < sides; ++i) {
            positions.push_back(centre + around(i) * radius);
            normals.push_back(n);
            const Vector3 r = around(i);
            uvs.emplace_back(0.5f + 0.5f * Vector3::Dot(r, side), 0.5f + 0.5f * Vector3::Dot(r, other));
        }
        for (int i = 0; i < sides; ++i) {
            const int a = first + 1 + i;
            const int b = first + 1 + (i + 1) % sides;
            if (cap == 0) {
                indices.insert(indices.end(), {first, b, a});
            } else {
                indices.insert(indices.end(), {first, a, b});
            }
        }
    }
    Append(mesh, positions, normals, uvs, indices);
}

// The gem sits with its centre at the origin, its table facing -z and its girdle in the (x, y) plane, and
// reaches no further than GemMeshes::kGirdleSize / 2 along x and y and kHeight / 2 along z. It comes
// down along -y, so nothing stands in the column above it: a plate behind the culet, and prongs at the
// sides and below reaching past the girdle.
constexpr float kHalf = GemMeshes::kGirdleSize / 2;
constexpr float kBack = GemMeshes::kHeight / 2 + 0.035f;  // The plate's front, clear of the culet.
constexpr float kProngRadius = 0.035f;
constexpr float kProngReach = kHalf + kProngRadius + 0.012f;  // Prong axes, clear of the girdle.

void AppendSeat(Engine::Mesh& mesh, float plateRadius, float plateBack) {
    AppendCylinder(mesh, {0, 0, kBack}, {0, 0, plateBack}, plateRadius, 48);
    const float front = -GemMeshes::kHeight / 2 + 0.12f;  // A little in front of the girdle.
    const Vector2 prongs[] = {{-kProngReach, 0.16f},
                              {kProngReach, 0.16f},
                              {-kProngReach, -0.2f},
                              {kProngReach, -0.2f},
                              {0, -kProngReach}};
    for (const Vector2& p : prongs) {
        AppendCylinder(mesh, {p.x, p.y, front}, {p.x, p.y, kBack + 0.02f}, kProngRadius);
    }
}

}  // namespace

void JewelryMeshes::AppendTorus(Engine::Mesh& mesh, const Engine::Vector3& centre, float major, float minor,
                                float tiltDegrees, int segments, int sides) {
    AppendTorusTurned(mesh, centre, major, minor, Quaternion::AngleAxis(tiltDegrees, Vector3(1, 0, 0)),
                      segments, sides);
}

Engine::Mesh JewelryMeshes::Build(std::string_view shapeName) {
    Engine::Mesh mesh;
    mesh.name = "Jewelry " + std::string(shapeName);
    const Quaternion facing = Quaternion::AngleAxis(90, Vector3(1, 0, 0));    // Torus axis along z.
    const Quaternion sideways = Quaternion::AngleAxis(90, Vector3(0, 0, 1));  // Torus axis along x.
    if (shapeName == "Ring") {
        // The band runs back from the seat round the finger, its axis across the view.
        AppendSeat(mesh, kHalf + 0.02f, kBack + 0.07f);
        const float band = 0.78f;
        const float tube = 0.085f;
        AppendTorusTurned(mesh, {0, 0, kBack + tube + band}, band, tube, sideways, 64, 16);
    } else if (shapeName == "Pendant") {
        AppendSeat(mesh, kHalf + 0.02f, kBack + 0.07f);
        AppendTorusTurned(mesh, {0, kHalf + 0.14f, kBack + 0.035f}, 0.14f, 0.035f, facing, 32, 12);
    } else if (shapeName == "Brooch") {
        // A wide back plate with a raised frame round the seat.
        AppendSeat(mesh, 1.0f, kBack + 0.16f);
        AppendTorusTurned(mesh, {0, 0, kBack + 0.07f}, 0.9f, 0.08f, facing, 64, 16);
        AppendTorusTurned(mesh, {0, 0, kBack + 0.06f}, 0.66f, 0.035f, facing, 64, 12);
    } else if (shapeName == "Earrings") {
        // A small drop under a loop that takes the wire.
        AppendSeat(mesh, kHalf + 0.02f, kBack + 0.07f);
        AppendTorusTurned(mesh, {0, kHalf + 0.2f, kBack + 0.035f}, 0.2f, 0.03f, facing, 40, 10);
        AppendTorusTurned(mesh, {0, kHalf + 0.43f, kBack + 0.09f}, 0.07f, 0.02f, sideways, 24, 8);
    } else {
        throw std::invalid_argument("unknown jewelry shape \"" + std::string(shapeName) + "\"");
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace Content
