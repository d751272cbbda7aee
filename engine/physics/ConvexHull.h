#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

// The convex hull of a point set, with a bounded number of faces (coplanar triangles count as one face).
class ConvexHull {
public:
    static constexpr int kMaxFaces = 255;

    ConvexHull() = default;

    // The hull of the points, with at most maxFaces faces. Many points (over about 2 * maxFaces) are first
    // thinned on a grid, keeping each cell's point farthest from the centre. Then, while the hull has too
    // many faces, the hull vertices whose removal loses the least volume are dropped (a batch per round,
    // never two neighbours) and the hull is computed again. The vertices kept are input points; no
    // points give an empty hull.
    static ConvexHull Compute(std::span<const Vector3> points, int maxFaces = kMaxFaces);

    // The exact hull's faces as triangles (a fan over each face polygon) indexing `points`, wound outward
    // (Cross(b - a, c - a) points away from the inside). Points inside the hull, on its faces or on its
    // edges are no corners of it. Empty when the points span no volume.
    static std::vector<std::array<int, 3>> Triangles(std::span<const Vector3> points);

    const std::vector<Vector3>& vertices() const { return _vertices; }
    int faceCount() const { return _faceCount; }
    bool empty() const { return _vertices.empty(); }

private:
    std::vector<Vector3> _vertices;
    int _faceCount = 0;
};

}  // namespace Engine
