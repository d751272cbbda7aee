/*
 * Cuts and crops closed convex meshes and judges the results by signed volume, not by single
 * triangles. Each case supplies a mesh builder and a plane normal, and both tests put the plane
 * through the origin. The two pieces under test go through ExpectClosed one by one, then their
 * volumes must add up to that of the uncut mesh. The first check shows a missing cap, the sum
 * shows volume lost or counted twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_slicer/Cutter.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"

namespace {

using Engine::Mesh;
using Engine::MeshPrimitives;
using Engine::Plane;
using Engine::Vector3;
using MeshSlicer::Cutter;

// Allowed error as a share of the whole volume: a mesh of volume 6 may be off by 0.0006.
constexpr double kRelative = 1e-4;

// A closed convex mesh and a plane through its middle.
struct VolumeCase {
    const char* name;
    std::function<Mesh()> mesh;
    Vector3 normal;
};

class CutterVolume : public testing::TestWithParam<VolumeCase> {
protected:
    SliceTest::CutterStateReset _reset;

    // A capped piece is closed: its signed volume does not change when it is moved.
    static void ExpectClosed(const Mesh& piece, double whole, const char* what) {
        const double here = SliceTest::SignedVolume(piece);
        // The shift must not run parallel to a cut plane: a missing cap changes the volume by a
        // third of the cap area times the shift along the unit normal. For the normal (1, 2, 4)
        // the dot product is 3 - 14 + 20 = 9, so an open piece shows.
        const double moved = SliceTest::SignedVolume(piece, Vector3(3, -7, 5));
        EXPECT_NEAR(here, moved, kRelative * whole) << what;
        // Each side holds a real share of the volume, with the outward winding kept.
        EXPECT_GT(here, 0.1 * whole) << what;
    }
};

TEST_P(CutterVolume, CutPiecesAreClosedAndAddUpToTheWhole) {
    const auto mesh = std::make_shared<const Mesh>(GetParam().mesh());
    const double whole = SliceTest::SignedVolume(*mesh);
    ASSERT_GT(whole, 0.0);
    const Plane plane(GetParam().normal, Vector3::Zero);

    const auto cut = Cutter::CutMesh(mesh, plane);
    ASSERT_TRUE(cut);
    ExpectClosed(cut->left, whole, "left");
    ExpectClosed(cut->right, whole, "right");
    const double sum = SliceTest::SignedVolume(cut->left) + SliceTest::SignedVolume(cut->right);
    EXPECT_NEAR(sum, whole, kRelative * whole);
}

TEST_P(CutterVolume, CropsFromBothSidesAddUpToTheWhole) {
    const auto mesh = std::make_shared<const Mesh>(GetParam().mesh());
    const double whole = SliceTest::SignedVolume(*mesh);
    const Plane plane(GetParam().normal, Vector3::Zero);

    const auto kept = Cutter::CropMesh(mesh, plane);
    // A crop fills only its left piece, so the far half comes from a second crop with the plane
    // reversed.
    const auto other = Cutter::CropMesh(mesh, plane.Flipped());
    ASSERT_TRUE(kept);
    ASSERT_TRUE(other);
    ExpectClosed(kept->left, whole, "kept");
    ExpectClosed(other->left, whole, "other");
    const double sum = SliceTest::SignedVolume(kept->left) + SliceTest::SignedVolume(other->left);
    EXPECT_NEAR(sum, whole, kRelative * whole);
}

// Each case name becomes part of a test name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ConvexMeshes, CutterVolume,
    testing::Values(
        VolumeCase{"Box",
                   [] {
                       return MeshPrimitives::Box({1, 2, 3});
                   },
                   Vector3(1, 2, 4)},
        VolumeCase{"UnweldedBox",
                   [] {
                       return MeshPrimitives::Box({1, 1, 1}, true);
                   },
                   Vector3::Up},
        VolumeCase{"Sphere", [] { return MeshPrimitives::Sphere(2000, 1.5f, false); }, Vector3(1, 2, 4)},
        VolumeCase{"UnweldedSphere", [] { return MeshPrimitives::Sphere(2000, 1.5f, true); },
                   Vector3(-3, 1, 0.5f)},
        // The equator's vertices lie within rounding of this plane.
        VolumeCase{"SphereAtItsEquator", [] { return MeshPrimitives::Sphere(2000); }, Vector3::Up}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

}  // namespace
