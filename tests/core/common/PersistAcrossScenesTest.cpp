/*
 * Loads and reloads a small menu scene and checks which music object is left each time. The
 * component claims a static slot as soon as it is added: the first object is kept across loads,
 * and a later copy in the same world is marked for destruction. Destroyed objects and copies go at
 * the end of a frame, so the tests check the pending mark at once and the removal after a frame.
 * As the slot is shared by all worlds, the last tests also cover a world that has gone and two
 * that live side by side.
 */
#include "core/common/PersistAcrossScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/WorldTest.h"

namespace {

using Core::Common::PersistAcrossScenes;

// A scene with a music object (a child track under it) that is kept, and a floor that is not.
void RegisterMenu(Engine::World& world) {
    world.Scenes().Register("Menu", [](Engine::World& w) {
        Engine::GameObject& music = w.CreateObject("Music");
        music.AddComponent<PersistAcrossScenes>();
        // On a reload the copy is already marked for destruction when it gets this child, so the
        // object count in the first test also shows that a child added that late goes with it.
        w.CreateObject("Track", &music.transform());
        w.CreateObject("Floor");
    });
}

// Looks at root objects alone, which is enough because a kept object is moved to the scene root.
std::vector<Engine::GameObject*> Kept(const Engine::World& world) {
    std::vector<Engine::GameObject*> kept;
    for (Engine::GameObject* root : world.RootObjects()) {
        if (root->GetComponent<PersistAcrossScenes>() != nullptr) {
            kept.push_back(root);
        }
    }
    return kept;
}

// The slot is deliberately not reset between tests: an object of an earlier test's world must not
// leak into this one.
class PersistAcrossScenesTest : public TestSupport::WorldTest {
protected:
    PersistAcrossScenesTest() { RegisterMenu(world); }

    // LoadScene only asks for the load; the frame carries it out and clears away what was
    // destroyed.
    void Reload() {
        world.LoadScene("Menu");
        Frames(1);
    }
};

TEST_F(PersistAcrossScenesTest, TheFirstObjectSurvivesReloadsAndIsTheOnlyOne) {
    world.LoadSceneNow("Menu");
    Engine::GameObject* first = world.Find("Music");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), first);
    EXPECT_TRUE(first->IsPersistent());
    // A Ref reads empty once its object is destroyed, so it can be tested after the reload, where
    // a plain pointer would dangle.
    const Engine::Ref<Engine::GameObject> floor = world.Find("Floor");

    Reload();
    // The second reload shows that the kept object still wins after it has already been carried
    // over once.
    Reload();
    EXPECT_EQ(Kept(world), std::vector<Engine::GameObject*>{first});
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), first);
    EXPECT_FALSE(floor) << "the rest of the scene is replaced";
    EXPECT_NE(world.Find("Floor"), nullptr);
    EXPECT_EQ(world.FindGameObjectsWithTag("Untagged").size(), 3u) << "Music, its track, one floor";
    EXPECT_EQ(first->transform().childCount(), 1) << "the track stays with the kept object";
}

TEST_F(PersistAcrossScenesTest, ACopyIsDestroyedWithItsChildren) {
    world.LoadSceneNow("Menu");
    Engine::GameObject& copy = world.CreateObject("Copy");
    const Engine::Ref<Engine::GameObject> child = world.CreateObject("CopyChild", &copy.transform());
    const Engine::Ref<Engine::GameObject> copyRef = copy;
    copy.AddComponent<PersistAcrossScenes>();
    // The copy is marked while the component is being added, before any frame runs.
    EXPECT_TRUE(copy.IsDestroyPending());
    Frames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(child);
}

TEST_F(PersistAcrossScenesTest, ADestroyedObjectFreesTheSlot) {
    world.LoadSceneNow("Menu");
    // Held as a Ref because the object is gone by the time it is checked.
    const Engine::Ref<Engine::GameObject> first = world.Find("Music");
    world.Destroy(*first);
    Reload();
    EXPECT_FALSE(first);
    ASSERT_EQ(Kept(world).size(), 1u);
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), Kept(world).front());
}

TEST_F(PersistAcrossScenesTest, AnObjectDestroyedThisFrameDoesNotBlockANewOne) {
    world.LoadSceneNow("Menu");
    world.Destroy(*world.Find("Music"));  // removed only at the end of the frame
    Engine::GameObject& next = world.CreateObject("Next");
    next.AddComponent<PersistAcrossScenes>();
    // The old object still exists here, so the slot must count a pending object as free; otherwise
    // both would go and no music would remain.
    EXPECT_FALSE(next.IsDestroyPending());
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), &next);
}

TEST_F(PersistAcrossScenesTest, SeveralOnOneObjectKeepIt) {
    Engine::GameObject& music = world.CreateObject("Music");
    music.AddComponent<PersistAcrossScenes>();
    // The slot already holds this very object, so the second component must not take it for a copy
    // and destroy it.
    music.AddComponent<PersistAcrossScenes>();
    EXPECT_FALSE(music.IsDestroyPending());
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), &music);
}

TEST_F(PersistAcrossScenesTest, AKeptChildMovesToTheSceneRoot) {
    Engine::GameObject& holder = world.CreateObject("Holder");
    Engine::GameObject& music = world.CreateObject("Music", &holder.transform());
    music.AddComponent<PersistAcrossScenes>();
    // Only a root can be carried over by itself; left under the holder, it would depend on an
    // object that the next load removes.
    EXPECT_EQ(music.transform().parent(), nullptr);
    EXPECT_TRUE(music.IsPersistent());
}

TEST_F(PersistAcrossScenesTest, AnObjectOfADestroyedWorldReadsEmpty) {
    {
        Engine::World earlier;
        RegisterMenu(earlier);
        earlier.LoadSceneNow("Menu");
        ASSERT_TRUE(PersistAcrossScenes::currentInstance);
    }
    // The slot is static and outlives the world, so it must read empty here and not point into
    // freed memory.
    EXPECT_FALSE(PersistAcrossScenes::currentInstance);
    world.LoadSceneNow("Menu");
    EXPECT_EQ(Kept(world).size(), 1u);
    EXPECT_FALSE(world.Find("Music")->IsDestroyPending());
}

TEST_F(PersistAcrossScenesTest, TwoLiveWorldsEachKeepTheirOwnFirstObject) {
    world.LoadSceneNow("Menu");
    Engine::GameObject* ours = world.Find("Music");
    auto other = std::make_unique<Engine::World>();
    RegisterMenu(*other);
    other->LoadSceneNow("Menu");
    Engine::GameObject* theirs = other->Find("Music");
    // The slot holds our object when theirs is created, so this passes only if an object of
    // another world doesn't count as the first.
    ASSERT_NE(theirs, nullptr) << "not destroyed for the other world's object";
    EXPECT_FALSE(theirs->IsDestroyPending());

    // Reloads alternate between the worlds, so each one has to recognise its own object even after
    // the other has used the slot.
    for (int i = 0; i < 2; ++i) {
        Reload();
        other->LoadScene("Menu");
        other->Frame(kFrame);
    }
    EXPECT_EQ(Kept(world), std::vector<Engine::GameObject*>{ours});
    EXPECT_EQ(Kept(*other), std::vector<Engine::GameObject*>{theirs});

    other.reset();
    // With the other world gone, one more reload must leave our object both alive and in the slot.
    Reload();
    EXPECT_EQ(Kept(world), std::vector<Engine::GameObject*>{ours});
    EXPECT_EQ(PersistAcrossScenes::currentInstance.Get(), ours);
}

}  // namespace
