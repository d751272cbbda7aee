#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/mesh_cutter/CutterTestSupport.h"

namespace MeshCutter {
namespace {

using CutterTesting::Corners;
using CutterTesting::MakeMesh;
using CutterTesting::SameCorners;
using CutterTesting::Triangles;
using Engine::Mesh;
using Engine::Plane;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

constexpr float kRounding = 1e-6f;

bool Near(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude() < kRounding;
}
bool Near(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude() < kRounding;
}
bool Near(const Corners& a, const Corners& b) {
    return Near(a[0], b[0]) && Near(a[1], b[1]) && Near(a[2], b[2]);
}

const Vector3 A(0, 0, 0), B(1, 0, 0), C(0, 1, 0);

// One triangle A, B, C facing +z, uvs equal to the positions' x and y.
Mesh OneTriangle() {
    const Vector3 z(0, 0, 1);
    return MakeMesh({A, B, C}, {z, z, z}, {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)}, {{0, 1, 2}});
}

// The uv and normal stored with the first vertex at `position` in a mesh.
std::size_t VertexAt(const Mesh& mesh, const Vector3& position) {
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        if (Near(mesh.vertices()[i], position)) {
            return i;
        }
    }
    ADD_FAILURE() << "no vertex at " << position;
    return 0;
}

TEST(MeshCutSplitTest, OneTriangleSplitsIntoOneLeftAndTwoRight) {
    // Plane x = 0.5 with n = (1, 0, 0): B is the lone left corner, A and C are right; reordered B, A, C.
    // I0 = (0.5, 0, 0) on B-A, I1 = (0.5, 0.5, 0) on B-C. The left triangle (B, I0, I1) faces -z and is
    // swapped to (I1, I0, B); on the right (A, I0, I1) faces +z and stays, (A, C, I1) is swapped.
    Mesh left, right;
    const MeshCut::CutInfo info =
        MeshCut::CutMesh(OneTriangle(), Plane(Vector3(1, 0, 0), Vector3(0.5f, 0, 0)), 1, left, right);
    const Vector3 i0(0.5f, 0, 0), i1(0.5f, 0.5f, 0);

    EXPECT_EQ(left.name, "Split Mesh Left");
    EXPECT_EQ(right.name, "Split Mesh Right");
    EXPECT_EQ(info.segments, 1);
    ASSERT_EQ(MeshCut::CutEdge().size(), 2u);
    EXPECT_TRUE(MeshCut::CutEdge()[0].ExactlyEquals(i0));
    EXPECT_TRUE(Near(MeshCut::CutEdge()[1], i1));

    ASSERT_EQ(left.subMeshCount(), 2);
    ASSERT_EQ(right.subMeshCount(), 2);
    const std::vector<Corners> l = Triangles(left, 0);
    const std::vector<Corners> r = Triangles(right, 0);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(Near(l[0], Corners{i1, i0, B}));
    EXPECT_TRUE(Near(r[0], Corners{A, i0, i1}));
    EXPECT_TRUE(Near(r[1], Corners{i1, C, A}));

    // Attributes interpolate with the same fraction as the positions.
    EXPECT_TRUE(Near(left.uv()[VertexAt(left, i0)], Vector2(0.5f, 0)));
    EXPECT_TRUE(Near(left.uv()[VertexAt(left, i1)], Vector2(0.5f, 0.5f)));
    EXPECT_TRUE(Near(left.uv()[VertexAt(left, B)], Vector2(1, 0)));
    EXPECT_TRUE(right.normals()[VertexAt(right, i1)].ExactlyEquals(Vector3(0, 0, 1)));

    // The single segment gives one zero-area cap triangle (I0, I1, I0) in each piece's cap sub-mesh.
    ASSERT_EQ(Triangles(left, 1).size(), 1u);
    EXPECT_TRUE(Near(Triangles(left, 1)[0], Corners{i0, i1, i0}));
    ASSERT_EQ(Triangles(right, 1).size(), 1u);
    EXPECT_TRUE(Near(Triangles(right, 1)[0], Corners{i0, i1, i0}));
}

