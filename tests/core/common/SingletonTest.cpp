/*
 * Tests Singleton::Instantiate through a small component that stores the returned instance in a
 * static reference. The first instance must survive scene reloads while later copies vanish, and
 * once it is destroyed the next load must supply a new one.
 */
#include "core/common/Singleton.h"

#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace {

// Keeps one live instance across scene loads, the way the music object does.
struct Keeper : Engine::Component {
    static inline Engine::Ref<Keeper> current;
    // The result must be written back: it is the instance to keep, which is the old one when a
    // live one exists and this one otherwise.
    void OnCreate() override { current = Core::Singleton::Instantiate<Keeper>(current, this); }
};

class SingletonTest : public TestSupport::WorldTest {
protected:
    SingletonTest() {
        // The static outlives each test, so it is cleared before the scene can create a Keeper.
        Keeper::current = nullptr;
        world.Scenes().Register("Menu",
                                [](Engine::World& w) { w.CreateObject("Music").AddComponent<Keeper>(); });
    }
};

TEST_F(SingletonTest, FirstInstanceSurvivesReloadsAndLaterCopiesDestroyThemselves) {
    world.LoadSceneNow("Menu");
    Keeper* first = Keeper::current.Get();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 2; ++i) {
        world.LoadScene("Menu");
        Frames(1);
    }
    EXPECT_EQ(Keeper::current.Get(), first);
    // One object in total shows that the copies' whole objects went, not just their components.
    EXPECT_EQ(world.FindGameObjectsWithTag("Untagged").size(), 1u);
    EXPECT_TRUE(first->gameObject().IsPersistent());
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
    world.LoadSceneNow("Menu");
    world.Destroy(Keeper::current->gameObject());
    Frames(1);
    EXPECT_FALSE(Keeper::current);
    world.LoadScene("Menu");
    Frames(1);
    EXPECT_TRUE(Keeper::current);
}

}  // namespace
