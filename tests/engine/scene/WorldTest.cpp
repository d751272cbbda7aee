/*
 * Checks scene loading and the handling of objects in a World. LoadScene only requests a load,
 * which happens at the end of the frame, while LoadSceneNow builds the scene before it returns. A
 * load removes the objects of the old scene except those marked as persistent, together with their
 * children. The object tests cover lookup by name, building from a Prefab and the table of layer
 * names.
 */
#include "tests/support/WorldTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace {

using ::testing::ElementsAre;
using TestSupport::Recorder;

class ScenesTest : public TestSupport::WorldTest {
protected:
    // Only registers the builders; no scene exists until a test loads one.
    ScenesTest() {
        world.Scenes().Register("One", [](Engine::World& w) {
            w.CreateObject("Music");
            w.CreateObject("OnlyInOne");
        });
        world.Scenes().Register("Two", [](Engine::World& w) { w.CreateObject("OnlyInTwo"); });
    }
};

TEST_F(ScenesTest, LoadReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(world.LoadSceneNow("One"));
    Engine::GameObject* music = world.Find("Music");
    ASSERT_NE(music, nullptr);
    world.DontDestroyOnLoad(*music);
    // Not marked itself; it survives the load because its parent is persistent.
    Engine::GameObject& child = world.CreateObject("Child", &music->transform());

    EXPECT_TRUE(Engine::SceneManager::LoadScene("Two"));
    EXPECT_NE(world.Find("OnlyInOne"), nullptr) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    EXPECT_EQ(world.Find("OnlyInOne"), nullptr);
    // The same address as before, so the object was kept and not built anew.
    EXPECT_EQ(world.Find("Music"), music);
    EXPECT_EQ(world.Find("Child"), &child);
    EXPECT_NE(world.Find("OnlyInTwo"), nullptr);
}

TEST_F(ScenesTest, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
    ASSERT_TRUE(world.LoadSceneNow("One"));
    // The request is refused at once, so no load is pending when the next frame ends.
    EXPECT_FALSE(Engine::SceneManager::LoadScene("Three"));
    Frames(1);
    EXPECT_EQ(world.ActiveSceneName(), "One");
    EXPECT_NE(world.Find("OnlyInOne"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Scene \"Three\" does not exist"));
    EXPECT_FALSE(world.LoadSceneNow("Three"));
}

TEST_F(ScenesTest, TimeSinceLevelLoadRestartsWithEachLoad) {
    ASSERT_TRUE(world.LoadSceneNow("One"));
    Frames(30);
    EXPECT_NEAR(Engine::Time::timeSinceLevelLoad(), 0.5f, 1e-5f);
    world.LoadScene("Two");
    Frames(1);
    // The load at the end of this frame resets the level clock, so the frame itself does not count
    // towards the new scene.
    EXPECT_NEAR(Engine::Time::timeSinceLevelLoad(), 0.0f, 1e-5f);
    Frames(6);
    EXPECT_NEAR(Engine::Time::timeSinceLevelLoad(), 0.1f, 1e-5f);
    // The total time is not reset by a load: 30 + 1 + 6 = 37 frames.
    EXPECT_NEAR(Engine::Time::time(), 37.0f / 60.0f, 1e-5f);
}

TEST_F(ScenesTest, ReloadedSceneStartsItsComponentsAgain) {
    std::vector<std::string> journal;
    world.Scenes().Register(
        "Rec", [&](Engine::World& w) { w.CreateObject("R").AddComponent<Recorder>(journal, "r"); });
    world.LoadSceneNow("Rec");
    // The two frames add up to 0.015 s, less than one physics step of 0.02, so no physics entries
    // get into the journal.
    Frames(1, 0.01);
    world.LoadScene("Rec");
    Frames(1, 0.005);
    // The old component still gets its second frame, then is destroyed before the new one is
    // created. The new one has no start entry because that waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("r.create", "r.start", "r.frame", "r.frame", "r.destroy", "r.create"));
}

class ObjectsTest : public TestSupport::WorldTest {};

TEST_F(ObjectsTest, FindSeesOnlyActiveObjectsInCreationOrder) {
    Engine::GameObject& first = world.CreateObject("Twin");
    Engine::GameObject& second = world.CreateObject("Twin");
    EXPECT_EQ(world.Find("Twin"), &first);
    // An inactive object is passed over, so the second twin is found. The kid below is hidden in
    // the same way by its inactive parent.
    first.SetActive(false);
    EXPECT_EQ(world.Find("Twin"), &second);
    Engine::GameObject& parent = world.CreateObject("Parent");
    world.CreateObject("Kid", &parent.transform());
    parent.SetActive(false);
    EXPECT_EQ(world.Find("Kid"), nullptr);
    EXPECT_EQ(world.Find("Nobody"), nullptr);
}

TEST_F(ObjectsTest, InstantiateKeepsTheTemplatesLocalPoseUnderTheParent) {
    std::vector<std::string> journal;
    // The function fills in a root that already exists, and adds its child through the root's own
    // world.
    const Engine::Prefab prefab{"Stone", [&](Engine::GameObject& root) {
                                    root.transform().SetLocalPosition({1, 2, 3});
                                    root.transform().SetLocalEulerAngles({0, 90, 0});
                                    root.AddComponent<Recorder>(journal, "stone");
                                    Engine::GameObject& part =
                                        root.world().CreateObject("Part", &root.transform());
                                    part.transform().SetLocalPosition({0, 0, 1});
                                }};
    Engine::GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({10, 0, 0});
    holder.transform().SetLocalScale({2, 2, 2});

    Engine::GameObject& stone = world.Instantiate(prefab, &holder.transform());
    EXPECT_THAT(journal, ElementsAre("stone.create")) << "OnCreate has run when Instantiate returns";
    EXPECT_EQ(stone.name, "Stone");
    EXPECT_EQ(stone.transform().parent(), &holder.transform());
    EXPECT_EQ(stone.transform().localPosition(), Engine::Vector3(1, 2, 3));
    // The holder's scale and position apply to the local pose: 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 *
    // 3 = 6.
    EXPECT_EQ(stone.transform().position(), Engine::Vector3(12, 4, 6));
    // The part is 1 forward of a stone turned by 90 degrees about y: 1 to the right, scaled by 2.
    Engine::Transform* part = stone.transform().Find("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->position(), Engine::Vector3(14, 4, 6));
}

TEST_F(ObjectsTest, LayersByName) {
    EXPECT_EQ(Engine::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Engine::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Engine::Layers::NameToLayer("Nope"), -1);
    EXPECT_TRUE(Engine::Layers::Define(8, "Probe"));
    EXPECT_EQ(Engine::Layers::NameToLayer("Probe"), 8);
    EXPECT_FALSE(Engine::Layers::Define(9, "Probe")) << "a name names one layer";
    // Each layer is one bit of a 32-bit mask, so the highest number is 31.
    EXPECT_FALSE(Engine::Layers::Define(32, "Out"));
    // Bits 0 and 5 give 33; the unknown name adds no bit.
    EXPECT_EQ(Engine::Layers::GetMask({"Default", "UI", "Nope"}), (1u << 0) | (1u << 5));
}

}  // namespace