// Each crossing point takes the attributes at the point where its edge meets the plane; planes off the
// edges' middles tell the edge's two ends apart. Normals here are (x, y, 1 - x - y) at each corner.
TEST(MeshCutSplitTest, CrossingPointsTakeTheAttributesWhereTheEdgeMeetsThePlane) {
    const Mesh source = MakeMesh({A, B, C}, {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
                                 {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)}, {{0, 1, 2}});
    for (const float x : {0.25f, 0.75f}) {
        Mesh left, right;
        MeshCut::CutMesh(source, Plane(Vector3(1, 0, 0), Vector3(x, 0, 0)), 1, left, right);
        const Vector3 onAB(x, 0, 0), onBC(x, 1 - x, 0);
        for (const Mesh* piece : {&left, &right}) {
            EXPECT_TRUE(Near(piece->uv()[VertexAt(*piece, onAB)], Vector2(x, 0))) << x;
            EXPECT_TRUE(Near(piece->uv()[VertexAt(*piece, onBC)], Vector2(x, 1 - x))) << x;
            EXPECT_TRUE(Near(piece->normals()[VertexAt(*piece, onAB)], Vector3(x, 0, 1 - x))) << x;
            EXPECT_TRUE(Near(piece->normals()[VertexAt(*piece, onBC)], Vector3(x, 1 - x, 0))) << x;
        }
    }
}

TEST(MeshCutSplitTest, CornerOnThePlaneCountsAsRight) {
    // A lies on the plane x = 0, B and C are left: A is the lone right corner and both intersections are
    // A itself. No segment; the left piece gets a zero-area (B, A, A) and the whole triangle as (B, C, A),
    // the right piece the zero-area (A, A, A).
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), z(0, 0, 1);
    const Mesh source = MakeMesh({a, b, c}, {z, z, z}, {Vector2(), Vector2(), Vector2()}, {{0, 1, 2}});
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::CutMesh(source, Plane(Vector3(1, 0, 0), a), 1, left, right);

    EXPECT_EQ(info.segments, 0);
    EXPECT_EQ(info.outlines, 0);
    const std::vector<Corners> l = Triangles(left, 0);
    const std::vector<Corners> r = Triangles(right, 0);
    ASSERT_EQ(l.size(), 2u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(SameCorners(l[0], Corners{b, a, a}));
    EXPECT_TRUE(SameCorners(l[1], Corners{b, c, a}));
    EXPECT_TRUE(SameCorners(r[0], Corners{a, a, a}));
    // No outline, so no cap sub-mesh is created.
    EXPECT_EQ(left.subMeshCount(), 1);
}

TEST(MeshCutSplitTest, TwoCornersOnThePlaneGiveTheirEdgeAsASegment) {
    // B is left, A and C lie on the plane x = 0: I0 = A and I1 = C (up to rounding). The left piece gets
    // the whole triangle, the right piece two zero-area triangles, and A-C joins the cut edge.
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::CutMesh(OneTriangle(), Plane(Vector3(1, 0, 0), A), 1, left, right);

    EXPECT_EQ(info.segments, 1);
    EXPECT_TRUE(Near(MeshCut::CutEdge()[0], A));
    EXPECT_TRUE(Near(MeshCut::CutEdge()[1], C));
    const std::vector<Corners> l = Triangles(left, 0);
    const std::vector<Corners> r = Triangles(right, 0);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(Near(l[0], Corners{C, A, B}));
    EXPECT_TRUE(Near(r[0], Corners{A, A, C}));
    // Zero area up to rounding: the winding check may go either way.
    EXPECT_TRUE(Near(r[1], Corners{A, C, C}) || Near(r[1], Corners{C, C, A}));
}

TEST(MeshCutSplitTest, WholeTrianglesKeepTheirCornersAndSubMeshes) {
    // Sub-mesh 0 holds a left triangle wound against its normals, sub-mesh 1 a right one. Whole triangles
    // are copied as they are (no winding check), and each stays in its own sub-mesh.
    const Vector3 z(0, 0, 1);
    const Vector3 p0(2, 0, 0), p1(2, 1, 0), p2(3, 0, 0);     // left of x = 1, clockwise seen from +z
    const Vector3 q0(-2, 0, 0), q1(-1, 0, 0), q2(-2, 1, 0);  // right
    const Mesh source = MakeMesh({p0, p1, p2, q0, q1, q2}, {z, z, z, z, z, z}, std::vector<Vector2>(6),
                                 {{0, 1, 2}, {3, 4, 5}});
    Mesh left, right;
    MeshCut::CutMesh(source, Plane(Vector3(1, 0, 0), Vector3(1, 0, 0)), 2, left, right);

    ASSERT_EQ(left.subMeshCount(), 1);
    ASSERT_EQ(right.subMeshCount(), 2);
    EXPECT_TRUE(SameCorners(Triangles(left, 0)[0], Corners{p0, p1, p2}));
    EXPECT_TRUE(Triangles(right, 0).empty());
    EXPECT_TRUE(SameCorners(Triangles(right, 1)[0], Corners{q0, q1, q2}));
}

