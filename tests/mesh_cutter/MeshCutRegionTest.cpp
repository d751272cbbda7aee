#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/mesh_cutter/CutterTestSupport.h"
#include "tests/support/shapes/AnalyticShapes.h"

namespace MeshCutter {
namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

constexpr int kCap = 1;

struct Placement {
    const char* name;
    Vector3 offset;
};

class MeshCutRegionTest : public ::testing::TestWithParam<std::tuple<std::string, Placement>> {};

// Concave sections, holes and several outlines, near the origin and far from it: the pieces have the
// closed-form volumes, are closed, and every cap triangle lies inside the section.
TEST_P(MeshCutRegionTest, PiecesHaveTheirVolumesAndCapsStayInsideTheSection) {
    const auto& [name, placement] = GetParam();
    for (const AnalyticShapes::Case& c : AnalyticShapes::Cases(placement.offset)) {
        if (c.name != name) {
            continue;
        }
        Mesh left, right;
        const MeshCut::CutInfo info = MeshCut::CutMesh(c.mesh, c.blade, kCap, left, right);
        EXPECT_EQ(info.openOutlines, 0);
        const double tolerance = 1e-6 * (c.left + c.right);
        EXPECT_NEAR(AnalyticShapes::Volume(left, c.About()), c.left, tolerance);
        EXPECT_NEAR(AnalyticShapes::Volume(right, c.About()), c.right, tolerance);
        if (placement.offset.SqrMagnitude() == 0.0f) {
            // Far away the two copies of a crossing point lie further apart than the weld of the check.
            EXPECT_TRUE(CutterTesting::IsClosed(left));
            EXPECT_TRUE(CutterTesting::IsClosed(right));
        }
        for (const Mesh* piece : {&left, &right}) {
            ASSERT_GT(piece->subMeshCount(), kCap);
            ASSERT_FALSE(piece->GetTriangles(kCap).empty());
            EXPECT_EQ(c.CapOutsideSection(*piece, kCap), "");
            // Lit as facing out of its piece: -n on the left, n on the right.
            const Vector3 out = piece == &left ? -c.blade.normal : c.blade.normal;
            int turned = 0;
            for (const int i : piece->GetTriangles(kCap)) {
                turned += piece->normals()[static_cast<std::size_t>(i)] == out ? 0 : 1;
            }
            EXPECT_EQ(turned, 0) << (piece == &left ? "left" : "right") << " cap normals";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshCutRegionTest,
                         ::testing::Combine(::testing::Values("TorusRing", "TorusAcross", "LPrism",
                                                              "BoxWithHole", "HollowSphere", "UShape"),
                                            ::testing::Values(Placement{"AtOrigin", Vector3::Zero},
                                                              Placement{"Far", Vector3(600, -640, 480)})),
                         [](const auto& info) {
                             return std::get<0>(info.param) + std::get<1>(info.param).name;
                         });

// The described walk still fills a single convex outline, bit for bit: the caps of a sphere cut equal
// the walk round the outline the joiner gives, in order.
TEST(MeshCutRegionTest, SingleConvexOutlineIsFilledByTheWalk) {
    const Mesh sphere = Engine::MeshPrimitives::Sphere(600);
    const Plane blade(Vector3(0.3f, 1.0f, -0.2f), Vector3(0.05f, 0.1f, 0.0f));
    Mesh left, right;
    MeshCut::CutMesh(sphere, blade, kCap, left, right);
    const std::vector<Vector3> edge(MeshCut::CutEdge().begin(), MeshCut::CutEdge().end());
    OutlineJoiner joiner;
    joiner.Reset(edge);
    std::vector<int> outline;
    ASSERT_TRUE(joiner.NextOutline(outline));
    ASSERT_TRUE(joiner.LastClosed());
    // The walk: (0, 1, 2), (2, 3, 4), ... round the list, dropping each middle corner.
    std::vector<CutterTesting::Corners> walk;
    std::vector<int> ring = outline;
    for (std::size_t i = 0; ring.size() > 2;) {
        const std::size_t c = ring.size();
        walk.push_back({edge[static_cast<std::size_t>(ring[i])],
                        edge[static_cast<std::size_t>(ring[(i + 1) % c])],
                        edge[static_cast<std::size_t>(ring[(i + 2) % c])]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>((i + 1) % c));
        i = (i + 1) % (c - 1);
    }
    const auto caps = CutterTesting::Triangles(left, kCap);
    ASSERT_EQ(caps.size(), walk.size());
    for (std::size_t t = 0; t < caps.size(); ++t) {
        const CutterTesting::Corners& e = walk[t];
        ASSERT_TRUE(CutterTesting::SameCorners(caps[t], e) ||
                    CutterTesting::SameCorners(caps[t], CutterTesting::Corners{e[2], e[1], e[0]}))
            << "triangle " << t;
    }
}

// A concave outline whose walk would stray, the ring of segments starting at each of its corners: the
// caps cover the L's area once.
TEST(MeshCutRegionTest, ConcaveOutlineCapCoversItsAreaOnce) {
    const std::vector<Vector3> corners{{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
    for (std::size_t start = 0; start < corners.size(); ++start) {
        std::vector<Vector3> points;
        for (std::size_t m = 0; m < corners.size(); ++m) {
            points.push_back(corners[(start + m) % corners.size()]);
            points.push_back(corners[(start + m + 1) % corners.size()]);
        }
        Mesh left, right;
        MeshCut::Cap(points, Plane(Vector3(0, 1, 0), Vector3::Zero), 0, left, right);
        double area = 0.0;
        for (const auto& t : CutterTesting::Triangles(left, 0)) {
            area += 0.5 * Vector3::Cross(t[1] - t[0], t[2] - t[0]).Magnitude();
        }
        EXPECT_NEAR(area, 3.0, 1e-6) << "from corner " << start;
    }
}

// A box far from the origin, cut by a slanted plane: the two copies of a crossing point differ by more
// than the 1e-5 match, and the outline joins through the points' source edges.
TEST(MeshCutRegionTest, FarBoxJoinsItsOutlineThroughTheSourceEdges) {
    Mesh box = Engine::MeshPrimitives::Box();
    std::vector<Vector3> moved = box.vertices();
    const Vector3 offset(150, 0, 0);
    for (Vector3& p : moved) {
        p += offset;
    }
    box.SetVertices(moved);
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::CutMesh(
        box, Plane(Vector3(1, 2, 3), offset + Vector3(0.01f, 0.02f, 0.0f)), kCap, left, right);
    EXPECT_EQ(info.outlines, 1);
    EXPECT_EQ(info.openOutlines, 0);
    const double whole = AnalyticShapes::Volume(box, offset);
    EXPECT_NEAR(AnalyticShapes::Volume(left, offset) + AnalyticShapes::Volume(right, offset), whole,
                1e-6 * whole);
}

}  // namespace
}  // namespace MeshCutter
