/*
 * Loads the slicer lab scene and works its cutting tools with simulated keys, clicks and drags,
 * then inspects the resulting meshes and objects. World positions are projected through the main
 * camera to obtain pointer positions, and each press and release gets its own frame. Cuts are
 * judged by triangle counts, by the highest and lowest world height of a mesh, and by whether a
 * new root object with a rigid body has appeared. The cutter keeps static state, which the fixture
 * clears around every test.
 */
#include "content/SlicerLabScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dev_tools/MeshAutoTriangles.h"
#include "dev_tools/SlicerLabTools.h"
#include "dev_tools/TestCutterV3.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "mesh_slicer/BackgroundColorChange.h"
#include "mesh_slicer/Cutter.h"
#include "mesh_slicer/DrawCut.h"
#include "mesh_slicer/MouseClickCut.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Tool = Temporary::SlicerLabTools::Tool;

// The slicer lab, loaded as a registered scene and played through the input state, key by key and
// click by click.
class SlicerLabSceneTest : public TestSupport::WorldTest {
protected:
    // The static cutting flag outlives a world, so it is cleared before the scene loads. EXPECT is
    // used because ASSERT returns from the function, which a constructor does not allow.
    SlicerLabSceneTest() {
        MeshSlicer::Cutter::currentlyCutting = false;
        world.Scenes().Register("SlicerLab", Content::BuildSlicerLabScene);
        EXPECT_TRUE(world.LoadSceneNow("SlicerLab"));
        Frames(2);
    }
    // Also releases the static mesh reference, so that no mesh from this test is carried into the
    // next.
    ~SlicerLabSceneTest() override {
        MeshSlicer::Cutter::currentlyCutting = false;
        MeshSlicer::Cutter::originalMesh.reset();
    }

    // Throws instead of returning null, so callers may use the reference directly; the framework
    // reports the exception as a test failure.
    GameObject& Find(const char* name) const {
        GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error(std::string("no object ") + name);
        }
        return *object;
    }
    template <class T>
    T& Tools() const {
        // The tool components sit together on one object, so the type alone selects the tool.
        return *Find("Slicer Lab Tools").GetComponent<T>();
    }
    static int Triangles(const GameObject& object) {
        return object.GetComponent<Engine::MeshFilter>()->sharedMesh->triangleCount();
    }
    // Transforms every vertex to world space before comparing, so the result can be set against
    // positions and clicked heights even if the object is moved or rotated. A mesh without
    // vertices returns 1e9. Highest mirrors this.
    static float Lowest(const GameObject& object) {
        float low = 1e9f;
        for (const Vector3& p : object.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
            low = std::min(low, object.transform().TransformPoint(p).y);
        }
        return low;
    }
    static float Highest(const GameObject& object) {
        float high = -1e9f;
        for (const Vector3& p : object.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
            high = std::max(high, object.transform().TransformPoint(p).y);
        }
        return high;
    }

    // Drops the depth, so a click hits whatever lies first along the camera's ray through the
    // point, not necessarily the point itself.
    Vector2 ScreenOf(const Vector3& worldPoint) const {
        const Vector3 s = Engine::Camera::main()->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }
    // The key stays down for one frame and is up for the next, so consecutive presses of the same
    // key count as separate ones.
    void Press(int key) {
        Engine::Input::State().PushKey(key, true);
        Frames(1);
        Engine::Input::State().PushKey(key, false);
        Frames(1);
    }
    void Click(const Vector3& worldPoint) {
        auto& input = Engine::Input::State();
        input.PushMousePosition(ScreenOf(worldPoint));
        input.PushMouseButton(0, true);
        Frames(1);
        input.PushMouseButton(0, false);
        Frames(1);
    }
    void Drag(const Vector3& from, const Vector3& to) {
        auto& input = Engine::Input::State();
        input.PushMousePosition(ScreenOf(from));
        input.PushMouseButton(0, true);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            // Interpolates in world space and projects each point, moving an eighth of the way per
            // frame; the eighth step lands exactly on the end point.
            input.PushMousePosition(ScreenOf(Vector3::Lerp(from, to, static_cast<float>(i) / 8.0f)));
            Frames(1);
        }
        input.PushMouseButton(0, false);
        Frames(1);
    }
    // The newest root object when it is a cut piece.
    GameObject* NewPiece() const {
        // Relies on a new piece being appended as the last root object. Returns null when that
        // object has no rigid body, so callers assert before using it.
        GameObject* last = world.RootObjects().back();
        return last->GetComponent<Engine::Rigidbody>() != nullptr ? last : nullptr;
    }
};

