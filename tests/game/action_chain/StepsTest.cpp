#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/action_chain/Delay.h"
#include "game/action_chain/Fireworks.h"
#include "game/action_chain/GemCuttingEnded.h"
#include "game/action_chain/OnSceneLoad.h"
#include "tests/support/WorldTest.h"

namespace {

using namespace Game::ActionChain;

class StepsTest : public TestSupport::WorldTest {
protected:
    Engine::GameObject& holder = world.CreateObject("Chain");

    // Physics time of every `next` of the step.
    template <class Step>
    std::vector<float>& Watch(Step& step) {
        auto& times = _finishes.emplace_back();
        step.next.AddListener([&times] { times.push_back(Engine::Time::time()); });
        return times;
    }

private:
    std::deque<std::vector<float>> _finishes;
};

TEST_F(StepsTest, ImmediateStepsFinishAtTheFirstPhysicsStepAfterBegin) {
    Engine::GameObject& confetti = world.CreateObject("Confetti");
    confetti.SetActive(false);
    auto& fireworks = holder.AddComponent<Fireworks>();
    fireworks.confeti = &confetti;
    auto& ended = holder.AddComponent<GemCuttingEnded>();
    auto& fireworksDone = Watch(fireworks);
    auto& endedDone = Watch(ended);

    PhysicsSteps(2);
    fireworks.Begin();
    ended.Begin();
    EXPECT_TRUE(confetti.activeSelf()) << "Init shows the confetti at once";
    EXPECT_TRUE(fireworksDone.empty());
    EXPECT_TRUE(endedDone.empty());
    PhysicsSteps(1);
    EXPECT_THAT(fireworksDone, ::testing::ElementsAre(0.06f));
    EXPECT_THAT(endedDone, ::testing::ElementsAre(0.06f));
}

TEST_F(StepsTest, FireworksBegunAgainShowsTheConfettiAgainWithoutASecondNext) {
    Engine::GameObject& confetti = world.CreateObject("Confetti");
    auto& fireworks = holder.AddComponent<Fireworks>();
    fireworks.confeti = &confetti;
    auto& done = Watch(fireworks);
    fireworks.Begin();
    PhysicsSteps(1);
    confetti.SetActive(false);
    fireworks.Begin();
    PhysicsSteps(2);
    EXPECT_TRUE(confetti.activeSelf());
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(StepsTest, DelayOfZeroFinishesAfterTheRoutineResumedOnce) {
    auto& delay = holder.AddComponent<Delay>();
    auto& done = Watch(delay);
    // Begun from a physics step, as a chain does: the routine resumes in that frame's routine pass,
    // so the step finishes at the next physics step, never inside Begin or the same step.
    struct Starter : Engine::Component {
        Delay* delay = nullptr;
        void OnPhysicsStep() override {
            if (delay != nullptr) {
                delay->Begin();
                delay = nullptr;
            }
        }
    };
    holder.AddComponent<Starter>().delay = &delay;
    PhysicsSteps(1);
    EXPECT_TRUE(done.empty());
    PhysicsSteps(1);
    EXPECT_THAT(done, ::testing::ElementsAre(0.04f));
}

TEST_F(StepsTest, DelayFinishesAtThePhysicsStepAfterTheWaitEnds) {
    auto& delay = holder.AddComponent<Delay>();
    delay.delay = 0.25f;
    auto& done = Watch(delay);
    delay.Begin();  // at t = 0
    Frames(15);     // t = 0.25: the wait ends and is resumed in this frame
    EXPECT_TRUE(done.empty());
    Frames(2);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FLOAT_EQ(done[0], 0.26f);
}

TEST_F(StepsTest, SecondBeginOnARunningDelayFinishesAtTheEarlierWaitOnce) {
    auto& delay = holder.AddComponent<Delay>();
    delay.delay = 1.0f;
    auto& done = Watch(delay);
    delay.Begin();  // ends at 1.0
    PhysicsSteps(10);
    delay.delay = 0.1f;
    delay.Begin();  // ends at 0.3: earlier
    PhysicsSteps(20);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FLOAT_EQ(done[0], 0.32f);
    PhysicsSteps(50);  // the first wait ends too, but the step has finished
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(StepsTest, OnSceneLoadBeginsItselfWithItsScene) {
    std::vector<float>* done = nullptr;
    world.Scenes().Register("Level", [&](Engine::World& w) {
        auto& onLoad = w.CreateObject("Start").AddComponent<OnSceneLoad>();
        onLoad.delay = 0.5f;
        done = &Watch(onLoad);
    });
    Frames(6);  // the scene is loaded at t = 0.1
    world.LoadScene("Level");
    Frames(1);
    ASSERT_NE(done, nullptr);
    Frames(60);
    ASSERT_EQ(done->size(), 1u);
    // Loaded at the end of frame 7 (t = 7/60); the wait ends 0.5 s later, the next step follows.
    EXPECT_GT((*done)[0], 7.0f / 60.0f + 0.5f);
    EXPECT_LE((*done)[0], 7.0f / 60.0f + 0.5f + 0.02f + 1.0f / 60.0f);
}

TEST_F(StepsTest, ChainOfStepsRunsInOrder) {
    auto& onLoad = holder.AddComponent<OnSceneLoad>();
    onLoad.delay = 0.1f;
    auto& wait = holder.AddComponent<Delay>();
    wait.delay = 0.2f;
    auto& ended = holder.AddComponent<GemCuttingEnded>();
    onLoad.next.AddListener(&wait, &Delay::Begin);
    wait.next.AddListener(&ended, &GemCuttingEnded::Begin);
    auto& a = Watch(onLoad);
    auto& b = Watch(wait);
    auto& c = Watch(ended);
    Frames(60);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_LT(a[0], b[0]);
    EXPECT_LE(b[0], c[0]);
    EXPECT_GE(b[0] - a[0], 0.2f - 1e-5f);
}

}  // namespace
