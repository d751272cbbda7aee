/*
 * Pins down the state an AudioSource keeps for itself: each test adds the component to one object,
 * steps the world with Frames and reads isPlaying and the request counters. Play-on-awake acts
 * when a frame starts the component, so a test that wants silence clears the flag before its first
 * frame. A parameterised suite then feeds SetVolume ordinary, out-of-range and non-finite numbers
 * and compares the stored volume exactly.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

class AudioSourceTest : public TestSupport::WorldTest {
protected:
    GameObject& object = world.CreateObject("music");
};

TEST_F(AudioSourceTest, DefaultsAreAnAudibleOneShotThatPlaysOnAwake) {
    AudioSource& source = object.AddComponent<AudioSource>();
    EXPECT_EQ(source.clip, "");
    EXPECT_FALSE(source.loop);
    EXPECT_TRUE(source.playOnAwake);
    EXPECT_FALSE(source.mute);
    EXPECT_EQ(source.volume(), 1.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheComponentStartsNotAtCreation) {
    AudioSource& source = object.AddComponent<AudioSource>();
    EXPECT_FALSE(source.isPlaying()) << "created, not started yet";
    Frames(1);
    EXPECT_TRUE(source.isPlaying());
    Frames(2);
    // Three frames have run by now, so a source that asked again on each frame would count 3 here.
    EXPECT_EQ(source.PlayRequests(), 1) << "only once, at start";
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeItWaitsForPlay) {
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    Frames(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.PlayRequests(), 0);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, OnAnInactiveObjectItPlaysOnceShown) {
    // Deactivated before the component is added, so the start that triggers play-on-awake is held
    // back through the two frames below.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    Frames(2);
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    Frames(1);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayAndStopSwitchPlayingAndAreCounted) {
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    // No frame runs in this test: Play and Stop switch isPlaying at once.
    source.Play();
    source.Play();  // restarts: still playing
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Stopping a stopped source changes nothing but still counts as a request, hence 2 below.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.PlayRequests(), 2);
    EXPECT_EQ(source.StopRequests(), 2);
}

TEST_F(AudioSourceTest, MutingKeepsTheSourcePlaying) {
    AudioSource& source = object.AddComponent<AudioSource>();
    source.mute = true;
    Frames(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.mute);
}

struct VolumeCase {
    const char* name;
    float volume;
    float expected;
};

class AudioSourceVolumeTest : public AudioSourceTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioSourceVolumeTest, IsClampedToTheUnitRange) {
    AudioSource& source = object.AddComponent<AudioSource>();
    // 0.5 differs from the expected result of each row but Half, so a SetVolume that ignored its
    // argument would show up.
    source.SetVolume(0.5f);
    source.SetVolume(GetParam().volume);
    EXPECT_EQ(source.volume(), GetParam().expected);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares false with both bounds, so a clamp made of plain comparisons may let it through;
// the rows below demand 0 for it, whichever way its sign bit is set.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Volumes, AudioSourceVolumeTest,
                         testing::Values(VolumeCase{"Zero", 0, 0}, VolumeCase{"Half", 0.5f, 0.5f},
                                         VolumeCase{"Quarter", 0.25f, 0.25f}, VolumeCase{"One", 1, 1},
                                         VolumeCase{"Negative", -0.1f, 0}, VolumeCase{"AboveOne", 1.5f, 1},
                                         VolumeCase{"Infinity", kInf, 1},
                                         VolumeCase{"MinusInfinity", -kInf, 0}, VolumeCase{"NaN", kNaN, 0},
                                         VolumeCase{"NegativeNaN", -kNaN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
