/*
 * Turns polygons and fans into triangles and stores them as flat-shaded facets. AddPolygon and
 * AddFan drop repeated corners and fix the winding, then AddTriangles decides whether the shape is
 * flat enough for one facet or must be split into triangles. Both routes end in AddFacet, which
 * appends to the shared position, normal and index lists. Build derives uvs from those lists and
 * leaves them as they are, so more facets can be added afterwards.
 */
#include "content/FacetMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Content {

namespace {
using Engine::Vector2;
using Engine::Vector3;

// Corners closer than this to a facet's plane count as on it.
constexpr double kPlanarTolerance = 1e-5;

struct Normal {
    double x = 0, y = 0, z = 0;

    double Dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Left unscaled: the length is twice the triangle's area, which lets sums weigh large triangles
// more. Collinear corners give zero.
Normal TriangleNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// Area-weighted normal of the triangles (twice the area in length).
Normal SumNormal(const std::vector<Vector3>& corners, const std::vector<int>& triangles) {
    Normal sum;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Normal n = TriangleNormal(corners[static_cast<std::size_t>(triangles[t])],
                                        corners[static_cast<std::size_t>(triangles[t + 1])],
                                        corners[static_cast<std::size_t>(triangles[t + 2])]);
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
    }
    return sum;
}

// A zero-length input returns the zero vector instead of dividing by zero.
Vector3 Unit(const Normal& n) {
    const double length = n.Length();
    if (length <= 0) {
        return Vector3::Zero;
    }
    return Vector3(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                   static_cast<float>(n.z / length));
}

// Treats the corners as a closed ring, so A, A, B, C, A becomes A, B, C. Only exact repeats go;
// corners that are merely close stay.
std::vector<Vector3> WithoutRepeats(std::span<const Vector3> corners) {
    std::vector<Vector3> out;
    for (const Vector3& c : corners) {
        if (out.empty() || !out.back().ExactlyEquals(c)) {
            out.push_back(c);
        }
    }
    while (out.size() > 1 && out.back().ExactlyEquals(out.front())) {
        out.pop_back();
    }
    return out;
}

// Gives count - 2 triangles: four corners yield 0, 1, 2 and 0, 2, 3.
std::vector<int> FanFromFirst(int count) {
    std::vector<int> triangles;
    for (int i = 1; i + 1 < count; ++i) {
        triangles.insert(triangles.end(), {0, i, i + 1});
    }
    return triangles;
}
}  // namespace

void FacetMeshBuilder::AddPolygon(std::span<const Vector3> corners, const Vector3& outward) {
    std::vector<Vector3> ring = WithoutRepeats(corners);
    if (ring.size() < 3) {
        return;
    }
    std::vector<int> triangles = FanFromFirst(static_cast<int>(ring.size()));
    if (SumNormal(ring, triangles).Dot(outward) < 0) {
        // The first corner stays in place as the fan's apex while the others reverse: 0, 1, 2, 3
        // becomes 0, 3, 2, 1. The triangle list holds positions in the ring, so it needs no
        // change.
        std::reverse(ring.begin() + 1, ring.end());
    }
    AddTriangles(ring, triangles);
}

void FacetMeshBuilder::AddFan(const Vector3& centre, std::span<const Vector3> ring, const Vector3& outward) {
    std::vector<Vector3> corners = WithoutRepeats(ring);
    if (corners.size() < 2) {
        return;
    }
    std::vector<int> triangles;
    const int n = static_cast<int>(corners.size());
    for (int i = 0; i < n; ++i) {
        // Index 0 is reserved for the centre, inserted below, so ring corner i is 1 + i. The
        // modulo closes the ring: with four corners the last triangle is 0, 4, 1.
        triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    corners.insert(corners.begin(), centre);
    if (SumNormal(corners, triangles).Dot(outward) < 0) {
        std::reverse(corners.begin() + 1, corners.end());
    }
    AddTriangles(corners, triangles);
}

void FacetMeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    AddFacet({a, b, c}, {0, 1, 2}, Unit(TriangleNormal(a, b, c)));
}

void FacetMeshBuilder::AddTriangles(const std::vector<Vector3>& corners, const std::vector<int>& triangles) {
    const Vector3 normal = Unit(SumNormal(corners, triangles));
    bool planar = true;
    for (const Vector3& c : corners) {
        // Distance from the plane through the first corner with the averaged normal; one corner
        // beyond the tolerance is enough to split the shape.
        const double offset = Normal{normal.x, normal.y, normal.z}.Dot(c - corners.front());
        planar = planar && std::abs(offset) <= kPlanarTolerance;
    }
    // A fan that folds over itself is not one facet even when flat.
    for (std::size_t t = 0; planar && t + 2 < triangles.size(); t += 3) {
        const Normal n = TriangleNormal(corners[static_cast<std::size_t>(triangles[t])],
                                        corners[static_cast<std::size_t>(triangles[t + 1])],
                                        corners[static_cast<std::size_t>(triangles[t + 2])]);
        // A triangle facing against the common normal fails this, and so does one with no area.
        planar = n.Dot(normal) > 0;
    }
    if (planar) {
        AddFacet(corners, triangles, normal);
        return;
    }
    // Each triangle now gets its own corners and normal, so a folded quad takes six vertices where
    // a flat one takes four.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        AddTriangle(corners[static_cast<std::size_t>(triangles[t])],
                    corners[static_cast<std::size_t>(triangles[t + 1])],
                    corners[static_cast<std::size_t>(triangles[t + 2])]);
    }
}

void FacetMeshBuilder::AddFacet(const std::vector<Vector3>& corners, const std::vector<int>& triangles,
                                const Vector3& normal) {
    // Must be read before the corners are appended: with 8 vertices stored, local indices 0, 1, 2
    // become 8, 9, 10.
    const int base = static_cast<int>(_positions.size());
    for (const Vector3& c : corners) {
        _positions.push_back(c);
        // Positions and normals grow together, because Build reads both with the same index.
        _normals.push_back(normal);
    }
    for (int i : triangles) {
        _indices.push_back(base + i);
    }
}

Engine::Mesh FacetMeshBuilder::Build(std::string name) const {
    // Each facet is projected along the axis nearest its normal.
    std::vector<Vector2> uvs;
    uvs.reserve(_positions.size());
    for (std::size_t i = 0; i < _positions.size(); ++i) {
        const Vector3& p = _positions[i];
        const Vector3& n = _normals[i];
        const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
        // On ties the y axis wins, then x, so a normal leaning equally along x and y is projected
        // onto (x, z).
        Vector2 planar =
            ay >= ax && ay >= az ? Vector2(p.x, p.z) : (ax >= az ? Vector2(p.z, p.y) : Vector2(p.x, p.y));
        // Maps coordinates from -1..1 to 0..1, so 0 lands on 0.5; larger shapes run past that
        // range.
        uvs.emplace_back(planar.x * 0.5f + 0.5f, planar.y * 0.5f + 0.5f);
    }
    Engine::Mesh mesh;
    mesh.name = std::move(name);
    mesh.SetVertices(_positions);
    mesh.SetNormals(_normals);
    mesh.SetUVs(0, std::move(uvs));
    mesh.SetTriangles(_indices, 0);
    return mesh;
}

}  // namespace Content
