/*
 * Checks the life of one step in an action chain: Begin calls Init at once, later physics steps
 * poll Iterate, and the first false answer finishes the step and fires next. ProbeStep counts its
 * own calls and the fixture counts next, so a test drives the clock and then compares counters.
 * The fixture connects its listener before the test body runs, ahead of the listeners a test adds.
 */
#include "core/events/ActionChain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/support/WorldTest.h"

namespace {

using ::testing::ElementsAre;

// A step that keeps working while `working` is set and notes every call.
class ProbeStep : public Core::Events::ActionChain {
public:
    bool working = false;
    int inits = 0;
    int iterations = 0;

protected:
    void Init() override { ++inits; }
    bool Iterate() override {
        ++iterations;
        return working;
    }
};

class ActionChainTest : public TestSupport::WorldTest {
protected:
    Engine::GameObject& holder = world.CreateObject("Chain");
    ProbeStep& step = holder.AddComponent<ProbeStep>();
    int nexts = 0;

    ActionChainTest() {
        step.next.AddListener([this] { ++nexts; });
    }
};

TEST_F(ActionChainTest, StepNeverBegunNeverIteratesNorFinishes) {
    PhysicsSteps(10);
    EXPECT_EQ(step.iterations, 0);
    EXPECT_EQ(nexts, 0);
    EXPECT_FALSE(step.IsActive());
}

TEST_F(ActionChainTest, BeginRunsInitAtOnceAndNextOnlyAtALaterPhysicsStep) {
    step.Begin();
    EXPECT_EQ(step.inits, 1);
    EXPECT_EQ(step.iterations, 0);
    EXPECT_EQ(nexts, 0) << "next never fires inside Begin";
    PhysicsSteps(1);
    EXPECT_EQ(step.iterations, 1);
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(step.IsCompleted());
}

TEST_F(ActionChainTest, PolledOncePerPhysicsStepWhileWorking) {
    step.working = true;
    step.Begin();
    PhysicsSteps(3);
    // With physics steps of 0.02 s, a frame of 0.06 s holds three, so the count goes from 3 to 6
    // even though only one more frame has passed.
    Frames(1, 0.06);  // three steps in one frame
    EXPECT_EQ(step.iterations, 6);
    EXPECT_EQ(nexts, 0);
    // The seventh poll returns false and fires next; the two steps left must then leave the step
    // alone.
    step.working = false;
    PhysicsSteps(3);
    EXPECT_EQ(step.iterations, 7) << "a finished step is not polled any more";
    EXPECT_EQ(nexts, 1);
}

TEST_F(ActionChainTest, BeginOnAFinishedStepRerunsInitButNeverNextAgain) {
    step.Begin();
    PhysicsSteps(1);
    step.Begin();
    PhysicsSteps(3);
    EXPECT_EQ(step.inits, 2);
    EXPECT_EQ(step.iterations, 1);
    EXPECT_EQ(nexts, 1);
}

TEST_F(ActionChainTest, AllListenersOfNextRunInTheFinishingStepInOrder) {
    std::vector<std::string> calls;
    auto& following = holder.AddComponent<ProbeStep>();
    // Keeps the second step from finishing, so IsActive can still be true at the end.
    following.working = true;
    float finishedAt = -1;
    step.next.AddListener([&] {
        calls.push_back("first");
        finishedAt = Engine::Time::time();
    });
    step.next.AddListener(&following, &ProbeStep::Begin);
    // Placed after the listener that calls Begin, so it sees inits at 1 only if listeners run in
    // the order they were added.
    step.next.AddListener(
        [&] { calls.push_back(following.inits == 1 ? "third, after Begin" : "third, too early"); });
    step.Begin();
    PhysicsSteps(1);
    EXPECT_THAT(calls, ElementsAre("first", "third, after Begin"));
    EXPECT_FLOAT_EQ(finishedAt, 0.02f);
    EXPECT_TRUE(following.IsActive());
}

TEST_F(ActionChainTest, InactiveStepWaitsUntilItsObjectIsActive) {
    step.Begin();
    holder.SetActive(false);
    PhysicsSteps(3);
    EXPECT_EQ(nexts, 0);
    holder.SetActive(true);
    PhysicsSteps(1);
    EXPECT_EQ(nexts, 1);
}

}  // namespace
