/*
 * Drives the rotator with simulated presses, moves and releases and compares the stone's rotation
 * and the counted start and stop events. A touch has to begin on an accepted object before its
 * movement turns the stone, while its end reports a stop in either case. The fixture runs a
 * physics step before the first touch, and the input helpers of the base class carry the gesture
 * on from there. Real touches are used just for the cancel, which a mouse cannot produce.
 */
#include "core/movement/TouchRotate.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/math/Quaternion.h"
#include "tests/support/MathExpect.h"
#include "tests/support/rotators/TouchRotatorTest.h"

namespace {

using Core::Movement::TouchRotate;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

using TestSupport::ExpectSameRotation;

// A stone at the origin (the middle of the screen) carrying the rotator, and a second box to its right.
class TouchRotateTest : public TestSupport::TouchRotatorTest {
protected:
    TouchRotateTest() {
        stone.tag = "Stone";
        stone.transform().SetRotation(start);
        // Connects the events to starts and stops, before any touch, so that none is missed.
        CountHooks(rotate);
        // Lets the rotator come up and take the main camera while it is still tagged; a test below
        // removes the tag afterwards.
        PhysicsSteps(1);
    }

    const Vector2 onStone = onOrigin;
    Engine::GameObject& stone = Box("Stone", Vector3::Zero, Vector3(2, 2, 2));
    TouchRotate& rotate = stone.AddComponent<TouchRotate>();
    Engine::GameObject& other = Box("Other", {3, 0, 0}, Vector3::One);
};

TEST_F(TouchRotateTest, DragTurnsAboutTheWorldAxesAgainstTheHorizontalMovement) {
    rotate.rotationRate = 1;
    Press(onStone);
    EXPECT_TRUE(rotate.IsRotating());
    EXPECT_EQ(starts, 1);
    // The press sets the starting point and turns nothing by itself.
    ExpectSameRotation(stone.transform().rotation(), start);

    MoveBy({10, 0});
    // 10 pixels to the right at rate 1 give -10 degrees about the world's up axis. The turn stands
    // on the left, so the axes stay the world's however the stone already lies.
    const Quaternion afterHorizontal = Quaternion::AngleAxis(-10, Vector3::Up) * start;
    ExpectSameRotation(stone.transform().rotation(), afterHorizontal);
    MoveBy({0, 10});
    const Quaternion afterVertical = Quaternion::AngleAxis(10, Vector3::Right) * afterHorizontal;
    ExpectSameRotation(stone.transform().rotation(), afterVertical);

    rotate.rotationRate = 0.5f;
    MoveBy({-4, 6});
    // At rate 0.5 the move of (-4, 6) gives 6 * 0.5 = 3 about X and 4 * 0.5 = 2 about Y, the
    // horizontal sign being turned round.
    ExpectSameRotation(stone.transform().rotation(), Quaternion::Euler(3, 2, 0) * afterVertical);

    Release();
    EXPECT_FALSE(rotate.IsRotating());
    EXPECT_EQ(stops, 1);
    const Quaternion released = stone.transform().rotation();
    PhysicsSteps(3);
    ExpectSameRotation(stone.transform().rotation(), released);
}

TEST_F(TouchRotateTest, HoldingStillTurnsNothing) {
    Press(onStone);
    PhysicsSteps(5);
    ExpectSameRotation(stone.transform().rotation(), start);
    EXPECT_TRUE(rotate.IsRotating());
}

TEST_F(TouchRotateTest, TouchOnEmptySpaceTurnsNothingButItsEndStillStops) {
    Press(onNothing);
    MoveBy({15, 15});
    ExpectSameRotation(stone.transform().rotation(), start);
    EXPECT_EQ(starts, 0);
    Release();
    // A stop can come without a start, so listeners must not count on pairs.
    EXPECT_EQ(stops, 1);
}

TEST_F(TouchRotateTest, NothingStartsWithoutAMainCamera) {
    cameraObject.tag = "Untagged";
    // Made after the tag is gone, so it finds no camera, unlike the stone's rotator, which serves
    // as the control for the same press.
    auto& late = world.CreateObject("Late").AddComponent<TouchRotate>();
    int lateStarts = 0;
    late.onStartRotate.AddListener([&] { ++lateStarts; });
    PhysicsSteps(1);
    Press(onStone);
    EXPECT_EQ(lateStarts, 0);
    EXPECT_EQ(starts, 1) << "the camera taken when first enabled is kept";
}

struct TagCase {
    const char* name;
    bool compareTag;
    bool pressOther;  ///< On the second box, else on the stone itself.
    std::string otherTag;
    bool starts;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const TagCase& c, std::ostream* out) {
    *out << c.name;
}

class TouchRotateTagTest : public TouchRotateTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TouchRotateTagTest, CompareTagLimitsWhichObjectsStartARotation) {
    const TagCase& c = GetParam();
    rotate.compareTag = c.compareTag;
    // Set before the press, since the tag counts at the moment a touch begins.
    other.tag = c.otherTag;
    Press(c.pressOther ? ScreenPointOf(other) : onStone);
    EXPECT_EQ(starts, c.starts ? 1 : 0);
    MoveBy({0, 20});
    if (c.starts) {
        // The rate is left at its default, so 20 pixels giving 20 degrees also fixes that default
        // at 1.
        ExpectSameRotation(stone.transform().rotation(), Quaternion::AngleAxis(20, Vector3::Right) * start);
    } else {
        ExpectSameRotation(stone.transform().rotation(), start);
    }
    Release();
    EXPECT_EQ(stops, 1);
}

// Without the comparison a hit on either box starts the turn. With it the other box needs the
// stone's tag, and the stone passes since its tag equals its own.
INSTANTIATE_TEST_SUITE_P(Tags, TouchRotateTagTest,
                         ::testing::Values(TagCase{"AnyHitWithoutCompare", false, true, "Untagged", true},
                                           TagCase{"OwnObjectWithoutCompare", false, false, "Untagged", true},
                                           TagCase{"OtherTagRefused", true, true, "Untagged", false},
                                           TagCase{"SameTagAccepted", true, true, "Stone", true},
                                           TagCase{"OwnObjectWithCompare", true, false, "Untagged", true}),
                         [](const ::testing::TestParamInfo<TagCase>& info) {
                             // Becomes part of the test's name, so the names must be unique and
                             // without spaces.
                             return std::string(info.param.name);
                         });

// Only real touches can be cancelled.
TEST_F(TouchRotateTest, CancelledTouchStopsTheRotation) {
    input.SetTouchSupported(true);
    input.PushTouchBegin(3, onStone);
    PhysicsSteps(1);
    ASSERT_TRUE(rotate.IsRotating());
    input.PushTouchCancel(3);
    PhysicsSteps(1);
    EXPECT_FALSE(rotate.IsRotating());
    EXPECT_EQ(stops, 1);
    // The next touch begins on nothing: it must not turn the stone.
    input.PushTouchBegin(4, onNothing);
    PhysicsSteps(1);
    // 30 pixels would turn the stone visibly if the cancel had left the rotation running for the
    // next finger.
    input.PushTouchMove(4, onNothing + Vector2(0, 30));
    PhysicsSteps(1);
    ExpectSameRotation(stone.transform().rotation(), start);
}

}  // namespace
