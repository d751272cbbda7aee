/*
 * Checks a component that mutes the audio source on its object when the sound setting is off. The
 * setting is read when the component is created, so the tests load the "Menu" scene again to see a
 * changed setting take effect. FollowSetting is the other path: it applies the current setting to
 * the components already in the world, and must still tell a source muted by the setting from one
 * that was authored mute.
 */
#include "game/common/MuteAudioIfPreferenceMuted.h"

#include <gtest/gtest.h>

#include "core/data/PlayerPreferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/LogSink.h"
#include "tests/support/DataTest.h"

namespace {

using Core::Data::PlayerPreferences;
using Game::Common::MuteAudioIfPreferenceMuted;

// A scene with music that plays on awake, muted by the sound setting.
class MuteAudioIfPreferenceMutedTest : public TestSupport::DataTest {
protected:
    MuteAudioIfPreferenceMutedTest() {
        // The muting component is added before the source it needs. That works in a scene builder
        // because creation callbacks wait until the builder is done; on an active object made
        // directly in the world they run inside AddComponent.
        world.Scenes().Register("Menu", [](Engine::World& w) {
            Engine::GameObject& music = w.CreateObject("Music");
            music.AddComponent<MuteAudioIfPreferenceMuted>();
            music.AddComponent<Engine::AudioSource>().clip = "theme";
        });
    }

    // Looks the object up on each call, because loading a scene replaces it. "Menu" has to be
    // loaded first.
    Engine::AudioSource& Music() { return *world.Find("Music")->GetComponent<Engine::AudioSource>(); }
};

TEST_F(MuteAudioIfPreferenceMutedTest, SoundOffMutesTheSourceBeforeItPlays) {
    PlayerPreferences::SetSoundEnabled(false);
    world.LoadSceneNow("Menu");
    EXPECT_TRUE(Music().mute) << "at creation, before the source starts";
    EXPECT_FALSE(Music().isPlaying());
    Frames(1);
    EXPECT_TRUE(Music().isPlaying()) << "muted, not stopped";
    EXPECT_TRUE(Music().mute);
}

TEST_F(MuteAudioIfPreferenceMutedTest, AnyStoredValueButOneCountsAsOff) {
    // Written through the raw key, since SetSoundEnabled takes only on or off and could not store
    // 2 or -1.
    for (const int stored : {0, 2, -1}) {
        prefs.SetInt("soundEnabled", stored);
        world.LoadSceneNow("Menu");
        EXPECT_TRUE(Music().mute) << stored;
    }
    prefs.DeleteKey("soundEnabled");
    world.LoadSceneNow("Menu");
    EXPECT_TRUE(Music().mute) << "absent";
}

TEST_F(MuteAudioIfPreferenceMutedTest, SoundOnLeavesTheSourceAsAuthoredAndNeverUnmutes) {
    PlayerPreferences::SetSoundEnabled(true);
    world.LoadSceneNow("Menu");
    EXPECT_FALSE(Music().mute);

    Engine::GameObject& silent = world.CreateObject("Silent");
    // While the object is inactive its creation callback is held back, so the source is in place
    // and already mute when the component first looks at it.
    silent.SetActive(false);
    silent.AddComponent<MuteAudioIfPreferenceMuted>();
    silent.AddComponent<Engine::AudioSource>().mute = true;
    silent.SetActive(true);
    EXPECT_TRUE(silent.GetComponent<Engine::AudioSource>()->mute);
}

TEST_F(MuteAudioIfPreferenceMutedTest, ASettingChangeReachesOnlySourcesCreatedAfterwards) {
    PlayerPreferences::SetSoundEnabled(true);
    world.LoadSceneNow("Menu");
    // Valid only until "Menu" is loaded again below, which destroys this source.
    Engine::AudioSource& before = Music();
    PlayerPreferences::SetSoundEnabled(false);
    Frames(3);
    EXPECT_FALSE(before.mute) << "an existing source is not silenced";

    world.LoadScene("Menu");
    // LoadScene takes effect at the end of the frame, unlike LoadSceneNow.
    Frames(1);
    EXPECT_TRUE(Music().mute) << "the next scene's source is";
    PlayerPreferences::SetSoundEnabled(true);
    Frames(3);
    EXPECT_TRUE(Music().mute) << "and stays muted";
}

TEST_F(MuteAudioIfPreferenceMutedTest, FollowSettingSilencesAndRestoresEverySourceThatFollowsIt) {
    PlayerPreferences::SetSoundEnabled(false);
    world.LoadSceneNow("Menu");
    Frames(1);
    ASSERT_TRUE(Music().mute) << "launched with sound off";

    // The source gets its authored mute before the component is added, because the component is
    // created at once on this active object and must find that value. The object is hidden only
    // afterwards, so the component has been created even on the inactive one.
    auto follower = [this](const char* name, bool authoredMute, bool active) -> Engine::AudioSource& {
        Engine::GameObject& object = world.CreateObject(name);
        auto& source = object.AddComponent<Engine::AudioSource>();
        source.mute = authoredMute;
        object.AddComponent<MuteAudioIfPreferenceMuted>();
        object.SetActive(active);
        return source;
    };
    // Turned on before the followers exist, so their creation mutes nothing. The music is still
    // muted from the load with sound off, which leaves two muted sources with different causes.
    PlayerPreferences::SetSoundEnabled(true);
    Engine::AudioSource& authoredMute = follower("Authored Mute", true, true);
    Engine::AudioSource& hidden = follower("Hidden", false, false);
    Engine::AudioSource& unrelated = world.CreateObject("Unrelated").AddComponent<Engine::AudioSource>();

    MuteAudioIfPreferenceMuted::FollowSetting(world);
    EXPECT_FALSE(Music().mute) << "sound back on: the music that started muted is heard";
    EXPECT_TRUE(authoredMute.mute) << "muted by its author, not by the setting";

    PlayerPreferences::SetSoundEnabled(false);
    MuteAudioIfPreferenceMuted::FollowSetting(world);
    EXPECT_TRUE(Music().mute) << "at once, without waiting for a frame";
    EXPECT_TRUE(Music().isPlaying()) << "muted, not stopped";
    EXPECT_TRUE(hidden.mute) << "inactive objects follow too";
    EXPECT_FALSE(unrelated.mute) << "a source without the component is left alone";

    // A full cycle of off and on must not make the authored mute look like one set by the setting,
    // or it would be lifted here.
    PlayerPreferences::SetSoundEnabled(true);
    MuteAudioIfPreferenceMuted::FollowSetting(world);
    EXPECT_FALSE(Music().mute);
    EXPECT_FALSE(hidden.mute);
    EXPECT_TRUE(authoredMute.mute);
}

TEST_F(MuteAudioIfPreferenceMutedTest, WithoutAnAudioSourceTheFailureIsLoggedForTheObject) {
    // With the sound off the component needs a source to mute. The engine catches the failure and
    // logs it, so AddComponent itself does not throw.
    PlayerPreferences::SetSoundEnabled(false);
    Engine::GameObject& bare = world.CreateObject("Bare");
    EXPECT_NO_THROW(bare.AddComponent<MuteAudioIfPreferenceMuted>());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Bare: OnCreate failed"));
}

}  // namespace
