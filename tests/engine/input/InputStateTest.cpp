/*
 * Feeds InputState with events and checks what its readers see frame by frame. A push only queues;
 * NewFrame applies the queue in order up to the first event that must wait for a later frame, and
 * what stands behind that event waits too. Between BeginPhysicsStep and EndPhysicsStep the same
 * getters answer from a second view that advances with the steps, so an edge in a frame without a
 * step is not lost. Much of this is written as tables, with events per frame beside the state
 * expected after each, played into a fresh InputState.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// --- Press / release edges, shared by mouse buttons, keys and named buttons ----------------------------

struct Edges {
    // held is the level, down and up mark the frame in which it changed. In the tables down comes
    // only with held, and up only without it.
    bool held;
    bool down;
    bool up;
};

// EXPECT_EQ needs this comparison, and the PrintTo below makes a failure readable. GoogleTest
// finds PrintTo through the argument's namespace, so it has to stay beside Edges.
bool operator==(const Edges& a, const Edges& b) {
    return a.held == b.held && a.down == b.down && a.up == b.up;
}

void PrintTo(const Edges& e, std::ostream* os) {
    *os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

// One way of feeding and reading a button.
struct Channel {
    const char* name;
    std::function<void(InputState&, bool)> push;
    std::function<Edges(const InputState&)> read;
};

// The same scripts run through each channel. The last one pushes mouse button 2 but reads it by
// name, so it also covers the default binding of "Fire3".
const Channel kChannels[] = {
    {"MouseButton1", [](InputState& s, bool down) { s.PushMouseButton(1, down); },
     [](const InputState& s) {
         return Edges{s.GetMouseButton(1), s.GetMouseButtonDown(1), s.GetMouseButtonUp(1)};
     }},
    {"Key", [](InputState& s, bool down) { s.PushKey(42, down); },
     [](const InputState& s) {
         return Edges{s.GetKey(42), s.GetKeyDown(42), s.GetKeyUp(42)};
     }},
    {"Fire3", [](InputState& s, bool down) { s.PushMouseButton(2, down); },
     [](const InputState& s) {
         return Edges{s.GetButton("Fire3"), s.GetButtonDown("Fire3"), s.GetButtonUp("Fire3")};
     }},
};

constexpr bool D = true;   // press
constexpr bool U = false;  // release

// Both lists have one entry per frame; an empty inner list is a frame without events.
struct EdgeCase {
    const char* name;
    std::vector<std::vector<bool>> pushesPerFrame;  ///< Events pushed before each frame.
    std::vector<Edges> expected;                    ///< State after each frame.
};

// A button takes one edge per frame, and a further edge waits. In the double click, frame 0 takes
// the first press, the release waits for frame 1, the second press for frame 2 and the last
// release for frame 3, which leaves frame 4 quiet. A push that repeats the current level is no
// edge: in {D, D, U} the second press is used up in frame 0, so the release comes in frame 1 and
// not in frame 2.
const EdgeCase kEdgeCases[] = {
    {"PressIsDownForOneFrameThenHeld", {{D}, {}, {}}, {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
    {"ReleaseIsUpForOneFrame", {{D}, {U}, {}}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    {"ReleaseInFrameOfPressWaits", {{D, U}, {}, {}}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    {"PressInFrameOfReleaseWaits", {{D}, {U, D}, {}, {}}, {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 0}}},
    {"DoubleClickInOneFrameIsSpreadOverFrames",
     {{D, U, D, U}, {}, {}, {}, {}},
     {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
    {"RepeatedPressMakesNoNewEdge", {{D}, {D}, {D, D}}, {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}}},
    {"ReleaseWhileUpIsIgnored", {{U}, {U, U}}, {{0, 0, 0}, {0, 0, 0}}},
    {"RepeatedPressDoesNotDelayTheRelease", {{D, D, U}, {}}, {{1, 1, 0}, {0, 0, 1}}},
};

class ButtonEdgeTest : public testing::TestWithParam<std::tuple<Channel, EdgeCase>> {};

TEST_P(ButtonEdgeTest, FollowsTheFrameScript) {
    const auto& [channel, edgeCase] = GetParam();
    // Must stop the test on a mismatch, because the loop indexes both lists by the length of one.
    ASSERT_EQ(edgeCase.pushesPerFrame.size(), edgeCase.expected.size());
    InputState state;
    for (std::size_t frame = 0; frame < edgeCase.expected.size(); ++frame) {
        for (bool down : edgeCase.pushesPerFrame[frame]) {
            channel.push(state, down);
        }
        state.NewFrame(kDt);
        EXPECT_EQ(channel.read(state), edgeCase.expected[frame]) << "after frame " << frame;
    }
}

// Three channels times eight scripts give 24 tests, named like Key_ReleaseIsUpForOneFrame.
INSTANTIATE_TEST_SUITE_P(Edges, ButtonEdgeTest,
                         testing::Combine(testing::ValuesIn(kChannels), testing::ValuesIn(kEdgeCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// --- Mouse ----------------------------------------------------------------------------------------------

class InputStateTest : public testing::Test {
protected:
    // Tests that check touch times call NewFrame themselves with a duration of their own.
    void Frame() { state.NewFrame(kDt); }

    InputState state;
};

TEST_F(InputStateTest, EventsWaitForNewFrame) {
    state.PushMousePosition({10, 20});
    state.PushMouseButton(0, true);
    state.PushKey(7, true);
    state.PushTouchBegin(0, {1, 1});
    // Before the first NewFrame the getters still give the initial state, for each of the four
    // kinds of event.
    EXPECT_EQ(state.mousePosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_FALSE(state.GetKey(7));
    EXPECT_EQ(state.touchCount(), 0);
    Frame();
    EXPECT_EQ(state.mousePosition(), Vector3(10, 20, 0));
    EXPECT_TRUE(state.GetMouseButton(0));
    EXPECT_TRUE(state.GetKey(7));
    EXPECT_EQ(state.touchCount(), 1);
}

TEST_F(InputStateTest, MousePositionIsTheLastPushedWithZeroDepth) {
    state.PushMousePosition({1, 2});
    // Moves do not wait for one another as button edges do: both apply in one frame and the last
    // one stays.
    state.PushMousePosition({-3.5f, 400});
    Frame();
    EXPECT_TRUE(state.mousePosition().ExactlyEquals(Vector3(-3.5f, 400, 0)));
    Frame();
    EXPECT_TRUE(state.mousePosition().ExactlyEquals(Vector3(-3.5f, 400, 0))) << "position persists";
}

TEST_F(InputStateTest, EventsAfterAWaitingEventKeepTheirOrder) {
    state.PushMousePosition({1, 1});
    state.PushMouseButton(0, true);
    // This is the event that waits, as its button goes down in the same frame. The move behind it
    // could apply at once but keeps its place, so both arrive in the second frame.
    state.PushMouseButton(0, false);
    state.PushMousePosition({2, 2});
    Frame();
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_EQ(state.mousePosition(), Vector3(1, 1, 0)) << "the later move must not overtake the release";
    Frame();
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_EQ(state.mousePosition(), Vector3(2, 2, 0));
}

TEST_F(InputStateTest, MouseButtonsAreIndependent) {
    state.PushMouseButton(0, true);
    // Goes through in the same frame as button 0, since only a second edge of the same button has
    // to wait. The release is pushed last so that it holds up nothing else.
    state.PushMouseButton(1, true);
    state.PushMouseButton(0, false);  // waits for the next frame
    Frame();
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_TRUE(state.GetMouseButtonDown(1));
    EXPECT_FALSE(state.GetMouseButton(2));
    Frame();
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_TRUE(state.GetMouseButton(1));
    EXPECT_FALSE(state.GetMouseButtonDown(1));
}

TEST_F(InputStateTest, OutOfRangeMouseButtonsAreIgnoredAndReadFalse) {
    // Valid buttons run from 0 to kMouseButtons - 1, so the middle value is the first one past the
    // end.
    for (int button : {-1, InputState::kMouseButtons, 1000}) {
        state.PushMouseButton(button, true);
    }
    Frame();
    for (int button : {-1, InputState::kMouseButtons, 1000}) {
        EXPECT_FALSE(state.GetMouseButton(button)) << button;
        EXPECT_FALSE(state.GetMouseButtonDown(button)) << button;
        EXPECT_FALSE(state.GetMouseButtonUp(button)) << button;
    }
    // The valid buttons are read too, to show that a rejected index did not end up on one of them.
    for (int button = 0; button < InputState::kMouseButtons; ++button) {
        EXPECT_FALSE(state.GetMouseButton(button)) << button;
    }
}

TEST_F(InputStateTest, KeysAreIndependentAndUnknownKeysReadFalse) {
    state.PushKey(1, true);
    // Key codes are not limited to a range as mouse buttons are: a negative one works like the
    // rest.
    state.PushKey(-5, true);
    Frame();
    EXPECT_TRUE(state.GetKey(1));
    EXPECT_TRUE(state.GetKey(-5));
    EXPECT_FALSE(state.GetKey(2));
    EXPECT_FALSE(state.GetKeyDown(2));
    EXPECT_FALSE(state.GetKeyUp(2));
}

// --- Named buttons --------------------------------------------------------------------------------------

struct NamedCase {
    const char* name;
    int mouseButton;
};

class DefaultNamedButtonTest : public testing::TestWithParam<NamedCase> {};

TEST_P(DefaultNamedButtonTest, FollowsItsMouseButtonOnly) {
    const NamedCase& c = GetParam();
    InputState state;
    state.PushMouseButton(c.mouseButton, true);
    state.NewFrame(kDt);
    EXPECT_TRUE(state.GetButton(c.name));
    EXPECT_TRUE(state.GetButtonDown(c.name));
    for (const char* other : {"Fire1", "Fire2", "Fire3"}) {
        // One side is made a std::string so that the texts are compared, not the pointers.
        if (std::string(other) != c.name) {
            EXPECT_FALSE(state.GetButton(other)) << other;
        }
    }
    state.PushMouseButton(c.mouseButton, false);
    state.NewFrame(kDt);
    EXPECT_FALSE(state.GetButton(c.name));
    EXPECT_TRUE(state.GetButtonUp(c.name));
}

INSTANTIATE_TEST_SUITE_P(Fire, DefaultNamedButtonTest,
                         testing::Values(NamedCase{"Fire1", 0}, NamedCase{"Fire2", 1}, NamedCase{"Fire3", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputStateTest, UnknownButtonNamesReadFalse) {
    // With all mouse buttons down, a name that wrongly matched any of them would read true. The
    // names below include near misses in case, digit and trailing space, so the match has to be
    // exact.
    for (int b = 0; b < InputState::kMouseButtons; ++b) {
        state.PushMouseButton(b, true);
    }
    Frame();
    for (const char* name : {"", "fire1", "Fire", "Fire4", "Fire1 ", "Jump"}) {
        EXPECT_FALSE(state.GetButton(name)) << '"' << name << '"';
        EXPECT_FALSE(state.GetButtonDown(name)) << '"' << name << '"';
        EXPECT_FALSE(state.GetButtonUp(name)) << '"' << name << '"';
    }
}

TEST_F(InputStateTest, BindingNamesAMouseButton) {
    state.BindButtonToMouse("Jump", 1);
    state.BindButtonToMouse("Fire1", 2);  // rebinding replaces
    // Binding to a button outside the range is accepted without an error, and the name then reads
    // false.
    state.BindButtonToMouse("Broken", InputState::kMouseButtons);
    state.BindButtonToMouse("Negative", -1);
    state.PushMouseButton(1, true);
    Frame();
    EXPECT_TRUE(state.GetButtonDown("Jump"));
    // Button 1 is down but button 2 is not; the press of button 2 below shows that the new binding
    // took effect.
    EXPECT_FALSE(state.GetButton("Fire1"));
    EXPECT_FALSE(state.GetButton("Broken"));
    EXPECT_FALSE(state.GetButton("Negative"));
    state.PushMouseButton(2, true);
    Frame();
    EXPECT_TRUE(state.GetButtonDown("Fire1"));
}

// --- Touch phases ---------------------------------------------------------------------------------------

enum class Op { Begin, Move, End, Cancel };

struct TouchOp {
    Op op;
    int finger;
    // Not used for Cancel, which carries no position; the tables pass {} there.
    Vector2 position;
};

void Push(InputState& state, const TouchOp& t) {
    switch (t.op) {
        case Op::Begin:
            state.PushTouchBegin(t.finger, t.position);
            break;
        case Op::Move:
            state.PushTouchMove(t.finger, t.position);
            break;
        case Op::End:
            state.PushTouchEnd(t.finger, t.position);
            break;
        case Op::Cancel:
            state.PushTouchCancel(t.finger);
            break;
    }
}

// Searches by finger id because a touch's index shifts when an earlier finger leaves the list.
// Returns null for a finger that is not listed; callers use the result before the next NewFrame.
const Touch* Find(const InputState& state, int finger) {
    for (const Touch& t : state.touches()) {
        if (t.fingerId == finger) {
            return &t;
        }
    }
    return nullptr;
}

using P = TouchPhase;
// Lets the tables write an absent finger next to plain phases in the same list.
constexpr std::nullopt_t kGone = std::nullopt;

// Only finger 0 is checked. Other fingers appear in the scripts for their effect on the queue.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<TouchOp>> opsPerFrame;
    std::vector<std::optional<TouchPhase>> finger0;  ///< Phase of finger 0 after each frame; nullopt: absent.
};

// An ended touch stays listed for one frame, so a Begin of the same finger in that frame waits: it
// ends in frame 1 and is Began again in frame 2. A Move after the End does not wait but is
// dropped, and so are events for a finger that is not down, which therefore hold up nothing. A
// waiting End does hold up the queue: finger 1 begins and ends before frame 0, its End waits, and
// finger 0's Begin behind it is seen only in frame 1.
const PhaseCase kPhaseCases[] = {
    {"HeldStillIsStationary", {{{Op::Begin, 0, {5, 5}}}, {}, {}}, {P::Began, P::Stationary, P::Stationary}},
    {"MoveIsMovedForOneFrame",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::Move, 0, {6, 5}}}, {}},
     {P::Began, P::Moved, P::Stationary}},
    {"MoveInTheBeganFrameKeepsBegan",
     {{{Op::Begin, 0, {5, 5}}, {Op::Move, 0, {9, 9}}}, {}},
     {P::Began, P::Stationary}},
    {"MoveToTheSamePlaceStaysStationary",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::Move, 0, {5, 5}}}},
     {P::Began, P::Stationary}},
    {"EndIsSeenOnceThenRemoved",
     {{{Op::Begin, 0, {5, 5}}}, {}, {{Op::End, 0, {5, 5}}}, {}},
     {P::Began, P::Stationary, P::Ended, kGone}},
    {"EndInTheBeganFrameWaits",
     {{{Op::Begin, 0, {5, 5}}, {Op::End, 0, {5, 5}}}, {}, {}},
     {P::Began, P::Ended, kGone}},
    {"CancelInTheBeganFrameWaits",
     {{{Op::Begin, 0, {5, 5}}, {Op::Cancel, 0, {}}}, {}, {}},
     {P::Began, P::Canceled, kGone}},
    {"MoveThenEndInOneFrameEnds",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::Move, 0, {6, 6}}, {Op::End, 0, {7, 7}}}, {}},
     {P::Began, P::Ended, kGone}},
    {"BeginAgainInTheEndedFrameWaitsForRemoval",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::End, 0, {5, 5}}, {Op::Begin, 0, {8, 8}}}, {}},
     {P::Began, P::Ended, P::Began}},
    {"BeginWhileDownIsIgnored",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::Begin, 0, {9, 9}}}},
     {P::Began, P::Stationary}},
    {"StrayEventsAreIgnored",
     {{{Op::Move, 0, {1, 1}}, {Op::End, 0, {1, 1}}, {Op::Cancel, 0, {}}}, {}},
     {kGone, kGone}},
    {"StrayEventsDoNotBlockTheQueue", {{{Op::End, 3, {1, 1}}, {Op::Begin, 0, {5, 5}}}}, {P::Began}},
    {"MoveAfterEndIsDropped",
     {{{Op::Begin, 0, {5, 5}}}, {{Op::End, 0, {5, 5}}, {Op::Move, 0, {6, 6}}}, {}},
     {P::Began, P::Ended, kGone}},
    {"WaitingEndOfAnotherFingerDelaysLaterEvents",
     {{{Op::Begin, 1, {1, 1}}, {Op::End, 1, {1, 1}}, {Op::Begin, 0, {5, 5}}}, {}},
     {kGone, P::Began}},
};

class TouchPhaseTest : public testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhaseTest, FollowsTheFrameScript) {
    const PhaseCase& c = GetParam();
    // The loop indexes opsPerFrame by the length of finger0, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(c.opsPerFrame.size(), c.finger0.size());
    InputState state;
    for (std::size_t frame = 0; frame < c.finger0.size(); ++frame) {
        for (const TouchOp& op : c.opsPerFrame[frame]) {
            Push(state, op);
        }
        state.NewFrame(kDt);
        const Touch* t = Find(state, 0);
        // A missing touch becomes nullopt, so absence is compared in the same way as a phase.
        const std::optional<TouchPhase> phase = t != nullptr ? std::optional(t->phase) : std::nullopt;
        EXPECT_EQ(phase, c.finger0[frame]) << "after frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, TouchPhaseTest, testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Touch data -----------------------------------------------------------------------------------------

TEST_F(InputStateTest, BeganTouchReportsWhereAndWhen) {
    state.PushTouchBegin(7, {30, 40});
    state.NewFrame(0.25f);
    ASSERT_EQ(state.touchCount(), 1);
    // GetTouch takes a place in the list, not a finger id: finger 7 is the only touch and so has
    // index 0.
    const Touch& t = state.GetTouch(0);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.position.ExactlyEquals({30, 40}));
    EXPECT_TRUE(t.rawPosition.ExactlyEquals({30, 40}));
    EXPECT_TRUE(t.deltaPosition.ExactlyEquals({0, 0}));
    EXPECT_FLOAT_EQ(t.deltaTime, 0.25f);
    EXPECT_EQ(t.tapCount, 1);
    EXPECT_EQ(t.type, TouchType::Direct);
    EXPECT_GT(t.pressure, 0.0f);
    state.NewFrame(0.5f);
    // The duration of the latest frame replaces the earlier one; a sum would give 0.75.
    EXPECT_FLOAT_EQ(state.GetTouch(0).deltaTime, 0.5f);
}

TEST_F(InputStateTest, MovesInOneFrameAccumulateTheirDelta) {
    state.PushTouchBegin(0, {10, 10});
    Frame();
    // The steps (3, 0) and (0, 4) add up to a delta of (3, 4) from the position of the frame
    // before.
    state.PushTouchMove(0, {13, 10});
    state.PushTouchMove(0, {13, 14});
    Frame();
    const Touch& t = state.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_TRUE(t.position.ExactlyEquals({13, 14}));
    EXPECT_TRUE(t.rawPosition.ExactlyEquals({13, 14}));
    EXPECT_TRUE(t.deltaPosition.ExactlyEquals({3, 4}));
    Frame();
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(state.GetTouch(0).deltaPosition.ExactlyEquals({0, 0})) << "delta is per frame";
    EXPECT_TRUE(state.GetTouch(0).position.ExactlyEquals({13, 14}));
}

TEST_F(InputStateTest, EndMovesTheTouchToWhereItEnded) {
    state.PushTouchBegin(0, {10, 10});
    Frame();
    state.PushTouchMove(0, {12, 10});
    // The end carries a position of its own, so it counts as a last move: 2 from the move and 3
    // from the end give the delta of 5.
    state.PushTouchEnd(0, {15, 10});
    Frame();
    const Touch& t = state.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(t.position.ExactlyEquals({15, 10}));
    EXPECT_TRUE(t.deltaPosition.ExactlyEquals({5, 0}));
}

TEST_F(InputStateTest, CancelKeepsTheLastPosition) {
    state.PushTouchBegin(0, {10, 10});
    Frame();
    state.PushTouchMove(0, {11, 10});
    // A cancel brings no position, so the touch stays where the move of the same frame put it.
    state.PushTouchCancel(0);
    Frame();
    const Touch& t = state.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(t.position.ExactlyEquals({11, 10}));
}

TEST_F(InputStateTest, FingersAreTrackedSeparatelyAndEndedOnesLeave) {
    state.PushTouchBegin(1, {1, 1});
    state.PushTouchBegin(2, {2, 2});
    state.PushTouchBegin(3, {3, 3});
    Frame();
    ASSERT_EQ(state.touchCount(), 3);
    state.PushTouchMove(3, {4, 3});
    state.PushTouchEnd(2, {2, 2});
    Frame();
    // Finger 2 has ended but is still listed, so that readers can see its Ended phase.
    ASSERT_EQ(state.touchCount(), 3);
    EXPECT_EQ(Find(state, 1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Find(state, 2)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(state, 3)->phase, TouchPhase::Moved);
    // Now finger 2 is removed and the rest close up in order, which takes finger 3 from index 2 to
    // index 1.
    Frame();
    ASSERT_EQ(state.touchCount(), 2);
    EXPECT_EQ(state.GetTouch(0).fingerId, 1);
    EXPECT_EQ(state.GetTouch(1).fingerId, 3);
    EXPECT_TRUE(state.GetTouch(1).position.ExactlyEquals({4, 3}));
    EXPECT_EQ(state.touches().size(), 2u);
}

TEST_F(InputStateTest, GetTouchOutOfRangeThrows) {
    for (int touches = 0; touches <= 2; ++touches) {
        InputState s;
        for (int f = 0; f < touches; ++f) {
            s.PushTouchBegin(f, {0, 0});
        }
        s.NewFrame(kDt);
        ASSERT_EQ(s.touchCount(), touches);
        // The index equal to the count is the first one out of range; with no touches that is
        // index 0.
        for (int index : {-1, touches, touches + 1, 1 << 30}) {
            EXPECT_THROW(s.GetTouch(index), std::out_of_range) << touches << " touches, index " << index;
        }
        for (int index = 0; index < touches; ++index) {
            EXPECT_NO_THROW(s.GetTouch(index));
        }
    }
}

// --- The physics steps' view -----------------------------------------------------------------------------

// One frame: the button events pushed before it, how many physics steps it runs (after NewFrame, as the
// world does), what each step reads and what a frame reader reads after them.
struct StepFrame {
    // An empty list of steps stands for a frame in which physics does not run.
    std::vector<bool> pushes;
    std::vector<Edges> steps;  ///< one entry per step of the frame
    Edges frame;
};

struct StepCase {
    const char* name;
    std::vector<StepFrame> frames;
};

// The step view keeps its own place in the events. When press and release fall in two frames
// without steps, the frame readers see them in frames 0 and 1; the step of frame 2 reads {1, 1, 0}
// and that of frame 3 {0, 0, 1}, while frame readers see nothing in either. Steps within one frame
// do not use up an edge: with two steps in the frame of the press, both read it as down.
const StepCase kStepCases[] = {
    {"EveryFrameStepsAsTheFrameSees",
     {{{D}, {{1, 1, 0}}, {1, 1, 0}}, {{}, {{1, 0, 0}}, {1, 0, 0}}, {{U}, {{0, 0, 1}}, {0, 0, 1}}}},
    {"PressInAFrameWithoutAStepReachesTheNextStep",
     {{{D}, {}, {1, 1, 0}}, {{}, {{1, 1, 0}}, {1, 0, 0}}, {{}, {{1, 0, 0}}, {1, 0, 0}}}},
    {"ReleaseInAFrameWithoutAStepReachesTheNextStep",
     {{{D}, {{1, 1, 0}}, {1, 1, 0}},
      {{U}, {}, {0, 0, 1}},
      {{}, {{0, 0, 1}}, {0, 0, 0}},
      {{}, {{0, 0, 0}}, {0, 0, 0}}}},
    // At 144 frames per second a quick tap can fall between two steps: each step sees one edge.
    {"PressAndReleaseBetweenStepsReachTwoStepsInTurn",
     {{{D}, {}, {1, 1, 0}},
      {{U}, {}, {0, 0, 1}},
      {{}, {{1, 1, 0}}, {0, 0, 0}},
      {{}, {{0, 0, 1}}, {0, 0, 0}},
      {{}, {{0, 0, 0}}, {0, 0, 0}}}},
    {"ReleaseWaitsBehindAPressNoStepHasSeen",
     {{{D}, {}, {1, 1, 0}}, {{U}, {{1, 1, 0}}, {0, 0, 1}}, {{}, {{0, 0, 1}}, {0, 0, 0}}}},
    {"StepsOfOneFrameShareItsEdges",
     {{{D}, {{1, 1, 0}, {1, 1, 0}}, {1, 1, 0}}, {{}, {{1, 0, 0}, {1, 0, 0}}, {1, 0, 0}}}},
};

// Makes GoogleTest print the case's name as the parameter instead of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

Edges ReadButton0(const InputState& state) {
    return Edges{state.GetMouseButton(0), state.GetMouseButtonDown(0), state.GetMouseButtonUp(0)};
}

class StepViewTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepViewTest, StepsSeeEveryEdgeAndFramesAreUnchanged) {
    InputState state;
    int index = 0;
    for (const StepFrame& frame : GetParam().frames) {
        for (bool down : frame.pushes) {
            state.PushMouseButton(0, down);
        }
        // The order matters: the frame takes its events first, then the steps run, and the frame
        // reader comes last.
        state.NewFrame(kDt);
        for (std::size_t step = 0; step < frame.steps.size(); ++step) {
            state.BeginPhysicsStep();
            EXPECT_EQ(ReadButton0(state), frame.steps[step]) << "frame " << index << ", step " << step;
            state.EndPhysicsStep();
        }
        // Read after EndPhysicsStep, so this also shows that the getters are back on the frame
        // view and that the steps left it unchanged.
        EXPECT_EQ(ReadButton0(state), frame.frame) << "frame " << index << ", frame reader";
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, StepViewTest, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputStateTest, AStepSeesATouchOfFramesWithoutStepsWithItsPositionAndTime) {
    state.SetTouchSupported(true);
    state.PushTouchBegin(0, {10, 10});
    state.NewFrame(0.25f);
    // Two frames pass without a step, so the begin, this move and the end are all still ahead of
    // the step view.
    state.PushTouchMove(0, {14, 13});
    state.PushTouchEnd(0, {20, 18});
    state.NewFrame(0.25f);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended) << "the frame view has moved on";

    // The first step takes the begin and the move together. The end waits, since the touch began
    // in this very step.
    state.BeginPhysicsStep();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(state.GetTouch(0).position.ExactlyEquals({14, 13})) << "a move in the began step keeps began";
    EXPECT_FLOAT_EQ(state.GetTouch(0).deltaTime, 0.5f) << "both frames since the step view last advanced";
    state.EndPhysicsStep();

    state.NewFrame(0.25f);
    state.BeginPhysicsStep();
    // No new event was pushed for this frame; the step gets the end that was left waiting.
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(state.GetTouch(0).position.ExactlyEquals({20, 18}));
    // Measured from where the previous step saw the touch: (20, 18) less (14, 13).
    EXPECT_TRUE(state.GetTouch(0).deltaPosition.ExactlyEquals({6, 5}));
    state.EndPhysicsStep();
    EXPECT_EQ(state.touchCount(), 0) << "outside the step: the frame view, where the touch is gone";
}

TEST_F(InputStateTest, AStepSeesTheMousePositionThatCameWithItsEdge) {
    state.PushMousePosition({5, 5});
    state.PushMouseButton(0, true);
    state.PushMouseButton(0, false);  // waits a frame in both views
    state.PushMousePosition({50, 50});
    Frame();
    // The second frame lets the frame view take the release and the last move, while the step view
    // has not advanced yet.
    Frame();
    EXPECT_EQ(state.mousePosition(), Vector3(50, 50, 0));
    state.BeginPhysicsStep();
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_EQ(state.mousePosition(), Vector3(5, 5, 0)) << "the release and the move wait behind the press";
    state.EndPhysicsStep();
}

// --- Reset ----------------------------------------------------------------------------------------------

TEST_F(InputStateTest, ResetDropsStateAndQueuedEventsButKeepsTouchSupport) {
    state.SetTouchSupported(true);
    state.PushMouseButton(0, true);
    state.PushKey(5, true);
    state.PushTouchBegin(0, {1, 1});
    state.PushMousePosition({9, 9});
    Frame();
    // These two events stay in the queue, while the four above have already been applied; Reset
    // has to clear both kinds.
    state.PushMouseButton(1, true);
    state.PushTouchBegin(1, {2, 2});
    state.Reset();
    EXPECT_TRUE(state.touchSupported());
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_FALSE(state.GetKey(5));
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_EQ(state.mousePosition(), Vector3(0, 0, 0));
    // Without this frame a surviving queue would go unnoticed: its events would only show now, as
    // button 1 down and a new touch.
    Frame();
    EXPECT_FALSE(state.GetMouseButton(1)) << "events queued before Reset are dropped";
    EXPECT_EQ(state.touchCount(), 0);

    // Checked with the other value as well, so a Reset that always turned touch support on would
    // fail.
    state.SetTouchSupported(false);
    state.Reset();
    EXPECT_FALSE(state.touchSupported());
}

}  // namespace
}  // namespace Engine
