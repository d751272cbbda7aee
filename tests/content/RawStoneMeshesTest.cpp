/*
 * Builds each raw stone and checks its geometry with the ContentTest helpers: closed, convex,
 * faceted within limits, large enough for every gem, small enough for the screen and reproducible.
 * The fixture is parameterised by stone name, and the gem check relies on the convexity that the
 * first test establishes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "content/GemMeshes.h"
#include "content/RawStoneMeshes.h"
#include "tests/content/MeshChecks.h"

namespace {
using Content::RawStoneMeshes;

const char* const kGems[] = {"Round Brilliant", "Princess", "Oval",     "Trillion",
                             "Emerald Cut",     "Pear",     "Marquise", "Heart"};

class RawStoneMeshesTest : public testing::TestWithParam<const char*> {
protected:
    // Built anew for each test, because the framework creates one fixture object per test and
    // parameter.
    Engine::Mesh mesh = RawStoneMeshes::Build(GetParam());
};

TEST_P(RawStoneMeshesTest, IsAClosedOutwardConvexSurface) {
    EXPECT_EQ(ContentTest::ManifoldFault(mesh), "");
    EXPECT_GT(ContentTest::SignedVolume(mesh), 0.5);
    EXPECT_EQ(ContentTest::NormalFault(mesh, 0.5), "");
    // Each vertex lies on the planes of its own triangles, so the maximum of a convex stone is
    // about 0, not negative; 1e-5 absorbs the rounding.
    EXPECT_LT(ContentTest::MaxOutside(ContentTest::TrianglePlanes(mesh), mesh.vertices()), 1e-5);
    // Every facet is one stroke of the knife: enough to shape a gem, few enough for one sitting.
    const int facets = ContentTest::DistinctNormals(mesh, 0.5);
    EXPECT_GE(facets, 12);
    EXPECT_LE(facets, 24);
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size());
}

TEST_P(RawStoneMeshesTest, HoldsEveryGemWithTheMargin) {
    // The stone is convex (above), so lying behind every facet plane means lying inside.
    const auto planes = ContentTest::TrianglePlanes(mesh);
    for (const char* gem : kGems) {
        // Distances inside are negative, so the gem vertex nearest to any facet plane must still
        // be at least kMargin behind it.
        EXPECT_LE(ContentTest::MaxOutside(planes, Content::GemMeshes::Build(gem).vertices()),
                  -RawStoneMeshes::kMargin)
            << gem;
    }
}

TEST_P(RawStoneMeshesTest, FitsBesideTheKnifeOnAPhoneScreen) {
    const Engine::Vector3 size = mesh.bounds().Size();
    EXPECT_LE(std::max({size.x, size.y, size.z}), 1.75f);
}

TEST_P(RawStoneMeshesTest, BuildsTheSameMeshEveryTime) {
    const Engine::Mesh again = RawStoneMeshes::Build(GetParam());
    // Must stop the test on a mismatch, since the loop indexes both vertex lists with one count.
    ASSERT_EQ(again.vertexCount(), mesh.vertexCount());
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        ASSERT_TRUE(again.vertices()[static_cast<std::size_t>(i)].ExactlyEquals(
            mesh.vertices()[static_cast<std::size_t>(i)]))
            << i;
    }
    EXPECT_EQ(again.triangles(), mesh.triangles());
}

// Five stones times four parameterised tests make 20 runs.
INSTANTIATE_TEST_SUITE_P(Stones, RawStoneMeshesTest,
                         testing::Values("Pebble", "Shard", "Nugget", "Prism", "Geode"));

// A plain test under another suite name, as it needs no stone built by the fixture and the
// framework forbids mixing TEST and TEST_P in one suite.
TEST(RawStoneMeshes, RejectsAnUnknownStone) {
    EXPECT_THROW(RawStoneMeshes::Build("Boulder"), std::invalid_argument);
}

}  // namespace
