#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_slicer/Cutter.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"

namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;
using MeshSlicer::Cutter;
using SliceTest::Corner;
using SliceTest::Triangle;

std::shared_ptr<const Mesh> Shared(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

void ExpectCorner(const Corner& actual, const Corner& expected, const char* what) {
    EXPECT_EQ(actual.position, expected.position) << what;
    EXPECT_EQ(actual.normal, expected.normal) << what;
    EXPECT_EQ(actual.uv, expected.uv) << what;
}

void ExpectTriangles(const std::vector<Triangle>& actual, const std::vector<Triangle>& expected,
                     const char* piece) {
    ASSERT_EQ(actual.size(), expected.size()) << piece;
    for (std::size_t t = 0; t < expected.size(); ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << piece << " triangle " << t << " corner " << k);
            ExpectCorner(actual[t][k], expected[t][k], piece);
        }
    }
}

class CutterSplitTest : public testing::Test {
    SliceTest::CutterStateReset _reset;
};

// --- Whole triangles ---------------------------------------------------------------------------------

struct WholeCase {
    const char* name;
    float y;  ///< Height of all three corners; the plane is y = 0 with its normal up (left is above).
    int left;
    int right;
};

class CutterWholeTriangle : public CutterSplitTest, public testing::WithParamInterface<WholeCase> {};

TEST_P(CutterWholeTriangle, GoesUnchangedToItsSide) {
    const float y = GetParam().y;
    const Triangle source = {Corner{{0, y, 0}, {0, 1, 0}, {0, 0}}, Corner{{0, y, 1}, {0, 1, 0}, {0, 1}},
                             Corner{{1, y, 0}, {0, 1, 0}, {1, 0}}};
    const auto mesh = Shared(SliceTest::MeshOf({source}));
    const Plane plane(Vector3::Up, Vector3::Zero);

    const auto cut = Cutter::CutMesh(mesh, plane);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->addedVertices.empty());
    const auto left = SliceTest::TrianglesOf(cut->left, 0);
    const auto right = SliceTest::TrianglesOf(cut->right, 0);
    ASSERT_EQ(static_cast<int>(left.size()), GetParam().left);
    ASSERT_EQ(static_cast<int>(right.size()), GetParam().right);
    ExpectTriangles(GetParam().left ? left : right, {source}, "whole");
    // Nothing was split, so nothing is capped; an empty piece is an empty mesh without sub-meshes.
    EXPECT_EQ(cut->left.subMeshCount(), GetParam().left);
    EXPECT_EQ(cut->right.subMeshCount(), GetParam().right);

    const auto crop = Cutter::CropMesh(mesh, plane);
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->left.triangleCount(), GetParam().left);
    EXPECT_EQ(crop->right.vertexCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, CutterWholeTriangle,
                         testing::Values(WholeCase{"Above", 0.5f, 1, 0}, WholeCase{"Below", -0.5f, 0, 1},
                                         // On the plane counts as right; a crop drops it.
                                         WholeCase{"OnThePlane", 0.0f, 0, 1}),
                         [](const testing::TestParamInfo<WholeCase>& info) { return info.param.name; });

// --- Split triangles ---------------------------------------------------------------------------------

// Triangle A (0, 2, 0), B (2, 0, 0), C (-2, 0, 0) facing -z, cut at y = 1: the crossings sit half way
// along A-B at (1, 1, 0) and along A-C at (-1, 1, 0). B's normal leans towards +x so the interpolated
// normal shows it is not normalised again: half way from (0, 0, -1) to (0.6, 0, -0.8) is (0.3, 0, -0.9).
const Corner kA{{0, 2, 0}, {0, 0, -1}, {0, 1}};
const Corner kB{{2, 0, 0}, {0.6f, 0, -0.8f}, {1, 0}};
const Corner kC{{-2, 0, 0}, {0, 0, -1}, {0, 0}};
const Corner kI0{{1, 1, 0}, {0.3f, 0, -0.9f}, {0.5f, 0.5f}};
const Corner kI1{{-1, 1, 0}, {0, 0, -1}, {0, 0.5f}};

// The lone corner's side gets T1 = (lone, I0, I1). The other side gets T3/T4 (or T1/T2): the one from
// its first corner through I0 and I1 is wound against the source and its normals, so it is flipped, and
// (B, C, I1) keeps the source winding.
const std::vector<Triangle> kLoneSide = {{kA, kI0, kI1}};
const std::vector<Triangle> kPairSide = {{kI1, kI0, kB}, {kB, kC, kI1}};

struct SplitCase {
    const char* name;
    Vector3 normal;  ///< Of the plane through (0, 1, 0).
    std::vector<Triangle> left;
    std::vector<Triangle> right;
};

class CutterSplitTriangle : public CutterSplitTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(CutterSplitTriangle, GivesOneTriangleToTheLoneCornerAndTwoToThePair) {
    const auto mesh = Shared(SliceTest::MeshOf({{kA, kB, kC}}));
    const Plane plane(GetParam().normal, Vector3(0, 1, 0));

    const auto cut = Cutter::CutMesh(mesh, plane, false);
    ASSERT_TRUE(cut);
    ExpectTriangles(SliceTest::TrianglesOf(cut->left, 0), GetParam().left, "left");
    ExpectTriangles(SliceTest::TrianglesOf(cut->right, 0), GetParam().right, "right");
    ASSERT_EQ(cut->addedVertices.size(), 2u);
    EXPECT_EQ(cut->addedVertices[0], kI0.position);
    EXPECT_EQ(cut->addedVertices[1], kI1.position);

