#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_slicer/Cutter.h"
#include "mesh_slicer/GeneratedMesh.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"

namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;
using MeshSlicer::Cutter;
using MeshSlicer::GeneratedMesh;
using Points = std::vector<Vector3>;

class CutterFillTest : public testing::Test {
protected:
    SliceTest::CutterStateReset _reset;
};

// --- Outline walk ------------------------------------------------------------------------------------

const Vector3 kP0{0, 0, 0};
const Vector3 kP1{1, 0, 0};
const Vector3 kP2{1, 0, 1};
const Vector3 kP3{0, 0, 1};
// Within 1e-5 of kP1 but not equal to it.
const Vector3 kP1Near{1 + 4e-6f, 0, 0};

struct WalkCase {
    const char* name;
    Points added;
    Points start;  ///< The outline (and used points) the walk starts from.
    Points outline;
    Points used;
};

class CutterWalk : public CutterFillTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(CutterWalk, FollowsSegmentsFromTheLastPoint) {
    Points used = GetParam().start;
    Points outline = GetParam().start;
    Cutter::EvaluatePairs(GetParam().added, used, outline);
    EXPECT_EQ(outline, GetParam().outline);
    // Membership is exact, so compare bit for bit.
    ASSERT_EQ(used.size(), GetParam().used.size());
    for (std::size_t i = 0; i < used.size(); ++i) {
        EXPECT_TRUE(used[i].ExactlyEquals(GetParam().used[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Segments, CutterWalk,
    testing::Values(
        // One pass takes (p1, p2), the next (p2, p3); (p3, p0) then finds p0 used and closes nothing.
        WalkCase{"ShuffledSegments",
                 {kP0, kP1, kP2, kP3, kP1, kP2, kP3, kP0},
                 {kP0, kP1},
                 {kP0, kP1, kP2, kP3},
                 {kP0, kP1, kP2, kP3}},
        // Segments stored end first are followed from their second entry.
        WalkCase{"ReversedSegments",
                 {kP0, kP1, kP2, kP1, kP3, kP2, kP0, kP3},
                 {kP0, kP1},
                 {kP0, kP1, kP2, kP3},
                 {kP0, kP1, kP2, kP3}},
        // Ends that merely coincide are joined, but the copy joined on is not marked used.
        WalkCase{"CoincidingEnds",
                 {kP0, kP1, kP1Near, kP2, kP2, kP3, kP3, kP0},
                 {kP0, kP1},
                 {kP0, kP1, kP2, kP3},
                 {kP0, kP1, kP2, kP3}},
        // An unpaired last entry is no segment.
        WalkCase{
            "UnpairedLastEntry", {kP0, kP1, kP1, kP2, kP2}, {kP0, kP1}, {kP0, kP1, kP2}, {kP0, kP1, kP2}},
        // Nothing to walk from.
        WalkCase{"EmptyOutline", {kP0, kP1}, {}, {}, {}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// Number of cap triangles that FillCrop adds for an added-vertices list: one per outline point.
struct OutlineCase {
    const char* name;
    Points added;
    int capTriangles;
};

class CutterOutlines : public CutterFillTest, public testing::WithParamInterface<OutlineCase> {};

TEST_P(CutterOutlines, StartAnOutlineAtEveryUnusedEntry) {
    // Exactly as long as its contents, so a read past the end trips the address sanitizer.
    const Points added(GetParam().added.begin(), GetParam().added.end());
    GeneratedMesh left;
    Cutter::FillCrop(added, Plane(Vector3::Up, Vector3::Zero), left);
    EXPECT_EQ(static_cast<int>(left.vertices.size()), 3 * GetParam().capTriangles);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CutterOutlines,
    testing::Values(OutlineCase{"Empty", {}, 0},
                    // One square of four segments.
                    OutlineCase{"Square", {kP0, kP1, kP1, kP2, kP2, kP3, kP3, kP0}, 4},
                    // The copy joined on (entry 2) starts a second outline with entry 3: 4 + 2 points.
                    OutlineCase{"CoincidingCopyInTheMiddle", {kP0, kP1, kP1Near, kP2, kP2, kP3, kP3, kP0}, 6},
                    // The walk joins (kP2, kP1Near) through kP1Near and leaves it, last in the list, unused:
                    // a stray last entry has no partner and is skipped.
                    OutlineCase{"StrayLastEntry", {kP0, kP1, kP2, kP3, kP3, kP0, kP2, kP1Near}, 4},
                    // An odd count: the last entry has no partner either.
                    OutlineCase{"OddCount", {kP0, kP1, kP3}, 2}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

TEST_F(CutterFillTest, FillCutCapsBothPiecesFillCropTheLeftOnly) {
    const Points square = {kP0, kP1, kP1, kP2, kP2, kP3, kP3, kP0};
    const Plane plane(Vector3::Up, Vector3::Zero);
    GeneratedMesh left;
    GeneratedMesh right;
    Cutter::FillCut(square, plane, left, right);
    EXPECT_EQ(left.vertices.size(), 12u);
    EXPECT_EQ(right.vertices.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_TRUE(left.normals[i].ExactlyEquals(Vector3::Down));
        EXPECT_TRUE(right.normals[i].ExactlyEquals(Vector3::Up));
    }

    GeneratedMesh cropped;
    Cutter::FillCrop(square, plane, cropped);
    EXPECT_EQ(cropped.vertices, left.vertices);
    EXPECT_EQ(cropped.normals, left.normals);
}

// --- Caps --------------------------------------------------------------------------------------------

// Some unit vector perpendicular to n.
Vector3 Perpendicular(const Vector3& n) {
    const Vector3 other = std::abs(n.y) < 0.9f ? Vector3::Up : Vector3::Right;
    return Vector3::Cross(n, other).Normalized();
}

class CutterCap : public CutterFillTest, public testing::WithParamInterface<Vector3> {};

TEST_P(CutterCap, FacesOutOfEachPieceAndProjectsTheTextureWithoutStretch) {
    // A 2 x 1 rectangle around (1, 2, 3) in the plane, outline in either direction of walk.
    const Vector3 n = GetParam().Normalized();
    const Vector3 u = Perpendicular(n);
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 centre(1, 2, 3);
    const Points outline = {centre - u - v * 0.5f, centre + u - v * 0.5f, centre + u + v * 0.5f,
                            centre - u + v * 0.5f};
    const Plane plane(n, centre);
    Cutter::originalMesh = std::make_shared<const Mesh>(Engine::MeshPrimitives::Box());  // One sub-mesh.

    GeneratedMesh left;
    GeneratedMesh right;
    Cutter::Fill(outline, plane, left, right);
    const Mesh leftMesh = left.GetGeneratedMesh();
    const Mesh rightMesh = right.GetGeneratedMesh();
    // Sub-mesh 1 (one past the source's last) stays empty; the caps are sub-mesh 2.
    ASSERT_EQ(leftMesh.subMeshCount(), 3);
    EXPECT_TRUE(leftMesh.GetTriangles(1).empty());
    const auto leftCap = SliceTest::TrianglesOf(leftMesh, 2);
    const auto rightCap = SliceTest::TrianglesOf(rightMesh, 2);
    ASSERT_EQ(leftCap.size(), 4u);
    ASSERT_EQ(rightCap.size(), 4u);

    for (std::size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(testing::Message() << "triangle " << t);
        const auto facing = [](const SliceTest::Triangle& tri) {
            return Vector3::Cross(tri[1].position - tri[0].position, tri[2].position - tri[0].position);
        };
        EXPECT_GT(Vector3::Dot(facing(leftCap[t]), -n), 0.0f);
        EXPECT_GT(Vector3::Dot(facing(rightCap[t]), n), 0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(leftCap[t][k].normal, -n);
            EXPECT_EQ(rightCap[t][k].normal, n);
            // The projection keeps distances from the centre, which maps to (0.5, 0.5).
            const Vector2 offset = leftCap[t][k].uv - Vector2(0.5f, 0.5f);
            EXPECT_NEAR(offset.Magnitude(), (leftCap[t][k].position - centre).Magnitude(), 1e-5f);
        }
        // Both caps carry the same coordinates: the right triangle is the left one reversed.
        EXPECT_EQ(rightCap[t][0].position, leftCap[t][2].position);
        EXPECT_EQ(rightCap[t][0].uv, leftCap[t][2].uv);
        EXPECT_EQ(rightCap[t][2].uv, leftCap[t][0].uv);
    }
}

INSTANTIATE_TEST_SUITE_P(Normals, CutterCap,
                         testing::Values(Vector3::Up, Vector3::Right, Vector3::Back,
                                         Vector3(0.95f, 0.1f, 0.2f), Vector3(-1, 2, 4)));

TEST_F(CutterFillTest, CapWithoutASourceMeshGoesToSubMeshOne) {
    // Outside a cut there is no source mesh; its sub-mesh count reads as 0.
    GeneratedMesh left;
    Cutter::FillOne({kP0, kP1, kP2}, Plane(Vector3::Up, Vector3::Zero), left);
    ASSERT_EQ(left.submeshIndices.size(), 2u);
    EXPECT_EQ(left.submeshIndices[1].size(), 9u);
}

// --- Worked examples on whole meshes -----------------------------------------------------------------

TEST_F(CutterFillTest, CubeCrossSectionIsOneOutlineOfEightPoints) {
    // The unit box cut at y = 0: the four side faces, two triangles each, are split. The outline runs
    // through the four vertical edges and the four face diagonals; each piece gets eight cap triangles
    // around the centre, in sub-mesh 2 (the box has one sub-mesh).
    const auto box = std::make_shared<const Mesh>(Engine::MeshPrimitives::Box());
    const auto cut = Cutter::CutMesh(box, Plane(Vector3::Up, Vector3::Zero));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->addedVertices.size(), 16u);

    for (const Mesh* piece : {&cut->left, &cut->right}) {
        ASSERT_EQ(piece->subMeshCount(), 3);
        EXPECT_TRUE(piece->GetTriangles(1).empty());
        EXPECT_EQ(piece->GetTriangles(2).size(), 24u);
        EXPECT_TRUE(SliceTest::IsClosedExactly(*piece));
        EXPECT_NEAR(std::abs(SliceTest::SignedVolume(*piece)), 0.5, 1e-6);
    }
    EXPECT_GT(SliceTest::SignedVolume(cut->left), 0.0);  // Outward winding kept.

    // Rim points and their texture coordinates: 0.5 plus the offset along world x and z for a cut
    // facing up; the centre sits at (0.5, 0.5).
    struct Rim {
        Vector3 position;
        Vector2 uv;
    };
    const Rim rims[] = {{{0.5f, 0, 0.5f}, {1, 1}},  {{0.5f, 0, 0}, {1, 0.5f}},   {{0.5f, 0, -0.5f}, {1, 0}},
                        {{0, 0, -0.5f}, {0.5f, 0}}, {{-0.5f, 0, -0.5f}, {0, 0}}, {{-0.5f, 0, 0}, {0, 0.5f}},
                        {{-0.5f, 0, 0.5f}, {0, 1}}, {{0, 0, 0.5f}, {0.5f, 1}}};
    const auto leftCap = SliceTest::TrianglesOf(cut->left, 2);
    const auto rightCap = SliceTest::TrianglesOf(cut->right, 2);
    for (const auto* cap : {&leftCap, &rightCap}) {
        int centres = 0;
        for (const SliceTest::Triangle& t : *cap) {
            for (const SliceTest::Corner& c : t) {
                if (c.position == Vector3::Zero) {
                    ++centres;
                    EXPECT_TRUE(c.uv.ExactlyEquals({0.5f, 0.5f}));
                    continue;
                }
                const auto rim = std::find_if(std::begin(rims), std::end(rims),
                                              [&](const Rim& r) { return r.position == c.position; });
                ASSERT_NE(rim, std::end(rims)) << c.position;
                EXPECT_EQ(c.uv, rim->uv) << c.position;
            }
        }
        EXPECT_EQ(centres, 8);
    }
}

TEST_F(CutterFillTest, SeparateLoopsGetSeparateFans) {
    // Two unit boxes side by side in one mesh, cut through both: two outlines, each capped around its
    // own centre.
    const Mesh box = Engine::MeshPrimitives::Box();
    const auto pair = std::make_shared<const Mesh>(
        SliceTest::Merge({SliceTest::Moved(box, {-2, 0, 0}), SliceTest::Moved(box, {2, 0, 0})}));
    const auto cut = Cutter::CutMesh(pair, Plane(Vector3::Up, Vector3(0, 0.25f, 0)));
    ASSERT_TRUE(cut);

    for (const Mesh* piece : {&cut->left, &cut->right}) {
        const auto cap = SliceTest::TrianglesOf(*piece, 2);
        ASSERT_EQ(cap.size(), 16u);
        int atLeft = 0;
        int atRight = 0;
        for (const SliceTest::Triangle& t : cap) {
            for (const SliceTest::Corner& c : t) {
                if (c.uv.ExactlyEquals({0.5f, 0.5f})) {
                    atLeft += c.position == Vector3(-2, 0.25f, 0);
                    atRight += c.position == Vector3(2, 0.25f, 0);
                }
            }
        }
        EXPECT_EQ(atLeft, 8);
        EXPECT_EQ(atRight, 8);
        EXPECT_TRUE(SliceTest::IsClosedExactly(*piece));
    }
}

}  // namespace