TEST_F(SlicerLabSceneTest, HoldsACameraOnTheNegativeZSideAPhysicsWorldAndCuttableExhibits) {
    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->transform().position().z, 0);
    EXPECT_EQ(camera->transform().forward(), Vector3::Forward);
    EXPECT_NE(world.Physics(), nullptr);
    EXPECT_EQ(Tools<MeshSlicer::DrawCut>().Cam(), camera);

    std::vector<GameObject*> safe = world.FindGameObjectsWithTag("Safe");
    // Must be exactly one, because the click test takes the tagged object as the floor.
    ASSERT_EQ(safe.size(), 1u);
    EXPECT_NE(safe.front()->GetComponent<Engine::Collider>(), nullptr) << "clicks reach it";

    for (const char* name : {"Sphere", "Box", "Crop Stone", "Triangle Viewer"}) {
        GameObject& exhibit = Find(name);
        // Cutting interpolates vertex data, so every vertex needs its own normal and texture
        // coordinate; a mesh with fewer would not match its vertex list.
        const auto& mesh = *exhibit.GetComponent<Engine::MeshFilter>()->sharedMesh;
        EXPECT_GT(mesh.triangleCount(), 0) << name;
        EXPECT_EQ(mesh.normals().size(), mesh.vertices().size()) << name << ": the cutter needs normals";
        EXPECT_EQ(mesh.uv().size(), mesh.vertices().size()) << name << ": and texture coordinates";
        EXPECT_FALSE(exhibit.GetComponent<Engine::MeshRenderer>()->materials.empty()) << name;
        EXPECT_NE(exhibit.GetComponent<Engine::MeshCollider>(), nullptr) << name;
        EXPECT_NEAR(exhibit.transform().position().z, 0, 1e-6f) << name << ": on DrawCut's plane";
    }

    auto& lab = Tools<Temporary::SlicerLabTools>();
    EXPECT_EQ(lab.ActiveTool(), Tool::DrawCut);
    // Each tool must start out bound to its own exhibit, since the other tests use the tools
    // without assigning a target.
    EXPECT_EQ(Tools<MeshSlicer::DrawCut>().obj.Get(), &Find("Sphere"));
    EXPECT_EQ(Tools<Temporary::TestCutterV3>().victim.Get(), &Find("Crop Stone"));
    EXPECT_EQ(Tools<Temporary::MeshAutoTriangles>().victim.Get(), &Find("Triangle Viewer"));
}

TEST_F(SlicerLabSceneTest, TheBackgroundCyclesThroughItsGradient) {
    Engine::Camera& camera = *Engine::Camera::main();
    std::vector<Engine::Color> seen;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Records a colour only when it differs from the previous one. The starting colour counts
        // too, so 5 entries mean at least 4 changes within the 60 frames.
        if (seen.empty() || seen.back() != camera.backgroundColor) {
            seen.push_back(camera.backgroundColor);
        }
    }
    EXPECT_GE(seen.size(), 5u) << "updated every tenth of a second";
}

TEST_F(SlicerLabSceneTest, ALineDrawnAcrossTheSphereCutsIt) {
    GameObject& sphere = Find("Sphere");
    const int before = Triangles(sphere);
    const Vector3 centre = sphere.transform().position();
    const std::size_t objects = world.ObjectCount();
    // The line falls from 0.2 above the centre on the left to 0.1 below it on the right. The
    // limits of 0.3 and -0.2 further down therefore leave 0.1 of slack at either end.
    Drag(centre + Vector3(-0.9f, 0.2f, 0), centre + Vector3(0.9f, -0.1f, 0));

    ASSERT_EQ(world.ObjectCount(), objects + 1);
    GameObject* piece = NewPiece();
    ASSERT_NE(piece, nullptr);
    // Only a difference is required, because a cut removes triangles on one side but also splits
    // others and closes the opening.
    EXPECT_NE(Triangles(sphere), before);
    EXPECT_GT(Triangles(*piece), 0);
    EXPECT_LT(Highest(sphere), centre.y + 0.3f) << "the sphere keeps the part below the line";
    EXPECT_GT(Lowest(*piece), centre.y - 0.2f) << "the piece is the part above it";
}

