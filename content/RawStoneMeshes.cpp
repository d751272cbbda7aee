#include "content/RawStoneMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/FacetMeshBuilder.h"
#include "content/GemMeshes.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConvexHull.h"

namespace Content {

namespace {
using Engine::ConvexHull;
using Engine::Mathf;
using Engine::Vector3;

// A deterministic sequence in [0, 1): a hash of a per-stone seed and a counter.
struct Noise {
    std::uint32_t seed;
    std::uint32_t index = 0;

    float Next() {
        std::uint32_t x = seed ^ (++index * 0x9E3779B9u);
        x ^= x >> 16;
        x *= 0x7FEB352Du;
        x ^= x >> 15;
        x *= 0x846CA68Bu;
        x ^= x >> 16;
        return static_cast<float>(x >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    // Drawn x, then y, then z: the draws are statements of their own, since the order in which a call's
    // arguments (or an operator's operands) are evaluated is up to the compiler.
    Vector3 InCube(float half) {
        const float x = Range(-half, half);
        const float y = Range(-half, half);
        const float z = Range(-half, half);
        return Vector3(x, y, z);
    }
};

// The hull of the points, grown uniformly where needed so that the gems' box plus a margin lies inside
// (a uniformly scaled hull keeps its faces, so one factor from every face plane settles it).
Engine::Mesh Stone(std::string name, const std::vector<Vector3>& points) {
    const auto triangles = ConvexHull::Triangles(points);
    // A hundredth of slack over the promised margin.
    const float margin = RawStoneMeshes::kMargin + 0.01f;
    const Vector3 corner(GemMeshes::kGirdleSize * 0.5f + margin, GemMeshes::kHeight * 0.5f + margin,
                         GemMeshes::kGirdleSize * 0.5f + margin);
    double scale = 1.0;
    for (const auto& t : triangles) {
        const Vector3& a = points[static_cast<std::size_t>(t[0])];
        const Vector3 n = Vector3::Cross(points[static_cast<std::size_t>(t[1])] - a,
                                         points[static_cast<std::size_t>(t[2])] - a)
                              .Normalized();
        const double offset = Vector3::Dot(n, a);
        // The box corner farthest along n.
        const double reach = std::abs(n.x) * corner.x + std::abs(n.y) * corner.y + std::abs(n.z) * corner.z;
        if (n.SqrMagnitude() > 0 && offset > 0) {
            scale = std::max(scale, reach / offset);
        }
    }
    const float s = static_cast<float>(scale);
    FacetMeshBuilder builder;
    for (const auto& t : triangles) {
        builder.AddTriangle(points[static_cast<std::size_t>(t[0])] * s,
                            points[static_cast<std::size_t>(t[1])] * s,
                            points[static_cast<std::size_t>(t[2])] * s);
    }
    return builder.Build(std::move(name));
}

// Corners of a box around the gems' common box, each pulled towards the centre by `rounding` (0: the
// box corner, 1: the centre), moved by up to `jitter`.
std::vector<Vector3> Corners(const Vector3& half, float rounding, float jitter, Noise& noise) {
    std::vector<Vector3> out;
    for (int c = 0; c < 8; ++c) {
        const Vector3 sign((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        const float pull = rounding * noise.Range(0.6f, 1.0f);
        const Vector3 offset = noise.InCube(jitter);
        out.push_back(Vector3::Scale(sign, half) * (1.0f - pull) + offset);
    }
    return out;
}

// Rounded and a little flattened: softened corners with a domed top and bottom.
std::vector<Vector3> Pebble() {
    Noise noise{0x50EB1Eu};
    std::vector<Vector3> points = Corners(Vector3(0.62f, 0.4f, 0.6f), 0.12f, 0.02f, noise);
    points.emplace_back(0.03f, 0.56f, -0.02f);
    points.emplace_back(-0.02f, -0.54f, 0.03f);
    return points;
}

// Lumpy: uneven corners and two swellings on its sides.
std::vector<Vector3> Nugget() {
    Noise noise{0x4E0667u};
    std::vector<Vector3> points = Corners(Vector3(0.6f, 0.42f, 0.6f), 0.08f, 0.07f, noise);
    points.emplace_back(0.82f, 0.05f, 0.1f);
    points.emplace_back(-0.1f, -0.02f, -0.84f);
    return points;
}

// Long along z: two uneven, slanted four-sided sections, a point at the front and a chisel edge at the back.
std::vector<Vector3> Shard() {
    Noise noise{0x54A2Du};
    const float section[][2] = {{0.56f, 0.36f}, {-0.5f, 0.4f}, {-0.56f, -0.36f}, {0.5f, -0.4f}};
    std::vector<Vector3> skeleton;
    for (float z : {-0.5f, 0.5f}) {
        for (const auto& p : section) {
            const float x = p[0] + noise.Range(-0.03f, 0.05f);
            const float y = p[1] + noise.Range(-0.03f, 0.05f);
            skeleton.emplace_back(x, y, z + noise.Range(-0.05f, 0.08f) * (z > 0 ? 1.0f : -1.0f));
        }
    }
    skeleton.emplace_back(0.14f, 0.08f, 0.9f);
    skeleton.emplace_back(-0.3f, noise.Range(-0.1f, 0.1f), -0.78f);
    skeleton.emplace_back(0.26f, noise.Range(-0.1f, 0.1f), -0.8f);
    return skeleton;
}

// A five-sided crystal lying along z: a slightly twisted prism with a broken, slanted base at -z and a
// five-sided point at +z.
std::vector<Vector3> Prism() {
    Noise noise{0x9215Au};
    std::vector<Vector3> skeleton;
    for (int end = 0; end < 2; ++end) {
        for (int k = 0; k < 5; ++k) {
            const float a = Mathf::Deg2Rad * (72.0f * static_cast<float>(k) + (end == 0 ? -2.0f : 2.0f));
            const float r = 0.74f * noise.Range(0.98f, 1.04f);
            const float x = r * Mathf::Cos(a), y = r * Mathf::Sin(a);
            const float z = end == 0 ? -0.6f + 0.1f * x + 0.06f * y : 0.5f + noise.Range(-0.02f, 0.02f);
            skeleton.emplace_back(x, y, z);
        }
    }
    skeleton.emplace_back(0.04f, -0.03f, 0.9f);
    return skeleton;
}

// A chunky block: an uneven box with two opposite corners cut off at their own depths.
std::vector<Vector3> Geode() {
    Noise noise{0x6E0DEu};
    const Vector3 half(0.62f, 0.5f, 0.62f);
    std::vector<Vector3> skeleton;
    for (int c = 0; c < 8; ++c) {
        const Vector3 sign((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        const Vector3 corner = Vector3::Scale(sign, half) + noise.InCube(0.05f);
        if (c != 0 && c != 7) {
            skeleton.push_back(corner);
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            Vector3 cut = corner;
            cut[axis] -= sign[axis] * noise.Range(0.12f, 0.3f);
            skeleton.push_back(cut);
        }
    }
    return skeleton;
}
}  // namespace

Engine::Mesh RawStoneMeshes::Build(std::string_view stoneName) {
    std::string name(stoneName);
    if (stoneName == "Pebble") {
        return Stone(name, Pebble());
    }
    if (stoneName == "Shard") {
        return Stone(name, Shard());
    }
    if (stoneName == "Nugget") {
        return Stone(name, Nugget());
    }
    if (stoneName == "Prism") {
        return Stone(name, Prism());
    }
    if (stoneName == "Geode") {
        return Stone(name, Geode());
    }
    throw std::invalid_argument("unknown raw stone: " + name);
}

}  // namespace Content
