/*
 * Tests the gem mesh that GemMeshes::Build makes for each of eight named cuts. The fixture builds
 * the mesh of the current case, and the parameterised tests check its surface, its size and
 * centre, its outline and facets, and that a second build is identical. GemCase holds what differs
 * between cuts: the aspect range, convexity and the form of the lowest part. A last test checks
 * that unknown names throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GemMeshes.h"
#include "tests/content/MeshChecks.h"

namespace {
using Content::GemMeshes;
using Engine::Vector3;

// Culet means that all lowest vertices share one x and z; Keel means they share x but spread along
// z.
enum class Bottom { Culet, Keel };

struct GemCase {
    const char* name;
    float minAspect;  ///< Girdle width over length (shorter over longer side of the box).
    float maxAspect;
    bool convex;
    Bottom bottom;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the cut's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const GemCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names, so the spaces go: "Round
// Brilliant" becomes "RoundBrilliant".
std::string CaseName(const testing::TestParamInfo<GemCase>& info) {
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
}

class GemMeshesTest : public testing::TestWithParam<GemCase> {
protected:
    // GoogleTest creates a new fixture object for each test, so every test gets its own build. The
    // parameter is already set when members are initialised.
    Engine::Mesh mesh = GemMeshes::Build(GetParam().name);
};

TEST_P(GemMeshesTest, IsAClosedOutwardFlatShadedSurface) {
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    EXPECT_GT(ContentTest::SignedVolume(mesh), 0.03);
    EXPECT_EQ(ContentTest::NormalFault(mesh, 0.5), "");
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size());
}

TEST_P(GemMeshesTest, SharesTheCommonScaleAndCentre) {
    const Vector3 size = mesh.bounds().Size();
    const float eps = 1e-4f;
    // The longer horizontal side has the common girdle size whichever axis it lies on; the shorter
    // one may only be smaller.
    EXPECT_NEAR(std::max(size.x, size.z), GemMeshes::kGirdleSize, eps);
    EXPECT_LE(std::min(size.x, size.z), GemMeshes::kGirdleSize + eps);
    EXPECT_NEAR(size.y, GemMeshes::kHeight, eps);
    EXPECT_NEAR(mesh.bounds().center.x, 0, eps);
    EXPECT_NEAR(mesh.bounds().center.y, 0, eps);
    EXPECT_NEAR(mesh.bounds().center.z, 0, eps);
}

TEST_P(GemMeshesTest, HasTheOutlineAndFacetsOfItsCut) {
    const GemCase& c = GetParam();
    EXPECT_GE(ContentTest::DistinctNormals(mesh, 1.0), 8);

    const Vector3 size = mesh.bounds().Size();
    // Shorter over longer keeps the ratio at most 1 whatever the orientation: sides of 0.7 and 1
    // give 0.7, inside the Oval's range of 0.6 to 0.8.
    const float aspect = std::min(size.x, size.z) / std::max(size.x, size.z);
    EXPECT_GE(aspect, c.minAspect);
    EXPECT_LE(aspect, c.maxAspect);

    // Convex cuts have every vertex behind every facet. The heart's cleft puts some in front of one, but
    // each half (x >= 0 and its mirror) is convex.
    const double outside = ContentTest::MaxOutside(ContentTest::TrianglePlanes(mesh), mesh.vertices());
    if (c.convex) {
        EXPECT_LT(outside, 1e-5);
    } else {
        // The lower limit proves that the cleft is really there; a heart built as a plain convex
        // shape would fail here.
        EXPECT_GT(outside, 0.01);
        Engine::Mesh half;
        std::vector<Vector3> halfPoints;
        std::vector<int> halfTriangles;
        const std::vector<int> all = mesh.triangles();
        for (std::size_t i = 0; i < all.size(); i += 3) {
            bool right = true;
            for (std::size_t k = 0; k < 3; ++k) {
                // A triangle counts only if all three corners have x >= 0, so one that crosses the
                // middle plane is left out.
                right = right && mesh.vertices()[static_cast<std::size_t>(all[i + k])].x >= 0;
            }
            for (std::size_t k = 0; right && k < 3; ++k) {
                // The index is taken before the point is added, so it equals the position the
                // point is about to get. Corners are not shared between triangles.
                halfTriangles.push_back(static_cast<int>(halfPoints.size()));
                halfPoints.push_back(mesh.vertices()[static_cast<std::size_t>(all[i + k])]);
            }
        }
        half.SetVertices(halfPoints);
        half.SetTriangles(halfTriangles, 0);
        // The hull computer decides on coordinates rounded to its own grid: a point may stand a few 1e-5
        // in front of a facet's plane (4.3e-5 on the heart).
        EXPECT_LT(ContentTest::MaxOutside(ContentTest::TrianglePlanes(half), halfPoints), 1e-4);
    }

    // A flat table on top covering a good part of the girdle box.
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    const float top = mesh.bounds().Max().y;
    double tableArea = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3& a = v[static_cast<std::size_t>(t[i])];
        const Vector3& b = v[static_cast<std::size_t>(t[i + 1])];
        const Vector3& d = v[static_cast<std::size_t>(t[i + 2])];
        // All three corners must lie at the very top, so sloping facets that only touch the
        // table's edge add nothing.
        if (a.y == top && b.y == top && d.y == top) {
            // For a level triangle the cross product points straight up or down, and half its y is
            // the signed area. Corners (0, 0), (0, 1) and (1, 0) in x and z give +0.5; a triangle
            // facing down would subtract.
            tableArea += 0.5 * Vector3::Cross(b - a, d - a).y;
        }
    }
    EXPECT_GT(tableArea, 0.15 * size.x * size.z);

    // The pavilion ends in one culet point or in a keel line along the length.
    const float bottom = mesh.bounds().Min().y;
    // The box starts inside out so that the first matching vertex sets both ends. If none matched,
    // lo.x and hi.x would differ and the test would fail. The y values are not used.
    Vector3 lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
    for (const Vector3& p : v) {
        if (p.y == bottom) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    }
    if (c.bottom == Bottom::Culet) {
        EXPECT_EQ(lo.x, hi.x);
        EXPECT_EQ(lo.z, hi.z);
    } else {
        EXPECT_EQ(lo.x, hi.x);
        // A keel must have real length; without this check a single point would pass as a keel.
        EXPECT_GT(hi.z - lo.z, 0.1f);
    }
}

TEST_P(GemMeshesTest, BuildsTheSameMeshEveryTime) {
    const Engine::Mesh again = GemMeshes::Build(GetParam().name);
    // Equal counts are asserted first, because the loop uses one mesh's count to index both.
    ASSERT_EQ(again.vertexCount(), mesh.vertexCount());
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_TRUE(again.vertices()[k].ExactlyEquals(mesh.vertices()[k])) << i;
        ASSERT_TRUE(again.normals()[k].ExactlyEquals(mesh.normals()[k])) << i;
    }
    EXPECT_EQ(again.triangles(), mesh.triangles());
}

INSTANTIATE_TEST_SUITE_P(Shapes, GemMeshesTest,
                         testing::Values(GemCase{"Round Brilliant", 0.99f, 1.0f, true, Bottom::Culet},
                                         GemCase{"Princess", 0.99f, 1.0f, true, Bottom::Culet},
                                         GemCase{"Oval", 0.6f, 0.8f, true, Bottom::Culet},
                                         GemCase{"Trillion", 0.8f, 0.95f, true, Bottom::Culet},
                                         GemCase{"Emerald Cut", 0.6f, 0.8f, true, Bottom::Keel},
                                         GemCase{"Pear", 0.5f, 0.75f, true, Bottom::Culet},
                                         GemCase{"Marquise", 0.4f, 0.6f, true, Bottom::Culet},
                                         GemCase{"Heart", 0.9f, 1.0f, false, Bottom::Culet}),
                         CaseName);

// An unknown or empty name must throw rather than yield an empty or default mesh.
TEST(GemMeshes, RejectsAnUnknownShape) {
    EXPECT_THROW(GemMeshes::Build("Cushion"), std::invalid_argument);
    EXPECT_THROW(GemMeshes::Build(""), std::invalid_argument);
}

}  // namespace
