/*
 * Checks the delayed callbacks that a component starts with StartRoutine. A routine resumes in the
 * first frame that reaches its wait, at the earliest in the next routine pass, and ends when it is
 * stopped or when its owner is destroyed or deactivated. Times follow from frames of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/support/WorldTest.h"

namespace {

using ::testing::ElementsAre;

struct Waiter : Engine::Component {
    std::vector<float> resumedAt;
    void Wait(float seconds) {
        // Capturing this relies on the routine being dropped together with its component.
        StartRoutine(seconds, [this] { resumedAt.push_back(Engine::Time::time()); });
    }
};

class RoutineTest : public TestSupport::WorldTest {
protected:
    Waiter& waiter = world.CreateObject("W").AddComponent<Waiter>();
};

TEST_F(RoutineTest, ResumesInTheFirstFrameWhoseTimeReachesTheWait) {
    Frames(1);  // t = 1/60
    waiter.Wait(0.1f);
    Frames(5);  // t = 6/60 = 0.1, not yet due (the wait ends at 7/60)
    EXPECT_TRUE(waiter.resumedAt.empty());
    Frames(1);
    ASSERT_EQ(waiter.resumedAt.size(), 1u);
    EXPECT_NEAR(waiter.resumedAt[0], 7.0f / 60.0f, 1e-6f);
}

TEST_F(RoutineTest, WaitOfZeroResumesAtTheNextRoutinePass) {
    waiter.Wait(0);
    EXPECT_TRUE(waiter.resumedAt.empty()) << "never inside the call that starts it";
    Frames(1);
    EXPECT_EQ(waiter.resumedAt.size(), 1u);
}

TEST_F(RoutineTest, RoutineStartedWhileResumingWaitsForTheNextFrame) {
    std::vector<std::int64_t> frames;
    waiter.StartRoutine(0, [&] {
        frames.push_back(Engine::Time::frameCount());
        // Started during the pass of frame 1, so it resumes in frame 2; the third frame shows that
        // neither runs again.
        waiter.StartRoutine(0, [&] { frames.push_back(Engine::Time::frameCount()); });
    });
    Frames(3);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

TEST_F(RoutineTest, DroppedWhenTheOwnerIsDestroyedOrInactive) {
    waiter.Wait(0.05f);
    world.Destroy(waiter.gameObject());
    Frames(10);  // would crash or resume if the routine survived its owner
    auto& other = world.CreateObject("Other").AddComponent<Waiter>();
    other.Wait(0.05f);
    // Deactivation drops the routine rather than pausing it: nothing resumes after the object is
    // active again.
    other.gameObject().SetActive(false);
    Frames(10);
    other.gameObject().SetActive(true);
    Frames(10);
    EXPECT_TRUE(other.resumedAt.empty());
}

TEST_F(RoutineTest, StoppedRoutineDoesNotRun) {
    int runs = 0;
    const Engine::RoutineId id = waiter.StartRoutine(0, [&] { ++runs; });
    waiter.StartRoutine(0, [&] { ++runs; });
    waiter.StopRoutine(id);
    Frames(2);
    EXPECT_EQ(runs, 1);
}

}  // namespace