TEST(MeshCutSplitTest, SplitTrianglesStayInTheirSubMesh) {
    // The triangle in sub-mesh 1 is crossed: all three of its pieces stay in sub-mesh 1.
    const Vector3 z(0, 0, 1);
    const Mesh source =
        MakeMesh({A, B, C, A, B, C}, {z, z, z, z, z, z}, std::vector<Vector2>(6), {{}, {3, 4, 5}});
    Mesh left, right;
    MeshCut::CutMesh(source, Plane(Vector3(1, 0, 0), Vector3(0.5f, 0, 0)), 2, left, right);
    EXPECT_TRUE(Triangles(left, 0).empty());
    EXPECT_EQ(Triangles(left, 1).size(), 1u);
    EXPECT_EQ(Triangles(right, 1).size(), 2u);
    EXPECT_EQ(Triangles(left, 2).size(), 1u);
}

TEST(MeshCutSplitTest, PlaneMissingTheMeshPutsEverythingInOnePiece) {
    Mesh left, right;
    const Mesh source = OneTriangle();
    const MeshCut::CutInfo info =
        MeshCut::CutMesh(source, Plane(Vector3(1, 0, 0), Vector3(5, 0, 0)), 1, left, right);
    EXPECT_EQ(info.segments, 0);
    EXPECT_EQ(info.outlines, 0);
    EXPECT_EQ(left.vertexCount(), 0);
    EXPECT_EQ(left.subMeshCount(), 0);
    ASSERT_EQ(right.subMeshCount(), 1);
    EXPECT_TRUE(SameCorners(Triangles(right, 0)[0], Corners{A, B, C}));
}

TEST(MeshCutSplitTest, TangentsAreInterpolatedOrAbsent) {
    // With tangents, I0 (halfway from B to A) gets the mean of B's and A's tangents, all four components.
    // Without, the pieces have none (no zero channel is stored), and never a second texture channel.
    Mesh withTangents = OneTriangle();
    withTangents.SetTangents({Vector4(1, 0, 0, 1), Vector4(0, 1, 0, -1), Vector4(0, 0, 1, 1)});
    const Plane blade(Vector3(1, 0, 0), Vector3(0.5f, 0, 0));
    Mesh left, right;
    MeshCut::CutMesh(withTangents, blade, 1, left, right);
    const Vector4 t = left.tangents()[VertexAt(left, Vector3(0.5f, 0, 0))];
    EXPECT_TRUE(t.ExactlyEquals(Vector4(0.5f, 0.5f, 0, 0)));
    EXPECT_EQ(right.tangents().size(), right.vertices().size());

    MeshCut::CutMesh(OneTriangle(), blade, 1, left, right);
    for (const Mesh* piece : {&left, &right}) {
        EXPECT_GT(piece->vertexCount(), 0);
        EXPECT_TRUE(piece->tangents().empty());
        EXPECT_TRUE(piece->uv2().empty());
    }
}

TEST(MeshCutSplitTest, MissingNormalsAndUvsReadAsZero) {
    // A mesh with positions only is cut without reading past its empty attribute arrays. With zero
    // normals the winding check sees a zero product and swaps nothing: (B, I0, I1) stays as emitted.
    Mesh bare;
    bare.SetVertices({A, B, C});
    bare.SetTriangles({0, 1, 2}, 0);
    Mesh left, right;
    MeshCut::CutMesh(bare, Plane(Vector3(1, 0, 0), Vector3(0.5f, 0, 0)), 1, left, right);
    ASSERT_EQ(Triangles(left, 0).size(), 1u);
    EXPECT_TRUE(Near(Triangles(left, 0)[0], Corners{B, Vector3(0.5f, 0, 0), Vector3(0.5f, 0.5f, 0)}));
    for (const Mesh* piece : {&left, &right}) {
        for (std::size_t i = 0; i < piece->vertices().size(); ++i) {
            // Cap corners carry the plane's normal; every other corner reads the missing data as zero.
            const bool cap = i >= static_cast<std::size_t>(piece->GetTriangles(0).size());
            if (!cap) {
                EXPECT_TRUE(piece->normals()[i].ExactlyEquals(Vector3::Zero));
                EXPECT_TRUE(piece->uv()[i].ExactlyEquals(Vector2::Zero));
            }
        }
    }
}

