/*
 * Checks a component that crops a victim's mesh at the height of a knife object and keeps the part
 * above. Each test places the knife, calls Cut directly without running a frame, and measures the
 * result in world space. Cutting replaces what the victim shows instead of creating a second
 * object, so repeated cuts work on what the last one left. The cutter's static state is shared by
 * all tests, so the fixture resets it around each one.
 */
#include "dev_tools/TestCutterV3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "mesh_slicer/Cutter.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Temporary::TestCutterV3;

class TestCutterV3Test : public TestSupport::WorldTest {
protected:
    TestCutterV3Test() {
        MeshSlicer::Cutter::currentlyCutting = false;
        // The unit box is centred on its object, so at height 1 it spans 0.5 to 1.5.
        stone.transform().SetPosition({0, 1, 0});
        stone.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box());
        stone.AddComponent<Engine::MeshRenderer>().materials = {std::make_shared<Engine::Material>()};
        cutter.victim = &stone;
        cutter.knife = &knife;
    }
    ~TestCutterV3Test() override {
        MeshSlicer::Cutter::currentlyCutting = false;
        // Releases the mesh held in static storage, which would otherwise outlive the test's
        // world.
        MeshSlicer::Cutter::originalMesh.reset();
    }

    // Lowest and highest world heights of the stone's mesh.
    std::pair<float, float> Heights() const {
        float low = 1e9f;
        float high = -1e9f;
        for (const Vector3& p : stone.GetComponent<Engine::MeshFilter>()->sharedMesh->vertices()) {
            const float y = stone.transform().TransformPoint(p).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return {low, high};
    }

    GameObject& stone = world.CreateObject("Stone");
    GameObject& knife = world.CreateObject("Knife");
    GameObject& host = world.CreateObject("Tools");
    TestCutterV3& cutter = host.AddComponent<TestCutterV3>();
};

TEST_F(TestCutterV3Test, CropsTheVictimAtTheKnifesHeightKeepingThePartAboveCapped) {
    // The knife's x and z do not matter: only its height.
    knife.transform().SetPosition({5, 0.8f, -3});
    const std::size_t objects = world.ObjectCount();
    cutter.Cut();

    const auto [low, high] = Heights();
    EXPECT_NEAR(low, 0.8f, 1e-5f);
    EXPECT_NEAR(high, 1.5f, 1e-5f);
    EXPECT_EQ(world.ObjectCount(), objects) << "a crop creates nothing";
    const auto& mesh = *stone.GetComponent<Engine::MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh.subMeshCount(), 3);
    // Sub-mesh 2 holds the triangles that close the cut.
    EXPECT_FALSE(mesh.GetTriangles(2).empty()) << "the cut face is closed";
    EXPECT_EQ(stone.GetComponents<Engine::MeshCollider>().size(), 1u);
}

TEST_F(TestCutterV3Test, FollowsTheKnifeFromCutToCutUnderARotatedScaledVictim) {
    stone.transform().SetRotation(Engine::Quaternion::Euler(0, 0, 90));
    stone.transform().SetLocalScale({2, 2, 2});  // now spans y 0..2
    knife.transform().SetPosition({0, 0.5f, 0});
    cutter.Cut();
    // The tolerance is wider than in the unrotated test, since rotation and scale add rounding.
    EXPECT_NEAR(Heights().first, 0.5f, 1e-4f);
    knife.transform().SetPosition({0, 1.25f, 0});
    // Cuts the remaining 0.5 to 2 again, leaving 1.25 to 2.
    cutter.Cut();
    EXPECT_NEAR(Heights().first, 1.25f, 1e-4f);
    EXPECT_NEAR(Heights().second, 2.0f, 1e-4f);
    // Each cut adds a collider and leaves the earlier ones, so two cuts give two.
    EXPECT_EQ(stone.GetComponents<Engine::MeshCollider>().size(), 2u);
}

TEST_F(TestCutterV3Test, AKnifeAboveTheVictimLeavesItEmpty) {
    // The stone's top is at 1.5, so nothing lies above a knife at 3. The mesh stays in place with
    // no triangles.
    knife.transform().SetPosition({0, 3, 0});
    cutter.Cut();
    EXPECT_EQ(stone.GetComponent<Engine::MeshFilter>()->sharedMesh->triangleCount(), 0);
}

TEST_F(TestCutterV3Test, MissingReferencesThrowAndLeaveTheCutterFree) {
    cutter.knife = nullptr;
    EXPECT_THROW(cutter.Cut(), Engine::MissingReferenceError);
    cutter.knife = &knife;
    cutter.victim = nullptr;
    EXPECT_THROW(cutter.Cut(), Engine::MissingReferenceError);
    // A flag left set would outlast this cutter, because it belongs to the class and not to the
    // object.
    EXPECT_FALSE(MeshSlicer::Cutter::currentlyCutting);
}

}  // namespace
