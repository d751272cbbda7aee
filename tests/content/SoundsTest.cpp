/*
 * Checks the generated sound clips and the way the music switch reaches the audio device. Each
 * clip is built once and its samples are measured for level, offset and clean ends, while the
 * music is also compared with itself phrase by phrase. The setting tests load real scenes, flip
 * the toggles on the settings screen and read the outcome from the voice state that a null backend
 * keeps. That works only if the backend is installed before a scene starts the music, and if the
 * audio system is updated after each frame.
 */
#include "content/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "core/data/PlayerPreferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toggle.h"
#include "tests/support/DataTest.h"

namespace {

using Content::Sounds;

// One clip to judge. Both duration bounds are inclusive, and loop chooses which check its two ends
// get: a small seam, or silence.
struct ClipCase {
    const char* name;
    std::function<Engine::AudioClip()> make;
    bool loop;
    float minSeconds;
    float maxSeconds;
};

class SoundsTest : public testing::TestWithParam<ClipCase> {};

// The clips judged by their numbers: a level below full scale, no offset, one-shots that start and
// end at silence, loops whose seam steps no further than the clip does anywhere else.
TEST_P(SoundsTest, SoundsCleanByTheNumbers) {
    const ClipCase& c = GetParam();
    const Engine::AudioClip clip = c.make();
    // Has to stop the test here: front, back and the division by the sample count below need at
    // least one sample.
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_TRUE(clip.sampleRate == 44100 || clip.sampleRate == 22050) << clip.sampleRate;
    EXPECT_GE(clip.Duration(), c.minSeconds);
    EXPECT_LE(clip.Duration(), c.maxSeconds);

    const auto& s = clip.samples;
    float peak = 0;
    double sum = 0;
    float largestStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Checked before the sample is used, because std::max(peak, NaN) returns peak and would
        // hide a NaN, and an infinite sample would make largestStep infinite, so that every seam
        // passed.
        ASSERT_TRUE(std::isfinite(s[i])) << i;
        peak = std::max(peak, std::fabs(s[i]));
        sum += s[i];
        if (i > 0) {
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        }
    }
    EXPECT_GE(peak, 0.1f) << "audible";
    EXPECT_LE(peak, 0.9f) << "headroom below full scale";
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-3) << "no offset";

    // A loop jumps from its last sample back to its first, so that jump is held to the steps
    // inside the clip. The fixed 0.05 bound still applies to a noisy clip whose own steps are
    // large.
    if (c.loop) {
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, largestStep) << "the loop point clicks";
        EXPECT_LE(seam, 0.05f);
    } else {
        EXPECT_LT(std::fabs(s.front()), 1e-3f) << "starts at silence";
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << "ends at silence";
    }
}