TEST(MeshCutSplitTest, ZeroPlaneNormalPutsEverythingRight) {
    // A zero normal gives n . p + d = 0 everywhere: every corner is right.
    Mesh left, right;
    MeshCut::CutMesh(OneTriangle(), Plane(Vector3::Zero, Vector3(0.5f, 0, 0)), 1, left, right);
    EXPECT_EQ(left.vertexCount(), 0);
    EXPECT_EQ(Triangles(right, 0).size(), 1u);
}

TEST(MeshCutSplitTest, SourceMayBeOneOfTheOutputs) {
    Mesh mesh = OneTriangle();
    Mesh right;
    MeshCut::CutMesh(mesh, Plane(Vector3(1, 0, 0), Vector3(0.5f, 0, 0)), 1, mesh, right);
    EXPECT_EQ(mesh.name, "Split Mesh Left");
    EXPECT_EQ(Triangles(mesh, 0).size(), 1u);
    EXPECT_EQ(Triangles(right, 0).size(), 2u);
}

// Every array and index list of the two meshes, exactly.
void ExpectSameMesh(const Mesh& a, const Mesh& b) {
    ASSERT_EQ(a.vertexCount(), b.vertexCount());
    ASSERT_EQ(a.subMeshCount(), b.subMeshCount());
    ASSERT_EQ(a.tangents().size(), b.tangents().size());
    ASSERT_EQ(a.uv2().size(), b.uv2().size());
    for (std::size_t i = 0; i < a.vertices().size(); ++i) {
        ASSERT_TRUE(a.vertices()[i].ExactlyEquals(b.vertices()[i])) << i;
        ASSERT_TRUE(a.normals()[i].ExactlyEquals(b.normals()[i])) << i;
        ASSERT_TRUE(a.uv()[i].ExactlyEquals(b.uv()[i])) << i;
    }
    for (std::size_t i = 0; i < a.uv2().size(); ++i) {
        ASSERT_TRUE(a.uv2()[i].ExactlyEquals(b.uv2()[i])) << i;
    }
    for (std::size_t i = 0; i < a.tangents().size(); ++i) {
        ASSERT_TRUE(a.tangents()[i].ExactlyEquals(b.tangents()[i])) << i;
    }
    for (int s = 0; s < a.subMeshCount(); ++s) {
        ASSERT_EQ(a.GetTriangles(s), b.GetTriangles(s)) << "sub-mesh " << s;
    }
}

TEST(MeshCutSplitTest, UnweldedAndWeldedSourcesGiveTheSamePieces) {
    // Whole triangles whose corners are consecutive vertices (unwelded meshes, every cut's output) are
    // taken in runs; a welded mesh goes triangle by triangle. The same triangles in the same order must
    // give identical pieces, with tangents and without, and for a second sub-mesh too.
    Mesh welded = Engine::MeshPrimitives::Sphere(500, 1.0f, false);
    const std::vector<int> all = welded.GetTriangles(0);
    welded.SetTriangles(std::vector<int>(all.begin(), all.begin() + 300), 0);
    welded.SetTriangles(std::vector<int>(all.begin() + 300, all.end()), 1);
    for (const bool tangents : {false, true}) {
        if (tangents) {
            welded.RecalculateTangents();
        }
        const Mesh unwelded = Engine::MeshPrimitives::Unweld(welded);
        const Plane blade(Vector3(0.3f, 1, 0.2f), Vector3(0, 0.05f, 0));
        Mesh left, right, weldedLeft, weldedRight;
        MeshCut::CutMesh(unwelded, blade, 2, left, right);
        MeshCut::CutMesh(welded, blade, 2, weldedLeft, weldedRight);
        SCOPED_TRACE(tangents ? "with tangents" : "without tangents");
        ExpectSameMesh(left, weldedLeft);
        ExpectSameMesh(right, weldedRight);
    }
}

