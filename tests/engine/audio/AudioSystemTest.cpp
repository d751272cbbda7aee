/*
 * Checks how requests made on AudioSource components become voices in an audio backend, using a
 * null backend whose voice state can be read back. The fixture gives that backend to the current
 * AudioSystem and keeps a raw pointer for inspection. A test changes its sources, calls Step to
 * run a world frame and then an audio update, and only then looks at the voices. Time advances by
 * a fixed step per frame, so positions, fades and clip endings follow from the number of frames.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// The sample count is the length times the clip's default rate, cut to a whole number. Only the
// length matters to these tests, since it decides when a voice ends.
AudioClip Silence(float seconds) {
    AudioClip clip;
    clip.samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(clip.sampleRate)), 0.0f);
    return clip;
}

// Sources in a world, mirrored into a null backend the way the app does it: the world's frame, then the
// audio update.
class AudioSystemTest : public TestSupport::WorldTest {
protected:
    AudioSystemTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty. It is good only while this
        // backend is the installed one.
        null = backend.get();
        audio.SetBackend(std::move(backend));
        // At 60 frames a second "blip" lasts 6 frames and "hum" 30. The step counts in the tests
        // below are built on these lengths.
        audio.AddClip("blip", Silence(0.1f));
        audio.AddClip("hum", Silence(0.5f));
    }

    // The object is named after its clip. The fields are set after AddComponent, so tests passing
    // playOnAwake rely on it being read during a later Step.
    AudioSource& Source(const std::string& clip, bool playOnAwake = false) {
        AudioSource& source = world.CreateObject(clip).AddComponent<AudioSource>();
        source.clip = clip;
        source.playOnAwake = playOnAwake;
        return source;
    }

    // Updates audio after each single world frame. Running all the frames first would give the
    // audio just one time step, and the expected positions and fades would not be reached.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            audio.Update(static_cast<float>(kFrame));
        }
    }

    // Null when the backend holds no voice for the source, as before its first play. Look it up
    // again after a Step, since a replay can move a source to another voice.
    const NullAudioBackend::VoiceState* Voice(const AudioSource& source) const {
        return null->Find(audio.VoiceOf(source));
    }

    AudioSystem& audio = AudioSystem::Current();
    NullAudioBackend* null = nullptr;
};

// The rows run in order on one source and their effects add up: loop stays on from the second row
// and volume stays 0.25 from the third. Moving or removing a row changes what the later ones must
// expect.
TEST_F(AudioSystemTest, EveryChangeOfASourceReachesItsVoiceByTheEndOfTheFrame) {
    AudioSource& source = Source("hum");
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> change;
        bool playing;
        bool loop;
        float volume;
        bool mute;
        // Running count of starts on the voice. Play then Stop within a frame leaves it at 3,
        // because no start reaches the backend; Stop then Play raises it to 4. The source loops by
        // then, so replays restart the same voice.
        int plays;
        float pitch = 1;
    };
    const Case cases[] = {
        {"play", [](AudioSource& s) { s.Play(); }, true, false, 1.0f, false, 1},
        {"loop", [](AudioSource& s) { s.loop = true; }, true, true, 1.0f, false, 1},
        {"volume", [](AudioSource& s) { s.SetVolume(0.25f); }, true, true, 0.25f, false, 1},
        {"mute", [](AudioSource& s) { s.mute = true; }, true, true, 0.25f, true, 1},
        {"stop", [](AudioSource& s) { s.Stop(); }, false, true, 0.25f, true, 1},
        {"unmute and replay",
         [](AudioSource& s) {
             s.mute = false;
             s.Play();
         },
         true, true, 0.25f, false, 2},
        {"play again restarts", [](AudioSource& s) { s.Play(); }, true, true, 0.25f, false, 3},
        {"play, then stop, in one frame",
         [](AudioSource& s) {
             s.Play();
             s.Stop();
         },
         false, true, 0.25f, false, 3},
        {"stop, then play, in one frame",
         [](AudioSource& s) {
             s.Stop();
             s.Play();
         },
         true, true, 0.25f, false, 4},
        {"pitch", [](AudioSource& s) { s.SetPitch(1.5f); }, true, true, 0.25f, false, 4, 1.5f},
    };
    Step();
    EXPECT_EQ(Voice(source), nullptr) << "no voice before the first play";
    for (const Case& c : cases) {
        c.change(source);
        Step();
        const NullAudioBackend::VoiceState* voice = Voice(source);
        ASSERT_NE(voice, nullptr) << c.what;
        EXPECT_EQ(voice->playing, c.playing) << c.what;
        EXPECT_EQ(voice->loop, c.loop) << c.what;
        // Exact comparison works here because 0.25, 1 and 1.5 have exact binary forms.
        EXPECT_EQ(voice->volume, c.volume) << c.what;
        EXPECT_EQ(voice->mute, c.mute) << c.what;
        EXPECT_EQ(voice->plays, c.plays) << c.what;
        EXPECT_EQ(voice->pitch, c.pitch) << c.what;
        EXPECT_EQ(source.isPlaying(), c.playing) << c.what;
    }
}

TEST_F(AudioSystemTest, AMutedVoiceKeepsItsPlaceAndAOneShotEndsItsSource) {
    AudioSource& hum = Source("hum", true);
    AudioSource& loop = Source("blip", true);
    loop.loop = true;
    Step(6);  // 0.1 s
    hum.mute = true;
    Step(6);
    // 12 frames make 0.2 s, half of them muted. The tolerance is a little over one frame (0.017
    // s), so it does not matter whether the starting frame counts.
    EXPECT_NEAR(Voice(hum)->position, 0.2f, 0.02f) << "a muted voice plays on";
    EXPECT_TRUE(hum.isPlaying());
    // 32 frames in all, or 0.53 s, while the looping 0.1 s clip has wrapped several times.
    Step(20);  // past 0.5 s
    EXPECT_FALSE(hum.isPlaying()) << "ended with its clip";
    EXPECT_FALSE(Voice(hum)->playing);
    EXPECT_TRUE(loop.isPlaying()) << "a loop starts over";
    EXPECT_TRUE(Voice(loop)->playing);
    EXPECT_LT(Voice(loop)->position, 0.1f);
}

TEST_F(AudioSystemTest, ADestroyedSourceLetsItsOneShotFinishAndStopsItsLoop) {
    // Mind the names: click plays the 0.5 s "hum" clip, and hum loops the 0.1 s "blip".
    AudioSource& click = Source("hum");
    AudioSource& hum = Source("blip", true);
    hum.loop = true;
    Step();
    ASSERT_EQ(null->VoiceCount(), 1u);
    // The click of a button whose screen goes at the end of the same frame.
    click.Play();
    // Destroyed before an audio update has seen the Play, so the request must outlive its source.
    world.Destroy(click.gameObject());
    world.Destroy(hum.gameObject());
    Step();
    EXPECT_EQ(null->VoiceCount(), 1u) << "the loop is gone, the click sounds";
    // With the Step above that is 31 frames, just past the 30 of the clip.
    Step(30);
    EXPECT_EQ(null->VoiceCount(), 0u) << "freed once it ended";
}

TEST_F(AudioSystemTest, AOneShotPlayedAgainWhileItSoundsLetsTheFirstPlayWhole) {
    AudioSource& coin = Source("hum");
    coin.Play();
    Step(9);  // 0.15 s into the first
    const AudioBackend::Voice first = audio.VoiceOf(coin);
    coin.Play();
    Step();
    const AudioBackend::Voice second = audio.VoiceOf(coin);
    // The replay gets a voice of its own, and the source now refers to that one. The first voice
    // can be reached only through the handle saved before.
    ASSERT_NE(second, first);
    ASSERT_NE(null->Find(first), nullptr);
    EXPECT_TRUE(null->Find(first)->playing);
    EXPECT_EQ(null->Find(first)->plays, 1) << "not started over";
    EXPECT_NEAR(null->Find(first)->position, 0.167f, 0.02f);
    EXPECT_LT(null->Find(second)->position, 0.02f);
    // The first voice is now 31 frames in and over, the second about 22 frames in and still
    // sounding. Ten more frames end that one too.
    Step(21);  // past the first one's end
    EXPECT_EQ(null->Find(first), nullptr) << "freed once it ended";
    EXPECT_TRUE(coin.isPlaying());
    Step(10);
    EXPECT_FALSE(coin.isPlaying());

    // Beyond the pool a replay starts over on the source's voice.
    for (std::size_t i = 0; i <= AudioSystem::kMostFinishing + 2; ++i) {
        coin.Play();
        Step();
    }
    // The loop above plays three times more than kMostFinishing, yet the count stops at that many
    // finishing voices plus the source's own. This needs the loop to take fewer frames than the
    // clip, so that no voice ends on its own.
    EXPECT_EQ(null->VoiceCount(), AudioSystem::kMostFinishing + 1);
}

TEST_F(AudioSystemTest, AChimeDucksTheMusicSmoothlyWhileItPlays) {
    AudioSource& music = Source("hum", true);
    music.loop = true;
    music.ducks = true;
    music.SetVolume(0.8f);
    AudioSource& click = Source("blip", true);
    AudioSource& chime = Source("hum");
    // A factor on the volume of sources with ducks set: 0.8 * 0.5 gives the 0.4 expected below.
    chime.duckOthersTo = 0.5f;
    Step(2);
    EXPECT_FLOAT_EQ(Voice(music)->volume, 0.8f);
    chime.Play();
    Step();
    const float first = Voice(music)->volume;
    EXPECT_LT(first, 0.8f);
    // One frame must cover less than half of the way from 0.8 to 0.4.
    EXPECT_GT(first, 0.6f) << "no step down";
    Step(12);  // 0.2 s: down
    EXPECT_FLOAT_EQ(Voice(music)->volume, 0.4f);
    // The click's 0.1 s clip is over by now, but the source still has its voice, so the volume can
    // be read.
    EXPECT_FLOAT_EQ(Voice(click)->volume, 1.0f) << "only sources that duck";
    EXPECT_FLOAT_EQ(Voice(chime)->volume, 1.0f);
    // The chime ends after 30 of its 43 frames, which leaves about 13 for the music to rise again.
    Step(30);  // the chime has ended
    EXPECT_FALSE(chime.isPlaying());
    EXPECT_FLOAT_EQ(Voice(music)->volume, 0.8f) << "back up";
}

// A loop that fades in starts at silence and rises evenly to its volume, with the duck still applied;
// played again, it fades in again.
TEST_F(AudioSystemTest, AFadingInLoopStartsSilentAndRisesToItsVolume) {
    AudioSource& music = Source("hum");
    music.loop = true;
    music.SetVolume(0.8f);
    music.fadeInSeconds = 0.5f;
    // The second round calls Play on a loop that is still sounding at full volume, so the fade
    // must start over from silence.
    for (int play = 0; play < 2; ++play) {
        music.Play();
        Step();
        EXPECT_FLOAT_EQ(Voice(music)->volume, 0.0f) << "play " << play;
        float last = 0;
        for (int frame = 1; frame < 30; ++frame) {
            Step();
            const float now = Voice(music)->volume;
            EXPECT_GT(now, last) << "frame " << frame;
            // An even rise over 30 frames is 0.8 / 30, about 0.027 a frame; the limit of 0.04
            // leaves room for rounding but catches a jump.
            EXPECT_LT(now - last, 0.8f / 20) << "no step at frame " << frame;
            last = now;
        }
        Step(2);
        EXPECT_FLOAT_EQ(Voice(music)->volume, 0.8f) << "play " << play;
    }
}

TEST_F(AudioSystemTest, AnUnknownClipPlaysSilentlyAndIsReportedOnce) {
    AudioSource& first = Source("theme", true);
    AudioSource& second = Source("theme", true);
    AudioSource& unnamed = Source("", true);
    Step(3);
    EXPECT_TRUE(first.isPlaying()) << "its length is unknown: it plays until stopped";
    EXPECT_TRUE(second.isPlaying());
    EXPECT_TRUE(unnamed.isPlaying());
    EXPECT_EQ(null->VoiceCount(), 0u);
    // Two sources share the missing clip over three frames, yet one warning is expected. The name
    // is matched with its quotes, and the unnamed source must cause no warning at all.
    int reports = 0;
    for (const auto& line : log.lines) {
        reports += line.level == LogLevel::Warning && line.message.find("\"theme\"") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "\"\""));

    AudioSource& renamed = Source("hum", true);
    renamed.loop = true;
    Step();
    ASSERT_TRUE(Voice(renamed)->playing);
    renamed.clip = "theme";
    renamed.Play();
    Step();
    // The voice is still there but stopped: the replay found no clip to start, and the old loop
    // must not go on.
    EXPECT_FALSE(Voice(renamed)->playing) << "the old clip does not play on under the new name";
}

TEST_F(AudioSystemTest, ANewBackendTakesOverWithoutReplayingOldRequests) {
    AudioSource& music = Source("hum", true);
    music.loop = true;
    Step();
    auto replacement = std::make_unique<NullAudioBackend>();
    // The checks use this pointer from here on, as the fixture's own refers to the backend being
    // replaced.
    NullAudioBackend* next = replacement.get();
    audio.SetBackend(std::move(replacement));
    Step();
    // The loop was playing on the old backend, but it is not carried over; it gets a voice here
    // only after a new Play.
    EXPECT_EQ(next->VoiceCount(), 0u);
    music.Play();
    Step();
    ASSERT_NE(next->Find(audio.VoiceOf(music)), nullptr);
    EXPECT_TRUE(next->Find(audio.VoiceOf(music))->loop);
    EXPECT_TRUE(next->Find(audio.VoiceOf(music))->playing) << "its clip loaded anew on the new backend";
}

}  // namespace
}  // namespace Engine
