/*
 * Checks that the triangles ConvexHull::Triangles returns form a closed, outward-facing surface
 * around the input points. The helpers judge a triangle list without knowing how it was built:
 * ManifoldFault looks only at the indices, MaxOutside and SignedVolume at the geometry. The
 * parameterised test runs all three on several clouds, and two more tests cover which points are
 * kept and which inputs give no triangles.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/ConvexHull.h"

namespace {
using Engine::ConvexHull;
using Engine::Vector3;
using Triangles = std::vector<std::array<int, 3>>;

// Double precision copy of a point. Near (100, 100, 100) the triple products reach about a
// million, where float steps are 0.0625 wide, far too coarse for the 1e-6 tolerances used here.
struct D3 {
    double x, y, z;
};
D3 At(const std::vector<Vector3>& points, int i) {
    const Vector3& p = points[static_cast<std::size_t>(i)];
    return {p.x, p.y, p.z};
}
D3 Sub(const D3& a, const D3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Right-handed: x cross y gives (0, 0, 1). A triangle that runs counter-clockwise when seen from
// outside therefore has an outward normal.
D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Empty when every directed edge appears once and its reverse once (a closed, consistently wound
// surface) and no triangle repeats a point; otherwise the first fault.
std::string ManifoldFault(const Triangles& triangles) {
    if (triangles.empty()) {
        return "no triangles";
    }
    // Counts how often an edge is walked from one point to the other. Neighbours with the same
    // winding walk their shared edge in opposite directions, so a sound tetrahedron gives 12
    // entries with count 1; flipping one triangle makes counts of 2 and leaves reverses missing.
    std::map<std::pair<int, int>, int> directed;
    for (const auto& t : triangles) {
        for (std::size_t k = 0; k < 3; ++k) {
            // The modulo closes the triangle: k = 2 pairs the last corner with the first. The
            // three pairs cover every combination of corners, so a repeated point is always
            // noticed.
            const int a = t[k], b = t[(k + 1) % 3];
            if (a == b) {
                return "degenerate edge at point " + std::to_string(a);
            }
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        // The test for end() must come before reverse->second is read.
        if (count != 1 || reverse == directed.end() || reverse->second != 1) {
            return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " not paired";
        }
    }
    return "";
}

// Largest distance of a point outside the plane of any triangle (negative when all lie inside).
double MaxOutside(const std::vector<Vector3>& points, const Triangles& triangles) {
    // Returned unchanged for an empty list, which would pass any upper limit; ManifoldFault is
    // what catches that case.
    double worst = -1e300;
    for (const auto& t : triangles) {
        const D3 a = At(points, t[0]);
        D3 n = Cross(Sub(At(points, t[1]), a), Sub(At(points, t[2]), a));
        const double length = std::sqrt(Dot(n, n));
        n = {n.x / length, n.y / length, n.z / length};
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            // With a unit normal this is the signed distance from the plane. The corner a itself
            // gives 0, so a good hull yields 0 or slight rounding noise.
            worst = std::max(worst, Dot(n, Sub(At(points, i), a)));
        }
    }
    return worst;
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle. On a closed
// surface the parts outside cancel, so the origin may lie anywhere, and inward winding makes the
// sum negative. For the unit tetrahedron the three faces through the origin add 0 and the slanted
// one adds 1/6.
double SignedVolume(const std::vector<Vector3>& points, const Triangles& triangles) {
    double volume = 0;
    for (const auto& t : triangles) {
        volume += Dot(At(points, t[0]), Cross(At(points, t[1]), At(points, t[2]))) / 6;
    }
    return volume;
}

// A fixed pseudo-random cloud in the cube [-1, 1]^3.
std::vector<Vector3> Cloud(int count) {
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly. The range 0 to 16777215 maps to
        // -1 up to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        // Separate declarators are evaluated from left to right. Calling next() three times as
        // function arguments would leave the order, and so the cloud, to the compiler.
        const float x = next(), y = next(), z = next();
        points.emplace_back(x, y, z);
    }
    return points;
}

std::vector<Vector3> CubeWithInsidesAndFaceCentres() {
    std::vector<Vector3> points = {{0.1f, 0.2f, -0.3f}, {0, 1, 0}};  // inside, then on a face
    for (int c = 0; c < 8; ++c) {
        // The bits of c choose the signs: c = 5 gives (1, -1, 1).
        points.emplace_back((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        // Takes x from the corner just added. Only x = 0.5 and x = -0.5 occur, so these eight
        // points are two positions repeated four times, which also tests duplicates.
        points.emplace_back(0.5f * points.back().x, 0.25f, -0.5f);  // inside
    }
    points.emplace_back(-1, 0, 0);  // on a face
    points.emplace_back(1, 1, 0);   // on an edge
    return points;
}

struct HullCase {
    const char* name;
    std::vector<Vector3> points;
    double volume;  ///< Of the hull, when known; 0 otherwise.
};

class HullTrianglesTest : public testing::TestWithParam<HullCase> {};

TEST_P(HullTrianglesTest, EncloseEveryPointInAClosedOutwardSurface) {
    const HullCase& c = GetParam();
    const Triangles triangles = ConvexHull::Triangles(c.points);
    EXPECT_EQ(ManifoldFault(triangles), "");
    EXPECT_LE(MaxOutside(c.points, triangles), 1e-6);
    const double volume = SignedVolume(c.points, triangles);
    // Also rejects a surface that is closed but wound inwards, which ManifoldFault cannot tell
    // apart.
    EXPECT_GT(volume, 0);
    if (c.volume > 0) {
        EXPECT_NEAR(volume, c.volume, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, HullTrianglesTest,
    testing::Values(HullCase{"Tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1.0 / 6},
                    HullCase{"CubeWithInsidesAndFaceCentres", CubeWithInsidesAndFaceCentres(), 8},
                    HullCase{"RandomCloud", Cloud(300), 0},
                    HullCase{"FarFromTheOrigin",
                             {{100, 100, 100}, {101, 100, 100}, {100, 101, 100}, {100, 100, 101}},
                             1.0 / 6}),
    [](const testing::TestParamInfo<HullCase>& info) { return std::string(info.param.name); });

TEST(HullTriangles, KeepEveryCornerOfACubeAndDropInnerFaceAndEdgePoints) {
    const std::vector<Vector3> points = CubeWithInsidesAndFaceCentres();
    std::vector<bool> used(points.size(), false);
    for (const auto& t : ConvexHull::Triangles(points)) {
        for (int i : t) {
            used[static_cast<std::size_t>(i)] = true;
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        // Exact comparison works because the corners are built from the literals 1 and -1.
        const bool corner = std::abs(p.x) == 1 && std::abs(p.y) == 1 && std::abs(p.z) == 1;
        // Checked in both directions: a corner that no triangle uses fails just like an inner,
        // face or edge point that one does.
        EXPECT_EQ(used[i], corner) << p;
    }
}

TEST(HullTriangles, AreEmptyForPointsWithoutVolume) {
    // In order: no points, too few, all coincident, all on a line, and a square with its centre,
    // all in one plane.
    const std::vector<std::vector<Vector3>> flat = {
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}},
    };
    for (const auto& points : flat) {
        EXPECT_TRUE(ConvexHull::Triangles(points).empty()) << points.size();
    }
}

}  // namespace
