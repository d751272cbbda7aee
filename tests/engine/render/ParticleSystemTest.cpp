/*
 * Checks particle systems in two parts: how Play and Stop act across a tree of objects, and how
 * particles are emitted, aged, coloured and moved. The first part builds a fixed tree in which
 * every system is already playing. The second part makes systems that emit nothing until a test
 * sets a rate or a burst and calls Play, or calls Emit directly, which needs no Play. Time mostly
 * advances through Simulate in quarter-second steps, so expected counts and ages can be exact; the
 * tests that depend on the frame loop run whole frames instead.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// An effect with a child burst, an inactive grandchild and an empty child in between; a parent and a
// sibling effect outside it.
class ParticleSystemTest : public TestSupport::WorldTest {
protected:
    // The member initialisers have built the whole tree by the time this body runs. Each system
    // gets exactly one Play request here, which tests that count requests must include.
    ParticleSystemTest() {
        for (ParticleSystem* system : {&parent, &effect, &burst, &hiddenSpark, &sibling}) {
            system->Play();
        }
        // Hidden only after its Play, so it is inactive and still playing. The Stop tests need
        // that state to tell a reached system from one that never ran.
        hiddenSpark.gameObject().SetActive(false);
    }

    // Creates an object with one system on it; a null parent makes it a root.
    ParticleSystem& Add(const char* name, GameObject* parentObject) {
        return world.CreateObject(name, parentObject ? &parentObject->transform() : nullptr)
            .AddComponent<ParticleSystem>();
    }

    // The declaration order is the building order, as each initialiser uses members above it. The
    // tree is Parent over Effect and Sibling, Effect over Burst and Empty, and Empty over Spark.
    ParticleSystem& parent = Add("Parent", nullptr);
    ParticleSystem& effect = Add("Effect", &parent.gameObject());
    ParticleSystem& burst = Add("Burst", &effect.gameObject());
    GameObject& empty = world.CreateObject("Empty", &effect.transform());
    ParticleSystem& hiddenSpark = Add("Spark", &empty);
    ParticleSystem& sibling = Add("Sibling", &parent.gameObject());
};

TEST_F(ParticleSystemTest, StopWithChildrenStopsEverySystemBelowIncludingInactiveOnes) {
    // Children are included by default. The call starts in the middle of the tree, so that
    // reaching too far up or sideways would show.
    effect.Stop();
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_FALSE(hiddenSpark.isPlaying()) << "under an object without a system, and inactive";
    EXPECT_TRUE(parent.isPlaying()) << "above: untouched";
    EXPECT_TRUE(sibling.isPlaying()) << "beside: untouched";
    // Exactly one request each: the walk down the tree must not visit a system twice, for instance
    // once from the top and again from its parent.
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
    // Two systems on one object: a search that takes only the first component of each child would
    // leave this one playing.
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
    // One request from the fixture's constructor and one from this test.
    EXPECT_EQ(effect.PlayRequests(), 2);
}

// --- Simulation
// ---------------------------------------------------------------------------------------------

// Steps of a quarter second are exact in binary, so ages and cycle times add up without rounding.
constexpr float kQuarter = 0.25f;

// Fixture for the simulation tests. Each test creates its own systems through Effect and changes
// only the settings it is about.
class ParticleSimulationTest : public TestSupport::WorldTest {
protected:
    // Makes a system that is not playing and emits nothing by rate. The lifetime of 100 seconds
    // outlasts the runs that count emitted particles, so none dies and spoils the count. The name
    // matters where seeds are compared, because an unset seed is drawn from it.
    ParticleSystem& Effect(const char* name = "Effect") {
        ParticleSystem& system = world.CreateObject(name).AddComponent<ParticleSystem>();
        system.startLifetime = {100, 100};
        system.rateOverTime = 0;
        return system;
    }
    // Advances one system by equal steps without running the world's frames.
    static void Run(ParticleSystem& system, int steps, float seconds = kQuarter) {
        for (int i = 0; i < steps; ++i) {
            system.Simulate(seconds);
        }
    }
};

// One row of the emission table: the settings of a system, how long it is stepped, and the
// particle count and playing state expected at the end.
struct EmissionCase {
    const char* name;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    float duration;
    bool loop;
    int maxParticles;
    int steps;  ///< of kQuarter, unless stepSeconds is set
    float stepSeconds;
    int expected;
    bool playingAfter;
};

const EmissionCase kEmissionCases[] = {
    {"RateOverOneSecond", 10, {}, 1, true, 1000, 4, kQuarter, 10, true},
    {"RateCarriesItsFractionAcrossSteps", 6, {}, 1, true, 1000, 1, kQuarter, 1, true},
    {"RateFractionsAddUp", 6, {}, 1, true, 1000, 2, kQuarter, 3, true},
    {"BurstOncePerCycle", 0, {{0, 5}}, 1, true, 1000, 4, kQuarter, 5, true},
    {"BurstAgainInTheNextCycle", 0, {{0, 5}}, 1, true, 1000, 5, kQuarter, 10, true},
    {"BurstsAtTheirTimes", 0, {{0, 3}, {0.5f, 4}}, 1, true, 1000, 2, kQuarter, 3, true},
    {"BurstsAtTheirTimesLater", 0, {{0, 3}, {0.5f, 4}}, 1, true, 1000, 3, kQuarter, 7, true},
    {"BurstAtTheDurationNeverFires", 0, {{1, 9}}, 1, false, 1000, 8, kQuarter, 0, false},
    {"OneShotStopsAfterItsCycle", 10, {{0, 2}}, 0.5f, false, 1000, 8, kQuarter, 7, false},
    {"OneLongStepRunsEveryCycleInIt", 0, {{0, 2}}, 0.25f, true, 1000, 1, 1.0f, 8, true},
    {"RateAndBurstsTogether", 4, {{0, 1}}, 1, true, 1000, 4, kQuarter, 5, true},
    {"CappedAtMaxParticles", 100, {{0, 50}}, 1, true, 6, 4, kQuarter, 6, true},
};

// GoogleTest finds this function through the argument's namespace and prints the row's name in
// messages instead of its raw bytes. It has to stay in the same namespace as EmissionCase.
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the simulation fixture with a table row as its parameter, so every row runs as a test with
// a world of its own.
class EmissionTest : public ParticleSimulationTest, public testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, EmitsByRateAndBursts) {
    const EmissionCase& c = GetParam();
    ParticleSystem& system = Effect();
    system.rateOverTime = c.rate;
    system.bursts = c.bursts;
    system.duration = c.duration;
    system.loop = c.loop;
    system.maxParticles = c.maxParticles;
    system.Play();
    Run(system, c.steps, c.stepSeconds);
    EXPECT_EQ(system.ParticleCount(), c.expected);
    EXPECT_EQ(system.isPlaying(), c.playingAfter);
}

// Names each test after its row. GoogleTest needs these names to be unique and made of letters and
// digits, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Emission, EmissionTest, testing::ValuesIn(kEmissionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSimulationTest, NothingIsEmittedBeforePlayOrAfterStop) {
    ParticleSystem& system = Effect();
    system.rateOverTime = 8;
    // A second of stepping before Play must not be saved up: afterwards two steps at 8 per second
    // give exactly 4, with no backlog on top.
    Run(system, 4);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    Run(system, 2);
    ASSERT_EQ(system.ParticleCount(), 4);
    system.Stop();
    Run(system, 4);
    EXPECT_EQ(system.ParticleCount(), 4) << "live particles stay after a stop";
}

TEST_F(ParticleSimulationTest, PlayWhilePlayingDoesNotRestartTheCycle) {
    // The sparks are played at every contact step: the burst of the cycle's start must not repeat.
    ParticleSystem& system = Effect();
    system.bursts = {{0, 3}};
    // Three Play calls with a step after each: one burst of 3 is right, while restarting the cycle
    // each time would give 9.
    for (int i = 0; i < 3; ++i) {
        system.Play();
        system.Simulate(kQuarter);
    }
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Stop();
    // Only a Stop in between makes Play begin a new cycle. Its burst adds 3 to the 3 particles
    // still alive.
    system.Play();
    system.Simulate(kQuarter);
    EXPECT_EQ(system.ParticleCount(), 6) << "a stopped system starts a new cycle";
}

TEST_F(ParticleSimulationTest, ParticlesLiveTheirLifetimeAndFinishAfterAStop) {
    ParticleSystem& system = Effect();
    system.startLifetime = {1, 1};
    system.rateOverTime = 4;  // one particle per step
    system.Play();
    Run(system, 2);
    ASSERT_EQ(system.ParticleCount(), 2);
    system.Stop();
    // Alive is not the same as playing: a stopped system counts as alive until its last particle
    // is gone.
    EXPECT_TRUE(system.IsAlive());
    std::vector<int> counts;
    // A particle does not age in the step that emits it, so at the stop the two are 0.25 and 0
    // seconds old.
    for (int i = 0; i < 4; ++i) {
        system.Simulate(kQuarter);
        counts.push_back(system.ParticleCount());
    }
    // After the stop the first particle is 0.5, 0.75, then 1 s old (gone); the second a step behind.
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1, 0}));
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSimulationTest, LifetimesAreDrawnFromTheirRange) {
    ParticleSystem& system = Effect();
    system.startLifetime = {0.5f, 2};
    system.Emit(200);
    // Starting values beyond the opposite ends of the range, so the first particle replaces both.
    float shortest = 100, longest = 0;
    for (const auto& p : system.Particles()) {
        shortest = Mathf::Min(shortest, p.lifetime);
        longest = Mathf::Max(longest, p.lifetime);
    }
    EXPECT_GE(shortest, 0.5f);
    EXPECT_LE(longest, 2.0f);
    // The range is 1.5 wide, so 200 even draws should come within 0.1 of either end. A fixed or
    // narrowly spread lifetime would fail here.
    EXPECT_LT(shortest, 0.6f);
    EXPECT_GT(longest, 1.9f);
}

// Each survivor keeps its own start size and colour when those born before it die first.
TEST_F(ParticleSimulationTest, SurvivorsKeepTheirOwnLooks) {
    ParticleSystem& system = Effect();
    system.startLifetime = {0.5f, 2};
    system.startSize = {0.1f, 1};
    system.startSpeed = {0, 0};
    system.Emit(50);
    std::vector<float> expected;
    for (const auto& p : system.Particles()) {
        // The run below lasts 5 * 0.25 = 1.25 seconds. A particle is gone once its age reaches its
        // lifetime, so only longer lifetimes survive.
        if (p.lifetime > 1.25f) {
            expected.push_back(p.size);
        }
    }
    // Some particles must survive and some must die, or the comparison at the end would show
    // nothing.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), 50u);
    Run(system, 5);
    std::vector<float> sizes;
    for (const auto& p : system.Particles()) {
        sizes.push_back(p.size);
    }
    // Compares in order as well: removing dead particles must leave the others in their order of
    // birth.
    EXPECT_EQ(sizes, expected);
}

// What the single particle must look like at one age.
struct OverLifeCase {
    float age;
    Color color;
    float size;
};

TEST_F(ParticleSimulationTest, ColourAndSizeFollowTheirAge) {
    ParticleSystem& system = Effect();
    system.startLifetime = {1, 1};
    system.startSize = {2, 2};
    // The start colour is multiplied by the colour over life, so green and blue stay 0 even while
    // the fade is still near white.
    system.startColor = Gradient({{Color::Red, 0}});
    // Fades from white to black and from opaque to clear; shrinks from full size to nothing.
    system.colorOverLifetime = Gradient({{Color::White, 0}, {Color::Black, 1}}, {{1, 0}, {0, 1}});
    system.sizeOverLifetime = {1, 0};
    system.Emit(1);
    // The check comes before the step, so age 0 is seen too. At 0.25 the fade has come down to
    // 0.75, which gives red 0.75, alpha 0.75 and a size of 2 * 0.75 = 1.5. The last step takes the
    // particle to its full lifetime, after the final check.
    for (const OverLifeCase c :
         {OverLifeCase{0, {1, 0, 0, 1}, 2}, OverLifeCase{0.25f, {0.75f, 0, 0, 0.75f}, 1.5f},
          OverLifeCase{0.5f, {0.5f, 0, 0, 0.5f}, 1}, OverLifeCase{0.75f, {0.25f, 0, 0, 0.25f}, 0.5f}}) {
        ASSERT_EQ(system.ParticleCount(), 1);
        const auto& p = system.Particles()[0];
        EXPECT_FLOAT_EQ(p.age, c.age);
        EXPECT_EQ(p.color, c.color) << "at age " << c.age << ": " << p.color.ToString();
        EXPECT_FLOAT_EQ(p.size, c.size) << "at age " << c.age;
        system.Simulate(kQuarter);
    }
}

TEST_F(ParticleSimulationTest, ManyParticlesFollowTheColourRampToo) {
    // Enough particles for the sampled ramp; keys off its sampling points, ages spread over the life.
    ParticleSystem& system = Effect();
    system.startLifetime = {0.5f, 2};
    const Gradient life({{Color::White, 0}, {Color(1, 0.4f, 0.1f), 0.3f}, {Color(0.2f, 0, 0), 1}},
                        {{1, 0}, {0.8f, 0.55f}, {0, 1}});
    system.colorOverLifetime = life;
    system.Emit(300);
    for (int step = 0; step < 3; ++step) {
        system.Simulate(kQuarter);
        // By the third step the age is 0.75, which ends about a sixth of the lifetimes between 0.5
        // and 2. Some 250 of the 300 particles remain, well above the bound.
        ASSERT_GT(system.ParticleCount(), 64);
        for (const auto& p : system.Particles()) {
            // The gradient alone is the expected colour, because the start colour keeps its
            // default and adds no tint. The tolerance leaves room for the error between the ramp's
            // samples.
            const Color exact = life.Evaluate(p.age / p.lifetime);
            EXPECT_NEAR(p.color.r, exact.r, 0.01f);
            EXPECT_NEAR(p.color.g, exact.g, 0.01f);
            EXPECT_NEAR(p.color.b, exact.b, 0.01f);
            EXPECT_NEAR(p.color.a, exact.a, 0.01f);
        }
    }
}

TEST_F(ParticleSimulationTest, StartColoursAreChosenFromSteppedKeys) {
    ParticleSystem& system = Effect();
    // Three bands: red, green, blue.
    system.startColor = Gradient({{Color::Red, 0},
                                  {Color::Red, 0.33f},
                                  {Color::Green, 0.33f},
                                  {Color::Green, 0.66f},
                                  {Color::Blue, 0.66f},
                                  {Color::Blue, 1}});
    // Two keys at one position make a hard edge, so a random position falls inside a band. With
    // bands about a third wide, some 100 particles of each colour are expected, and 60 leaves room
    // for chance.
    system.Emit(300);
    int red = 0, green = 0, blue = 0;
    for (const auto& p : system.Particles()) {
        // Exact comparison on purpose: a blended colour matches none of the three and makes the
        // sum fall short of 300.
        red += p.color == Color::Red ? 1 : 0;
        green += p.color == Color::Green ? 1 : 0;
        blue += p.color == Color::Blue ? 1 : 0;
    }
    EXPECT_EQ(red + green + blue, 300) << "only the three colours, never a blend";
    EXPECT_GT(red, 60);
    EXPECT_GT(green, 60);
    EXPECT_GT(blue, 60);
}

TEST_F(ParticleSimulationTest, ParticlesMoveInWorldSpaceUnderGravityAndDamping) {
    ParticleSystem& system = Effect();
    system.shape = ParticleSystem::Shape::Point;
    system.angle = 0;
    system.startSpeed = {2, 2};
    system.gravityModifier = 1;
    system.damping = 0.5f;
    system.transform().SetPosition({1, 2, 3});
    // Tilted so that the emitter's up axis differs from the world's, along which gravity acts;
    // mixing them up would show.
    system.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    const Vector3 up = system.transform().up();
    system.Emit(1);
    const auto& born = system.Particles()[0];
    EXPECT_EQ(born.position, Vector3(1, 2, 3));
    EXPECT_EQ(born.velocity, up * 2) << "along the emitter's own up axis";

    // The emitter moving afterwards leaves the particle where it was.
    system.transform().SetPosition({50, 50, 50});
    system.Simulate(kQuarter);
    const auto& moved = system.Particles()[0];
    // The order of the step is fixed by this formula: gravity first, then damping, then movement
    // with the new velocity. Damping of 0.5 over a quarter second leaves a factor of 0.875.
    const Vector3 velocity =
        (up * 2 - Vector3(0, ParticleSystem::kGravity * kQuarter, 0)) * (1 - 0.5f * kQuarter);
    EXPECT_EQ(moved.velocity, velocity);
    EXPECT_EQ(moved.position, Vector3(1, 2, 3) + velocity * kQuarter);

    // Damping of more than the whole speed within one step stops the particle; it never turns it back.
    system.damping = 8;
    // The factor would be 1 - 8 * 0.25 = -1, which would reverse the motion; it has to stop at 0.
    system.Simulate(kQuarter);
    EXPECT_EQ(system.Particles()[0].velocity, Vector3::Zero);
}

TEST_F(ParticleSimulationTest, ShapesKeepTheirStartPointsAndDirections) {
    struct Case {
        const char* name;
        ParticleSystem::Shape shape;
        float angle;
        float radius;
    };
    // Settings a shape must ignore are given telling values: a radius of 5 for the point, and an
    // angle of 0 for the sphere, which still has to emit in all directions.
    for (const Case c : {Case{"point", ParticleSystem::Shape::Point, 30, 5},
                         Case{"cone", ParticleSystem::Shape::Cone, 30, 0.5f},
                         Case{"sphere", ParticleSystem::Shape::Sphere, 0, 0.5f}}) {
        ParticleSystem& system = Effect(c.name);
        system.shape = c.shape;
        system.angle = c.angle;
        system.radius = c.radius;
        system.startSpeed = {1, 1};
        system.transform().SetPosition({0, 10, 0});
        system.Emit(500);
        // Speeds are 1, so the y of a velocity is the cosine of its angle to the up axis. 1 is the
        // largest value possible, and a wider angle lowers it.
        float lowestY = 1;
        bool belowTheAxis = false;
        for (const auto& p : system.Particles()) {
            const Vector3 offset = p.position - Vector3(0, 10, 0);
            EXPECT_NEAR(p.velocity.Magnitude(), 1, 1e-4f) << c.name;
            lowestY = Mathf::Min(lowestY, p.velocity.y);
            belowTheAxis = belowTheAxis || p.velocity.y < 0;
            switch (c.shape) {
                case ParticleSystem::Shape::Point:
                    EXPECT_EQ(offset, Vector3(0, 0, 0)) << c.name << ": the radius is not used";
                    break;
                case ParticleSystem::Shape::Cone:
                    EXPECT_FLOAT_EQ(offset.y, 0) << c.name << ": on the disc across the axis";
                    EXPECT_LE(offset.Magnitude(), c.radius + 1e-5f) << c.name;
                    break;
                case ParticleSystem::Shape::Sphere:
                    EXPECT_LE(offset.Magnitude(), c.radius + 1e-5f) << c.name;
                    break;
            }
        }
        if (c.shape == ParticleSystem::Shape::Sphere) {
            EXPECT_TRUE(belowTheAxis) << "every way out";
        } else {
            // Within the angle of the up axis, and spread over it.
            EXPECT_GE(lowestY, Mathf::Cos(c.angle * Mathf::Deg2Rad) - 1e-5f) << c.name;
            // For 30 degrees the cosine is about 0.866, so the widest of 500 directions must have
            // a y below 0.886. Directions bunched around the axis would fail.
            EXPECT_LT(lowestY, Mathf::Cos(c.angle * Mathf::Deg2Rad) + 0.02f) << c.name;
        }
    }
}

TEST_F(ParticleSimulationTest, PlayOnEnablePlaysWhenTheObjectFirstBecomesActive) {
    ParticleSystem& shown = Effect("Confetti");
    shown.playOnEnable = true;
    shown.bursts = {{0, 4}};
    // Hidden before the first frame, so the three frames that follow must neither play nor
    // simulate it.
    shown.gameObject().SetActive(false);
    // The same burst without the flag, active from the start, to show that being active alone does
    // not play a system.
    ParticleSystem& plain = Effect("Plain");
    plain.bursts = {{0, 4}};
    Frames(3);
    EXPECT_EQ(shown.ParticleCount(), 0);
    EXPECT_FALSE(shown.isPlaying());
    shown.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(shown.isPlaying());
    EXPECT_EQ(shown.ParticleCount(), 4) << "played and simulated in the frame it was shown";
    EXPECT_EQ(plain.ParticleCount(), 0) << "without the flag it waits for Play";
}

TEST_F(ParticleSimulationTest, ItsOwnGeneratorLeavesTheSharedOneAlone) {
    // Two generators with one seed give equal numbers as long as nothing else draws from the
    // shared one. A single draw by the particle system would shift it and break the next
    // comparison.
    Random::Shared().Seed(77);
    Random expected(77);
    ParticleSystem& system = Effect();
    system.shape = ParticleSystem::Shape::Sphere;
    system.radius = 1;
    system.startSpeed = {1, 3};
    system.startSize = {0.1f, 0.2f};
    system.startLifetime = {0.5f, 1};
    system.rateOverTime = 200;
    system.bursts = {{0, 20}};
    system.Play();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Random::Shared().NextUInt(), expected.NextUInt()) << "draw " << i;
        Frames(30);
    }
    // Makes sure particles were really emitted; otherwise the draws would agree for no reason.
    EXPECT_GT(system.ParticleCount(), 0);
}

TEST_F(ParticleSimulationTest, TheSameSeedGivesTheSameParticles) {
    // Adds velocity to position, so each entry depends on both the start point and the direction
    // of its particle.
    const auto positions = [](const ParticleSystem& system) {
        std::vector<Vector3> all;
        for (const auto& p : system.Particles()) {
            all.push_back(p.position + p.velocity);
        }
        return all;
    };
    // The seed is set before the first Emit. Systems of the same name may stand side by side in
    // the world.
    const auto make = [this](const char* name, std::uint64_t seed) -> ParticleSystem& {
        ParticleSystem& system = Effect(name);
        system.shape = ParticleSystem::Shape::Sphere;
        system.radius = 1;
        system.randomSeed = seed;
        system.Emit(20);
        return system;
    };
    // Seed 0 means that none was chosen, and the name supplies one.
    const auto named = positions(make("Sparks", 0));
    EXPECT_EQ(positions(make("Sparks", 0)), named) << "seeded from the name";
    EXPECT_NE(positions(make("Other", 0)), named);
    EXPECT_EQ(positions(make("A", 5)), positions(make("B", 5))) << "an explicit seed wins over the name";
}

}  // namespace
}  // namespace Engine
