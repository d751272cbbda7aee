/*
 * Clicks on objects in a small physics scene and checks where the tool cuts them, or that it
 * leaves them alone. Click projects a world point to the screen, holds the left button for one
 * frame and releases it in the next. The tool needs a collider under the pointer and a camera
 * tagged as the main one, so the fixture provides both and runs a first frame before any test
 * body. Results are read from mesh vertices, object counts and the log.
 */
#include "mesh_slicer/MouseClickCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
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
using Engine::Vector3;
using MeshSlicer::Angle;
using MeshSlicer::MouseClickCut;

// For heights that come from a click and so pass through screen coordinates. Untouched box faces
// are compared with the tighter 1e-6.
constexpr float kHitTolerance = 1e-3f;

// A unit box with a box collider at the origin, seen by a main camera at z = -10 looking along +z.
class MouseClickCutTest : public TestSupport::WorldTest {
protected:
    MouseClickCutTest() {
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        box.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Mesh>(Engine::MeshPrimitives::Box());
        box.AddComponent<Engine::MeshRenderer>().materials = {std::make_shared<Engine::Material>()};
        box.AddComponent<Engine::BoxCollider>();
        Frames(1);
    }

    // Presses the left button over the world point for one frame, then releases it.
    void Click(const Vector3& worldPoint) {
        const Vector3 s = camera.WorldToScreenPoint(worldPoint);
        auto& input = Engine::Input::State();
        input.PushMousePosition({s.x, s.y});
        input.PushMouseButton(0, true);
        Frames(1);
        input.PushMouseButton(0, false);
        Frames(1);
    }

    GameObject* Piece() const {
        GameObject* last = world.RootObjects().back();
        return last == &box || last == &cameraObject || last == &toolObject ? nullptr : last;
    }

    static const Mesh& MeshOf(const GameObject& object) {
        return *object.GetComponent<Engine::MeshFilter>()->sharedMesh;
    }

    // `axis` picks the coordinate, for example &Vector3::y. Vertices are read in the mesh's local
    // frame, which for the box at the origin equals world space. A mesh without vertices gives
    // 1e9, which fails the range checks.
    static float Lowest(const Mesh& mesh, float Vector3::*axis) {
        float v = 1e9f;
        for (const Vector3& p : mesh.vertices()) {
            v = std::min(v, p.*axis);
        }
        return v;
    }
    static float Highest(const Mesh& mesh, float Vector3::*axis) {
        float v = -1e9f;
        for (const Vector3& p : mesh.vertices()) {
            v = std::max(v, p.*axis);
        }
        return v;
    }

    GameObject& cameraObject = world.CreateObject("Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    GameObject& box = world.CreateObject("Box");
    GameObject& toolObject = world.CreateObject("Tool");
    MouseClickCut& tool = toolObject.AddComponent<MouseClickCut>();
    SliceTest::CutterStateReset _reset;
};

TEST_F(MouseClickCutTest, UpIsTheDefaultAndCutsACubesSideHorizontallyAtTheClickedHeight) {
    EXPECT_EQ(tool.angle, Angle::Up);
    Click({0.1f, 0.2f, -0.5f});

    GameObject* piece = Piece();
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(Highest(MeshOf(box), &Vector3::y), 0.2f, kHitTolerance) << "the box keeps the part below";
    EXPECT_NEAR(Lowest(MeshOf(box), &Vector3::y), -0.5f, 1e-6f);
    EXPECT_NEAR(Lowest(MeshOf(*piece), &Vector3::y), 0.2f, kHitTolerance)
        << "the new piece is the part above";
    EXPECT_NEAR(Highest(MeshOf(*piece), &Vector3::y), 0.5f, 1e-6f);
    EXPECT_NE(piece->GetComponent<Engine::Rigidbody>(), nullptr);
}

TEST_F(MouseClickCutTest, ForwardCutsAcrossTheWorldForwardThroughTheClickedPoint) {
    // Look down on the box's top face.
    cameraObject.transform().SetPosition({0, 10, 0});
    // The pitch of 90 degrees turns the view from +z to -y, so the ray meets the top face at y =
    // 0.5.
    cameraObject.transform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
    tool.angle = Angle::Forward;
    Click({0.1f, 0.5f, 0.2f});

    GameObject* piece = Piece();
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(Highest(MeshOf(box), &Vector3::z), 0.2f, kHitTolerance) << "the box keeps the part behind";
    EXPECT_NEAR(Lowest(MeshOf(*piece), &Vector3::z), 0.2f, kHitTolerance);
    EXPECT_NEAR(Highest(MeshOf(box), &Vector3::y), 0.5f, 1e-6f) << "a vertical cut";
}

TEST_F(MouseClickCutTest, HoldingTheButtonCutsOnlyOnce) {
    const Vector3 s = camera.WorldToScreenPoint({0, 0.3f, -0.5f});
    auto& input = Engine::Input::State();
    input.PushMousePosition({s.x, s.y});
    input.PushMouseButton(0, true);
    Frames(1);
    // Counted after the frame with the press, so these numbers already include the first cut and a
    // difference later means a second one.
    const std::size_t objects = world.ObjectCount();
    const int triangles = MeshOf(box).triangleCount();
    input.PushMousePosition({s.x, s.y - 50});
    Frames(3);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(MeshOf(box).triangleCount(), triangles);
}

struct IgnoredClick {
    const char* name;
    // A plain function pointer cannot hold captures, so the box and the tool are passed in.
    void (*setup)(GameObject& box, MouseClickCut& tool);
    Vector3 at;
};

// googletest finds this by argument type, so it must stay in the namespace of IgnoredClick.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const IgnoredClick& c, std::ostream* os) {
    *os << c.name;
}

