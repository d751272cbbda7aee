/*
 * Cuts and crops box objects in a scene through Cutter and checks what becomes of their meshes,
 * materials, colliders and neighbours. A test builds a stone, calls Cut or Crop with a contact
 * point and direction in world space, then reads the result back from the stone and, after a Cut,
 * from the newest root object. Cutter keeps its guard flag and source mesh in static members, so
 * they outlast a call, and the fixture holds a reset object for them. Further tests cover refused
 * calls: a cut already running, an unfit victim, a missing mesh.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "mesh_slicer/Cutter.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Mesh;
using Engine::MeshCollider;
using Engine::MeshFilter;
using Engine::MeshRenderer;
using Engine::Quaternion;
using Engine::Vector3;
using MeshSlicer::Cutter;

// Slack for coordinates that have been through a transform or a plane crossing; counts and
// pointers are compared exactly.
constexpr float kEps = 1e-5f;

// Supplies stones that share one material object, so a test can recognise by pointer the material
// that a cut hands on. The reset member matters because one test ends with the guard flag still
// true, and a cut made under that flag does nothing.
class CutterSceneTest : public TestSupport::WorldTest {
protected:
    // A unit box with one material.
    GameObject& MakeStone(const char* name = "Stone") {
        GameObject& stone = world.CreateObject(name);
        // A new mesh for each stone: some failure cases strip normals or texture coordinates from
        // it in place, and a stone made afterwards must not be affected.
        stone.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(Engine::MeshPrimitives::Box());
        stone.AddComponent<MeshRenderer>().materials = {material};
        return stone;
    }

    // The object must have a filter with a mesh. The reference is tied to the mesh the filter
    // holds at that moment, so take it after a cut, not before.
    static const Mesh& MeshOf(const GameObject& object) {
        return *object.GetComponent<MeshFilter>()->sharedMesh;
    }

    // Largest value of dot(p, axis) over the mesh's positions carried into world space by `frame`.
    static float MaxAlong(const Mesh& mesh, const Engine::Transform& frame, const Vector3& axis) {
        // Lower than any coordinate used here, so the first vertex replaces it; a mesh without
        // vertices returns it unchanged. For a smallest value, pass the opposite axis and negate
        // the result.
        float best = -1e30f;
        for (const Vector3& p : mesh.vertices()) {
            best = std::max(best, Vector3::Dot(frame.TransformPoint(p), axis));
        }
        return best;
    }

    std::shared_ptr<const Engine::Material> material = std::make_shared<Engine::Material>();
    SliceTest::CutterStateReset _reset;
};

TEST_F(CutterSceneTest, CutKeepsTheLeftPieceAndMovesTheRightOneToANewObject) {
    GameObject& stone = MakeStone();
    stone.transform().SetPosition({1, 2, 3});
    stone.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    stone.transform().SetLocalScale({2, 2, 2});
    // Counted after the stone is made, so that the difference is due to the cut alone.
    const std::size_t objects = world.ObjectCount();

    // A vertical cut through the centre, the right side towards world +x.
    Cutter::Cut(stone, {1, 2, 3}, Vector3::Right);

    ASSERT_EQ(world.ObjectCount(), objects + 1);
    // Relies on a newly created root object being the last in the list.
    GameObject* piece = world.RootObjects().back();
    ASSERT_NE(piece, &stone);
    // 0.05 above in world space whatever the cut direction, same rotation and local scale.
    EXPECT_EQ(piece->transform().position(), Vector3(1, 2.05f, 3));
    EXPECT_EQ(piece->transform().rotation(), stone.transform().rotation());
    EXPECT_EQ(piece->transform().localScale(), Vector3(2, 2, 2));

    // Measured in the stone's frame, the stone keeps x <= 1 and the piece holds x >= 1.
    const Mesh& left = MeshOf(stone);
    const Mesh& right = MeshOf(*piece);
    EXPECT_LE(MaxAlong(left, stone.transform(), Vector3::Right), 1 + kEps);
    // The dot product with Left is -x, so a maximum of -1 means that no vertex has x below 1.
    EXPECT_LE(MaxAlong(right, stone.transform(), Vector3::Left), -1 + kEps);

    for (GameObject* object : {&stone, piece}) {
        const Mesh& mesh = MeshOf(*object);
        EXPECT_EQ(mesh.subMeshCount(), 3);  // The box's own, an empty one, the cap.
        const auto& materials = object->GetComponent<MeshRenderer>()->materials;
        // The stone began with one material; the list has grown to one entry per sub-mesh, each
        // the same material object.
        EXPECT_EQ(materials.size(), 3u);
        for (const auto& m : materials) {
            EXPECT_EQ(m, material);
        }
        const auto colliders = object->GetComponents<MeshCollider>();
        // The stone had no collider before, so the single one on each object comes from the cut.
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_TRUE(colliders[0]->convex);
        EXPECT_EQ(colliders[0]->sharedMesh(), object->GetComponent<MeshFilter>()->sharedMesh);
    }
    // Six box faces of two triangles each: this is the uncut source, not one of the pieces.
    EXPECT_EQ(Cutter::originalMesh->triangleCount(), 12);  // The source mesh stays available.
}

TEST_F(CutterSceneTest, NewPieceGetsARigidBodyOnlyWhenAsked) {
    GameObject& stone = MakeStone();
    Cutter::Cut(stone, {0, 0, 0}, Vector3::Right);
    EXPECT_EQ(world.RootObjects().back()->GetComponent<Engine::Rigidbody>(), nullptr);
    // The first cut left the stone with x from -0.5 to 0, so this plane runs through the middle of
    // what remains. The first call left the trailing arguments at their defaults.
    Cutter::Cut(stone, {-0.25f, 0, 0}, Vector3::Right, nullptr, true, true);
    EXPECT_NE(world.RootObjects().back()->GetComponent<Engine::Rigidbody>(), nullptr);
}

TEST_F(CutterSceneTest, CollidersAlreadyThereAreKeptAndSubMeshNumbersCarryOver) {
    GameObject& stone = MakeStone();
    auto& own = stone.AddComponent<MeshCollider>();
    own.convex = false;
    own.SetSharedMesh(stone.GetComponent<MeshFilter>()->sharedMesh);
    const auto ownMesh = own.sharedMesh();

    // An Up cut keeps what lies below the plane, here y from -0.5 to 0.1. The Down cut that
    // follows keeps what lies above -0.2, leaving a slab from -0.2 to 0.1.
    Cutter::Cut(stone, {0, 0.1f, 0}, Vector3::Up);
    Cutter::Cut(stone, {0, -0.2f, 0}, Vector3::Down);  // Keeps the slab with the first cap on top.

    const auto colliders = stone.GetComponents<MeshCollider>();
    // The stone's own collider plus one from each cut. New ones are added behind the existing
    // ones, so the last belongs to the latest cut and shares the filter's current mesh.
    ASSERT_EQ(colliders.size(), 3u);
    EXPECT_EQ(colliders[0], &own);
    EXPECT_FALSE(own.convex);
    EXPECT_EQ(own.sharedMesh(), ownMesh);
    EXPECT_TRUE(colliders[2]->convex);
    EXPECT_EQ(colliders[2]->sharedMesh(), stone.GetComponent<MeshFilter>()->sharedMesh);

    // The second cut's source had three sub-meshes: its cap goes to sub-mesh 4, the first cap stays in 2.
    const Mesh& mesh = MeshOf(stone);
    // A cap goes to the source's sub-mesh count plus one. The first cut turns 1 sub-mesh into 3
    // with its cap in 2; the second turns 3 into 5 with its cap in 4 and leaves 3 empty.
    ASSERT_EQ(mesh.subMeshCount(), 5);
    EXPECT_FALSE(mesh.GetTriangles(2).empty());
    EXPECT_TRUE(mesh.GetTriangles(3).empty());
    EXPECT_FALSE(mesh.GetTriangles(4).empty());
    EXPECT_EQ(stone.GetComponent<MeshRenderer>()->materials.size(), 5u);
}

TEST_F(CutterSceneTest, CropDownwardsKeepsThePartAboveAndCreatesNothing) {
    GameObject& stone = MakeStone();
    stone.transform().SetPosition({0, 1, 0});
    const std::size_t objects = world.ObjectCount();

    Cutter::Crop(stone, {0, 1.2f, 0}, Vector3::Down);

    EXPECT_EQ(world.ObjectCount(), objects);
    const Mesh& kept = MeshOf(stone);
    // The moved box spans world y from 0.5 to 1.5. A maximum of -1.2 along Down means that y is at
    // least 1.2, and the next check finds the old top still at 1.5.
    EXPECT_LE(MaxAlong(kept, stone.transform(), Vector3::Down), -1.2f + kEps);
    EXPECT_NEAR(MaxAlong(kept, stone.transform(), Vector3::Up), 1.5f, kEps);
    EXPECT_EQ(kept.subMeshCount(), 3);
    EXPECT_EQ(stone.GetComponents<MeshCollider>().size(), 1u);
}

// A crop of the unit box under a transform: the kept part's local positions reach at most `limit`
// along `localAxis`.
struct LocalPlaneCase {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Contact and direction are in world space, as Crop takes them; localAxis and limit describe
    // the expected plane in the stone's own space.
    Vector3 contact;
    Vector3 direction;
    Vector3 localAxis;
    float limit;
};

class CutterLocalPlane : public CutterSceneTest, public testing::WithParamInterface<LocalPlaneCase> {};

TEST_P(CutterLocalPlane, PlaneIsCarriedIntoTheObjectsLocalSpace) {
    const LocalPlaneCase& c = GetParam();
    GameObject& stone = MakeStone();
    stone.transform().SetPosition(c.position);
    stone.transform().SetRotation(c.rotation);
    stone.transform().SetLocalScale(c.scale);

    Cutter::Crop(stone, c.contact, c.direction);

    float reach = -1e30f;
    // Reads the stored positions without applying the transform, so a plane wrongly carried into
    // local space shows up directly. The comparison is two-sided: the kept part must reach the
    // plane as well as stop there.
    for (const Vector3& p : MeshOf(stone).vertices()) {
        reach = std::max(reach, Vector3::Dot(p, c.localAxis));
    }
    EXPECT_NEAR(reach, c.limit, kEps);
}

// In DirectionIgnoresScale, a local plane x + y / 4 = 0 would keep the point (-0.125, 0.5), whose
// reach along the axis is 0.375 / sqrt(2), about 0.27, instead of the expected 0.
INSTANTIATE_TEST_SUITE_P(
    Transforms, CutterLocalPlane,
    testing::Values(
        // The contact point goes through position and scale: world y 0.8 is local y 0.2.
        LocalPlaneCase{"ScaledAndMoved",
                       {5, 0, 0},
                       Quaternion::Identity,
                       {1, 4, 1},
                       {5, 0.8f, 0},
                       Vector3::Up,
                       Vector3::Up,
                       0.2f},
        // The direction is turned but not scaled: the local plane is x + y = 0, not x + y / 4 = 0.
        LocalPlaneCase{"DirectionIgnoresScale",
                       {0, 0, 0},
                       Quaternion::Identity,
                       {1, 4, 1},
                       {0, 0, 0},
                       {1, 1, 0},
                       Vector3(1, 1, 0).Normalized(),
                       0.0f},
        // Turned about z so that local x points along world up: world height 0.1 is local x 0.1.
        LocalPlaneCase{"Rotated",
                       {0, 0, 0},
                       Quaternion::Euler(0, 0, 90),
                       {1, 1, 1},
                       {0, 0.1f, 0},
                       Vector3::Up,
                       Vector3::Right,
                       0.1f}),
    [](const testing::TestParamInfo<LocalPlaneCase>& info) { return info.param.name; });

TEST_F(CutterSceneTest, CallsWhileCuttingChangeNothing) {
    GameObject& stone = MakeStone();
    const auto mesh = stone.GetComponent<MeshFilter>()->sharedMesh;
    const std::size_t objects = world.ObjectCount();
    // Set by hand to stand for a cut in progress.
    Cutter::currentlyCutting = true;

    Cutter::Cut(stone, Vector3::Zero, Vector3::Up);
    Cutter::Crop(stone, Vector3::Zero, Vector3::Up);
    // The mesh calls report the refusal as an empty optional; unlike an unfit mesh, a busy cutter
    // does not throw.
    EXPECT_FALSE(Cutter::CutMesh(mesh, Engine::Plane(Vector3::Up, Vector3::Zero)));
    EXPECT_FALSE(Cutter::CropMesh(mesh, Engine::Plane(Vector3::Up, Vector3::Zero)));

    // A refused call must not clear the flag, which belongs to the cut that is still running.
    EXPECT_TRUE(Cutter::currentlyCutting);
    EXPECT_EQ(stone.GetComponent<MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(stone.GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(Cutter::originalMesh, nullptr);
}

// A victim that a cut refuses, and how it is broken.
struct BrokenCase {
    const char* name;
    // Changes a finished stone in place, before the first cut is tried.
    std::function<void(GameObject&)> breakIt;
};

class CutterFailure : public CutterSceneTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(CutterFailure, RefusesUpFrontAndStaysUsable) {
    GameObject& broken = MakeStone("Broken");
    GetParam().breakIt(broken);
    // Looked up after the breaking step, because one case removes the filter; the mesh is then
    // taken as null and its comparison below is skipped.
    const MeshFilter* filter = broken.GetComponent<MeshFilter>();
    const auto mesh = filter ? filter->sharedMesh : nullptr;
    const std::size_t objects = world.ObjectCount();

    EXPECT_THROW(Cutter::Cut(broken, Vector3::Zero, Vector3::Up), std::invalid_argument);
    // Also shows that the first throw released the guard: with the flag still set, this call would
    // return quietly instead of throwing.
    EXPECT_THROW(Cutter::Crop(broken, Vector3::Zero, Vector3::Up), std::invalid_argument);

    // Nothing changed, and the guard was released.
    EXPECT_FALSE(Cutter::currentlyCutting);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(broken.GetComponent<MeshCollider>(), nullptr);
    if (filter) {
        EXPECT_EQ(filter->sharedMesh, mesh);
    }
    EXPECT_EQ(Cutter::originalMesh, nullptr);

    GameObject& good = MakeStone();
    Cutter::Cut(good, Vector3::Zero, Vector3::Up);
    // Two more objects than before: the good stone itself and the right piece cut from it.
    EXPECT_EQ(world.ObjectCount(), objects + 2);
    EXPECT_EQ(MeshOf(good).subMeshCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Victims, CutterFailure,
    testing::Values(
        BrokenCase{"NoMeshFilter", [](GameObject& o) { o.world().Destroy(*o.GetComponent<MeshFilter>()); }},
        BrokenCase{"NoRenderer", [](GameObject& o) { o.world().Destroy(*o.GetComponent<MeshRenderer>()); }},
        BrokenCase{"NoMaterial", [](GameObject& o) { o.GetComponent<MeshRenderer>()->materials.clear(); }},
        BrokenCase{"NoNormals",
                   [](GameObject& o) { o.GetComponent<MeshFilter>()->sharedMesh->SetNormals({}); }},
        BrokenCase{"NoTextureCoordinates",
                   [](GameObject& o) { o.GetComponent<MeshFilter>()->sharedMesh->SetUVs(0, {}); }}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(CutterSceneTest, SceneFreeCutRefusesAMeshWithoutNormalsAndStaysUsable) {
    Mesh bare = Engine::MeshPrimitives::Box();
    bare.SetNormals({});
    const Engine::Plane plane(Vector3::Up, Vector3::Zero);
    EXPECT_THROW(Cutter::CutMesh(std::make_shared<const Mesh>(bare), plane), std::invalid_argument);
    // Without a scene object a null mesh is refused, whereas an object whose filter holds no mesh
    // is treated as having an empty one.
    EXPECT_THROW(Cutter::CropMesh(nullptr, plane), std::invalid_argument);
    EXPECT_FALSE(Cutter::currentlyCutting);
    EXPECT_EQ(Cutter::originalMesh, nullptr);
    // A result here needs the guard to be free again after both throws.
    EXPECT_TRUE(Cutter::CutMesh(std::make_shared<const Mesh>(Engine::MeshPrimitives::Box()), plane));
}

TEST_F(CutterSceneTest, ObjectWithoutAMeshEndsWithEmptyPieces) {
    // An absent mesh reads as an empty one: nothing to split, but the pieces are still handed out.
    GameObject& stone = MakeStone();
    // Only the mesh goes; the filter, the renderer and its material stay, as a cut throws without
    // them.
    stone.GetComponent<MeshFilter>()->sharedMesh.reset();
    Cutter::Cut(stone, Vector3::Zero, Vector3::Up);
    // MeshOf dereferences the pointer, so each object must now hold a real mesh with no vertices,
    // not a null one.
    EXPECT_EQ(MeshOf(stone).vertexCount(), 0);
    EXPECT_EQ(MeshOf(*world.RootObjects().back()).vertexCount(), 0);
    // The material list can shrink too: the stone had one material before the cut and has none
    // with the empty piece.
    EXPECT_TRUE(stone.GetComponent<MeshRenderer>()->materials.empty());
}

}  // namespace
