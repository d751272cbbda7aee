/*
 * Queues steps on a ScriptedInput, pumps them into an InputState one frame at a time, and checks
 * what the game would read in each frame. A step pushes raw input during Pump, and the NewFrame
 * that follows turns it into held, down and up states and touch phases. Most tests go through Run,
 * which records one Snapshot per frame, so frames[n] is what was seen n frames after that call
 * began. The last test reads the same kind of state through the static Input functions instead.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// What one frame looked like to the game.
struct Snapshot {
    bool held = false;
    bool down = false;
    bool up = false;
    Vector3 mouse;
    std::optional<Touch> touch;  ///< First touch, if any.
};

// The script and the state live as long as one test, so a second Run in the same test carries on
// from the frame where the first stopped.
class ScriptedInputTest : public testing::Test {
protected:
    // Plays n frames the way the application does, returning what each frame saw.
    std::vector<Snapshot> Run(int n, int button = 0) {
        std::vector<Snapshot> frames;
        for (int i = 0; i < n; ++i) {
            // Pump has to come before NewFrame: the pushes it makes then count as this frame's
            // changes, which is why a step with no Wait before it shows up in frames[0].
            script.Pump(state);
            state.NewFrame(kDt);
            Snapshot s{state.GetMouseButton(button), state.GetMouseButtonDown(button),
                       state.GetMouseButtonUp(button), state.mousePosition(), std::nullopt};
            // A frame without touches leaves the optional empty, and the tests use that to check
            // that a touch has gone.
            if (state.touchCount() > 0) {
                s.touch = state.GetTouch(0);
            }
            frames.push_back(s);
        }
        return frames;
    }

    ScriptedInput script;
    InputState state;
};

// The press falls in frame 0 and Wait(3) puts the release in frame 3, so frames 1 and 2 are held
// without an edge and frame 4 is idle again.
TEST_F(ScriptedInputTest, WaitPlacesLaterStepsThatManyFramesOn) {
    script.MouseDown(1).Wait(3).MouseUp(1);
    const auto frames = Run(6, 1);
    EXPECT_TRUE(frames[0].down);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(frames[i].held) << i;
        EXPECT_FALSE(frames[i].up) << i;
    }
    EXPECT_TRUE(frames[3].up);
    EXPECT_FALSE(frames[4].held);
}

// The move still lands in frame 0 after both waits, and only Wait(1) pushes the release on to
// frame 1.
TEST_F(ScriptedInputTest, NegativeOrZeroWaitAddsNoFrames) {
    script.MouseDown().Wait(-4).Wait(0).MouseMove({3, 3}).Wait(1).MouseUp();
    const auto frames = Run(2);
    EXPECT_TRUE(frames[0].down);
    EXPECT_EQ(frames[0].mouse, Vector3(3, 3, 0));
    EXPECT_TRUE(frames[1].up);
}

// Callbacks run inside Pump itself, so the order can be checked without NewFrame. The first Pump
// plays both steps before the Wait and stops there.
TEST_F(ScriptedInputTest, StepsOfOneFrameRunInTheOrderAdded) {
    std::vector<int> order;
    script.Do([&](InputState&) { order.push_back(1); })
        .Do([&](InputState&) { order.push_back(2); })
        .Wait(1)
        .Do([&](InputState&) { order.push_back(3); });
    script.Pump(state);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    script.Pump(state);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The callback receives the very InputState given to Pump, not a copy. Since NewFrame follows, a
// key pushed from the callback already reads as down in that same frame.
TEST_F(ScriptedInputTest, DoActsOnThePumpedState) {
    InputState* seen = nullptr;
    script.Wait(2).Do([&](InputState& s) {
        seen = &s;
        s.PushKey(9, true);
    });
    Run(2);
    EXPECT_EQ(seen, nullptr);
    Run(1);
    EXPECT_EQ(seen, &state);
    EXPECT_TRUE(state.GetKeyDown(9));
}

// The steps sit in frames 0 and 2. After two frames the release is still pending, and the third
// frame plays it.
TEST_F(ScriptedInputTest, FinishedOnceTheLastStepPlayed) {
    EXPECT_TRUE(script.Finished()) << "an empty script";
    script.MouseDown().Wait(2).MouseUp();
    EXPECT_FALSE(script.Finished());
    Run(2);
    EXPECT_FALSE(script.Finished());
    Run(1);
    EXPECT_TRUE(script.Finished());
}

// An ended touch is still reported for the frame in which it ends, and is gone one frame later.
TEST_F(ScriptedInputTest, TapBeginsThenEndsInTheNextFrame) {
    script.Tap({50, 60}, 4);
    const auto frames = Run(3);
    ASSERT_TRUE(frames[0].touch);
    EXPECT_EQ(frames[0].touch->phase, TouchPhase::Began);
    EXPECT_EQ(frames[0].touch->fingerId, 4);
    EXPECT_TRUE(frames[0].touch->position.ExactlyEquals({50, 60}));
    ASSERT_TRUE(frames[1].touch);
    EXPECT_EQ(frames[1].touch->phase, TouchPhase::Ended);
    EXPECT_TRUE(frames[1].touch->position.ExactlyEquals({50, 60}));
    EXPECT_FALSE(frames[2].touch);
}

// The frames value is what the drag is asked for and steps is what it should make of it; they
// differ when zero or a negative count is raised to one step.
struct DragCase {
    const char* name;
    Vector2 from;
    Vector2 to;
    int frames;
    int steps;  ///< Moves actually made.
};

const DragCase kDragCases[] = {
    {"OneStep", {0, 0}, {10, 20}, 1, 1},
    {"FourSteps", {100, 100}, {60, 140}, 4, 4},
    {"ZeroFramesIsOneStep", {5, 5}, {15, 5}, 0, 1},
    {"NegativeFramesIsOneStep", {5, 5}, {5, 25}, -3, 1},
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class ScriptedDragTest : public ScriptedInputTest, public testing::WithParamInterface<DragCase> {};

TEST_P(ScriptedDragTest, TouchDragMovesInEqualStepsAndEndsAtTheTarget) {
    const DragCase& c = GetParam();
    script.TouchDrag(c.from, c.to, c.frames, 2);
    // One frame for the begin, one for each move, one for the end and one with no touch. FourSteps
    // runs 7 frames: begin in 0, moves in 1 to 4, end in 5, nothing in 6.
    const auto frames = Run(c.steps + 3);
    ASSERT_TRUE(frames[0].touch);
    EXPECT_EQ(frames[0].touch->phase, TouchPhase::Began);
    EXPECT_EQ(frames[0].touch->position, c.from);
    // For FourSteps this is (-40, 40) / 4 = (-10, 10), so the touch passes (90, 110), (80, 120)
    // and (70, 130) before it reaches (60, 140).
    const Vector2 step = (c.to - c.from) / static_cast<float>(c.steps);
    for (int i = 1; i <= c.steps; ++i) {
        ASSERT_TRUE(frames[i].touch) << i;
        EXPECT_EQ(frames[i].touch->phase, TouchPhase::Moved) << i;
        EXPECT_EQ(frames[i].touch->deltaPosition, step) << i;
        EXPECT_EQ(frames[i].touch->position, c.from + step * static_cast<float>(i)) << i;
    }
    const auto& end = frames[c.steps + 1].touch;
    ASSERT_TRUE(end);
    EXPECT_EQ(end->phase, TouchPhase::Ended);
    EXPECT_EQ(end->fingerId, 2);
    EXPECT_EQ(end->position, c.to);
    EXPECT_FALSE(frames[c.steps + 2].touch);
    EXPECT_TRUE(script.Finished());
}

TEST_P(ScriptedDragTest, MouseDragHoldsTheButtonFromStartToTarget) {
    const DragCase& c = GetParam();
    script.MouseDrag(c.from, c.to, c.frames, 2);
    // The drag uses button 2, so Run must sample button 2 as well; its default is button 0.
    const auto frames = Run(c.steps + 3, 2);
    EXPECT_TRUE(frames[0].down);
    EXPECT_EQ(frames[0].mouse, Vector3(c.from.x, c.from.y, 0)) << "pressed where the drag starts";
    const Vector2 step = (c.to - c.from) / static_cast<float>(c.steps);
    for (int i = 1; i <= c.steps; ++i) {
        const Vector2 p = c.from + step * static_cast<float>(i);
        EXPECT_TRUE(frames[i].held) << i;
        EXPECT_FALSE(frames[i].up) << i;
        EXPECT_EQ(frames[i].mouse, Vector3(p.x, p.y, 0)) << i;
    }
    // The release has a frame of its own after the last move, so the game sees the button held at
    // the target before it goes up.
    const Snapshot& release = frames[c.steps + 1];
    EXPECT_TRUE(release.up);
    EXPECT_EQ(release.mouse, Vector3(c.to.x, c.to.y, 0)) << "released at the target";
    EXPECT_FALSE(frames[c.steps + 2].held);
}

INSTANTIATE_TEST_SUITE_P(Drags, ScriptedDragTest, testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame 1 moves only finger 1, which leaves finger 0 stationary. Finger 0 ends in frame 2 and is
// dropped in frame 3, so finger 1 then slides down to index 0: an index does not identify a
// finger, fingerId does.
TEST_F(ScriptedInputTest, TwoFingersCanBeScriptedTogether) {
    script.TouchBegin({1, 1}, 0).TouchBegin({9, 9}, 1).Wait(1).TouchMove({2, 1}, 1).Wait(1).TouchEnd({1, 1},
                                                                                                     0);
    Run(2);
    ASSERT_EQ(state.touchCount(), 2);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(state.GetTouch(1).phase, TouchPhase::Moved);
    Run(2);
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).fingerId, 1);
}

// Five frames go by with nothing queued. A step added afterwards without a Wait is late, yet it
// must play at the next pump and not be lost.
TEST_F(ScriptedInputTest, StepsAddedAfterTheirFramePassedPlayAtTheNextPump) {
    Run(5);
    script.MouseDown();
    const auto frames = Run(1);
    EXPECT_TRUE(frames[0].down);
}

// One frame has passed before the Clear. Had the clock kept running, the move at frame 3 would
// show in frames[2]; had the earlier Wait(2) still counted, it would come later than frames[3].
TEST_F(ScriptedInputTest, ClearDropsTheScriptAndRestartsItsClock) {
    script.Wait(2).MouseDown();
    Run(1);
    script.Clear();
    EXPECT_TRUE(script.Finished());
    script.Wait(3).MouseMove({8, 8});
    const auto frames = Run(5);
    for (const Snapshot& s : frames) {
        EXPECT_FALSE(s.held) << "cleared steps must not play";
    }
    EXPECT_EQ(frames[2].mouse, Vector3(0, 0, 0));
    EXPECT_EQ(frames[3].mouse, Vector3(8, 8, 0)) << "the new script counts from the Clear";
}

// The callback adds steps while Pump is still working through them, so Pump must cope with its
// list growing under it, here by 20 entries.
TEST_F(ScriptedInputTest, StepMayExtendTheScript) {
    int played = 0;
    script.Do([this, &played](InputState&) {
        for (int i = 0; i < 20; ++i) {
            script.Do([&played](InputState&) { ++played; });
        }
    });
    Run(1);
    EXPECT_EQ(played, 20) << "steps due now play in the same frame";
    EXPECT_TRUE(script.Finished());
}

// The new press and the old move are both due in frame 1, so a mouse still at the origin shows
// that the old steps are gone. The callback goes on using its captured this after Clear, so Pump
// must keep the running callable alive until it returns.
TEST_F(ScriptedInputTest, StepMayClearTheScriptAndStartAnother) {
    script
        .Do([this](InputState&) {
            script.Clear();
            script.Wait(1).MouseDown();
        })
        .Wait(1)
        .MouseMove({9, 9});
    const auto frames = Run(3);
    EXPECT_FALSE(frames[0].held);
    EXPECT_TRUE(frames[1].down) << "the new script counts from the frame of the Clear";
    for (const Snapshot& s : frames) {
        EXPECT_EQ(s.mouse, Vector3(0, 0, 0)) << "the cleared move must not play";
    }
}

// --- The static facade ----------------------------------------------------------------------------------

using InputFacadeTest = TestSupport::EngineTest;

// The script is pumped into the shared state, and the results are then read only through the
// static functions. The first frame checks the down edges and the second the up edges.
TEST_F(InputFacadeTest, ReadsTheSharedState) {
    EXPECT_EQ(&Input::State(), &Input::State());
    ScriptedInput script;
    script.MouseMove({4, 5}).MouseDown(0).TouchBegin({7, 8}, 3).Do(
        [](InputState& s) { s.PushKey(11, true); });
    script.Pump(Input::State());
    Input::State().SetTouchSupported(true);
    Input::State().NewFrame(kDt);
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_EQ(Input::mousePosition(), Vector3(4, 5, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(11));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::touches().size(), 1u);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);

    // Input can also be pushed straight into the state without a script; it takes effect at the
    // next NewFrame just the same.
    Input::State().PushMouseButton(0, false);
    Input::State().PushKey(11, false);
    Input::State().NewFrame(kDt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetKeyUp(11));
    EXPECT_FALSE(Input::GetKey(11));
}

}  // namespace
}  // namespace Engine
