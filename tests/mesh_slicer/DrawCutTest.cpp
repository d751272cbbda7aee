/*
 * Drives the drag-to-cut tool with simulated mouse input and inspects the objects and meshes it
 * leaves behind. The fixture sets up camera, box and tool; Drag turns world points into screen
 * positions and advances the world frame by frame, and Piece then looks for a newly made object. A
 * test must run one frame before it drags, because the tool has no camera until then. Input and
 * the cutter's busy flag are static state that outlives a single fixture.
 */
#include "mesh_slicer/DrawCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/math/Plane.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/mesh_slicer/SliceTestMeshes.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Mesh;
using Engine::Vector2;
using Engine::Vector3;
using MeshSlicer::DrawCut;

// Leaves room for float rounding when a point goes to the screen and back.
constexpr float kEps = 1e-4f;

// A camera at negative z looking along +z, a unit box at the origin and the tool aimed at the box.
class DrawCutTest : public TestSupport::WorldTest {
protected:
    DrawCutTest() {
        cameraObject.transform().SetPosition({0.5f, 0.25f, -8});
        box.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Mesh>(Engine::MeshPrimitives::Box());
        box.AddComponent<Engine::MeshRenderer>().materials = {std::make_shared<Engine::Material>()};
        tool.obj = &box;
    }

    // The depth is dropped, so the tool can only give back the same world point if that point lies
    // on the plane z = 0.
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = camera.WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Press at `from`, move over a few frames, release at `to` (world points on the plane z = 0).
    void Drag(const Vector3& from, const Vector3& to) {
        auto& input = Engine::Input::State();
        input.PushMousePosition(ScreenOf(from));
        input.PushMouseButton(0, true);
        Frames(1);
        // Each position gets its own frame, so the tool sees a press, moves and a release in turn.
        // From x = -1 to x = 1 the steps are -0.5, 0, 0.5 and 1; the last one already sits on
        // `to`, where the button is then released.
        for (int i = 1; i <= 4; ++i) {
            input.PushMousePosition(ScreenOf(Vector3::Lerp(from, to, static_cast<float>(i) / 4.0f)));
            Frames(1);
        }
        input.PushMouseButton(0, false);
        Frames(1);
    }

    // The object made by the last cut, or nullptr.
    GameObject* Piece() const {
        // Relies on a new root object being added at the end of the list. When nothing was cut,
        // the last entry is one of the fixture's own objects and the result is nullptr.
        const auto roots = world.RootObjects();
        GameObject* last = roots.back();
        return last == &box || last == &cameraObject || last == &toolObject ? nullptr : last;
    }

    // The object must have a filter with a mesh. Call this again after a cut instead of keeping
    // the reference, since the filter may hold another mesh by then.
    static const Mesh& MeshOf(const GameObject& object) {
        return *object.GetComponent<Engine::MeshFilter>()->sharedMesh;
    }

