/*
 * Tests the triangles that ConvexHull::Triangles returns for a point list, given as index triples
 * into that same list. One parameterised test turns the triples into a mesh and checks closedness,
 * enclosure and volume for three clouds. Two plain tests check which input points are used and
 * that input without volume gives no triangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ConvexHull.h"
#include "tests/content/MeshChecks.h"

namespace {
using Content::ConvexHull;
using Engine::Vector3;

// Keeps all points as vertices, including ones no triangle refers to, because the indices count
// positions in the original list.
Engine::Mesh MeshOf(const std::vector<Vector3>& points, const std::vector<std::array<int, 3>>& triangles) {
    std::vector<int> indices;
    for (const auto& t : triangles) {
        indices.insert(indices.end(), t.begin(), t.end());
    }
    Engine::Mesh mesh;
    mesh.SetVertices(points);
    mesh.SetTriangles(indices, 0);
    return mesh;
}

// A fixed pseudo-random cloud in the cube [-1, 1]^3.
std::vector<Vector3> Cloud(int count) {
    // The constant seed gives the same cloud on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and is what the generator
        // relies on.
        state = state * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 0 to 16777215, which a float holds exactly. Dividing by 2^23 and
        // subtracting 1 maps that to [-1, 1): 8388608 becomes 0.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    };
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        // Separate declarators are evaluated left to right. Calling next() three times as function
        // arguments would leave the order, and so the cloud, up to the compiler.
        const float x = next(), y = next(), z = next();
        points.emplace_back(x, y, z);
    }
    return points;
}

std::vector<Vector3> CubeWithInsidesAndFaceCentres() {
    std::vector<Vector3> points = {{0.1f, 0.2f, -0.3f}, {0, 1, 0}};  // inside, then on a face
    for (int c = 0; c < 8; ++c) {
        // The three low bits of c choose the signs of x, y and z: c = 5 gives (1, -1, 1).
        points.emplace_back((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
        // Only the sign of the corner's x matters, so the eight inner points fall on two places,
        // (0.5, 0.25, -0.5) and (-0.5, 0.25, -0.5), which also feeds duplicates to the hull.
        points.emplace_back(0.5f * points.back().x, 0.25f, -0.5f);  // inside
    }
    points.emplace_back(-1, 0, 0);  // on a face
    return points;
}

struct HullCase {
    const char* name;
    std::vector<Vector3> points;
    double volume;  ///< Of the hull, when known; 0 otherwise.
};

class ConvexHullTest : public testing::TestWithParam<HullCase> {};

TEST_P(ConvexHullTest, EnclosesEveryPointInAClosedOutwardSurface) {
    const HullCase& c = GetParam();
    const Engine::Mesh hull = MeshOf(c.points, ConvexHull::Triangles(c.points));
    EXPECT_EQ(ContentTest::ManifoldFault(hull), "");
    EXPECT_LE(ContentTest::MaxOutside(ContentTest::TrianglePlanes(hull), c.points), 1e-6);
    const double volume = ContentTest::SignedVolume(hull);
    EXPECT_GT(volume, 0);
    // The random cloud has no known volume and passes 0, so only the sign of its volume is
    // checked.
    if (c.volume > 0) {
        EXPECT_NEAR(volume, c.volume, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, ConvexHullTest,
    testing::Values(HullCase{"Tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1.0 / 6},
                    HullCase{"CubeWithInsidesAndFaceCentres", CubeWithInsidesAndFaceCentres(), 8},
                    HullCase{"RandomCloud", Cloud(300), 0}),
    [](const testing::TestParamInfo<HullCase>& info) { return std::string(info.param.name); });

TEST(ConvexHull, KeepsEveryCornerOfACubeAndDropsInnerPoints) {
    const std::vector<Vector3> points = CubeWithInsidesAndFaceCentres();
    std::vector<bool> used(points.size(), false);
    for (const auto& t : ConvexHull::Triangles(points)) {
        for (int i : t) {
            used[static_cast<std::size_t>(i)] = true;
        }
    }
    // Points on a face, such as (0, 1, 0), are neither corner nor inner, so the hull may use them
    // or not.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        const bool corner = std::abs(p.x) == 1 && std::abs(p.y) == 1 && std::abs(p.z) == 1;
        const bool inner = std::abs(p.x) < 1 && std::abs(p.y) < 1 && std::abs(p.z) < 1;
        if (corner) {
            EXPECT_TRUE(used[i]) << p;
        }
        if (inner) {
            EXPECT_FALSE(used[i]) << p;
        }
    }
}

// The cases in order: no points, too few points, coincident points, points on one line, and points
// in the plane y = 0.
TEST(ConvexHull, IsEmptyForPointsWithoutVolume) {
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
