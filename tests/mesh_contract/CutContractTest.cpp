// What both plane cutters promise, run against each: the capped cutter (MeshCut) and the plane slicer
// (Cutter). A closed mesh cut by any plane gives two closed pieces whose volumes add up to the whole,
// and no cut outline is left open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "mesh_slicer/Cutter.h"
#include "tests/support/shapes/AnalyticShapes.h"
#include "tests/support/shapes/ClosedShapes.h"

namespace {

using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

// The common result that both cutters are reduced to, so one set of checks can judge either. It
// starts as two empty meshes with no open outlines.
struct Pieces {
    Mesh left;
    Mesh right;
    int openOutlines = 0;
};

// The std::function hides how the cutters differ: one fills meshes passed to it, the other takes a
// shared mesh and returns an object that may be null. The name becomes part of the test names, so
// it must be unique and alphanumeric.
struct Implementation {
    std::string name;
    std::function<Pieces(const Mesh&, const Plane&)> cut;
};

std::vector<Implementation> Implementations() {
    return {
        {"MeshCut",
         [](const Mesh& mesh, const Plane& plane) {
             Pieces pieces;
             pieces.openOutlines =
                 MeshCutter::MeshCut::CutMesh(mesh, plane, 1, pieces.left, pieces.right).openOutlines;
             return pieces;
         }},
        {"Cutter",
         [](const Mesh& mesh, const Plane& plane) {
             // The slicer takes shared ownership of its input, so the mesh is copied into a new
             // shared object and the caller's mesh stays usable for the next plane.
             auto cut = MeshSlicer::Cutter::CutMesh(std::make_shared<const Mesh>(mesh), plane);
             Pieces pieces;
             // A null result leaves both pieces empty with zero open outlines. The outline check
             // alone would let that pass; it is the volume sum that exposes it, because two empty
             // pieces cannot add up to a whole greater than zero.
             if (cut) {
                 pieces.left = std::move(cut->left);
                 pieces.right = std::move(cut->right);
                 pieces.openOutlines = cut->openOutlines;
             }
             return pieces;
         }},
    };
}

// Whether `piece` is closed as a surface: its signed volume is the same about points far apart (an
// opening of area a changes it by a third of a times the distance across it).
::testing::AssertionResult IsClosed(const Mesh& piece, const Vector3& about, double size, double whole) {
    const double here = AnalyticShapes::Volume(piece, about);
    // The three directions do not lie in one plane. Moving parallel to an opening leaves the
    // volume unchanged, so a single direction could miss it, but no opening can be parallel to all
    // three.
    for (const Vector3& away :
         {Vector3(1.0f, 0.3f, -0.6f), Vector3(-0.4f, 1.0f, 0.8f), Vector3(0.2f, -0.7f, 1.0f)}) {
        const double there = AnalyticShapes::Volume(piece, about + away * static_cast<float>(size));
        // The limit is relative to the uncut mesh, so a thin sliver is not held to a stricter
        // standard than a large piece. For a whole of volume 1, an opening of area 0.0003 seen
        // from 2 units further away shifts the result by 0.0002, twenty times the limit.
        if (std::abs(there - here) > 1e-5 * whole) {
            return ::testing::AssertionFailure()
                   << "volume " << here << " about one point, " << there << " about another";
        }
    }
    return ::testing::AssertionSuccess();
}

class CutContractTest : public testing::TestWithParam<Implementation> {
protected:
    // Cuts `mesh` by each plane: no open outline, both pieces closed, volumes adding up.
    void ExpectCutsAddUp(const Mesh& mesh, const std::vector<Plane>& planes, const std::string& what) {
        // The small uneven offset moves the reference point off the centre, where symmetric shapes
        // and central cuts often have faces in line with it. A triangle whose plane contains the
        // point adds no volume, so an error in it would not show from there.
        const Vector3 about = mesh.bounds().center + Vector3(0.0137f, 0.0291f, -0.0173f);
        const double whole = AnalyticShapes::Volume(mesh, about);
        const double size = mesh.bounds().Size().Magnitude();
        // The input itself must have positive volume and be closed, otherwise the checks on its
        // pieces would say nothing about the cutter. These are assertions, so a bad input ends the
        // call before any cut is made.
        ASSERT_GT(whole, 0.0) << what;
        ASSERT_EQ(ClosedShapes::OpenEdge(mesh, 1e-5f * static_cast<float>(size)), "") << what;
        for (std::size_t k = 0; k < planes.size(); ++k) {
            // Each plane cuts the original mesh, not the pieces of the previous cut, so one
            // failure does not affect the planes after it. The plane's index goes into the message
            // to find the case again.
            const Pieces pieces = GetParam().cut(mesh, planes[k]);
            const std::string where = what + ", plane " + std::to_string(k);
            EXPECT_EQ(pieces.openOutlines, 0) << where;
            EXPECT_TRUE(IsClosed(pieces.left, about, size, whole)) << where << ", left";
            EXPECT_TRUE(IsClosed(pieces.right, about, size, whole)) << where << ", right";
            // All volumes are taken about the same point. The two cut faces coincide but face
            // opposite ways, so their shares cancel and the sum must equal the whole. The
            // tolerance is a tenth of the one for closedness: for a volume of 2 it allows
            // 0.000002.
            EXPECT_NEAR(
                AnalyticShapes::Volume(pieces.left, about) + AnalyticShapes::Volume(pieces.right, about),
                whole, 1e-6 * whole)
                << where;
        }
    }
};

// Unions and differences of boxes of grid cells: concave sections, several outlines, holes, faces lying
// in the plane, edges shared by four faces, vertices on the plane.
TEST_P(CutContractTest, CellShapesCutByRandomAndVertexPlanes) {
    // The fixed seed makes the generator give the same sequence on each run. Shapes and planes
    // draw from this one generator in turn, so changing the number of planes for one shape also
    // changes every shape after it.
    std::mt19937 random(24);
    for (int shape = 0; shape < 30; ++shape) {
        // The second argument cycles through 3, 4, 5 and 6; shape 5, for example, gets 4.
        const ClosedShapes::Grid grid = ClosedShapes::RandomBoxes(random, 3 + shape % 4);
        const Mesh mesh = ClosedShapes::CellMesh(grid, 0.25f, Vector3(-0.5f, -0.375f, -0.625f));
        ExpectCutsAddUp(mesh, ClosedShapes::Planes(random, mesh, 9), "cell shape " + std::to_string(shape));
    }
}

// Cell shapes and planes the closed-cut fuzz target found (its input format): planes containing grid
// edges, some shared by four faces, with faces lying in the plane beside them.
TEST_P(CutContractTest, CellShapesFoundByFuzzing) {
    // Each entry pairs a description, used as the failure label, with bytes that encode both the
    // mesh and its plane. The bytes mean something only to ClosedShapes::FromBytes, so a change to
    // that format changes or invalidates these cases.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"diagonal plane along an edge of four faces",
         {0xf6, 0x28, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xff, 0xd9, 0x01}},
        {"faces on both sides touching along an edge in the plane",
         {0xf6, 0x06, 0xcf, 0xff, 0x00, 0xfe, 0x2d, 0xff, 0x08, 0xce, 0x01, 0xf7, 0xf6}},
        {"hole touching the section's outline at a point", {0x81, 0x08, 0x03, 0x00, 0x0b, 0x01, 0xdb, 0xdf}},
        {"a corner of the section on an ear's diagonal",
         {0x02, 0x33, 0x15, 0x6d, 0x28, 0x88, 0x88, 0xf6, 0x28, 0x88,
          0x88, 0x88, 0x88, 0x7e, 0x77, 0x77, 0x77, 0xff, 0xd9, 0x01}},
        {"section outlines touching at two corners, one beside the other",
         {0xf6, 0xff, 0xff, 0x00, 0x64, 0x88, 0x88, 0x88, 0x88, 0x88, 0xff, 0xd9, 0x03}},
        {"the walk's stray chains along segments met twice, tilted plane",
         {0x02, 0x23, 0x15, 0x44, 0x00, 0x27, 0xb6, 0x00, 0x0e, 0xe5, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d}},
        {"two holes touching at a corner: the ring left a fold of no area",
         {0x7a, 0x33, 0x15, 0x6d, 0x77, 0x77, 0xf7, 0xff, 0xdb, 0x01}},
        {"holes touching at corners: a copy of an ear's corner leaves into the ear",
         {0x02, 0x33, 0x15, 0xb2, 0x20, 0xb6, 0x6d, 0xdb, 0xff, 0x6d, 0xdb, 0xff, 0xdb, 0xb6, 0x6d}},
        {"a copy of an ear's corner leaves into the ear, steep plane",
         {0x02, 0x00, 0xd9, 0xfe, 0xff, 0x77, 0x77, 0x77, 0x6d, 0x77, 0x77, 0x77, 0x6d, 0xff, 0xff, 0x00,
          0x7a, 0xdb, 0xb6}},
        {"the slicer's walk going on along a segment already taken",
         {0x02, 0x15, 0xfe, 0x28, 0xff, 0xff, 0x88, 0xff, 0xff, 0x02, 0x88, 0x88, 0x88, 0x7e, 0x00, 0x6d,
          0x00}},
        {"copies of one crossing a rounding step apart along the outline",
         {0x02, 0x33, 0x15, 0x44, 0x00, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x1f}},
        {"a corner a float step off an ear's diagonal",
         {0x1f, 0x1f, 0x1f, 0x1f, 0x81, 0x1f, 0x1f, 0x66, 0xff, 0xfd, 0xfc, 0xff,
          0xd6, 0xff, 0xff, 0x64, 0xb6, 0x7d, 0x8d, 0x8d, 0x74, 0x34, 0x36}},
        {"holes touching in a chain: the clipping starts again from another corner",
         {0x1f, 0x1f, 0x1f, 0x1f, 0x81, 0x7e, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5,
          0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5,
          0xe5, 0x1f, 0x9a, 0x2f, 0x10, 0x02, 0x00, 0x00, 0xaa, 0xaa, 0xaa, 0xaa, 0x85}},
        {"holes touching at corners in rows: each bridged from the pass of the point that holds it",
         {0x1f, 0x1f, 0x1f, 0x1f, 0x81, 0x7e, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5,
          0xe5, 0xe5, 0xe5, 0x10, 0x02, 0x00, 0x00, 0xaa, 0xaa, 0xaa, 0xaa, 0x85}},
        {"holes touching one another and the outline: a copy's own corner holds the ear",
         {0xcf, 0xff, 0x00, 0x09, 0xd2, 0xf7, 0x31, 0xe2, 0x01, 0xf7, 0xf6,
          0x40, 0xe8, 0xe8, 0xe8, 0xe8, 0x40, 0x88, 0xff, 0xd9, 0x01}},
        {"a section touching itself at many corners: the stuck ring split along a free diagonal",
         {0xcf, 0x9f, 0xd3, 0xe5, 0xe5, 0xe5, 0xe5, 0xe5, 0xee, 0xff,
          0xd6, 0x7f, 0x6d, 0xff, 0xf6, 0x3f, 0x3f, 0x3f, 0x7a, 0x7e}},
        {"loops of the section meeting at pinch points: the ring split into them",
         {0x1f, 0x1f, 0x1f, 0x1f, 0x81, 0x1f, 0x1f, 0x66, 0xff, 0xfd, 0xfc, 0xff,
          0xd6, 0xff, 0xff, 0x64, 0xb6, 0x7d, 0x66, 0x8d, 0x74, 0x34, 0x36}},
    };
    for (const auto& [what, bytes] : cases) {
        // The decoder can refuse its input. Asserting on it means that a case which no longer
        // decodes fails the test instead of quietly dropping out of it.
        ClosedShapes::BytesCase shape;
        ASSERT_TRUE(ClosedShapes::FromBytes(bytes.data(), bytes.size(), shape)) << what;
        // Each case brings a single plane, so its failures are always labelled plane 0.
        ExpectCutsAddUp(shape.mesh, {shape.plane}, what);
    }
}