// Music can be called with or without a seed, so its address does not fit a function without
// arguments; the lambda makes the call instead.
INSTANTIATE_TEST_SUITE_P(Clips, SoundsTest,
                         testing::Values(ClipCase{"grind", &Sounds::Grind, true, 0.5f, 3},
                                         ClipCase{"click", &Sounds::Click, false, 0.01f, 0.2f},
                                         ClipCase{"coin", &Sounds::Coin, false, 0.2f, 1.5f},
                                         ClipCase{"chime", &Sounds::Chime, false, 0.8f, 4},
                                         ClipCase{"softChime", &Sounds::SoftChime, false, 0.3f, 1.5f},
                                         ClipCase{"crack", &Sounds::Crack, false, 0.05f, 0.5f},
                                         ClipCase{"music", [] { return Sounds::Music(); }, true, 60, 90},
                                         ClipCase{"snap", &Sounds::Snap, false, 0.02f, 0.2f},
                                         ClipCase{"turn", &Sounds::Turn, false, 0.1f, 0.5f},
                                         ClipCase{"tick", &Sounds::Tick, false, 0.01f, 0.2f},
                                         ClipCase{"confetti", &Sounds::Confetti, false, 0.3f, 1.5f},
                                         ClipCase{"clink", &Sounds::Clink, false, 0.2f, 1.5f},
                                         ClipCase{"glint", &Sounds::Glint, false, 0.2f, 1.5f}),
                         [](const testing::TestParamInfo<ClipCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The music plays a minute and more before it repeats: no 9.6 s phrase of it comes back as it was, and a
// seed makes the same music every time.
TEST(MusicTest, ASeedMakesTheSameMusicAndNoPhraseRepeatsWithinTheLoop) {
    const Engine::AudioClip music = Sounds::Music(Sounds::kMusicSeed);
    EXPECT_EQ(music.samples, Sounds::Music(Sounds::kMusicSeed).samples);
    EXPECT_NE(music.samples, Sounds::Music(Sounds::kMusicSeed + 1).samples);
    ASSERT_GE(music.Duration(), 60.0f);
    // At 22050 samples a second a phrase is 211680 samples. A 60 s clip holds 6 whole phrases,
    // which makes 15 pairs; the rest after the last whole phrase is not compared.
    const std::size_t phrase = static_cast<std::size_t>(9.6f * static_cast<float>(music.sampleRate));
    const std::size_t phrases = music.samples.size() / phrase;
    for (std::size_t a = 0; a < phrases; ++a) {
        for (std::size_t b = a + 1; b < phrases; ++b) {
            double difference = 0, level = 0;
            for (std::size_t i = 0; i < phrase; ++i) {
                const float x = music.samples[a * phrase + i], y = music.samples[b * phrase + i];
                difference += (x - y) * (x - y);
                level += x * x;
            }
            // Both sums are energies, so loudness counts squared: a phrase repeated at 60% volume
            // differs by 0.4 * 0.4 = 0.16 of the level and still fails as a repeat. Two silent
            // phrases fail as well, since 0 is not greater than 0.
            EXPECT_GT(difference, 0.2 * level) << "phrases " << a << " and " << b << " sound alike";
        }
    }
}

// The settings' sound switch and the music kept alive from the start screen, mirrored to a null device.
class SoundSettingTest : public TestSupport::DataTest {
protected:
    SoundSettingTest() {
        Content::RegisterScenes(world.Scenes());
        auto backend = std::make_unique<Engine::NullAudioBackend>();
        // Taken before the move, which empties the unique_ptr. The pointer is good only as long as
        // the audio system keeps this backend.
        null = backend.get();
        Engine::AudioSystem::Current().SetBackend(std::move(backend));
        Sounds::Register();
    }

    // Updates the audio after every single frame, so a change made in one frame can be seen on the
    // voice after Step(1).
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Engine::AudioSystem::Current().Update(static_cast<float>(kFrame));
        }
    }

    // Goes from the object named Music to its AudioSource, then to that source's voice, then to
    // the state the backend holds for it. The lookup is repeated on every call, so tests call it
    // again after each step instead of keeping the reference.
    const Engine::NullAudioBackend::VoiceState& MusicVoice() {
        Engine::GameObject* music = world.Find("Music");
        EXPECT_NE(music, nullptr);
        const auto* voice =
            null->Find(Engine::AudioSystem::Current().VoiceOf(*music->GetComponent<Engine::AudioSource>()));
        EXPECT_NE(voice, nullptr);
        return *voice;
    }

    Engine::NullAudioBackend* null = nullptr;
};

TEST_F(SoundSettingTest, TheMusicSwitchSilencesTheMusicAtOnceAndTheSoundsSwitchLeavesIt) {
    for (const bool launchedWithSound : {true, false}) {
        SCOPED_TRACE(launchedWithSound ? "launched with sound on" : "launched with sound off");
        // Stored when one switch served both: the music starts the way that switch stood.
        Core::Data::PlayerPreferences::SetFirstLaunch(false);
        Core::Data::PlayerPreferences::SetSoundEnabled(launchedWithSound);
        // Without a stored music value the music follows the sound setting. The second pass needs
        // this too, as the first one has moved the music switch.
        prefs.DeleteKey("musicEnabled");
        ASSERT_TRUE(world.LoadSceneNow(Content::kStartScene));
        Step(3);
        ASSERT_TRUE(MusicVoice().playing);
        EXPECT_TRUE(MusicVoice().loop);
        EXPECT_EQ(MusicVoice().mute, !launchedWithSound);

        world.LoadScene(Content::kSettingsScene);
        Step(2);
        ASSERT_EQ(world.ActiveSceneName(), Content::kSettingsScene);
        auto* music = world.Find("Music Toggle")->GetComponent<Engine::Toggle>();
        auto* sounds = world.Find("Sound Toggle")->GetComponent<Engine::Toggle>();
        // Both toggles must start where the launch setting stood, or the SetIsOn calls below would
        // not be real changes.
        ASSERT_EQ(music->isOn(), launchedWithSound);
        ASSERT_EQ(sounds->isOn(), launchedWithSound);

        sounds->SetIsOn(!launchedWithSound);
        Step(1);
        EXPECT_EQ(MusicVoice().mute, !launchedWithSound) << "the sounds' switch leaves the music alone";
        music->SetIsOn(!launchedWithSound);
        Step(1);
        EXPECT_EQ(MusicVoice().mute, launchedWithSound) << "in the frame of the switch";
        music->SetIsOn(launchedWithSound);
        Step(1);
        EXPECT_EQ(MusicVoice().mute, !launchedWithSound) << "and back";
        EXPECT_TRUE(MusicVoice().playing) << "the music never stopped";
        // Muting must act on the running voice: stopping and starting it again would also sound
        // right at the switch, but would raise this count to 2.
        EXPECT_EQ(MusicVoice().plays, 1) << "nor started over";
        // The music outlives the change of scene, so it is removed by hand; the next pass then
        // starts with a new voice and a play count of its own.
        world.Destroy(*world.Find("Music"));
        Step(1);
    }
}

}  // namespace
