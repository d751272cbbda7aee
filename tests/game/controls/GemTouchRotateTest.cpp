#include "game/controls/GemTouchRotate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Game::Controls::GemTouchRotate;

void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    const float sign = Quaternion::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y * sign, expected.y, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z * sign, expected.z, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.w * sign, expected.w, 1e-5f) << actual << " vs " << expected;
}

// The rotator sits on a holder without a collider; its child "Gem" (in the middle of the screen, seen
// from a camera at z = -10) and a loose box to the right can be touched. The mouse stands in for the
// finger (no touch support).
class GemTouchRotateTest : public TestSupport::WorldTest {
protected:
    GemTouchRotateTest() {
        Core::Helpers::SimulateTouchWithMouse::ResetInstance();
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        holder.transform().SetRotation(start);
        gem.tag = "Gem";
        gem.AddComponent<Engine::BoxCollider>().size = Vector3(2, 2, 2);
        box.transform().SetPosition({3, 0, 0});
        box.AddComponent<Engine::BoxCollider>();
        rotate.onStartRotate.AddListener([this] { ++starts; });
        rotate.onStopRotate.AddListener([this] { ++stops; });
        PhysicsSteps(1);
    }
    ~GemTouchRotateTest() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    Vector2 ScreenPointOf(const Engine::GameObject& object) const {
        const Vector3 p = camera.WorldToScreenPoint(object.transform().position());
        return {p.x, p.y};
    }
    void Press(Vector2 at) {
        input.PushMousePosition(at);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
    }
    void MoveBy(Vector2 delta) {
        input.PushMousePosition(Vector2(Engine::Input::mousePosition()) + delta);
        PhysicsSteps(1);
    }
    void Release() {
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }

    Engine::InputState& input = Engine::Input::State();
    const Quaternion start = Quaternion::Euler(0, 0, 30);
    const Vector2 onGem{540, 960};
    const Vector2 onNothing{20, 20};
    Engine::GameObject& cameraObject = world.CreateObject("Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    Engine::GameObject& holder = world.CreateObject("Holder");
    GemTouchRotate& rotate = holder.AddComponent<GemTouchRotate>();
    Engine::GameObject& gem = world.CreateObject("Gem", &holder.transform());
    Engine::GameObject& box = world.CreateObject("Box");
    int starts = 0;
    int stops = 0;
};

TEST_F(GemTouchRotateTest, DragOnTheGemTurnsItsOwnObjectAboutTheWorldAxes) {
    Press(onGem);
    EXPECT_EQ(starts, 1);
    MoveBy({10, 0});
    const Quaternion afterHorizontal = Quaternion::AngleAxis(-10, Vector3::Up) * start;
    ExpectSameRotation(holder.transform().rotation(), afterHorizontal);
    MoveBy({0, 10});
    const Quaternion afterVertical = Quaternion::AngleAxis(10, Vector3::Right) * afterHorizontal;
    ExpectSameRotation(holder.transform().rotation(), afterVertical);
    ExpectSameRotation(gem.transform().localRotation(), Quaternion::Identity);  // only through its parent

    rotate.rotationRate = 2;
    PhysicsSteps(3);  // held still
    MoveBy({-1, 0});
    ExpectSameRotation(holder.transform().rotation(), Quaternion::AngleAxis(2, Vector3::Up) * afterVertical);
    Release();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(rotate.IsRotating());
}

TEST_F(GemTouchRotateTest, TouchOnEmptySpaceTurnsNothingButItsEndStillStops) {
    Press(onNothing);
    MoveBy({15, 15});
    ExpectSameRotation(holder.transform().rotation(), start);
    EXPECT_EQ(starts, 0);
    Release();
    EXPECT_EQ(stops, 1);
}

struct GemTagCase {
    std::string tag;
    bool starts;
};

void PrintTo(const GemTagCase& c, std::ostream* out) {
    *out << c.tag;
}

class GemTouchRotateTagTest : public GemTouchRotateTest, public ::testing::WithParamInterface<GemTagCase> {};

TEST_P(GemTouchRotateTagTest, OnlyGemAndGemShapeObjectsStartARotation) {
    box.tag = GetParam().tag;
    Press(ScreenPointOf(box));
    EXPECT_EQ(starts, GetParam().starts ? 1 : 0);
    EXPECT_EQ(rotate.IsRotating(), GetParam().starts);
    MoveBy({0, 20});
    if (GetParam().starts) {
        ExpectSameRotation(holder.transform().rotation(), Quaternion::AngleAxis(20, Vector3::Right) * start);
        // The hit object is not turned.
        ExpectSameRotation(box.transform().rotation(), Quaternion::Identity);
    } else {
        ExpectSameRotation(holder.transform().rotation(), start);
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, GemTouchRotateTagTest,
                         ::testing::Values(GemTagCase{"Gem", true}, GemTagCase{"GemShape", true},
                                           GemTagCase{"Untagged", false}, GemTagCase{"Slicer", false},
                                           GemTagCase{"gem", false}),
                         [](const ::testing::TestParamInfo<GemTagCase>& info) { return info.param.tag; });

TEST_F(GemTouchRotateTest, CancelledTouchStopsTheRotation) {
    input.SetTouchSupported(true);
    input.PushTouchBegin(2, onGem);
    PhysicsSteps(1);
    ASSERT_TRUE(rotate.IsRotating());
    input.PushTouchCancel(2);
    PhysicsSteps(1);
    EXPECT_FALSE(rotate.IsRotating());
    EXPECT_EQ(stops, 1);
    input.PushTouchBegin(5, onNothing);
    PhysicsSteps(1);
    input.PushTouchMove(5, onNothing + Vector2(30, 0));
    PhysicsSteps(1);
    ExpectSameRotation(holder.transform().rotation(), start);
}

}  // namespace
