#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "mesh_cutter/OutlineJoiner.h"
#include "tests/mesh_cutter/CutterTestSupport.h"

namespace MeshCutter {
namespace {

using CutterTesting::Corners;
using CutterTesting::SameCorners;
using CutterTesting::Triangles;
using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

const Plane kFloor(Vector3(0, 1, 0), Vector3::Zero);  // n = (0, 1, 0)

// Corners as emitted, or with corners 0 and 2 swapped by the winding check.
bool SameUpToCheck(const Corners& actual, const Corners& emitted) {
    return SameCorners(actual, emitted) || SameCorners(actual, Corners{emitted[2], emitted[1], emitted[0]});
}

// Segments (Q0, Q1), (Q1, Q2), ..., (Qk-1, Q0) in ring order.
std::vector<Vector3> Ring(const std::vector<Vector3>& corners) {
    std::vector<Vector3> points;
    for (std::size_t m = 0; m < corners.size(); ++m) {
        points.push_back(corners[m]);
        points.push_back(corners[(m + 1) % corners.size()]);
    }
    return points;
}

// k corners of a regular polygon in the plane y = 0.
std::vector<Vector3> Polygon(int k) {
    std::vector<Vector3> corners;
    for (int m = 0; m < k; ++m) {
        const float a = 2.0f * Engine::Mathf::Pi * static_cast<float>(m) / static_cast<float>(k);
        corners.emplace_back(std::cos(a), 0.0f, std::sin(a));
    }
    return corners;
}

TEST(MeshCutCapTest, NoSegmentsNoCap) {
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::Cap({}, kFloor, 1, left, right);
    EXPECT_EQ(info.outlines, 0);
    EXPECT_EQ(left.triangleCount(), 0);
    EXPECT_EQ(right.triangleCount(), 0);
}

TEST(MeshCutCapTest, RingOfFourJoinsThroughTheFrontAndFillsThreeTriangles) {
    // Segments met in ring order: the second and third are appended at the tail; the fourth (Q3, Q0)
    // matches the front through its second end (front tests come first), so its Q3 end (index 6) goes to
    // the head. Closing replaces the final index (5, also Q3) by the head's.
    const Vector3 q0(0, 0, 0), q1(1, 0, 0), q2(1, 0, 1), q3(0, 0, 1);
    const std::vector<Vector3> points = Ring({q0, q1, q2, q3});
    OutlineJoiner joiner;
    joiner.Reset(points);
    std::vector<int> outline;
    ASSERT_TRUE(joiner.NextOutline(outline));
    EXPECT_EQ(outline, (std::vector<int>{6, 0, 1, 3, 6}));
    EXPECT_FALSE(joiner.NextOutline(outline));

    // Emitted (Q3, Q0, Q1), (Q1, Q2, Q3), (Q3, Q3, Q1). Seen from the left piece's normal -n = down, the
    // first two already wind the right way and stay; the right piece's copies (normal up) are swapped.
    // The zero-area one is never swapped.
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::Cap(points, kFloor, 1, left, right);
    EXPECT_EQ(info.outlines, 1);
    ASSERT_EQ(left.subMeshCount(), 2);
    EXPECT_TRUE(left.GetTriangles(0).empty());
    const std::vector<Corners> l = Triangles(left, 1);
    const std::vector<Corners> r = Triangles(right, 1);
    ASSERT_EQ(l.size(), 3u);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(SameCorners(l[0], Corners{q3, q0, q1}));
    EXPECT_TRUE(SameCorners(l[1], Corners{q1, q2, q3}));
    EXPECT_TRUE(SameCorners(l[2], Corners{q3, q3, q1}));
    EXPECT_TRUE(SameCorners(r[0], Corners{q1, q0, q3}));
    EXPECT_TRUE(SameCorners(r[1], Corners{q3, q2, q1}));
    EXPECT_TRUE(SameCorners(r[2], Corners{q3, q3, q1}));

    // Centre (2 Q3 + Q0 + Q1 + Q2) / 5 = (0.4, 0, 0.6); u = -(z - 0.6) + 0.5, v = (x - 0.4) + 0.5.
    EXPECT_FLOAT_EQ(left.uv()[0].x, 0.1f);  // Q3
    EXPECT_FLOAT_EQ(left.uv()[0].y, 0.1f);
    EXPECT_FLOAT_EQ(left.uv()[2].x, 1.1f);  // Q1
    EXPECT_FLOAT_EQ(left.uv()[2].y, 1.1f);

    // Left caps face away from the left piece (-n), right caps the other way; no tangents.
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(left.normals()[i].ExactlyEquals(Vector3(0, -1, 0)));
        EXPECT_TRUE(right.normals()[i].ExactlyEquals(Vector3(0, 1, 0)));
    }
    EXPECT_TRUE(left.tangents().empty());
    EXPECT_TRUE(right.tangents().empty());
}

struct FillCase {
    int corners;
    std::vector<std::array<int, 3>> triangles;  ///< outline corners 0 .. k-1 of each emitted triangle
    friend void PrintTo(const FillCase& c, std::ostream* out) { *out << c.corners << " corners"; }
};

class MeshCutFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(MeshCutFillTest, WalkRoundTheOutlineDropsEveryMiddleCorner) {
    // A ring of k segments gives the outline Qk-1, Q0, ..., Qk-2 (see the ring of four), so outline corner
    // m is Q(m - 1 mod k). The walk emits k - 1 triangles, one with the first corner twice.
    const FillCase& c = GetParam();
    const std::vector<Vector3> q = Polygon(c.corners);
    const auto corner = [&](int m) { return q[static_cast<std::size_t>((m + c.corners - 1) % c.corners)]; };
    Mesh left, right;
    MeshCut::Cap(Ring(q), kFloor, 0, left, right);
    const std::vector<Corners> l = Triangles(left, 0);
    ASSERT_EQ(l.size(), c.triangles.size());
    for (std::size_t t = 0; t < l.size(); ++t) {
        const auto& [a, b, d] = c.triangles[t];
        EXPECT_TRUE(SameUpToCheck(l[t], Corners{corner(a), corner(b), corner(d)})) << "triangle " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, MeshCutFillTest,
                         ::testing::Values(FillCase{3, {{0, 1, 2}, {2, 0, 0}}},
                                           FillCase{4, {{0, 1, 2}, {2, 3, 0}, {0, 0, 2}}},
                                           FillCase{5, {{0, 1, 2}, {2, 3, 4}, {4, 0, 0}, {0, 2, 4}}}));

struct UvCase {
    const char* name;
    Vector3 normal;
    Vector3 p0, p1;
    Vector2 uv0, uv1;
    friend void PrintTo(const UvCase& c, std::ostream* out) { *out << c.name; }
};

class MeshCutUvTest : public ::testing::TestWithParam<UvCase> {};

TEST_P(MeshCutUvTest, CornersAreProjectedOnTheAxesAsTheyCome) {
    // Segments (P0, P1), (P1, P2), (P2, P0) give the outline P2, P0, P1, P2: its centre
    // (2 P2 + P0 + P1) / 4 is the origin for P2 = -(P0 + P1) / 2. v axis = (ny, -nx, nz), u axis = n x v,
    // neither straightened: for n = (0, 0, 1) the v axis is n itself and the u axis zero.
    const UvCase& c = GetParam();
    const Vector3 p2 = (c.p0 + c.p1) * -0.5f;
    const std::vector<Vector3> points{c.p0, c.p1, c.p1, p2, p2, c.p0};
    Mesh left, right;
    MeshCut::Cap(points, Plane(c.normal, Vector3::Zero), 0, left, right);
    ASSERT_EQ(left.triangleCount(), 2);
    for (const Mesh* piece : {&left, &right}) {
        for (std::size_t i = 0; i < 6; ++i) {
            const Vector3& p = piece->vertices()[i];
            if (p.ExactlyEquals(c.p0)) {
                EXPECT_NEAR(piece->uv()[i].x, c.uv0.x, 1e-6f);
                EXPECT_NEAR(piece->uv()[i].y, c.uv0.y, 1e-6f);
            } else if (p.ExactlyEquals(c.p1)) {
                EXPECT_NEAR(piece->uv()[i].x, c.uv1.x, 1e-6f);
                EXPECT_NEAR(piece->uv()[i].y, c.uv1.y, 1e-6f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Normals, MeshCutUvTest,
    ::testing::Values(UvCase{"Up", Vector3(0, 1, 0), Vector3(0.25f, 0, 0), Vector3(0, 0, 0.25f),
                             Vector2(0.5f, 0.75f), Vector2(0.25f, 0.5f)},
                      UvCase{"Right", Vector3(1, 0, 0), Vector3(0, 0.25f, 0), Vector3(0, 0, 0.25f),
                             Vector2(0.5f, 0.25f), Vector2(0.25f, 0.5f)},
                      UvCase{"Forward", Vector3(0, 0, 1), Vector3(0.25f, 0, 0), Vector3(0, 0.25f, 0),
                             Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f)},
                      // v axis (0.6, 0, 0.8), u axis n x v = (0.48, 0.48, -0.36).
                      UvCase{"Tilted", Vector3(0, 0.6f, 0.8f), Vector3(0.25f, 0, 0), Vector3(0, 0.2f, -0.15f),
                             Vector2(0.62f, 0.65f), Vector2(0.65f, 0.38f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCutCapTest, SingleSegmentGivesOneZeroAreaTriangle) {
    // Outline I0, I1, I0: one pass, (I0, I1, I0) to each piece.
    const Vector3 i0(0, 0, 0), i1(1, 0, 0);
    Mesh left, right;
    MeshCut::Cap(std::vector<Vector3>{i0, i1}, kFloor, 1, left, right);
    ASSERT_EQ(Triangles(left, 1).size(), 1u);
    EXPECT_TRUE(SameCorners(Triangles(left, 1)[0], Corners{i0, i1, i0}));
    EXPECT_TRUE(SameCorners(Triangles(right, 1)[0], Corners{i0, i1, i0}));
}

TEST(MeshCutCapTest, OpenChainIsClosedWithAStraightEdge) {
    // (P0, P1), (P1, P2) do not meet again: the outline P0, P1, P2 is closed by appending P0.
    const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(1, 0, 1);
    const std::vector<Vector3> points{p0, p1, p1, p2};
    OutlineJoiner joiner;
    joiner.Reset(points);
    std::vector<int> outline;
    ASSERT_TRUE(joiner.NextOutline(outline));
    EXPECT_EQ(outline, (std::vector<int>{0, 1, 3, 0}));

    Mesh left, right;
    MeshCut::Cap(points, kFloor, 0, left, right);
    const std::vector<Corners> l = Triangles(left, 0);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_TRUE(SameUpToCheck(l[0], Corners{p0, p1, p2}));
    EXPECT_TRUE(SameUpToCheck(l[1], Corners{p2, p0, p0}));
}

TEST(MeshCutCapTest, UnmatchedSegmentsFormOutlinesOfTheirOwn) {
    // Two segments far apart, and a last point without a partner, which is ignored.
    const std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(5, 0, 0), Vector3(6, 0, 0),
                                      Vector3(9, 0, 0)};
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::Cap(points, kFloor, 0, left, right);
    EXPECT_EQ(info.segments, 2);
    EXPECT_EQ(info.outlines, 2);
    EXPECT_EQ(left.triangleCount(), 2);
}

// A ring whose last end misses its first by more than the point match but within the chain tolerance
// is one outline, counted once, and its cap covers the whole square.
TEST(MeshCutCapTest, NearlyClosedRingIsJoinedIntoOneOutline) {
    std::vector<Vector3> points =
        Ring({Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 0, 10), Vector3(0, 0, 10)});
    points.back() = Vector3(0, 0, 5e-5f);
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::Cap(points, kFloor, 0, left, right);
    EXPECT_EQ(info.outlines, 1);
    EXPECT_EQ(info.openOutlines, 0);
    double area = 0.0;
    for (const Corners& t : Triangles(left, 0)) {
        area += 0.5 * Vector3::Cross(t[1] - t[0], t[2] - t[0]).Magnitude();
    }
    EXPECT_NEAR(area, 100.0, 1e-3);
}

TEST(MeshCutCapTest, CapCanTakeTheLastCutEdge) {
    // Capping the edge the last cut left behind (which the capping's own storage holds) gives that cut's
    // caps again.
    Mesh left, right, capLeft, capRight;
    const Plane blade(Vector3(0.2f, 1, 0.1f), Vector3(0, 0.1f, 0));
    MeshCut::CutMesh(Engine::MeshPrimitives::Sphere(200), blade, 1, left, right);
    const MeshCut::CutInfo info = MeshCut::Cap(MeshCut::CutEdge(), blade, 1, capLeft, capRight);
    EXPECT_EQ(info.outlines, 1);
    const std::vector<Corners> expected = Triangles(left, 1);
    const std::vector<Corners> actual = Triangles(capLeft, 1);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t t = 0; t < actual.size(); ++t) {
        EXPECT_TRUE(SameCorners(actual[t], expected[t]));
    }
}

TEST(MeshCutCapTest, BoxCrossSectionIsOneOutlineOfEightCorners) {
    // The plane y = 0.1 crosses both triangles of each of the four side faces: 8 segments meeting at the
    // 4 vertical edges and the 4 face diagonals. One outline of 8 corners gives 7 cap triangles per piece,
    // one of them with the first corner twice. Above: the top face and 3 pieces of each side face.
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::CutMesh(
        Engine::MeshPrimitives::Box(), Plane(Vector3(0, 1, 0), Vector3(0, 0.1f, 0)), 1, left, right);
    EXPECT_EQ(info.segments, 8);
    EXPECT_EQ(info.outlines, 1);
    EXPECT_EQ(Triangles(left, 0).size(), 14u);
    EXPECT_EQ(Triangles(right, 0).size(), 14u);
    const std::vector<Corners> caps = Triangles(left, 1);
    ASSERT_EQ(caps.size(), 7u);
    EXPECT_EQ(Triangles(right, 1).size(), 7u);
    int doubled = 0;
    for (const Corners& t : caps) {
        EXPECT_NEAR(t[0].y, 0.1f, 1e-6f);
        doubled += (t[0].ExactlyEquals(t[1]) || t[1].ExactlyEquals(t[2]) || t[0].ExactlyEquals(t[2])) ? 1 : 0;
    }
    EXPECT_EQ(doubled, 1);
    EXPECT_NEAR(CutterTesting::Volume(left), 0.4, 1e-6);
    EXPECT_NEAR(CutterTesting::Volume(right), 0.6, 1e-6);
}

TEST(MeshCutCapTest, RingCutAcrossItsHoleGivesTwoOutlines) {
    // A torus around the y axis cut by a plane containing the axis (nearly: x = 0.01 keeps clear of the
    // vertices) crosses the tube twice: two separate closed outlines, each capped on both pieces.
    const Mesh ring = CutterTesting::Torus(1.0f, 0.3f, 24, 12);
    Mesh left, right;
    const MeshCut::CutInfo info =
        MeshCut::CutMesh(ring, Plane(Vector3(1, 0, 0), Vector3(0.01f, 0, 0)), 1, left, right);
    EXPECT_EQ(info.outlines, 2);
    EXPECT_EQ(info.segments, 2 * 2 * 12);  // per crossing: two triangles in each of the 12 tube quads
    EXPECT_EQ(Triangles(left, 1).size(), 2u * 22u);  // ear-clipped: 24 corners, 22 triangles each
    EXPECT_TRUE(CutterTesting::IsClosed(left));
    EXPECT_TRUE(CutterTesting::IsClosed(right));
}

}  // namespace
}  // namespace MeshCutter