TEST_F(SlicerLabSceneTest, WithTheClickToolAClickCutsTheBoxAndTheSafeFloorIsLeftAlone) {
    // The scene starts with the drawing tool active, so the click tool has to be selected first.
    Press(Temporary::SlicerLabTools::kMouseClickCutKey);
    ASSERT_EQ(Tools<Temporary::SlicerLabTools>().ActiveTool(), Tool::MouseClickCut);
    GameObject& floor = *world.FindWithTag("Safe");
    const std::size_t objects = world.ObjectCount();

    Click({0, 0, -1.2f});  // on the floor in front of the exhibits
    EXPECT_EQ(world.ObjectCount(), objects);
    // A box has 6 faces of 2 triangles each, so 12 means that the floor is still whole.
    EXPECT_EQ(Triangles(floor), 12);

    GameObject& box = Find("Box");
    const Vector3 centre = box.transform().position();
    // A point on the box's front face, 0.1 above the middle. The cut goes through this height, so
    // the box must afterwards end there while its bottom stays 0.5 below the centre.
    const Vector3 side = centre + Vector3(0, 0.1f, -0.5f);
    Click(side);
    ASSERT_EQ(world.ObjectCount(), objects + 1);
    EXPECT_NEAR(Highest(box), side.y, 1e-3f) << "cut horizontally at the clicked height";
    EXPECT_NEAR(Lowest(box), centre.y - 0.5f, 1e-5f);
    ASSERT_NE(NewPiece(), nullptr);

    // The drawing tool is off meanwhile: a drag over the sphere does nothing.
    GameObject& sphere = Find("Sphere");
    // The count is taken just before the drag, so the comparison covers nothing but the drag.
    const int sphereTriangles = Triangles(sphere);
    const Vector3 s = sphere.transform().position();
    Drag(s + Vector3(-0.9f, 0.1f, -0.6f), s + Vector3(0.9f, 0.1f, -0.6f));
    EXPECT_EQ(Triangles(sphere), sphereTriangles) << "DrawCut is off while the click tool is on";
}

TEST_F(SlicerLabSceneTest, CropKeysCutTheCropStoneHigherEachTime) {
    GameObject& stone = Find("Crop Stone");
    GameObject& knife = *Tools<Temporary::TestCutterV3>().knife;
    const std::size_t objects = world.ObjectCount();
    std::vector<float> lows;
    for (int crop = 0; crop < 3; ++crop) {
        // The order matters: crop, measure, then raise the knife. The lowest point must equal the
        // height at which the knife just cut, and raising it first would compare with the wrong
        // height.
        Press(Temporary::SlicerLabTools::kCropKey);
        lows.push_back(Lowest(stone));
        EXPECT_NEAR(lows.back(), knife.transform().position().y, 1e-5f) << crop;
        Press(Temporary::SlicerLabTools::kKnifeUpKey);
    }
    // Each crop removes what lies below the knife, so the lowest point rises with it.
    EXPECT_LT(lows[0], lows[1]);
    EXPECT_LT(lows[1], lows[2]);
    // A crop discards the part cut off, so unlike the other tools it adds no object to the world.
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_GT(Triangles(stone), 0);
}

TEST_F(SlicerLabSceneTest, TheStepKeyShowsTheViewerTriangleByTriangle) {
    GameObject& viewer = Find("Triangle Viewer");
    for (int step = 1; step <= 3; ++step) {
        Press(Temporary::SlicerLabTools::kStepKey);
        // The shown mesh grows by one triangle per key press, starting with one after the first.
        EXPECT_EQ(Triangles(viewer), step);
    }
    std::vector<std::string> counts;
    for (const auto& line : log.lines) {
        counts.push_back(line.message);
    }
    // The logged numbers are index counts, three per triangle: 3, 6 and 9 for the three steps. The
    // whole log is compared, so any other message would fail the test too.
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "6", "9"}));
}

TEST_F(SlicerLabSceneTest, CutPiecesComeToRestOnTheFloor) {
    Press(Temporary::SlicerLabTools::kMouseClickCutKey);
    GameObject& box = Find("Box");
    // Cuts 0.2 above the middle of a box that reaches 0.5 above it, so the loose piece is a slab
    // 0.3 high.
    Click(box.transform().position() + Vector3(0, 0.2f, -0.5f));
    GameObject* piece = NewPiece();
    ASSERT_NE(piece, nullptr);
    // Long enough for the piece to fall, land and lose its speed. A height alone would not show
    // rest, so the speed is checked as well.
    PhysicsSteps(300);
    EXPECT_GT(Lowest(*piece), -0.05f) << "not through the floor";
    EXPECT_LT(piece->GetComponent<Engine::Rigidbody>()->velocity().Magnitude(), 0.05f);
    // Scans the messages of the whole test, so an error logged during the cut or the fall fails it
    // even if the piece ends up in place.
    for (const auto& line : log.lines) {
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.message;
    }
}

}  // namespace
