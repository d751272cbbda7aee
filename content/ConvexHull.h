#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Content {

// The convex hull of a point set as a closed triangle mesh, built incrementally in double precision.
// Triangles index the input points and wind outward (Cross(b - a, c - a) points away from the inside).
// Points within a small tolerance of the hull's surface are left out of it.
class ConvexHull {
public:
    // Empty when the points do not span a volume.
    static std::vector<std::array<int, 3>> Triangles(std::span<const Engine::Vector3> points);
};

}  // namespace Content
