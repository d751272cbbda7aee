/*
 * Checks that an Event calls its listeners in the order they were added and stays consistent when
 * the list changes, when Invoke is nested and when a listener throws. Listeners can be plain
 * callables, removed by id, or tied to a component, in which case they fall silent once it is
 * destroyed.
 */
#include "engine/scene/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersRunInOrderWithTheArgument) {
    Engine::Event<int> hook;
    std::vector<std::string> calls;
    hook.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    hook.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    hook.Invoke(3);
    EXPECT_THAT(calls, ElementsAre("a3", "b3"));
}

TEST(EventTest, ChangesDuringInvokeAreSafe) {
    Engine::Event<> hook;
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one captures it by reference; the real id
    // is stored before Invoke runs.
    Engine::ListenerId second = 0;
    hook.AddListener([&] {
        calls.push_back("first");
        hook.RemoveListener(second);                         // not called any more in this run
        hook.AddListener([&] { calls.push_back("late"); });  // first called at the next Invoke
    });
    second = hook.AddListener([&] { calls.push_back("second"); });
    Engine::ListenerId self = 0;
    self = hook.AddListener([&] {
        calls.push_back("once");
        hook.RemoveListener(self);
    });
    hook.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "once"));
    calls.clear();
    // This run adds another "late" listener, but only the one added in the first run is called.
    hook.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

// The listener calls its own event with depth 1 and then 2, where the recursion stops.
TEST(EventTest, NestedInvokeSeesTheSameListeners) {
    Engine::Event<int> hook;
    std::vector<int> seen;
    hook.AddListener([&](int depth) {
        seen.push_back(depth);
        if (depth < 2) {
            hook.Invoke(depth + 1);
        }
    });
    hook.Invoke(0);
    EXPECT_THAT(seen, ElementsAre(0, 1, 2));
}

class EventOwnerTest : public TestSupport::WorldTest {};

struct Counter : Engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
};

TEST_F(EventOwnerTest, ListenersOfADestroyedComponentAreSkipped) {
    Engine::Event<> hook;
    auto& counter = world.CreateObject("C").AddComponent<Counter>();
    int lambdaHits = 0;
    hook.AddListener(&counter, &Counter::Hit);
    hook.AddListener(counter, [&] { ++lambdaHits; });
    hook.Invoke();
    EXPECT_EQ(counter.hits, 1);

    world.Destroy(counter.gameObject());
    Frames(1);
    hook.Invoke();  // must not touch the destroyed component
    EXPECT_EQ(lambdaHits, 1);
    // The two listeners of the destroyed component are skipped, not removed, so they still count.
    EXPECT_EQ(hook.ListenerCount(), 2u);
}

TEST(EventTest, ExceptionLeavesTheHookUsable) {
    Engine::Event<> hook;
    int calls = 0;
    Engine::ListenerId id = hook.AddListener([&] {
        ++calls;
        throw std::runtime_error("listener failed");
    });
    EXPECT_THROW(hook.Invoke(), std::runtime_error);
    // The id stays valid after the throw, so the listener can still be removed.
    EXPECT_TRUE(hook.RemoveListener(id));
    hook.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hook.ListenerCount(), 0u);
}

}  // namespace
