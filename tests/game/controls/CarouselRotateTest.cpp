/*
 * Checks a wheel of stones that turns about the X axis until the selected stone is in front. The
 * selected index times the angle between pieces gives a destination, and each physics step either
 * follows the dragging finger or closes a share of the remaining angle. The tests build the wheel
 * through the spawner, push mouse or touch input, step the physics and read the pitch. Most
 * expected angles follow from four pieces 90 degrees apart and a step of 0.02 s.
 */
#include "game/controls/CarouselRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "core/helpers/TransformWrapper.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/controls/CarouselGemShapePosition.h"
#include "tests/game/instantiating/RawStoneWheelTest.h"

namespace {

using Core::Helpers::SimulateTouchWithMouse;
using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;
using Game::Controls::CarouselRotate;

// The wheel object carries the spawner and the carousel; the mouse stands in for the finger.
class CarouselRotateTest : public TestSupport::RawStoneWheelTest {
protected:
    CarouselRotateTest() {
        // The mouse-to-touch helper is a single shared instance, so it is reset before and after
        // each test to keep a press from leaking into the next one.
        SimulateTouchWithMouse::ResetInstance();
        carousel.circleSpawner = &spawner;
    }
    ~CarouselRotateTest() override { SimulateTouchWithMouse::ResetInstance(); }

    // A wheel of `pieces` stones, built in one physics step.
    void Build(int pieces) {
        AddShapes(pieces);
        if (pieces > 0) {
            AddOrder("only");
        }
        PhysicsSteps(1);
        // A failed ASSERT here leaves only Build; the calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(spawner.GetPieceCount(), pieces);
    }

    // The angle is given within one full turn, so a drag of -20 from rest reads as 340.
    float Pitch() const { return Core::Helpers::TransformWrapper::EulerTo360(wheel.transform()).x; }

    // Steps with a fast snap until the wheel has settled.
    void Settle() {
        // At gain 10 each step closes 10 * 0.02 = 0.2 of the remaining angle, so after 150 steps
        // practically nothing is left. The speed is then set to 1, not to what it was before, so a
        // test that needs another speed must set it after this call.
        carousel.autoRotationSpeed = 10;
        PhysicsSteps(150);
        carousel.autoRotationSpeed = 1;
    }

    // The position goes in before the button so that the drag starts at that point; the step lets
    // the carousel read both.
    void Press(Vector2 at = {500, 900}) {
        input.PushMousePosition(at);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
    }
    // Moves relative to the current mouse position, with up as positive. At the default rotation
    // speed one pixel turns the wheel by one degree.
    void MoveBy(float dy) {
        input.PushMousePosition(Vector2(Engine::Input::mousePosition()) + Vector2(0, dy));
        PhysicsSteps(1);
    }
    // The step that reads the release also makes the first snap, so the pitch has already moved on
    // when this returns.
    void Release() {
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }

    Engine::InputState& input = Engine::Input::State();
    CarouselRotate& carousel = wheel.AddComponent<CarouselRotate>();
};

// A step of the wheel: one of its two public moves.
using Move = void (CarouselRotate::*)();
constexpr Move kUp = &CarouselRotate::Up;
constexpr Move kDown = &CarouselRotate::Down;

// Angles that differ by whole turns are the same wheel position.
void ExpectAngle(float actual, float expected, float tolerance = 1e-2f) {
    // Compares through the shortest difference, so 350 matches -10 and 360 matches 0.
    EXPECT_NEAR(Mathf::DeltaAngle(actual, expected), 0.0f, tolerance) << actual << " vs " << expected;
}

// Up() lowers the index and Down() raises it. No physics step runs between the moves, so only the
// selection and its destination are checked.
TEST_F(CarouselRotateTest, SelectionWrapsAtBothEnds) {
    Build(4);
    struct Step {
        Move move;
        int index;
        float destination;
    };
    const std::vector<Step> steps = {
        {kUp, 3, 270},   {kDown, 0, 0}, {kDown, 1, 90}, {kDown, 2, 180},
        {kDown, 3, 270}, {kDown, 0, 0}, {kDown, 1, 90}, {kUp, 0, 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        (carousel.*steps[i].move)();
        EXPECT_EQ(carousel.GetSelectedIndex(), steps[i].index) << "step " << i;
        EXPECT_FLOAT_EQ(carousel.DestinationAngle(), steps[i].destination) << "step " << i;
    }
}

struct SwipeCase {
    const char* name;
    Vector2 swipeDelta;  ///< Touch start minus touch end.
    int index;
};

void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.name;
}

class CarouselSwipeTest : public CarouselRotateTest, public ::testing::WithParamInterface<SwipeCase> {};

// The threshold is 10 pixels and is itself enough. A finger moving down gives a positive delta and
// selects the previous piece, one moving up the next. The horizontal part is ignored, and NaN
// moves nothing because it fails every ordered comparison.
TEST_P(CarouselSwipeTest, OnlyAVerticalSwipeOfAtLeastTheThresholdMovesTheSelection) {
    Build(4);
    carousel.SwipeRotate(GetParam().swipeDelta);
    EXPECT_EQ(carousel.GetSelectedIndex(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, CarouselSwipeTest,
    ::testing::Values(SwipeCase{"DownByTheThreshold", {0, 10}, 3}, SwipeCase{"UpByTheThreshold", {0, -10}, 1},
                      SwipeCase{"JustShortDown", {0, 9.99f}, 0}, SwipeCase{"OnePixelShortUp", {0, -9}, 0},
                      SwipeCase{"HorizontalOnly", {100, 0}, 0}, SwipeCase{"SidewaysPlusDown", {-50, 12}, 3},
                      SwipeCase{"NotANumber", {0, std::nanf("")}, 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

struct GestureCase {
    const char* name;
    float fingerDy;  ///< Vertical finger movement during the drag, pixels (up is positive).
    int index;
    float releasePitch;  ///< After the step of the release, which already snaps.
    float settledPitch;
};

void PrintTo(const GestureCase& c, std::ostream* out) {
    *out << c.name;
}

class CarouselGestureTest : public CarouselRotateTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(CarouselGestureTest, ReleasedDragSelectsAndSnapsToTheSelectedPiece) {
    const GestureCase& c = GetParam();
    Build(4);
    Press();
    EXPECT_TRUE(carousel.IsDragging());
    MoveBy(c.fingerDy);
    ExpectAngle(Pitch(), c.fingerDy);
    PhysicsSteps(5);
    ExpectAngle(Pitch(), c.fingerDy, 1e-3f);  // no snap while the finger is down
    Release();
    EXPECT_FALSE(carousel.IsDragging());
    EXPECT_EQ(carousel.GetSelectedIndex(), c.index);
    ExpectAngle(Pitch(), c.releasePitch, 1e-3f);
    Settle();
    ExpectAngle(Pitch(), c.settledPitch);
}

// Each release pitch is the dragged angle plus 0.02 of the way to the destination. A drag of -10
// leaves 350 and selects 270, so the first snap is -80 * 0.02 and ends at 348.4. A drag of -9
// leaves 351 with piece 0 still selected, and the snap goes forward by 9 * 0.02 through 360 rather
// than back through the whole circle.
INSTANTIATE_TEST_SUITE_P(
    Gestures, CarouselGestureTest,
    ::testing::Values(GestureCase{"DownByTheThresholdSelectsThePrevious", -10, 3, 350 - 80 * 0.02f, 270},
                      GestureCase{"OnePixelShortSnapsForwardAcrossTheSeam", -9, 0, 351 + 9 * 0.02f, 0},
                      GestureCase{"UpByTheThresholdSelectsTheNext", 10, 1, 10 + 80 * 0.02f, 90},
                      GestureCase{"UpOnePixelShortSnapsBack", 9, 0, 9 - 9 * 0.02f, 0},
                      GestureCase{"NoMovementStaysAtThePiece", 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST_F(CarouselRotateTest, DragTurnsByRotationSpeedDegreesPerPixel) {
    Build(4);
    carousel.rotationSpeed = 2;
    Press();
    // Five pixels at 2 degrees each give 10; the two pixels back take off 4 and leave 6.
    MoveBy(5);
    ExpectAngle(Pitch(), 10, 1e-3f);
    MoveBy(-2);
    ExpectAngle(Pitch(), 6, 1e-3f);
}

TEST_F(CarouselRotateTest, UpAtRestTurnsTheLongWayForward) {
    Build(4);
    carousel.Up();
    ASSERT_EQ(carousel.GetSelectedIndex(), 3);
    PhysicsSteps(1);
    // The first step covers 270 * 0.02 = 5.4 degrees. The short way would be -90, but a move from
    // rest keeps the full difference.
    EXPECT_NEAR(Pitch(), 270 * 0.02f, 1e-3f) << "each step removes the step length's share of +270";
    float previous = Pitch();
    // Each step leaves 0.98 of the distance, so 800 steps bring 270 degrees down to far less than
    // the tolerance.
    for (int i = 0; i < 800; ++i) {
        PhysicsSteps(1);
        ASSERT_GE(Pitch(), previous) << "turning forward all the way, step " << i;
        previous = Pitch();
    }
    EXPECT_NEAR(Pitch(), 270, 0.05f);
}

TEST_F(CarouselRotateTest, AfterASwipePastTheSeamTheSnapTakesTheShortWay) {
    Build(4);
    Press();
    MoveBy(-20);  // the wheel stands at 340
    ExpectAngle(Pitch(), 340, 1e-3f);
    Release();
    ASSERT_EQ(carousel.GetSelectedIndex(), 3);
    // From 340 to 270 is -70, so the first snap ends at 338.6.
    EXPECT_NEAR(Pitch(), 340 - 70 * 0.02f, 1e-3f) << "the step of the release already snaps by -70 * 0.02";
    float previous = Pitch();
    for (int i = 0; i < 800; ++i) {
        PhysicsSteps(1);
        ASSERT_LE(Pitch(), previous) << "turning back all the way, step " << i;
        ASSERT_GT(Pitch(), 269.9f);
        previous = Pitch();
    }
    EXPECT_NEAR(Pitch(), 270, 0.05f);
}

TEST_F(CarouselRotateTest, SnapGainScalesTheApproach) {
    Build(4);
    carousel.autoRotationSpeed = 5;
    carousel.Down();
    PhysicsSteps(1);
    // The gain multiplies the step length: 5 * 0.02 closes a tenth of the distance. That is 9 of
    // the 90 degrees, then 8.1 of the remaining 81.
    EXPECT_NEAR(Pitch(), 90 * 0.02f * 5, 1e-3f);
    PhysicsSteps(1);
    EXPECT_NEAR(Pitch(), 9 + 81 * 0.1f, 1e-3f);
}

TEST_F(CarouselRotateTest, HeldStillDragKeepsTheSelectionAndSnapsBackAfterwards) {
    Build(4);
    carousel.Down();
    Settle();
    wheel.transform().Rotate(Vector3::Right, 15, Engine::Space::World);  // nudged off its piece
    Press();
    PhysicsSteps(4);
    // The nudge to 105 stays while the finger is down, since a held drag suspends the snap even
    // without movement.
    ExpectAngle(Pitch(), 105, 1e-3f);
    Release();
    // Press and release at the same point are no swipe, so piece 1 stays selected and the wheel
    // returns to 90.
    EXPECT_EQ(carousel.GetSelectedIndex(), 1);
    Settle();
    ExpectAngle(Pitch(), 90);
}

TEST_F(CarouselRotateTest, TheSelectedPieceComesToTheFront) {
    Build(4);
    // The front is on the negative Z side of the wheel's centre.
    const Vector3 front(0, 0, -2);
    struct Step {
        Move move;
        int piece;
    };
    for (const Step step :
         {Step{kDown, 1}, Step{kDown, 2}, Step{kUp, 1}, Step{kUp, 0}, Step{kUp, 3}, Step{kDown, 0}}) {
        (carousel.*step.move)();
        Settle();
        ASSERT_EQ(carousel.GetSelectedIndex(), step.piece);
        // Children are in piece order, so the selected index also finds the stone's transform.
        const Vector3 at = wheel.transform().GetChild(step.piece)->position();
        EXPECT_NEAR(Vector3::Distance(at, front), 0.0f, 1e-3f) << "piece " << step.piece << " at " << at;
    }
}

TEST_F(CarouselRotateTest, ReleaseSeenInTwoStepsOfOneFrameSwipesOnce) {
    Build(4);
    Press();
    MoveBy(-20);
    input.PushMouseButton(0, false);
    Frames(1, 0.04);  // two physics steps, both reading the release
    // Handling the release twice would swipe twice and end at piece 2.
    EXPECT_EQ(carousel.GetSelectedIndex(), 3);
}

TEST_F(CarouselRotateTest, CancelledTouchEndsTheDragWithoutASwipe) {
    Build(4);
    // Switches from the mouse to real touches, because a mouse button has no cancel.
    input.SetTouchSupported(true);
    input.PushTouchBegin(1, {500, 900});
    PhysicsSteps(1);
    // Thirty pixels are well past the threshold, so an ordinary release here would select piece 3.
    input.PushTouchMove(1, {500, 870});
    PhysicsSteps(1);
    ExpectAngle(Pitch(), -30, 1e-3f);
    input.PushTouchCancel(1);
    PhysicsSteps(1);
    EXPECT_FALSE(carousel.IsDragging());
    EXPECT_EQ(carousel.GetSelectedIndex(), 0);
    Settle();
    ExpectAngle(Pitch(), 0);
}

TEST_F(CarouselRotateTest, EmptyWheelKeepsIndexZeroAndAFiniteDestination) {
    Build(0);
    // The spacing with no pieces is infinite, and zero times infinity is NaN. The destination
    // therefore has to be kept at 0 and not simply computed from the index.
    ASSERT_TRUE(std::isinf(spawner.GetAngleBetweenPieces()));
    for (const Move move : {kUp, kDown, kDown, kUp}) {
        (carousel.*move)();
        EXPECT_EQ(carousel.GetSelectedIndex(), 0);
        EXPECT_EQ(carousel.DestinationAngle(), 0.0f);
    }
    Press();
    MoveBy(-40);
    Release();
    EXPECT_EQ(carousel.GetSelectedIndex(), 0);
    Settle();
    ExpectAngle(Pitch(), 0);
    // A NaN that reached the rotation would stay there, since each later turn builds on the one
    // before.
    EXPECT_TRUE(std::isfinite(wheel.transform().rotation().w));
    EXPECT_TRUE(log.lines.empty());
}

// With one piece both moves wrap round to index 0, so the destination is 0 rather than a full
// turn.
TEST_F(CarouselRotateTest, SinglePieceWheelAlwaysSelectsIt) {
    Build(1);
    carousel.Up();
    EXPECT_EQ(carousel.GetSelectedIndex(), 0);
    EXPECT_EQ(carousel.DestinationAngle(), 0.0f);
    carousel.Down();
    EXPECT_EQ(carousel.GetSelectedIndex(), 0);
}

TEST_F(CarouselRotateTest, GemShapePositionTakesTheFrontOfTheWheel) {
    Engine::GameObject& pivot = world.CreateObject("Pivot");
    pivot.transform().SetPosition({1, 2, 3});
    spawner.radius = 2.5f;
    auto& position = world.CreateObject("GemShape").AddComponent<Game::Controls::CarouselGemShapePosition>();
    position.pivotPosition = &pivot;
    position.rawStonesCircleSpawner = &spawner;
    Frames(1);
    // X and Y come from the pivot, and Z is the pivot's less the wheel's radius: 3 - 2.5 = 0.5.
    EXPECT_EQ(position.transform().position(), Vector3(1, 2, 0.5f));
}

}  // namespace
