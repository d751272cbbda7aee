#include "core/helpers/MouseToTouchInput.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/input/Input.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::Helpers::MouseToTouchInput;
using Core::Helpers::SimulateTouchWithMouse;
using Engine::TouchPhase;
using Engine::Vector2;

// Reads the facade from physics steps, as the controls do.
class TouchProbe : public Engine::Component {
public:
    // One entry per physics step, in order, with nullopt for a step without a touch. Tests index
    // into it, so a frame of several steps adds several entries.
    std::vector<std::optional<Engine::Touch>> seen;
    void OnPhysicsStep() override {
        seen.push_back(MouseToTouchInput::touchCount() > 0 ? std::optional(MouseToTouchInput::GetTouch(0))
                                                           : std::nullopt);
    }
};

class MouseToTouchInputTest : public TestSupport::WorldTest {
protected:
    // Resetting both before and after keeps the remembered mouse position from leaking between
    // tests. The first refresh in a test therefore measures from (0, 0), and the touch device test
    // can check that no instance was created.
    MouseToTouchInputTest() { SimulateTouchWithMouse::ResetInstance(); }
    ~MouseToTouchInputTest() override { SimulateTouchWithMouse::ResetInstance(); }

    Engine::InputState& input = Engine::Input::State();
    TouchProbe& probe = world.CreateObject("Probe").AddComponent<TouchProbe>();

    // One frame of exactly one physics step; returns what the probe saw in it.
    std::optional<Engine::Touch> Step() {
        // Reading back() relies on the probe having run in this step; an empty list would make the
        // call undefined.
        PhysicsSteps(1);
        return probe.seen.back();
    }
};

TEST_F(MouseToTouchInputTest, NoMouseActivityMeansNoTouch) {
    input.PushMousePosition({40, 50});
    EXPECT_FALSE(Step());
    EXPECT_EQ(MouseToTouchInput::touchCount(), 0);
    EXPECT_TRUE(MouseToTouchInput::touches().empty());
    EXPECT_THROW(MouseToTouchInput::GetTouch(0), std::out_of_range);
}

TEST_F(MouseToTouchInputTest, GestureGoesThroughBeganStationaryMovedEndedThenNothing) {
    input.PushMousePosition({100, 200});
    Step();  // first refresh: prevMousePos becomes (100, 200)
    input.PushMousePosition({103, 204});
    input.PushMouseButton(0, true);
    const auto pressed = Step();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->phase, TouchPhase::Began) << "a press is began even when the mouse moved";
    EXPECT_EQ(pressed->deltaPosition, Vector2(3, 4));
    EXPECT_EQ(pressed->position, Vector2(103, 204));
    EXPECT_EQ(pressed->fingerId, 0);
    EXPECT_EQ(pressed->tapCount, 1);
    EXPECT_EQ(pressed->type, Engine::TouchType::Indirect);
    EXPECT_FLOAT_EQ(pressed->deltaTime, 0.02f);

    // Movement in one step and the phase it must give while the button stays down.
    struct Case {
        Vector2 moveBy;
        TouchPhase expected;
    };
    // Below 0.1 pixel (squared length under 0.01) a held button is stationary.
    for (const Case c : {Case{{0, 0}, TouchPhase::Stationary}, Case{{0.09f, 0}, TouchPhase::Stationary},
                         Case{{0, 0.11f}, TouchPhase::Moved}, Case{{-5, 0}, TouchPhase::Moved}}) {
        // Starts from the current mouse position, so moveBy is exactly the movement since the last
        // refresh. The squared lengths are 0, 0.0081, 0.0121 and 25, and only the last two reach
        // the 0.01 limit.
        const Vector2 at = Vector2(Engine::Input::mousePosition()) + c.moveBy;
        input.PushMousePosition(at);
        const auto held = Step();
        ASSERT_TRUE(held);
        EXPECT_EQ(held->phase, c.expected) << "moved by " << c.moveBy.x << ", " << c.moveBy.y;
        EXPECT_EQ(held->deltaPosition, c.moveBy);
    }

    input.PushMouseButton(0, false);
    const auto released = Step();
    ASSERT_TRUE(released);
    EXPECT_EQ(released->phase, TouchPhase::Ended);
    // The ended phase lasts for one step; in the next one the touch is gone.
    EXPECT_FALSE(Step());
}

TEST_F(MouseToTouchInputTest, FirstRefreshMeasuresFromTheOrigin) {
    // No step comes before the press, unlike in the gesture test, so the remembered position is
    // still the origin and the delta equals the position itself.
    input.PushMousePosition({30, 40});
    input.PushMouseButton(0, true);
    const auto touch = Step();
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->deltaPosition, Vector2(30, 40));
}

