/*
 * Plays presses, drags and releases against a GemTouchRotate and compares the resulting rotation
 * with quaternions worked out by hand. The fixture supplies one touchable child of the turning
 * object and one loose box, so the tests can tell the object that is hit from the object that is
 * turned. Each gesture is followed by physics steps before anything is checked, and the start and
 * stop counts show whether a rotation began and ended.
 */
#include "game/controls/GemTouchRotate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/math/Quaternion.h"
#include "tests/support/MathExpect.h"
#include "tests/support/rotators/TouchRotatorTest.h"

namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Game::Controls::GemTouchRotate;

using TestSupport::ExpectSameRotation;

// The rotator sits on a holder without a collider; its child "Gem" (in the middle of the screen) and a
// loose box to the right can be touched.
class GemTouchRotateTest : public TestSupport::TouchRotatorTest {
protected:
    GemTouchRotateTest() {
        holder.transform().SetRotation(start);
        gem.tag = "Gem";
        CountHooks(rotate);
        PhysicsSteps(1);
    }

    const Vector2 onGem = onOrigin;
    // The order of these members matters: the rotator is added to the holder and the gem takes the
    // holder's transform as its parent, so the holder must come first.
    Engine::GameObject& holder = world.CreateObject("Holder");
    GemTouchRotate& rotate = holder.AddComponent<GemTouchRotate>();
    Engine::GameObject& gem = Box("Gem", Vector3::Zero, Vector3(2, 2, 2), &holder.transform());
    Engine::GameObject& box = Box("Box", {3, 0, 0}, Vector3::One);
};

TEST_F(GemTouchRotateTest, DragOnTheGemTurnsItsOwnObjectAboutTheWorldAxes) {
    Press(onGem);
    EXPECT_EQ(starts, 1);
    MoveBy({10, 0});
    // Multiplying on the left turns about the world's axes; on the right it would turn about the
    // holder's own tilted ones. Ten pixels to the right give -10 degrees about up.
    const Quaternion afterHorizontal = Quaternion::AngleAxis(-10, Vector3::Up) * start;
    ExpectSameRotation(holder.transform().rotation(), afterHorizontal);
    MoveBy({0, 10});
    const Quaternion afterVertical = Quaternion::AngleAxis(10, Vector3::Right) * afterHorizontal;
    ExpectSameRotation(holder.transform().rotation(), afterVertical);
    ExpectSameRotation(gem.transform().localRotation(), Quaternion::Identity);  // only through its parent

    rotate.rotationRate = 2;
    PhysicsSteps(3);  // held still
    // One pixel left at a rate of 2 gives +2 degrees. The three steps before it must add nothing,
    // or this sum would be off.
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

// The tag also becomes the test's name, so each must be unique and purely alphanumeric. The
// lower-case "gem" pins down that case counts.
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
    // A new finger off the gem must not carry on the cancelled drag, although it moves 30 pixels.
    input.PushTouchBegin(5, onNothing);
    PhysicsSteps(1);
    input.PushTouchMove(5, onNothing + Vector2(30, 0));
    PhysicsSteps(1);
    ExpectSameRotation(holder.transform().rotation(), start);
}

}  // namespace
