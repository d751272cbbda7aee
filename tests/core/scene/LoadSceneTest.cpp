/*
 * Checks that calling Load on a component swaps the active scene when the frame ends and not at
 * the call. The fixture registers two scenes, loads the menu at once and keeps a plain pointer to
 * the loader on its button. Tests call Load through an event, directly or from inside a frame,
 * then run frames and look at the active scene's name and objects. That pointer belongs to an
 * object of the menu scene, so it must not be used once the menu has been replaced.
 */
#include "core/scene/LoadScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LogSink.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "tests/support/WorldTest.h"

namespace {

using Core::LoadScene;

// A menu scene whose button loads `target`, and a shop scene.
class LoadSceneTest : public TestSupport::WorldTest {
protected:
    LoadSceneTest() {
        world.Scenes().Register("Menu", [](Engine::World& w) {
            w.CreateObject("Button").AddComponent<LoadScene>().sceneName = "Shop";
        });
        world.Scenes().Register("Shop", [](Engine::World& w) { w.CreateObject("ShopPanel"); });
        // Takes effect at once, unlike Load, so the button can be looked up on the next line.
        world.LoadSceneNow("Menu");
        loader = world.Find("Button")->GetComponent<LoadScene>();
    }

    LoadScene* loader = nullptr;
};

TEST_F(LoadSceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    Engine::Event<> clicked;
    clicked.AddListener(loader, &LoadScene::Load);
    clicked.Invoke();
    EXPECT_EQ(world.ActiveSceneName(), "Menu") << "deferred to the end of the frame";
    EXPECT_NE(world.Find("Button"), nullptr);
    Frames(1);
    EXPECT_EQ(world.ActiveSceneName(), "Shop");
    EXPECT_EQ(world.Find("Button"), nullptr) << "the menu is gone";
    EXPECT_NE(world.Find("ShopPanel"), nullptr);
}

TEST_F(LoadSceneTest, LoadCalledInsideAFrameTakesEffectAtThatFramesEnd) {
    struct ClickOnFirstFrame : Engine::Component {
        LoadScene* target = nullptr;
        void OnFrame() override {
            if (target != nullptr) {
                target->Load();
                // Cleared after one call, so later frames do not load again.
                target = nullptr;
            }
        }
    };
    world.CreateObject("Clicker").AddComponent<ClickOnFirstFrame>().target = loader;
    Frames(1);
    EXPECT_EQ(world.ActiveSceneName(), "Shop");
}

TEST_F(LoadSceneTest, AnUnknownOrEmptySceneNameIsLoggedAndTheSceneStays) {
    for (const char* name : {"Shopp", ""}) {
        // Without this, the second pass could match an error logged by the first.
        log.lines.clear();
        loader->sceneName = name;
        EXPECT_NO_THROW(loader->Load());
        Frames(2);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("\"") + name + "\"")) << name;
        EXPECT_EQ(world.ActiveSceneName(), "Menu") << name;
        // Comparing addresses shows that this is the same button, not one rebuilt under the same
        // name.
        ASSERT_EQ(world.Find("Button"), &loader->gameObject()) << "the current scene's objects live on";
    }
}

TEST_F(LoadSceneTest, LoadingTheCurrentSceneRebuildsIt) {
    loader->sceneName = "Menu";
    // The Ref turns false when its object is destroyed, which a plain pointer cannot show.
    const Engine::Ref<LoadScene> first = loader;
    loader->Load();
    Frames(1);
    EXPECT_FALSE(first) << "the old button is destroyed";
    EXPECT_NE(world.Find("Button"), nullptr) << "and a new one built";
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

}  // namespace