TEST_F(MouseToTouchInputTest, ReadsAtOneClockReadingAgree) {
    input.PushMousePosition({10, 10});
    input.PushMouseButton(0, true);
    Frames(1, 0.01);  // no physics step: the queries below refresh at the frame's clock reading
    const Engine::Touch first = MouseToTouchInput::GetTouch(0);
    input.PushMousePosition({60, 60});
    input.NewFrame(0);  // the mouse moves, but the clock has not
    // A second refresh here would report position (60, 60) and a delta of (50, 50); the unchanged
    // clock must keep the first result.
    const Engine::Touch second = MouseToTouchInput::GetTouch(0);
    const auto all = MouseToTouchInput::touches();
    EXPECT_EQ(first.position, second.position);
    EXPECT_EQ(first.deltaPosition, second.deltaPosition);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].deltaPosition, first.deltaPosition);
}

TEST_F(MouseToTouchInputTest, SeveralPhysicsStepsInOneFrameEachRefresh) {
    input.PushMousePosition({5, 5});
    input.PushMouseButton(0, true);
    // The first refresh moves the remembered position to (5, 5), which leaves (0, 0) for the
    // second. Phase comes from the frame's button state, so both steps see a press.
    Frames(1, 0.04);  // two steps: the press is seen in both, the movement only in the first
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0]->phase, TouchPhase::Began);
    EXPECT_EQ(probe.seen[0]->deltaPosition, Vector2(5, 5));
    EXPECT_EQ(probe.seen[1]->phase, TouchPhase::Began);
    EXPECT_EQ(probe.seen[1]->deltaPosition, Vector2(0, 0));
    Frames(1, 0.04);
    // Entries 0 and 1 belong to the first frame. Entries 2 and 3 come from the second, in which
    // the button is held but no longer newly pressed.
    EXPECT_EQ(probe.seen[2]->phase, TouchPhase::Stationary);
    EXPECT_EQ(probe.seen[3]->phase, TouchPhase::Stationary);
}

// Deep into a long game (here some 42 hours of play, where a float clock reading has a resolution of
// 16 ms) a read in a frame and the next physics step's read are still two readings: a release right
// after a frame's read reaches the physics step as Ended. (It once stayed the held touch there, and the
// knife stayed grabbed for good.)
TEST_F(MouseToTouchInputTest, EveryReleaseEndsTheTouchAfterALongGame) {
    Engine::Clock& clock = world.GetClock();
    while (clock.TimeExact() < 150'000) {
        clock.BeginFrame(Engine::Clock::kMaxFrameDelta);
        while (clock.BeginPhysicsStep()) {
            clock.EndPhysicsStep();
        }
    }
    int released = 0;
    int ended = 0;
    for (int press = 0; press < 120; ++press) {
        input.PushMouseButton(0, true);
        Frames(press % 5 + 2);
        MouseToTouchInput::touchCount();  // a read between frames, as the bot's and the sound's
        input.PushMouseButton(0, false);
        ++released;
        const std::size_t before = probe.seen.size();
        Frames(3);
        for (std::size_t i = before; i < probe.seen.size(); ++i) {
            ended += probe.seen[i] && probe.seen[i]->phase == TouchPhase::Ended ? 1 : 0;
        }
    }
    EXPECT_EQ(ended, released);
}

TEST_F(MouseToTouchInputTest, TouchDevicePassesTouchesThroughWithoutTheSimulator) {
    // Has to come before the first read, since a read in mouse mode would create the simulator and
    // break the last check.
    input.SetTouchSupported(true);
    input.PushMouseButton(0, true);  // mouse input is not turned into a touch here
    input.PushTouchBegin(7, {11, 12});
    const auto touch = Step();
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->fingerId, 7);
    EXPECT_EQ(touch->phase, TouchPhase::Began);
    EXPECT_EQ(touch->type, Engine::TouchType::Direct);
    EXPECT_EQ(MouseToTouchInput::touches().size(), 1u);
    EXPECT_FALSE(SimulateTouchWithMouse::InstanceCreated());
}

TEST_F(MouseToTouchInputTest, ButtonQueriesForwardToTheInput) {
    input.PushMouseButton(0, true);
    Frames(1);
    EXPECT_TRUE(MouseToTouchInput::GetMouseButtonDown(0));
    EXPECT_TRUE(MouseToTouchInput::GetMouseButton(0));
    EXPECT_TRUE(MouseToTouchInput::GetButton("Fire1"));
    // An unknown button name must read as not pressed and not throw.
    EXPECT_FALSE(MouseToTouchInput::GetButton("NoSuchButton"));
    input.PushMouseButton(0, false);
    Frames(1);
    EXPECT_TRUE(MouseToTouchInput::GetMouseButtonUp(0));
    EXPECT_TRUE(MouseToTouchInput::GetButtonUp("Fire1"));
}

}  // namespace
