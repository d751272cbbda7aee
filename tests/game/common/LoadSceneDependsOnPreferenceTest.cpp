/*
 * Checks a component that reads a preference flag, fires one of two hooks and then requests one of
 * two scenes. The fixture registers three empty scenes and begins in "Start"; Choose() makes the
 * call, ends the frame so that the requested scene becomes active, and goes back to "Start" for
 * the next call. Each hook records its branch together with the scene active at that moment, which
 * is how the tests see that hooks run before the scene changes.
 */
#include "game/common/LoadSceneDependsOnPreference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LogSink.h"
#include "tests/support/DataTest.h"

namespace {

using Game::Common::LoadSceneDependsOnPreference;

// A start scene that goes on to "Tutorial" when the flag is set and to "Menu" otherwise.
class LoadSceneDependsOnPreferenceTest : public TestSupport::DataTest {
protected:
    LoadSceneDependsOnPreferenceTest() {
        for (const char* name : {"Start", "Tutorial", "Menu"}) {
            // The builders are empty because the tests look only at the name of the active scene.
            world.Scenes().Register(name, [](Engine::World&) {});
        }
        world.DontDestroyOnLoad(holder);  // kept, so one chooser serves every call
        world.LoadSceneNow("Start");
        chooser.prefsName = "firstLaunch";
        chooser.loadSceneOnTrue = "Tutorial";
        chooser.loadSceneOnFalse = "Menu";
        chooser.loadSceneOnTrueEvent.AddListener([this] { Note("true"); });
        chooser.loadSceneOnFalseEvent.AddListener([this] { Note("false"); });
    }

    // Chooses, then lets the frame end; returns the scene it ended in.
    std::string Choose() {
        // This only requests the scene; the change happens when the frame ends, so the name must
        // be read after Frames(1).
        chooser.LoadScene();
        Frames(1);
        const std::string scene = world.ActiveSceneName();
        world.LoadSceneNow("Start");
        return scene;
    }

    void Note(const char* branch) { hooks.push_back(std::string(branch) + " in " + world.ActiveSceneName()); }

    // Members are built in this order: the holder has to exist before the chooser is added to it,
    // and both before the constructor body sets them up.
    Engine::GameObject& holder = world.CreateObject("Chooser");
    LoadSceneDependsOnPreference& chooser = holder.AddComponent<LoadSceneDependsOnPreference>();
    std::vector<std::string> hooks;
};

struct StoredCase {
    const char* name;
    // No value means that the key is not written at all, which is a different case from a stored
    // 0.
    std::optional<int> stored;
    bool flag;
};

class StoredValueTest : public LoadSceneDependsOnPreferenceTest,
                        public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValueTest, OnlyExactlyOneTakesTheTrueBranch) {
    if (GetParam().stored) {
        prefs.SetInt("firstLaunch", *GetParam().stored);
    }
    EXPECT_EQ(Choose(), GetParam().flag ? "Tutorial" : "Menu");
    EXPECT_EQ(hooks, std::vector<std::string>{GetParam().flag ? "true in Start" : "false in Start"})
        << "exactly one hook, before the scene changes";
    // Reading an absent flag must not create its key.
    EXPECT_EQ(prefs.HasKey("firstLaunch"), GetParam().stored.has_value()) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest,
                         testing::Values(StoredCase{"Absent", std::nullopt, false},
                                         StoredCase{"Zero", 0, false}, StoredCase{"One", 1, true},
                                         StoredCase{"Two", 2, false}, StoredCase{"MinusOne", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flag stored with another type reads by its value, so a rewritten row keeps the player's state.
TEST_F(LoadSceneDependsOnPreferenceTest, TheFlagIsReadByItsValueWhateverItsType) {
    prefs.SetFloat("firstLaunch", 1.0f);
    EXPECT_EQ(Choose(), "Tutorial");
    prefs.SetString("firstLaunch", "1");
    EXPECT_EQ(Choose(), "Tutorial");
    // Text that is not a number does not count as one, so the false branch is taken.
    prefs.SetString("firstLaunch", "yes");
    EXPECT_EQ(Choose(), "Menu");
}

TEST_F(LoadSceneDependsOnPreferenceTest, RewriteStoresTheValueButThisCallUsesTheOneRead) {
    // The flag goes from absent to 1, then stays 1 while "Tutorial" is chosen. With rewriteValue
    // false, the next call still reads 1 and picks "Tutorial" but leaves 0 behind, so the last
    // call picks "Menu".
    chooser.rewritePrefs = true;
    chooser.rewriteValue = true;
    EXPECT_EQ(Choose(), "Menu") << "absent reads false";
    // The default of -7 is neither of the values a rewrite stores, so a missing key cannot pass
    // for one.
    EXPECT_EQ(prefs.GetInt("firstLaunch", -7), 1);
    EXPECT_EQ(Choose(), "Tutorial") << "the next call sees the rewritten flag";

    chooser.rewriteValue = false;
    EXPECT_EQ(Choose(), "Tutorial");
    EXPECT_EQ(prefs.GetInt("firstLaunch", -7), 0);
    EXPECT_EQ(Choose(), "Menu");
}

TEST_F(LoadSceneDependsOnPreferenceTest, WithoutRewriteTheStoreIsUntouched) {
    // A rewrite would store 0 or 1, so a 2 that survives proves that nothing was written, even
    // with rewriteValue set.
    prefs.SetInt("firstLaunch", 2);
    chooser.rewriteValue = true;
    Choose();
    EXPECT_EQ(prefs.GetInt("firstLaunch"), 2);
}

TEST_F(LoadSceneDependsOnPreferenceTest, TheHookRunsBeforeTheSceneIsRequested) {
    // A hook that itself asks for another scene is overridden by the branch's scene.
    chooser.loadSceneOnFalseEvent.AddListener([this] { world.LoadScene("Tutorial"); });
    // Both requests fall in the same frame and the later one wins, which is the branch's own.
    EXPECT_EQ(Choose(), "Menu");
}

TEST_F(LoadSceneDependsOnPreferenceTest, AnUnknownSceneIsLoggedAndTheSceneStays) {
    chooser.loadSceneOnFalse = "Nowhere";
    chooser.LoadScene();
    Frames(1);
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    // The log has to name the missing scene, in quotes.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Nowhere\""));
    EXPECT_EQ(hooks, std::vector<std::string>{"false in Start"}) << "the hook still runs";
}

}  // namespace
