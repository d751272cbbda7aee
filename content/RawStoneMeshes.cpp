#include "content/RawStoneMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ConvexHull.h"
#include "content/FacetMeshBuilder.h"
#include "content/GemMeshes.h"
#include "engine/math/Mathf.h"

namespace Content {

namespace {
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
    Vector3 InCube(float half) { return Vector3(Range(-half, half), Range(-half, half), Range(-half, half)); }
};

// About evenly spread unit directions (a golden-angle spiral), each nudged by up to `jitter`.
std::vector<Vector3> Directions(int count, float jitter, Noise& noise) {
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = 2.39996323f * static_cast<float>(i);
        out.push_back((Vector3(r * std::cos(a), y, r * std::sin(a)) + noise.InCube(jitter)).Normalized());
    }
    return out;
}

struct Bump {
    Vector3 direction;
    float height;  ///< Relative radius gain at its centre.
    float width;   ///< Angular spread, as 1 - cos of the angle where it falls to 1/e.
};

std::vector<Bump> Bumps(int count, float minHeight, float maxHeight, float minWidth, float maxWidth,
                        Noise& noise) {
    std::vector<Bump> out;
    for (int i = 0; i < count; ++i) {
        const Vector3 d = noise.InCube(1.0f).Normalized();
        out.push_back({d.SqrMagnitude() > 0 ? d : Vector3::Up, noise.Range(minHeight, maxHeight),
                       noise.Range(minWidth, maxWidth)});
    }
    return out;
}

// Points on the superellipsoid |x / a|^p + |y / b|^p + |z / c|^p = 1 (p = 2: an ellipsoid; larger: boxier)
// raised by the bumps, each pushed out by up to `rough`.
std::vector<Vector3> Blob(int count, const Vector3& axes, float power, const std::vector<Bump>& bumps,
                          float rough, Noise& noise) {
    std::vector<Vector3> out;
    for (const Vector3& d : Directions(count, 0.06f, noise)) {
        const float sum = std::pow(std::abs(d.x / axes.x), power) + std::pow(std::abs(d.y / axes.y), power) +
                          std::pow(std::abs(d.z / axes.z), power);
        const float radius = std::pow(sum, -1.0f / power);
        float gain = 1.0f;
        for (const Bump& b : bumps) {
            gain += b.height * std::exp((Vector3::Dot(d, b.direction) - 1.0f) / b.width);
        }
        out.push_back(d * (radius * gain * (1.0f + rough * noise.Next())));
    }
    return out;
}

struct Plane {
    Vector3 normal;
    float offset;
};

std::vector<Plane> HullPlanes(const std::vector<Vector3>& points) {
    std::vector<Plane> planes;
    for (const auto& t : ConvexHull::Triangles(points)) {
        const Vector3& a = points[static_cast<std::size_t>(t[0])];
        const Vector3 n = Vector3::Cross(points[static_cast<std::size_t>(t[1])] - a,
                                         points[static_cast<std::size_t>(t[2])] - a)
                              .Normalized();
        if (n.SqrMagnitude() > 0) {
            planes.push_back({n, Vector3::Dot(n, a)});
        }
    }
    return planes;
}

// The skeleton's corners plus points spread over its hull's faces, each pushed out by up to `rough`,
// so the big faces stay but turn uneven. The skeleton's hull must contain the origin.
std::vector<Vector3> Roughened(std::vector<Vector3> skeleton, int count, float rough, Noise& noise) {
    const std::vector<Plane> planes = HullPlanes(skeleton);
    for (const Vector3& d : Directions(count, 0.05f, noise)) {
        float radius = 1e9f;
        for (const Plane& p : planes) {
            const float along = Vector3::Dot(p.normal, d);
            if (along > 1e-6f) {
                radius = std::min(radius, p.offset / along);
            }
        }
        skeleton.push_back(d * (radius * (1.0f + rough * noise.Next())));
    }
    return skeleton;
}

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

// Rounded and a little flattened: a round-shouldered superellipsoid with a few gentle swells.
std::vector<Vector3> Pebble() {
    Noise noise{0x50EB1Eu};
    const std::vector<Bump> bumps = Bumps(4, 0.03f, 0.07f, 0.3f, 0.6f, noise);
    return Blob(120, Vector3(0.76f, 0.55f, 0.72f), 2.5f, bumps, 0.006f, noise);
}

// Lumpy: narrow swells all over a rounded core, with a rougher skin.
std::vector<Vector3> Nugget() {
    Noise noise{0x4E0667u};
    const std::vector<Bump> bumps = Bumps(10, 0.08f, 0.2f, 0.05f, 0.15f, noise);
    return Blob(125, Vector3(0.66f, 0.55f, 0.68f), 2.4f, bumps, 0.025f, noise);
}

// Long along z: two uneven, slanted hexagonal sections, a point at the front and a chisel edge at the back.
std::vector<Vector3> Shard() {
    Noise noise{0x54A2Du};
    const float section[][2] = {{0.62f, 0.02f},   {0.5f, 0.43f},   {-0.42f, 0.47f},
                                {-0.62f, -0.02f}, {-0.5f, -0.43f}, {0.42f, -0.47f}};
    std::vector<Vector3> skeleton;
    for (float z : {-0.5f, 0.5f}) {
        for (const auto& p : section) {
            skeleton.emplace_back(p[0] + noise.Range(-0.03f, 0.05f), p[1] + noise.Range(-0.03f, 0.05f),
                                  z + noise.Range(-0.05f, 0.08f) * (z > 0 ? 1.0f : -1.0f));
        }
    }
    skeleton.emplace_back(0.14f, 0.08f, 0.9f);
    skeleton.emplace_back(-0.3f, noise.Range(-0.1f, 0.1f), -0.78f);
    skeleton.emplace_back(0.26f, noise.Range(-0.1f, 0.1f), -0.8f);
    return Roughened(std::move(skeleton), 110, 0.008f, noise);
}

// A hexagonal crystal lying along z: a slightly twisted prism with a broken, slanted base at -z and a
// six-sided point at +z.
std::vector<Vector3> Prism() {
    Noise noise{0x9215Au};
    std::vector<Vector3> skeleton;
    for (int end = 0; end < 2; ++end) {
        for (int k = 0; k < 6; ++k) {
            const float a = Mathf::Deg2Rad * (60.0f * static_cast<float>(k) + (end == 0 ? -2.0f : 2.0f));
            const float r = 0.7f * noise.Range(0.98f, 1.04f);
            const float x = r * std::cos(a), y = r * std::sin(a);
            const float z = end == 0 ? -0.6f + 0.1f * x + 0.06f * y : 0.5f + noise.Range(-0.02f, 0.02f);
            skeleton.emplace_back(x, y, z);
        }
    }
    skeleton.emplace_back(0.04f, -0.03f, 0.9f);
    return Roughened(std::move(skeleton), 120, 0.004f, noise);
}

// A chunky block: an uneven box with every corner cut off at its own depth.
std::vector<Vector3> Geode() {
    Noise noise{0x6E0DEu};
    const Vector3 half(0.62f, 0.5f, 0.62f);
    std::vector<Vector3> skeleton;
    for (int c = 0; c < 8; ++c) {
        const Vector3 sign((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        const Vector3 corner = Vector3::Scale(sign, half) + noise.InCube(0.05f);
        for (int axis = 0; axis < 3; ++axis) {
            Vector3 cut = corner;
            cut[axis] -= sign[axis] * noise.Range(0.12f, 0.3f);
            skeleton.push_back(cut);
        }
    }
    return Roughened(std::move(skeleton), 150, 0.015f, noise);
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
