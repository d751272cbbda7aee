#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_slicer/Cutter.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"
#include "tests/support/shapes/AnalyticShapes.h"

namespace MeshSlicer {
namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

// Caps go to sub-mesh c + 1 of a one-sub-mesh source.
constexpr int kCap = 2;

struct Placement {
    const char* name;
    Vector3 offset;
};

class CutterRegionTest : public ::testing::TestWithParam<std::tuple<std::string, Placement>> {};

// Concave sections, holes and several outlines, near the origin and far from it: the pieces have the
// closed-form volumes, are closed, and every cap triangle lies inside the section.
TEST_P(CutterRegionTest, PiecesHaveTheirVolumesAndCapsStayInsideTheSection) {
    const auto& [name, placement] = GetParam();
    for (const AnalyticShapes::Case& c : AnalyticShapes::Cases(placement.offset)) {
        if (c.name != name) {
            continue;
        }
        const auto pieces = Cutter::CutMesh(std::make_shared<const Mesh>(c.mesh), c.blade);
        ASSERT_TRUE(pieces.has_value());
        EXPECT_EQ(pieces->openOutlines, 0);
        EXPECT_NEAR(AnalyticShapes::Volume(pieces->left, c.About()), c.left, 1e-6 * (c.left + c.right));
        EXPECT_NEAR(AnalyticShapes::Volume(pieces->right, c.About()), c.right, 1e-6 * (c.left + c.right));
        // Both triangles that share a crossed edge make the same crossing point, bit for bit.
        EXPECT_TRUE(SliceTest::IsClosedExactly(pieces->left));
        EXPECT_TRUE(SliceTest::IsClosedExactly(pieces->right));
        for (const Mesh* piece : {&pieces->left, &pieces->right}) {
            ASSERT_GT(piece->subMeshCount(), kCap);
            ASSERT_FALSE(piece->GetTriangles(kCap).empty());
            EXPECT_EQ(c.CapOutsideSection(*piece, kCap), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CutterRegionTest,
                         ::testing::Combine(::testing::Values("TorusRing", "TorusAcross", "LPrism",
                                                              "BoxWithHole", "HollowSphere", "UShape"),
                                            ::testing::Values(Placement{"AtOrigin", Vector3::Zero},
                                                              Placement{"Far", Vector3(600, -640, 480)})),
                         [](const auto& info) {
                             return std::get<0>(info.param) + std::get<1>(info.param).name;
                         });

// A single convex outline keeps its fan round the outline's average point.
TEST(CutterRegionTest, SingleConvexOutlineKeepsTheFan) {
    const auto sphere = std::make_shared<const Mesh>(Engine::MeshPrimitives::Sphere(600));
    const Plane plane(Vector3(0.3f, 1.0f, -0.2f), Vector3(0.05f, 0.1f, 0.0f));
    const auto pieces = Cutter::CutMesh(sphere, plane);
    ASSERT_TRUE(pieces.has_value());
    GeneratedMesh left, right;
    Cutter::originalMesh = sphere;
    Cutter::FillCut(pieces->addedVertices, plane, left, right);
    std::vector<Vector3> used, outline;
    outline = {pieces->addedVertices[0], pieces->addedVertices[1]};
    used = outline;
    Cutter::EvaluatePairs(pieces->addedVertices, used, outline);
    GeneratedMesh fanLeft, fanRight;
    Cutter::Fill(outline, plane, fanLeft, fanRight);
    const Mesh expected = fanLeft.GetGeneratedMesh();
    const Mesh actual = left.GetGeneratedMesh();
    // The walk's stray copies may start further outlines of their own after it.
    ASSERT_EQ(actual.subMeshCount(), expected.subMeshCount());
    ASSERT_GE(actual.vertices().size(), expected.vertices().size());
    for (std::size_t v = 0; v < expected.vertices().size(); ++v) {
        ASSERT_TRUE(actual.vertices()[v].ExactlyEquals(expected.vertices()[v])) << "vertex " << v;
    }
}

// Where more than two segments meet at a point the outline walk can go astray: corners lying on the
// plane (a torus cut through a ring of its corners) and two boxes sharing a face, cut level and slanted.
// Each piece still has its volume: half the torus (the plane is one of its symmetries), or what the two
// boxes cut one by one give. Exactly closed where the shared face's copies of an edge end are one point;
// the torus's corners on the plane come out of the crossing rule in copies a rounding apart.
TEST(CutterRegionTest, AmbiguousJoinsStillGiveEachPieceItsVolume) {
    // Off every plane below, so the caps count.
    const Vector3 kAbout(0.37f, 0.61f, -0.29f);
    Mesh box = Engine::MeshPrimitives::Box();
    Mesh next = box;
    std::vector<Vector3> moved = next.vertices();
    for (Vector3& p : moved) {
        p.x += 1.0f;
    }
    next.SetVertices(moved);
    const auto cutLeft = [&](const Mesh& mesh, const Plane& plane) {
        const auto pieces = Cutter::CutMesh(std::make_shared<const Mesh>(mesh), plane);
        return AnalyticShapes::Volume(pieces->left, kAbout);
    };
    struct Case {
        const char* name;
        Mesh mesh;
        Plane plane;
        bool closed;
    };
    const std::vector<Case> cases{
        {"TorusThroughCorners", AnalyticShapes::Torus(1.0, 0.4, 64, 32, Vector3::Zero, 0.0),
         Plane(Vector3(0, 1, 0), Vector3::Zero), false},
        {"BoxesSharingAFaceLevel", AnalyticShapes::Merge({box, next}),
         Plane(Vector3(0, 1, 0), Vector3(0, 0.1f, 0)), false},
        {"BoxesSharingAFaceSlanted", AnalyticShapes::Merge({box, next}),
         Plane(Vector3(0.1f, 1, 0.2f), Vector3(0, 0.1f, 0)), true},
        {"BoxesSharingAFaceSlantedOtherWay", AnalyticShapes::Merge({box, next}),
         Plane(Vector3(0.3f, 1, -0.2f), Vector3(0.2f, 0.1f, 0)), true},
    };
    for (const Case& c : cases) {
        const double whole = AnalyticShapes::Volume(c.mesh, Vector3::Zero);
        const double left = c.name[0] == 'T' ? whole / 2 : cutLeft(box, c.plane) + cutLeft(next, c.plane);
        const auto pieces = Cutter::CutMesh(std::make_shared<const Mesh>(c.mesh), c.plane);
        ASSERT_TRUE(pieces.has_value());
        EXPECT_EQ(pieces->openOutlines, 0) << c.name;
        EXPECT_NEAR(AnalyticShapes::Volume(pieces->left, kAbout), left, 1e-6 * whole) << c.name;
        EXPECT_NEAR(AnalyticShapes::Volume(pieces->right, kAbout), whole - left, 1e-6 * whole) << c.name;
        if (c.closed) {
            EXPECT_TRUE(SliceTest::IsClosedExactly(pieces->left)) << c.name;
            EXPECT_TRUE(SliceTest::IsClosedExactly(pieces->right)) << c.name;
        }
    }
}

}  // namespace
}  // namespace MeshSlicer