    // Members are initialised in the order they are declared, so each object has to stand above
    // the component that is added to it.
    GameObject& cameraObject = world.CreateObject("Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    GameObject& box = world.CreateObject("Box");
    GameObject& toolObject = world.CreateObject("Tool");
    DrawCut& tool = toolObject.AddComponent<DrawCut>();
    SliceTest::CutterStateReset _reset;
};

TEST_F(DrawCutTest, TakesTheFirstCameraOfTheSceneAtStart) {
    EXPECT_EQ(tool.Cam(), nullptr);
    Frames(1);
    EXPECT_EQ(tool.Cam(), &camera) << "not tagged MainCamera, found all the same";
}

TEST_F(DrawCutTest, PressAndReleaseGivePointsOnThePlaneZeroAndTheReleaseCuts) {
    Frames(1);
    const Vector3 a(-1, 0.2f, 0);
    const Vector3 b(1, -0.1f, 0);
    Drag(a, b);

    EXPECT_NEAR(Vector3::Distance(tool.PointA(), a), 0, kEps) << tool.PointA().ToString();
    EXPECT_NEAR(Vector3::Distance(tool.PointB(), b), 0, kEps) << tool.PointB().ToString();

    GameObject* piece = Piece();
    ASSERT_NE(piece, nullptr) << "the release cut the box";
    EXPECT_NE(piece->GetComponent<Engine::Rigidbody>(), nullptr) << "the new piece falls";
    EXPECT_GT(MeshOf(box).triangleCount(), 0);
    EXPECT_GT(MeshOf(*piece).triangleCount(), 0);
    EXPECT_EQ(box.GetComponents<Engine::MeshCollider>().size(), 1u);

    // The plane holds the drawn line and the camera; dragging from left to right puts the new piece
    // above the line (on the side of (a - b) x (a - camera)).
    const Vector3 eye = cameraObject.transform().position();
    // Here a - b is about (-2, 0.3, 0) and a - camera about (-1.5, -0.05, 8). Their cross product
    // is (2.4, 16, 0.55), whose normalised y is about 0.99.
    const Vector3 n = Vector3::Cross(tool.PointA() - tool.PointB(), tool.PointA() - eye).Normalized();
    ASSERT_GT(n.y, 0.9f);
    const Engine::Plane plane(n, tool.PointA());
    EXPECT_NEAR(plane.GetDistanceToPoint(tool.PointB()), 0, kEps);
    EXPECT_NEAR(plane.GetDistanceToPoint(eye), 0, kEps);
    for (const Vector3& p : MeshOf(box).vertices()) {
        EXPECT_LE(plane.GetDistanceToPoint(box.transform().TransformPoint(p)), kEps) << p.ToString();
    }
    // The piece's mesh is in the box's local frame, 0.05 higher; measure it in the box's frame.
    for (const Vector3& p : MeshOf(*piece).vertices()) {
        EXPECT_GE(plane.GetDistanceToPoint(box.transform().TransformPoint(p)), -kEps) << p.ToString();
    }
}

TEST_F(DrawCutTest, DraggingTheOtherWayPutsTheNewPieceBelowTheLine) {
    Frames(1);
    // Now a - b is (2, 0, 0) and a - camera is (0.5, -0.15, 8), so the cross product (0, -16,
    // -0.3) points down and the new piece is the lower part.
    Drag({1, 0.1f, 0}, {-1, 0.1f, 0});
    GameObject* piece = Piece();
    ASSERT_NE(piece, nullptr);
    float keptLowest = 1e9f;
    for (const Vector3& p : MeshOf(box).vertices()) {
        keptLowest = std::min(keptLowest, p.y);
    }
    float pieceHighest = -1e9f;
    for (const Vector3& p : MeshOf(*piece).vertices()) {
        pieceHighest = std::max(pieceHighest, p.y);
    }
    EXPECT_GT(keptLowest, -0.5f) << "the box lost its bottom";
    EXPECT_LT(pieceHighest, 0.5f) << "the piece is the bottom";
}

TEST_F(DrawCutTest, AClickWithoutMovingPutsTheWholeMeshInTheNewPiece) {
    Frames(1);
    const int triangles = MeshOf(box).triangleCount();
    const Vector3 at(0.2f, 0.1f, 0);
    Drag(at, at);

    EXPECT_TRUE(tool.PointA().ExactlyEquals(tool.PointB()));
    GameObject* piece = Piece();
    ASSERT_NE(piece, nullptr);
    // The box keeps the left piece and the new object takes the right one, so a plane without a
    // normal empties the box.
    EXPECT_EQ(MeshOf(box).triangleCount(), 0) << "zero direction: every corner is on the right";
    EXPECT_EQ(MeshOf(box).subMeshCount(), 0);
    EXPECT_EQ(MeshOf(*piece).triangleCount(), triangles);
    EXPECT_EQ(piece->GetComponent<Engine::MeshRenderer>()->materials.size(),
              static_cast<std::size_t>(MeshOf(*piece).subMeshCount()));
    EXPECT_NE(piece->GetComponent<Engine::Rigidbody>(), nullptr);
}

TEST_F(DrawCutTest, NothingHappensWithoutAPressOrARelease) {
    Frames(1);
    const std::size_t objects = world.ObjectCount();
    auto& input = Engine::Input::State();
    input.PushMousePosition(ScreenOf({-1, 0, 0}));
    Frames(2);
    input.PushMouseButton(1, true);  // another button
    Frames(1);
    input.PushMouseButton(1, false);
    Frames(1);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(MeshOf(box).triangleCount(), 12);
}

TEST_F(DrawCutTest, AMissingObjectIsReportedWhenTheCutIsMade) {
    tool.obj = nullptr;
    Frames(1);
    const std::size_t objects = world.ObjectCount();
    Drag({-1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tool: OnFrame failed"));
    // A flag left set here would carry over into later cuts.
    EXPECT_FALSE(MeshSlicer::Cutter::currentlyCutting);
}

}  // namespace
