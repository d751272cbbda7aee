/*
 * Drives two knife cutters against a stone, a 2 x 2 x 2 box centred on the origin, and checks what
 * is left of it. The fixture builds the stone, the knife and the plane that places the cut, and
 * hands them to its cutter. A test moves the knife, sends reports and then runs frames: the
 * reports only arm a cut, and the next frame makes it or drops it. The last tests put an earlier
 * cutter with a rigid body of its own on the same stone.
 */
#include "game/MeshCutterV2.h"

#include <gtest/gtest.h>

#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "tests/support/DataTest.h"

namespace {

// Makes a new material on each call, so two of the same name are still different pointers and the
// tests can compare by identity.
std::shared_ptr<Engine::Material> NamedMaterial(const std::string& name) {
    auto m = std::make_shared<Engine::Material>();
    m->name = name;
    return m;
}

class MeshCutterV2Test : public TestSupport::DataTest {
protected:
    // The members below are initialised before this body runs, in the order they are declared, so
    // the orders, the stone and the knife already exist here.
    MeshCutterV2Test() {
        auto material = std::make_shared<Models::Items::GemMaterial>();
        material->cutFrontMaterial = front;
        material->cutBackMaterial = back;
        auto order = std::make_shared<Models::Items::Order>();
        order->gemMaterial = material;
        orders->Add(order);
        // Registered under the model's base type, with the order already in it, before the first
        // frame looks for the cap materials.
        Engine::Assets::Register<Core::Data::Model<Models::Items::Order>>("AcceptedOrders", orders);

        auto mesh = std::make_shared<Engine::Mesh>(Engine::MeshPrimitives::Box({2, 2, 2}, true));
        stone.AddComponent<Engine::MeshFilter>().SetMesh(mesh);
        stone.AddComponent<Engine::MeshRenderer>().materials = {NamedMaterial("Raw")};
        // The collider starts with the very mesh the filter has; a cut has to replace both.
        stone.AddComponent<Engine::MeshCollider>().SetSharedMesh(mesh);
        knifePlane.transform().SetPosition({0, 0.5f, 0});

        cutter.acceptedOrders = orders;
        cutter.knifePlane = &knifePlane;
        cutter.sliceThreshold = 0.1f;
        cutter.SetVictim(&stone);
        Frames(1);  // first enable: materials and the start position
    }

    // Sends n reports with no frame between them, so the counter moves on while no cut can happen
    // yet.
    void Report(int n) {
        for (int i = 0; i < n; ++i) {
            cutter.Crop();
        }
    }