// Marching-tetrahedra blobs of metaballs: curved non-convex surfaces, sections with several outlines.
TEST_P(CutContractTest, BlobsCutByRandomAndVertexPlanes) {
    std::mt19937 random(31);
    for (int shape = 0; shape < 8; ++shape) {
        // The second argument cycles through 8, 9 and 10, so successive blobs are not all built
        // with the same setting.
        const Mesh mesh = ClosedShapes::Blob(random, 8 + shape % 3);
        ExpectCutsAddUp(mesh, ClosedShapes::Planes(random, mesh, 6), "blob " + std::to_string(shape));
    }
}

// Turned and stretched convex meshes and unions of disjoint ones.
TEST_P(CutContractTest, ConvexMeshesAndUnionsCutByRandomPlanes) {
    std::mt19937 random(15);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Makes a sphere or a box, stretches it, turns it and moves it to the given position. The
    // stretch comes before the turn, so it acts along the mesh's own axes.
    const auto convex = [&](const Vector3& at) {
        Mesh mesh = random() % 2 == 0 ? Engine::MeshPrimitives::Sphere(200 + static_cast<int>(random() % 400))
                                      : Engine::MeshPrimitives::Box();
        const Engine::Quaternion turn = Engine::Quaternion::Euler(unit(random) * 180, unit(random) * 180, 0);
        // Each factor lies between 0.5 and 1.5. Staying above zero keeps the faces from turning
        // inside out, which would make the volume negative, and keeps the division for the normals
        // valid.
        const Vector3 scale(1.0f + 0.5f * unit(random), 1.0f + 0.5f * unit(random),
                            1.0f + 0.5f * unit(random));
        std::vector<Vector3> p = mesh.vertices();
        std::vector<Vector3> n = mesh.normals();
        for (std::size_t i = 0; i < p.size(); ++i) {
            p[i] = turn * Vector3::Scale(p[i], scale) + at;
            // Normals are divided by the scale, not multiplied, to stay perpendicular to the
            // stretched surface. Halving x turns the plane x + y = 1 into 2x + y = 1, so a normal
            // along (1, 1, 0) must become one along (2, 1, 0). They are normalised before the
            // turn, which keeps their length.
            n[i] = turn * Vector3(n[i].x / scale.x, n[i].y / scale.y, n[i].z / scale.z).Normalized();
        }
        mesh.SetVertices(p);
        mesh.SetNormals(n);
        return mesh;
    };
    for (int trial = 0; trial < 24; ++trial) {
        std::vector<Mesh> parts{convex(Vector3::Zero)};
        // Trials cycle through one, two and three parts: trial 5 gives 5 % 3 + 1 = 3, with centres
        // at x = 0, 2.5 and 5. The spacing is there to keep the parts apart, since overlapping
        // solids would count their shared volume twice.
        for (int k = 1; k < trial % 3 + 1; ++k) {
            parts.push_back(convex(Vector3(2.5f * static_cast<float>(k), 0.7f * unit(random), 0.0f)));
        }
        const Mesh whole = parts.size() == 1 ? parts[0] : AnalyticShapes::Merge(parts);
        std::vector<Plane> planes;
        for (int cut = 0; cut < 4; ++cut) {
            const Vector3 normal(unit(random), unit(random), unit(random));
            // The x range grows with the number of parts, because (unit + 1) / 2 runs from 0 to 1.
            // One part gives x = 0, and three give 0 to 2.4. With y and z within 0.3 of the axis,
            // the planes pass among the parts and not far outside them.
            const Vector3 point(1.2f * static_cast<float>(parts.size() - 1) * (unit(random) + 1) / 2,
                                0.3f * unit(random), 0.3f * unit(random));
            planes.emplace_back(normal, point);
        }
        ExpectCutsAddUp(whole, planes, "trial " + std::to_string(trial));
    }
}

// Every test of the suite runs once per cutter, and the implementation's name ends the test name,
// so a failure shows which cutter broke the contract. A further cutter needs only an entry in
// Implementations.
INSTANTIATE_TEST_SUITE_P(BothCutters, CutContractTest, testing::ValuesIn(Implementations()),
                         [](const testing::TestParamInfo<Implementation>& info) { return info.param.name; });

}  // namespace
