/*
 * Checks that DisableLoop stops a particle system and its child from emitting while the particles
 * already alive live out their time. The fixture starts a parent and a child effect and ties
 * DisableLoop to an event, so each test ends the loop by invoking that event.
 */
#include "game/common/ParticlesLoop.h"

#include <gtest/gtest.h>

#include "engine/scene/Event.h"
#include "tests/support/WorldTest.h"

namespace {

using Game::Common::ParticlesLoop;

// A looping effect with a child system; the effect is stopped from a hook, as an animation end would.
class ParticlesLoopTest : public TestSupport::WorldTest {
protected:
    ParticlesLoopTest() {
        loop.particleSystem = &effect;
        effect.Play();
        trail.Play();
        finished.AddListener(&loop, &ParticlesLoop::DisableLoop);
    }

    // The order of these members matters: the trail is parented to the effect, and the constructor
    // body uses all of them.
    Engine::ParticleSystem& effect = world.CreateObject("Smoke").AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem& trail =
        world.CreateObject("Trail", &effect.transform()).AddComponent<Engine::ParticleSystem>();
    ParticlesLoop& loop = world.CreateObject("Controller").AddComponent<ParticlesLoop>();
    Engine::Event<> finished;
};

TEST_F(ParticlesLoopTest, DisableLoopStopsTheSystemAndItsChildren) {
    finished.Invoke();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FALSE(trail.isPlaying());
    // Exactly one request each: the child is reached through its parent and not stopped a second
    // time.
    EXPECT_EQ(effect.StopRequests(), 1);
    EXPECT_EQ(trail.StopRequests(), 1);
}

TEST_F(ParticlesLoopTest, LiveParticlesFinishTheirLifetimeAfterTheLoopEnds) {
    for (Engine::ParticleSystem* system : {&effect, &trail}) {
        system->rateOverTime = 50;
        system->startLifetime = {1, 1};
    }
    // Half a second at 50 per second gives about 25 particles per system, none of them old enough
    // to expire at one second.
    Frames(30);
    ASSERT_GT(effect.ParticleCount(), 0);
    ASSERT_GT(trail.ParticleCount(), 0);
    finished.Invoke();
    const int left = effect.ParticleCount();
    Frames(1);
    EXPECT_EQ(effect.ParticleCount(), left) << "none removed early, none added";
    Frames(29);
    EXPECT_GT(effect.ParticleCount(), 0) << "the youngest are still alive";
    // With the 30 frames before, 62 frames have passed since the stop, just over the one-second
    // lifetime.
    Frames(32);  // past the youngest one's second
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_FALSE(trail.IsAlive());
}

TEST_F(ParticlesLoopTest, AMissingSystemThrowsForTheCallerToLog) {
    // The loop still refers to the destroyed system, and the error passes through the event to
    // whoever invoked it.
    world.Destroy(effect.gameObject());
    Frames(1);
    EXPECT_THROW(finished.Invoke(), Engine::MissingReferenceError);
}

}  // namespace