    // A crop produces the same left piece and the same outline segment.
    const auto crop = Cutter::CropMesh(mesh, plane, false);
    ASSERT_TRUE(crop);
    ExpectTriangles(SliceTest::TrianglesOf(crop->left, 0), GetParam().left, "crop");
    EXPECT_EQ(crop->addedVertices, cut->addedVertices);
}

INSTANTIATE_TEST_SUITE_P(Corners, CutterSplitTriangle,
                         testing::Values(SplitCase{"LoneLeftCorner", Vector3::Up, kLoneSide, kPairSide},
                                         SplitCase{"LoneRightCorner", Vector3::Down, kPairSide, kLoneSide}),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST_F(CutterSplitTest, CornerOnThePlaneGivesAZeroAreaSliverAndTheWholeShape) {
    // A and B above y = 0, C exactly on it (so on the right). Both crossings fall on C: T1 (A, C, C) has
    // no area, T2 is the source triangle, and T3/T4 start at C itself and are dropped.
    const Corner a{{-1, 1, 0}, {0, 0, -1}, {0, 1}};
    const Corner b{{1, 1, 0}, {0, 0, -1}, {1, 1}};
    const Corner c{{0, 0, 0}, {0, 0, -1}, {0.5f, 0}};
    const auto cut =
        Cutter::CutMesh(Shared(SliceTest::MeshOf({{a, b, c}})), Plane(Vector3::Up, Vector3::Zero), false);
    ASSERT_TRUE(cut);

    const auto left = SliceTest::TrianglesOf(cut->left, 0);
    ASSERT_EQ(left.size(), 2u);
    const Vector3 sliver =
        Vector3::Cross(left[0][1].position - left[0][0].position, left[0][2].position - left[0][0].position);
    EXPECT_EQ(sliver, Vector3::Zero);
    ExpectTriangles({left[1]}, {{a, b, c}}, "whole shape");
    EXPECT_EQ(cut->right.triangleCount(), 0);
    ASSERT_EQ(cut->addedVertices.size(), 2u);
    EXPECT_EQ(cut->addedVertices[0], c.position);
    EXPECT_EQ(cut->addedVertices[1], c.position);
}

TEST_F(CutterSplitTest, TinyCrossingEdgeYieldsItsLeftCorner) {
    // A-B is 8e-6 long, below the 1e-5 that normalises to zero: the crossing is A itself, bit for bit.
    const Corner a{{0, 4e-6f, 0}, {0, 0, -1}, {0, 0}};
    const Corner b{{0, -4e-6f, 0}, {0, 0, -1}, {0, 1}};
    const Corner c{{1, -1, 0}, {0, 0, -1}, {1, 1}};
    const auto cut =
        Cutter::CutMesh(Shared(SliceTest::MeshOf({{a, b, c}})), Plane(Vector3::Up, Vector3::Zero), false);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->addedVertices.size(), 2u);
    EXPECT_TRUE(cut->addedVertices[0].ExactlyEquals(a.position));
}

TEST_F(CutterSplitTest, ZeroNormalPutsEverythingOnTheRight) {
    // A direction too short to normalise leaves the plane without a normal: no corner is on the left.
    const auto box = Shared(Engine::MeshPrimitives::Box());
    const auto cut = Cutter::CutMesh(box, Plane(Vector3(0, 1e-6f, 0), Vector3::Zero));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->left.vertexCount(), 0);
    EXPECT_EQ(cut->left.subMeshCount(), 0);
    // Rebuilt with three vertices per triangle.
    EXPECT_EQ(cut->right.triangleCount(), 12);
    EXPECT_EQ(cut->right.vertexCount(), 36);
}

TEST_F(CutterSplitTest, BoxOutlineHasEveryCrossingTwiceBitForBit) {
    // Without filling the pieces stay open; each crossed edge is shared by two triangles, which both
    // compute its crossing from the same two corners, left first.
    const auto box = Shared(Engine::MeshPrimitives::Box());
    const auto cut = Cutter::CutMesh(box, Plane(Vector3(1, 2, 4), Vector3::Zero), false);
    ASSERT_TRUE(cut);
    ASSERT_FALSE(cut->addedVertices.empty());
    EXPECT_EQ(cut->addedVertices.size() % 2, 0u);
    for (const Vector3& p : cut->addedVertices) {
        const auto same = std::count_if(cut->addedVertices.begin(), cut->addedVertices.end(),
                                        [&](const Vector3& q) { return q.ExactlyEquals(p); });
        EXPECT_EQ(same, 2) << p;
    }
    EXPECT_EQ(cut->left.subMeshCount(), 1);
    EXPECT_FALSE(SliceTest::IsClosedExactly(cut->left));
    EXPECT_FALSE(SliceTest::IsClosedExactly(cut->right));
}

TEST_F(CutterSplitTest, SubMeshesKeepTheirNumbers) {
    // A triangle of sub-mesh 1 stays in sub-mesh 1 of its piece, whole or split.
    Mesh mesh = SliceTest::MeshOf({{kA, kB, kC}});
    mesh.SetTriangles(mesh.GetTriangles(0), 1);
    mesh.SetTriangles({}, 0);
    const auto cut = Cutter::CutMesh(Shared(std::move(mesh)), Plane(Vector3::Up, Vector3(0, 1, 0)), false);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->left.subMeshCount(), 2);
    EXPECT_TRUE(cut->left.GetTriangles(0).empty());
    EXPECT_EQ(cut->left.GetTriangles(1).size(), 3u);
    EXPECT_EQ(cut->right.GetTriangles(1).size(), 6u);
}

}  // namespace
