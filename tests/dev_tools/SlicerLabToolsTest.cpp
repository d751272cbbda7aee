/*
 * Checks the key bindings of a component that drives several mesh cutting tools. The fixture puts
 * the tools on one host object, gives the cropper and the triangle viewer a box each, and hands
 * pointers to all of them to the lab. Tests run one frame to start the lab, then press keys and
 * look at which tools are enabled, where the knife is and what became of the boxes. The two boxes
 * are separate so that cropping one cannot disturb the triangle count of the other.
 */
#include "dev_tools/SlicerLabTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Input.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "mesh_slicer/Cutter.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Temporary::SlicerLabTools;
using Tool = Temporary::SlicerLabTools::Tool;

// Builds a box with its own mesh and one material, so cutting one stone leaves the others as they
// were.
GameObject& Stone(Engine::World& world, const char* name) {
    GameObject& stone = world.CreateObject(name);
    stone.AddComponent<Engine::MeshFilter>().sharedMesh =
        std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box());
    stone.AddComponent<Engine::MeshRenderer>().materials = {std::make_shared<Engine::Material>()};
    return stone;
}

class SlicerLabToolsTest : public TestSupport::WorldTest {
protected:
    SlicerLabToolsTest() {
        // The flag is static and outlives a test, so it is cleared both before and after.
        MeshSlicer::Cutter::currentlyCutting = false;
        cropper.victim = &cropStone;
        cropper.knife = &knife;
        knife.transform().SetPosition({0, -0.2f, 0});
        viewer.victim = &viewed;
        lab.drawCut = &drawCut;
        lab.mouseClickCut = &clickCut;
        lab.testCutter = &cropper;
        lab.autoTriangles = &viewer;
    }
    ~SlicerLabToolsTest() override {
        MeshSlicer::Cutter::currentlyCutting = false;
        MeshSlicer::Cutter::originalMesh.reset();
    }

    // Holds the key for one frame and releases it for another. The released frame is what makes a
    // second press of the same key count as new.
    void Press(int key) {
        Engine::Input::State().PushKey(key, true);
        Frames(1);
        Engine::Input::State().PushKey(key, false);
        Frames(1);
    }

    GameObject& cropStone = Stone(world, "Crop Stone");
    GameObject& viewed = Stone(world, "Viewed");
    GameObject& knife = world.CreateObject("Knife");
    GameObject& host = world.CreateObject("Tools");
    MeshSlicer::DrawCut& drawCut = host.AddComponent<MeshSlicer::DrawCut>();
    MeshSlicer::MouseClickCut& clickCut = host.AddComponent<MeshSlicer::MouseClickCut>();
    Temporary::TestCutterV3& cropper = host.AddComponent<Temporary::TestCutterV3>();
    Temporary::MeshAutoTriangles& viewer = host.AddComponent<Temporary::MeshAutoTriangles>();
    SlicerLabTools& lab = host.AddComponent<SlicerLabTools>();
};

TEST_F(SlicerLabToolsTest, StartsWithTheChosenToolAndNumberKeysSwitchBetweenThem) {
    lab.startTool = Tool::MouseClickCut;
    Frames(1);
    EXPECT_EQ(lab.ActiveTool(), Tool::MouseClickCut);
    EXPECT_FALSE(drawCut.enabled);
    EXPECT_TRUE(clickCut.enabled);

    struct Switch {
        int key;
        Tool tool;
        bool drawCutOn;
        bool clickCutOn;
    };
    // The order passes through None and returns to DrawCut, so both enabling and disabling are
    // seen for each tool.
    for (const Switch s :
         {Switch{'1', Tool::DrawCut, true, false}, Switch{'0', Tool::None, false, false},
          Switch{'2', Tool::MouseClickCut, false, true}, Switch{'1', Tool::DrawCut, true, false}}) {
        Press(s.key);
        // The cast prints the key as a character instead of its number.
        EXPECT_EQ(lab.ActiveTool(), s.tool) << static_cast<char>(s.key);
        EXPECT_EQ(drawCut.enabled, s.drawCutOn) << static_cast<char>(s.key);
        EXPECT_EQ(clickCut.enabled, s.clickCutOn) << static_cast<char>(s.key);
    }
}

TEST_F(SlicerLabToolsTest, DrawCutIsTheDefaultTool) {
    Frames(1);
    EXPECT_EQ(lab.ActiveTool(), Tool::DrawCut);
    EXPECT_TRUE(drawCut.enabled);
    EXPECT_FALSE(clickCut.enabled);
}

TEST_F(SlicerLabToolsTest, KeysMoveTheKnifeAndCropAtItsHeight) {
    lab.knifeStep = 0.25f;
    Frames(1);
    Press('W');
    Press('W');
    Press('S');
    // From -0.2, two steps up and one down of 0.25 give 0.05.
    EXPECT_NEAR(knife.transform().position().y, 0.05f, 1e-6f);
    Press('C');
    float lowest = 1e9f;
    // The stone was never moved, so its local heights can be compared with the knife's world
    // height.
    for (const Vector3& p : cropStone.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, 0.05f, 1e-5f);
}

TEST_F(SlicerLabToolsTest, TheStepKeyShowsOneMoreTriangle) {
    Frames(1);
    Press('T');
    Press('T');
    EXPECT_EQ(viewer.StepCount(), 2);
    EXPECT_EQ(viewed.GetComponent<Engine::MeshFilter>()->sharedMesh->triangleCount(), 2);
}

TEST_F(SlicerLabToolsTest, ToolsThatAreNotSetAreSkipped) {
    lab.drawCut = nullptr;
    lab.testCutter = nullptr;
    lab.autoTriangles = nullptr;
    Frames(1);
    for (const int key : {'1', '2', 'W', 'C', 'T'}) {
        Press(key);
    }
    // Key 2 was the last tool key pressed, and W, C and T do not change the tool. Key 1 before it
    // had no tool to enable.
    EXPECT_EQ(lab.ActiveTool(), Tool::MouseClickCut);
    EXPECT_TRUE(clickCut.enabled);
    // A box has six faces of two triangles, so 12 means that nothing was cropped.
    EXPECT_EQ(cropStone.GetComponent<Engine::MeshFilter>()->sharedMesh->triangleCount(), 12);
    EXPECT_EQ(viewer.StepCount(), 0);
    // The lab reaches the knife through the cropper, so without one W moves nothing and the height
    // is exactly as set.
    EXPECT_EQ(knife.transform().position().y, -0.2f);
    for (const auto& line : log.lines) {
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.message;
    }
}

}  // namespace
