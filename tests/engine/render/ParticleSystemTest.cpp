#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// An effect with a child burst, an inactive grandchild and an empty child in between; a parent and a
// sibling effect outside it.
class ParticleSystemTest : public TestSupport::WorldTest {
protected:
    ParticleSystemTest() {
        for (ParticleSystem* system : {&parent, &effect, &burst, &hiddenSpark, &sibling}) {
            system->Play();
        }
        hiddenSpark.gameObject().SetActive(false);
    }

    ParticleSystem& Add(const char* name, GameObject* parentObject) {
        return world.CreateObject(name, parentObject ? &parentObject->transform() : nullptr)
            .AddComponent<ParticleSystem>();
    }

    ParticleSystem& parent = Add("Parent", nullptr);
    ParticleSystem& effect = Add("Effect", &parent.gameObject());
    ParticleSystem& burst = Add("Burst", &effect.gameObject());
    GameObject& empty = world.CreateObject("Empty", &effect.transform());
    ParticleSystem& hiddenSpark = Add("Spark", &empty);
    ParticleSystem& sibling = Add("Sibling", &parent.gameObject());
};

TEST_F(ParticleSystemTest, StopWithChildrenStopsEverySystemBelowIncludingInactiveOnes) {
    effect.Stop();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_FALSE(hiddenSpark.isPlaying()) << "under an object without a system, and inactive";
    EXPECT_TRUE(parent.isPlaying()) << "above: untouched";
    EXPECT_TRUE(sibling.isPlaying()) << "beside: untouched";
    EXPECT_EQ(burst.StopRequests(), 1);
    EXPECT_EQ(hiddenSpark.StopRequests(), 1);
}

TEST_F(ParticleSystemTest, StopWithoutChildrenStopsOnlyItself) {
    effect.Stop(false);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(burst.isPlaying());
    EXPECT_TRUE(hiddenSpark.isPlaying());
    EXPECT_EQ(burst.StopRequests(), 0);
}

TEST_F(ParticleSystemTest, StopReachesSeveralSystemsOnOneChild) {
    ParticleSystem& second = burst.gameObject().AddComponent<ParticleSystem>();
    second.Play();
    effect.Stop();
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_FALSE(second.isPlaying());
}

TEST_F(ParticleSystemTest, AStoppedSystemPlaysAgain) {
    effect.Stop();
    effect.Play();
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_FALSE(burst.isPlaying()) << "Play starts only the system itself";
    EXPECT_EQ(effect.PlayRequests(), 2);
}

}  // namespace
}  // namespace Engine