    std::shared_ptr<Engine::Material> front = NamedMaterial("Cut Front");
    std::shared_ptr<Engine::Material> back = NamedMaterial("Cut Back");
    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::GameObject& knifePlane = world.CreateObject("Knife Plane");
    Engine::GameObject& knife = world.CreateObject("Knife");
    // Declared after knife because it is added to it; changing the order would use a reference
    // that is not bound yet.
    Game::MeshCutterV2& cutter = knife.AddComponent<Game::MeshCutterV2>();
};

// Seven reports in one go: the fifth arms the cut and starts the count again from 0, which leaves
// 2. The frame then makes one cut and clears the armed state. The first two checks show that the
// cap materials came from the order's gem material.
TEST_F(MeshCutterV2Test, EveryFifthReportArmsOneCutForTheNextFrame) {
    EXPECT_EQ(cutter.capMaterialFront, front);
    EXPECT_EQ(cutter.capMaterialBack, back);
    knife.transform().SetPosition({0, 1, 0});
    Report(4);
    EXPECT_FALSE(cutter.CanSlice());
    EXPECT_EQ(cutter.SliceCounter(), 4);
    Report(3);  // the fifth arms, two more count on
    EXPECT_TRUE(cutter.CanSlice());
    EXPECT_EQ(cutter.SliceCounter(), 2);
    Frames(1);
    EXPECT_EQ(cutter.CutsMade(), 1);
    EXPECT_FALSE(cutter.CanSlice());
}

TEST_F(MeshCutterV2Test, CutKeepsTheStoneAboveTheKnifePlaneAndFeedsTheCollider) {
    // One unit from the start position, well over the threshold of 0.1, so distance does not hold
    // this cut back.
    knife.transform().SetPosition({0, 1, 0});
    Report(5);
    Frames(2);  // the right piece is destroyed at the end of the cutting frame
    ASSERT_EQ(cutter.CutsMade(), 1);
    const auto& mesh = stone.GetComponent<Engine::MeshFilter>()->sharedMesh;
    EXPECT_EQ(stone.GetComponent<Engine::MeshCollider>()->sharedMesh(), mesh);
    // The box reaches up to 1 and the plane stands at 0.5, so the piece kept runs from 0.5 to 1.
    EXPECT_NEAR(mesh->bounds().Min().y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().Max().y, 1.0f, 1e-5f);
    EXPECT_EQ(world.Find("right side"), nullptr);
    // One cap sub-mesh and the two cap materials at the first cut, nothing more later.
    EXPECT_EQ(mesh->subMeshCount(), 2);
    // One raw material plus the front and back caps makes 3. A second cut that added its caps
    // again would give 5.
    EXPECT_EQ(stone.GetComponent<Engine::MeshRenderer>()->materials.size(), 3u);
    // The knife moves one more unit to pass the threshold again, and the plane rises to 0.75 so
    // that it still crosses the remaining piece, which now starts at 0.5.
    knife.transform().SetPosition({0, 2, 0});
    knifePlane.transform().SetPosition({0, 0.75f, 0});
    Report(5);
    Frames(2);
    ASSERT_EQ(cutter.CutsMade(), 2);
    EXPECT_EQ(stone.GetComponent<Engine::MeshFilter>()->sharedMesh->subMeshCount(), 2);
    EXPECT_EQ(stone.GetComponent<Engine::MeshRenderer>()->materials.size(), 3u);
}

// At 0.05 the knife is short of the threshold of 0.1, so the frame drops the armed cut and the
// count stays at 0. The dropped attempt does not move the reference point: measured from 0.05, the
// next position would be only 0.05 away and would not cut either.
TEST_F(MeshCutterV2Test, ArmedCutIsDroppedUntilTheKnifeMovedFarEnough) {
    knife.transform().SetPosition({0, 0.05f, 0});
    Report(5);
    Frames(1);
    EXPECT_EQ(cutter.CutsMade(), 0);
    EXPECT_EQ(cutter.SliceCounter(), 0);
    knife.transform().SetPosition({0, 0.1f, 0});  // exactly the threshold from the start position
    Report(5);
    Frames(1);
    EXPECT_EQ(cutter.CutsMade(), 1);
}

TEST_F(MeshCutterV2Test, StoneWithoutMeshColliderIsLeftUncut) {
    world.Destroy(*stone.GetComponent<Engine::MeshCollider>());
    // Lets the destruction take effect before any cut is armed.
    Frames(1);
    // A copy of the pointer, not a reference, so it still names the old mesh if the filter is
    // given another one. The vertex count is kept as well, to notice a change made inside the same
    // mesh.
    const auto mesh = stone.GetComponent<Engine::MeshFilter>()->sharedMesh;
    const int vertices = mesh->vertexCount();
    knife.transform().SetPosition({0, 1, 0});
    Report(5);
    Frames(2);  // the failed cut is logged
    EXPECT_EQ(cutter.CutsMade(), 0);
    EXPECT_EQ(stone.GetComponent<Engine::MeshFilter>()->sharedMesh, mesh);
    EXPECT_EQ(mesh->vertexCount(), vertices);
    // A failed cut must leave no half-done work: the name, the material count and the absence of a
    // second piece are checked along with the mesh.
    EXPECT_EQ(stone.name, "Stone");
    EXPECT_EQ(stone.GetComponent<Engine::MeshRenderer>()->materials.size(), 1u);
    EXPECT_EQ(world.Find("right side"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no mesh collider"));
}

// Stopping comes after arming, so it has to cancel the waiting cut as well as ignore new reports.
// Ten reports would otherwise be enough to arm twice. The bottom of the stone staying at -1 shows
// that nothing was cut off.
TEST_F(MeshCutterV2Test, StoppedCutterDropsItsArmedCutAndCutsNoMore) {
    knife.transform().SetPosition({0, 1, 0});
    Report(5);
    ASSERT_TRUE(cutter.CanSlice());
    cutter.StopCutting();
    Report(10);
    Frames(2);
    EXPECT_FALSE(cutter.CanSlice());
    EXPECT_EQ(cutter.CutsMade(), 0);
    EXPECT_NEAR(stone.GetComponent<Engine::MeshFilter>()->sharedMesh->bounds().Min().y, -1.0f, 1e-5f);
}

}  // namespace

#include "engine/physics/Rigidbody.h"
#include "engine/render/DebugDraw.h"
#include "game/MeshCutter.h"

namespace {

// This blade cuts across x, and the part below its own position of 0.25 is kept, so the stone ends
// up from -1 to 0.25. The local cutter hides the fixture's member of that name, which gets no
// reports here.
TEST_F(MeshCutterV2Test, EarlierCutterKeepsTheLeftOfItsBladeAndDrawsItsGuide) {
    Engine::GameObject& blade = world.CreateObject("Blade");
    blade.transform().SetPosition({0.25f, 0, 0});
    blade.AddComponent<Engine::Rigidbody>().useGravity = false;
    auto& cutter = blade.AddComponent<Game::MeshCutter>();
    cutter.targetToSlice = &stone;
    cutter.capMaterialFront = front;
    cutter.capMaterialBack = back;
    cutter.countToSlice = 1;
    cutter.drawGuideLines = true;
    Frames(1);
    EXPECT_EQ(Engine::DebugDraw::Lines().size(), 5u);
    EXPECT_EQ(Engine::DebugDraw::Lines()[0].to, Engine::Vector3(0.25f, 0, 5));
    // The lines are held outside the fixture, so they are cleared before the test goes on.
    Engine::DebugDraw::Clear();

    cutter.SetCanSlice();
    Frames(2);  // the start position is the blade's, so the threshold of 0 lets the first cut through
    const auto& mesh = stone.GetComponent<Engine::MeshFilter>()->sharedMesh;
    EXPECT_NEAR(mesh->bounds().Max().x, 0.25f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().Min().x, -1.0f, 1e-5f);
    EXPECT_EQ(stone.GetComponent<Engine::MeshCollider>()->sharedMesh(), mesh);
    // The blade's body must be left dynamic once the slice is over.
    EXPECT_FALSE(blade.GetComponent<Engine::Rigidbody>()->isKinematic());
}

// The exception does not reach the test: it is logged under the object's name. The body must still
// be dynamic afterwards, so the state has to be restored on the failing path as well as after a
// good slice.
TEST_F(MeshCutterV2Test, EarlierCutterLeavesTheKnifeDynamicWhenASliceThrows) {
    Engine::GameObject& blade = world.CreateObject("Blade");
    blade.AddComponent<Engine::Rigidbody>().useGravity = false;
    auto& cutter = blade.AddComponent<Game::MeshCutter>();
    cutter.countToSlice = 1;  // no target: the slice throws
    Frames(1);
    cutter.SetCanSlice();
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Blade: OnFrame failed: reference is not set"));
    EXPECT_FALSE(blade.GetComponent<Engine::Rigidbody>()->isKinematic());
}

TEST_F(MeshCutterV2Test, EarlierCutterSeesADestroyedKnifeBodyAsGone) {
    Engine::GameObject& blade = world.CreateObject("Blade");
    auto& body = blade.AddComponent<Engine::Rigidbody>();
    body.useGravity = false;
    auto& cutter = blade.AddComponent<Game::MeshCutter>();
    cutter.targetToSlice = &stone;
    cutter.countToSlice = 1;
    Frames(1);
    // The cutter has already run a frame with the body alive, so it must notice that the body has
    // gone since. The reference body must not be used after this.
    world.Destroy(body);
    Frames(1);
    cutter.SetCanSlice();
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Blade: OnFrame failed: the cutter has no rigid body"));
    // The blade stands at the origin, so a cut would have left the stone ending at x = 0 instead
    // of 1.
    EXPECT_EQ(stone.GetComponent<Engine::MeshFilter>()->sharedMesh->bounds().Max().x, 1.0f) << "not cut";
}

}  // namespace
