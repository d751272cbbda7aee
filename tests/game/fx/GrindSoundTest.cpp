#include "game/fx/GrindSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Collision.h"
#include "tests/support/WorldTest.h"

namespace {

// A knife with its grinding loop, touched by the stone or by anything else, moving at a chosen speed.
class GrindSoundTest : public TestSupport::WorldTest {
protected:
    GrindSoundTest() {
        stone.tag = "Gem";
        source.loop = true;
        source.playOnAwake = false;
        grind.grindSource = &source;
        grind.collisionTag = "Gem";
        PhysicsSteps(1);
    }
    // One frame of `seconds` in contact with `other` (nullptr: none), the knife rising at `speed` m/s.
    void Step(Engine::GameObject* other, float speed = 0, double seconds = Engine::Clock::kPhysicsStep) {
        if (other != nullptr) {
            Engine::Collision c;
            c.gameObject = other;
            grind.OnContactStay(c);
        }
        Engine::Vector3 p = knife.transform().position();
        p.y += speed * static_cast<float>(seconds);
        knife.transform().SetPosition(p);
        Frames(1, seconds);
        volumes.push_back(source.volume());
    }
    // The largest change of the level from one frame to the next.
    float LargestStep() const {
        float largest = 0;
        for (std::size_t i = 1; i < volumes.size(); ++i) {
            largest = std::max(largest, std::abs(volumes[i] - volumes[i - 1]));
        }
        return largest;
    }

    Engine::GameObject& knife = world.CreateObject("Knife");
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::GameObject& stopper = world.CreateObject("Stopper");
    Engine::AudioSource& source = knife.AddComponent<Engine::AudioSource>();
    Game::FX::GrindSound& grind = knife.AddComponent<Game::FX::GrindSound>();
    std::vector<float> volumes;
};

TEST_F(GrindSoundTest, GrindsFromTheFirstContactUntilTheStoneIsLeftForItsReleaseDelay) {
    Step(&stopper);
    EXPECT_FALSE(source.isPlaying()) << "only the tagged object grinds";

    for (int i = 0; i < 10; ++i) {
        Step(&stone);
    }
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.PlayRequests(), 1) << "one start for a whole stroke, not one per contact";

    // A gap shorter than the delay (0.1 s against 0.15 s) between two cuts keeps it going.
    for (int i = 0; i < 5; ++i) {
        Step(nullptr);
    }
    Step(&stone);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.StopRequests(), 0);

    for (int i = 0; i < 8; ++i) {
        Step(nullptr);
    }
    EXPECT_EQ(source.StopRequests(), 0) << "0.16 s after the last contact it is still fading out";
    for (int i = 0; i < 3; ++i) {
        Step(nullptr);
    }
    EXPECT_FALSE(source.isPlaying()) << "stopped once faded out";
    EXPECT_EQ(source.StopRequests(), 1);

    Step(&stone);
    EXPECT_TRUE(source.isPlaying()) << "the next stroke starts it again";
    EXPECT_EQ(source.PlayRequests(), 2);
}

// At 60 and 120 frames per second, the knife held against the stone: the sound starts silent, stays so a
// moment, reaches its level in 20-50 ms without a jump, and after the release delay falls back to silence the
// same way before it stops.
TEST_F(GrindSoundTest, FadesInFromSilenceAndOutToSilenceBeforeItStops) {
    for (const double hz : {60.0, 120.0}) {
        SCOPED_TRACE(hz);
        volumes.clear();
        const double dt = 1.0 / hz;
        Step(&stone, 0, dt);
        ASSERT_EQ(source.PlayRequests() - source.StopRequests(), 1);
        EXPECT_EQ(source.volume(), 0) << "the loop starts at silence";
        int silent = 0;
        int fadeIn = 0;
        while (source.volume() < grind.restLevel - 1e-4f && silent + fadeIn < 100) {
            Step(&stone, 0, dt);
            (source.volume() == 0 ? silent : fadeIn) += 1;
        }
        EXPECT_GE((silent + 1) * dt, grind.startSilence - 1e-6) << "silent until the device has taken it up";
        EXPECT_GE(fadeIn * dt, 0.02 - 1e-6);
        EXPECT_LE(fadeIn * dt, 0.05 + 1e-6);

        const int stopsBefore = source.StopRequests();
        int fadeOut = 0;
        for (int i = 0; i < 100 && source.StopRequests() == stopsBefore; ++i) {
            Step(nullptr, 0, dt);
            fadeOut += source.volume() < volumes[volumes.size() - 2] ? 1 : 0;
        }
        ASSERT_EQ(source.StopRequests(), stopsBefore + 1);
        EXPECT_EQ(volumes[volumes.size() - 2], 0) << "the frame before the stop is already silent";
        EXPECT_GE(fadeOut * dt, 0.02 - 1e-6);
        EXPECT_LE(fadeOut * dt, 0.05 + 1e-6);
        EXPECT_LE(LargestStep(), grind.restLevel * static_cast<float>(dt / grind.fadeSeconds) + 1e-4f);
    }
}

// Louder and higher the faster the knife moves through the stone; a knife held still still grinds.
TEST_F(GrindSoundTest, LevelAndPitchFollowTheKnifesSpeed) {
    struct Case {
        float speed;  ///< Metres per second.
        float level;
        float pitch;
    };
    const float mid = 0.5f;  // half of fullSpeed
    for (const Case& c : {Case{0, grind.restLevel, grind.lowPitch},
                          Case{1, grind.restLevel + (1 - grind.restLevel) * mid,
                               grind.lowPitch + (grind.highPitch - grind.lowPitch) * mid},
                          Case{2, 1, grind.highPitch}, Case{5, 1, grind.highPitch}}) {
        SCOPED_TRACE(c.speed);
        for (int i = 0; i < 30; ++i) {
            Step(&stone, c.speed);
        }
        EXPECT_NEAR(source.volume(), c.level, 0.01f);
        EXPECT_NEAR(source.pitch(), c.pitch, 0.01f);
    }
}

}  // namespace
