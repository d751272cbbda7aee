#include "game/fx/GrindSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Collision.h"
#include "tests/support/WorldTest.h"

namespace {

// A knife with its grinding loop, touched by the stone or by anything else in chosen physics steps.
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
    // One physics step (0.02 s) in contact with `other` (nullptr: none).
    void Step(Engine::GameObject* other) {
        if (other != nullptr) {
            Engine::Collision c;
            c.gameObject = other;
            grind.OnContactStay(c);
        }
        PhysicsSteps(1);
    }

    Engine::GameObject& knife = world.CreateObject("Knife");
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::GameObject& stopper = world.CreateObject("Stopper");
    Engine::AudioSource& source = knife.AddComponent<Engine::AudioSource>();
    Game::FX::GrindSound& grind = knife.AddComponent<Game::FX::GrindSound>();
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

    for (int i = 0; i < 9; ++i) {
        Step(nullptr);
    }
    EXPECT_FALSE(source.isPlaying()) << "stopped 0.16 s after the last contact";
    EXPECT_EQ(source.StopRequests(), 1);

    Step(&stone);
    EXPECT_TRUE(source.isPlaying()) << "the next stroke starts it again";
    EXPECT_EQ(source.PlayRequests(), 2);
}

}  // namespace