TEST(MeshCutSplitTest, OutputsReusedAcrossCutsGiveWhatNewOutputsGet) {
    // The pieces are built over the outputs' previous lists, longer or shorter than the new ones (a piece
    // may outgrow the list it gets when the plane moves), and a large mesh's pieces are written past the
    // caches: neither may show in the result.
    const Mesh big = Engine::MeshPrimitives::Sphere(60000, 1.0f, true);
    const Mesh small = Engine::MeshPrimitives::Sphere(500, 1.0f, true);
    Mesh bigWithTangents = big;
    bigWithTangents.RecalculateTangents();
    const Plane middle(Vector3(0.05f, 1.0f, 0.03f), Vector3(0.0f, 0.001f, 0.0f));
    const Plane high(Vector3(0.05f, 1.0f, 0.03f), Vector3(0.0f, 0.6f, 0.0f));
    const Plane low(Vector3(0.05f, 1.0f, 0.03f), Vector3(0.0f, -0.6f, 0.0f));
    struct Cut {
        const Mesh* source;
        const Plane* blade;
    };
    const Cut cuts[] = {{&big, &middle},   {&small, &middle},
                        {&big, &middle},   {&big, &high},
                        {&big, &low},      {&big, &high},
                        {&small, &low},    {&bigWithTangents, &middle},
                        {&small, &middle}, {&bigWithTangents, &low},
                        {&big, &middle}};
    Mesh left, right;
    for (const Cut& cut : cuts) {
        MeshCut::CutMesh(*cut.source, *cut.blade, 1, left, right);
        Mesh newLeft, newRight;
        MeshCut::CutMesh(*cut.source, *cut.blade, 1, newLeft, newRight);
        const auto at = cut.source->triangleCount();
        const float y = cut.blade->distance;
        EXPECT_EQ(CutterTesting::FirstDifference(left, newLeft), "") << at << " triangles, plane " << y;
        EXPECT_EQ(CutterTesting::FirstDifference(right, newRight), "") << at << " triangles, plane " << y;
    }
}

TEST(MeshCutSplitTest, CornerSidesFollowTheDotProductInOrder) {
    // With n = (1, 1, 1) / sqrt(3) through the origin, a corner (a, -a, z) gives a n.x - a n.y = 0
    // exactly, then z n.z: left for z > 0. Summing y and z first would lose z against a n.y and give 0,
    // which is right. Whole triangles of such corners, in an irregular pattern of sides and enough of them
    // for every grouping of the corners, must each land whole on the side of their z.
    std::vector<Vector3> positions;
    std::vector<int> indices;
    std::vector<bool> isLeft;
    for (int t = 0; t < 47; ++t) {
        const bool left = (t * 7) % 5 < 2;
        const float z = left ? 1.0f : -1.0f;
        const float a = 1e8f + 64.0f * static_cast<float>(t);
        for (const Vector3& p :
             {Vector3(a, -a, z), Vector3(a + 8.0f, -(a + 8.0f), z), Vector3(a, -a, 2.0f * z)}) {
            indices.push_back(static_cast<int>(positions.size()));
            positions.push_back(p);
        }
        isLeft.push_back(left);
    }
    const std::size_t count = positions.size();
    const Mesh mesh = MakeMesh(positions, std::vector<Vector3>(count, Vector3(0, 0, 1)),
                               std::vector<Vector2>(count), {indices});
    const Plane blade(Vector3(1, 1, 1), Vector3::Zero);
    Mesh left, right;
    MeshCut::CutMesh(mesh, blade, 1, left, right);
    const std::vector<Corners> l = Triangles(left, 0);
    const std::vector<Corners> r = Triangles(right, 0);
    std::size_t nextLeft = 0;
    std::size_t nextRight = 0;
    for (std::size_t t = 0; t < isLeft.size(); ++t) {
        const Corners source{positions[3 * t], positions[3 * t + 1], positions[3 * t + 2]};
        const std::vector<Corners>& piece = isLeft[t] ? l : r;
        std::size_t& next = isLeft[t] ? nextLeft : nextRight;
        ASSERT_LT(next, piece.size()) << "triangle " << t;
        EXPECT_TRUE(SameCorners(piece[next++], source)) << "triangle " << t;
    }
    EXPECT_EQ(nextLeft, l.size());
    EXPECT_EQ(nextRight, r.size());
}

TEST(MeshCutSplitTest, NegativeCapSubMeshIsRefused) {
    Mesh left, right;
    EXPECT_THROW(MeshCut::CutMesh(OneTriangle(), Plane(Vector3(1, 0, 0), A), -1, left, right),
                 std::invalid_argument);
}

}  // namespace
}  // namespace MeshCutter