class MouseClickCutIgnoredTest : public MouseClickCutTest,
                                 public ::testing::WithParamInterface<IgnoredClick> {};

TEST_P(MouseClickCutIgnoredTest, LeavesTheSceneAsItWas) {
    GetParam().setup(box, tool);
    const std::size_t objects = world.ObjectCount();
    // Holding the old mesh keeps its address from being reused, so equal pointers really mean the
    // same mesh.
    const auto mesh = box.GetComponent<Engine::MeshFilter>()->sharedMesh;
    Click(GetParam().at);
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(box.GetComponent<Engine::MeshFilter>()->sharedMesh, mesh) << "the mesh was not replaced";
    // The message is only evaluated on failure, when the log has at least one line to take the
    // front of.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
}

// The point (3, 2) lies outside the box, which ends at 0.5. The other cases click (0, 0.2, -0.5),
// where an unchanged scene does get cut, so the setup alone must prevent it.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MouseClickCutIgnoredTest,
    ::testing::Values(
        IgnoredClick{"SafeTag", [](GameObject& b, MouseClickCut&) { b.tag = "Safe"; }, {0, 0.2f, -0.5f}},
        IgnoredClick{"NoCollider", [](GameObject&, MouseClickCut&) {}, {3, 2, -0.5f}},
        IgnoredClick{"UnknownAngle",
                     [](GameObject&, MouseClickCut& t) { t.angle = static_cast<Angle>(2); },
                     {0, 0.2f, -0.5f}},
        IgnoredClick{"Disabled", [](GameObject&, MouseClickCut& t) { t.enabled = false; }, {0, 0.2f, -0.5f}}),
    [](const ::testing::TestParamInfo<IgnoredClick>& info) { return info.param.name; });

TEST_F(MouseClickCutTest, AClickWithoutAMainCameraIsReported) {
    // The tag is removed after the fixture's first frame, so the test also shows that the tool
    // does not rely on a camera found at start.
    cameraObject.tag = "Untagged";
    const Vector3 s = camera.WorldToScreenPoint({0, 0.2f, -0.5f});
    Engine::Input::State().PushMousePosition({s.x, s.y});
    Engine::Input::State().PushMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no main camera"));
}

TEST_F(MouseClickCutTest, AClickOnAnObjectWithoutAMeshFailsAndTheNextClickStillCuts) {
    // Created after the tool, the post is the last root object and Piece would return it, so this
    // test counts objects instead.
    GameObject& post = world.CreateObject("Post");
    post.transform().SetPosition({2, 0, 0});
    post.AddComponent<Engine::BoxCollider>();
    const std::size_t objects = world.ObjectCount();
    Click({2, 0, -0.5f});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tool: OnFrame failed"));
    EXPECT_EQ(world.ObjectCount(), objects);

    // Repeats a click that normally cuts; a busy state left over from the failure would keep the
    // count unchanged.
    Click({0, 0.2f, -0.5f});
    EXPECT_EQ(world.ObjectCount(), objects + 1) << "the cutter is free again";
}

}  // namespace
