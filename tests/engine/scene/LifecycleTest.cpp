/*
 * Drives a world frame by frame and checks when component hooks run: creation, start, physics
 * steps, frames, contacts and destruction. Most tests attach components that append entries such
 * as "a.create" to a shared journal, run some frames and compare the whole journal, so a missing,
 * extra or misplaced call fails. Frames last 1/60 s unless a length is given, while physics steps
 * fall every 0.02 s of accumulated time. Which frame holds a step therefore depends on all the
 * frames run before it, and inserting a frame can change an expected journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "tests/support/WorldTest.h"

namespace {

using ::testing::ElementsAre;
using TestSupport::Recorder;

class LifecycleTest : public TestSupport::WorldTest {
protected:
    // Recorders append here in call order. Tests clear it to drop set-up entries before the part
    // they check.
    std::vector<std::string> journal;

    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

// Reads a field in OnCreate: it must already hold the value the builder set after AddComponent.
class FieldReader : public Engine::Component {
public:
    int value = 0;
    // Stays -1 if OnCreate did not run, which is distinct from both the default value 0 and the 7
    // set by the test.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = value; }
};

TEST_F(LifecycleTest, SceneBuildRunsCreateAfterFieldsAreSetAndStartBeforeFirstFrame) {
    // Assigned by the builder, which runs during LoadSceneNow, so it may be dereferenced only
    // after that call has succeeded.
    FieldReader* reader = nullptr;
    world.Scenes().Register("S", [&](Engine::World& w) {
        Engine::GameObject& a = w.CreateObject("A");
        a.AddComponent<Recorder>(journal, "a");
        reader = &a.AddComponent<FieldReader>();
        reader->value = 7;
        w.CreateObject("B").AddComponent<Recorder>(journal, "b");
    });
    ASSERT_TRUE(world.LoadSceneNow("S"));
    // The 7 was assigned after AddComponent had returned, so seeing it shows that creation is held
    // back while a scene is being built.
    EXPECT_EQ(reader->seenAtCreate, 7);
    EXPECT_THAT(journal, ElementsAre("a.create", "b.create"));

    journal.clear();
    Frames(2);  // 1/30 s: one physics step, in the second frame
    // Both starts precede the first frame hook, and in the second frame the physics step runs for
    // both objects before either gets its frame hook.
    EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.frame", "b.frame", "a.physics", "b.physics",
                                     "a.frame", "b.frame"));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheFixedStepAccumulator) {
    world.CreateObject("A").AddComponent<Recorder>(journal, "a");
    struct Case {
        double frame;
        long expectedSteps;
    };
    // Steps due by the end of each frame: 0.05 s -> 2 (0.02, 0.04); +0.1 s -> 5 more (up to 0.14);
    // +0.005 s -> 0 (0.155); +0.015 s -> 1 (0.16).
    for (const Case c : {Case{0.05, 2}, Case{0.1, 5}, Case{0.005, 0}, Case{0.015, 1}}) {
        journal.clear();
        Frames(1, c.frame);
        EXPECT_EQ(Count("a.physics"), c.expectedSteps) << "frame of " << c.frame << " s";
    }
    // Over one second at 60 frames per second: exactly 50 steps.
    journal.clear();
    // The cases above add up to 0.17 s, so this second ends at 1.17 s and holds the steps from
    // 0.18 to 1.16 s.
    Frames(60);
    EXPECT_EQ(Count("a.physics"), 50);
}

// A scene plays the same however long the scenes before it ran: its physics steps fall in the same
// frames after its load, with the same step times counted from the load.
TEST_F(LifecycleTest, ASceneLoadStartsThePhysicsStepsFromTheLoad) {
    struct Seen {
        // One entry per step, holding the frame's index since the load: a frame without a step is
        // absent, and one with two steps would appear twice.
        std::vector<int> stepFrames;
        double nextStepSinceLoad = 0;
    };
    world.Scenes().Register(
        "S", [&](Engine::World& w) { w.CreateObject("A").AddComponent<Recorder>(journal, "a"); });
    std::vector<Seen> seen;
    // Loaded after frames that leave the accumulator at every phase of a 0.1 s cycle (6 frames, 5 steps).
    for (int before : {0, 1, 2, 3, 4, 5, 23}) {
        Frames(before);
        ASSERT_TRUE(world.LoadSceneNow("S"));
        // Read straight after the load, so the next step time can be compared relative to it
        // although the absolute clock differs between loads.
        const double loaded = world.GetClock().TimeExact();
        Seen s;
        for (int frame = 0; frame < 12; ++frame) {
            journal.clear();
            // The count is taken before the frame, so the difference afterwards is the number of
            // steps that this frame alone ran.
            const std::int64_t steps = world.GetClock().PhysicsStepCount();
            Frames(1);
            for (std::int64_t k = steps; k < world.GetClock().PhysicsStepCount(); ++k) {
                s.stepFrames.push_back(frame);
            }
        }
        s.nextStepSinceLoad = world.GetClock().NextPhysicsStepTime() - loaded;
        seen.push_back(s);
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
        // The first load, with no frames before it, is the reference for the others.
        EXPECT_EQ(seen[i].stepFrames, seen[0].stepFrames) << "load " << i;
        EXPECT_NEAR(seen[i].nextStepSinceLoad, seen[0].nextStepSinceLoad, 1e-9) << "load " << i;
    }
    // 12 frames of 1/60 s from the load: steps at 0.02 .. 0.2 s; the frame at 0.117 s runs none.
    EXPECT_EQ(seen[0].stepFrames, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));
}

// Notes the clock as each hook sees it.
class ClockReader : public Engine::Component {
public:
    std::vector<float> physicsTimes, physicsDeltas, frameTimes;
    void OnPhysicsStep() override {
        physicsTimes.push_back(Engine::Time::time());
        physicsDeltas.push_back(Engine::Time::deltaTime());
    }
    void OnFrame() override { frameTimes.push_back(Engine::Time::time()); }
};

TEST_F(LifecycleTest, ClockInsidePhysicsStepIsThePhysicsTime) {
    auto& reader = world.CreateObject("A").AddComponent<ClockReader>();
    // A single long frame holds the steps at 0.02 and 0.04 s, so the physics hooks must see two
    // different times, neither of them the frame's 0.05 s.
    Frames(1, 0.05);
    ASSERT_EQ(reader.physicsTimes.size(), 2u);
    EXPECT_FLOAT_EQ(reader.physicsTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(reader.physicsTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(reader.physicsDeltas[0], 0.02f);
    ASSERT_EQ(reader.frameTimes.size(), 1u);
    EXPECT_FLOAT_EQ(reader.frameTimes[0], 0.05f);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    Engine::GameObject& parent = world.CreateObject("Parent");
    Engine::GameObject& child = world.CreateObject("Child", &parent.transform());
    // Deactivating the parent before the component is added means the child is already inactive
    // through its parent, so creation has to wait.
    parent.SetActive(false);
    child.AddComponent<Recorder>(journal, "c");
    Frames(3);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    // No frame has run since the activation, so creation happens within SetActive itself, while
    // the start waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("c.create"));
    // The three idle frames still advanced the clock to 0.05 s. This one ends at about 0.067 s and
    // so holds the step at 0.06 s.
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("c.create", "c.start", "c.physics", "c.frame"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoHooksUntilEnabled) {
    auto& rec = world.CreateObject("A").AddComponent<Recorder>(journal, "a");
    // The object is active, so creation has already happened when the component is disabled; only
    // the start and later hooks are withheld.
    rec.enabled = false;
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("a.create"));
    rec.enabled = true;
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("a.create", "a.start", "a.physics", "a.frame"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Engine::GameObject& victim = world.CreateObject("Victim");
    victim.AddComponent<Recorder>(journal, "v");
    Engine::GameObject& child = world.CreateObject("Child", &victim.transform());
    child.AddComponent<Recorder>(journal, "c");
    Engine::Ref<Engine::GameObject> victimRef(victim), childRef(child);

    // A component that destroys the victim during its frame hook, before the victim's own frame hook.
    struct Killer : Engine::Component {
        Engine::GameObject* target = nullptr;
        bool stillThereInSameFrame = false;
        void OnFrame() override {
            if (target != nullptr) {
                world().Destroy(*target);
                // Reads the target after Destroy, which works because the object stays in memory
                // until the end of the frame.
                stillThereInSameFrame = victimName == target->name;
                // Cleared so that later frames do not touch the pointer once the object is gone.
                target = nullptr;
            }
        }
        std::string victimName = "Victim";
    };
    // Uses up the creation and start entries, and brings the clock to where the next frame holds
    // the step at 0.02 s.
    Frames(1);
    journal.clear();
    // Created after the victim and its child, whose frame hooks stand in the expected journal
    // ahead of the destroy entries.
    auto& killer = world.CreateObject("Killer").AddComponent<Killer>();
    killer.target = &victim;
    Frames(1);

    EXPECT_TRUE(killer.stillThereInSameFrame);
    // Destroy stops the victim's hooks at once, runs OnDestroy (children too) at the end of the frame.
    EXPECT_THAT(journal,
                ElementsAre("v.physics", "c.physics", "v.frame", "c.frame", "v.destroy", "c.destroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("Victim"), nullptr);
    // Only the killer's object is left, since the child went with its parent.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyedObjectIsNotFoundAndGetsNoFurtherHooks) {
    Engine::GameObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(journal, "a");
    Frames(1);
    world.Destroy(a);
    // The lookup fails as soon as Destroy returns, although OnDestroy has not run yet: its entry
    // appears only after the journal is cleared below.
    EXPECT_EQ(world.Find("A"), nullptr);
    journal.clear();
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("a.destroy"));
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    Engine::GameObject& a = world.CreateObject("A");
    auto& rec = a.AddComponent<Recorder>(journal, "a");
    Frames(1);
    journal.clear();
    world.Destroy(rec);
    Frames(1);
    // This frame would also have held the step at 0.02 s, so the lack of physics and frame entries
    // shows that the component's hooks have stopped.
    EXPECT_THAT(journal, ElementsAre("a.destroy"));
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.Find("A"), &a);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedWithObjectAndHookAndTheFrameGoesOn) {
    struct Faulty : Engine::Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    // Created before the healthy object, so the exception comes first and the frame has to carry
    // on past it.
    world.CreateObject("Broken").AddComponent<Faulty>();
    world.CreateObject("Fine").AddComponent<Recorder>(journal, "fine");
    Frames(2);
    EXPECT_EQ(Count("fine.frame"), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Broken: OnFrame failed: boom"));
}

TEST_F(LifecycleTest, DereferencingAMissingRefIsReportedNotUndefined) {
    struct UsesRef : Engine::Component {
        Engine::Ref<Engine::GameObject> target;
        void OnFrame() override { target->SetActive(true); }
    };
    auto& user = world.CreateObject("User").AddComponent<UsesRef>();
    Engine::GameObject& target = world.CreateObject("Target");
    user.target = &target;
    world.Destroy(target);
    // Destruction is completed at the end of the first frame, so the second is certain to
    // dereference an empty reference. The resulting exception takes the same logging path as in
    // the test above.
    Frames(2);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "User: OnFrame failed: referenced object has been destroyed"));
}

TEST_F(LifecycleTest, ContactsReachEnabledComponentsOfTheTarget) {
    Engine::GameObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(journal, "on");
    // Disabled only after it was added, which is why its creation is still in the journal while
    // the contact messages pass it by.
    a.AddComponent<Recorder>(journal, "off").enabled = false;
    Engine::GameObject& other = world.CreateObject("Other");
    Engine::Collision collision;
    collision.gameObject = &other;
    world.SendContactBegin(a, collision);
    world.SendContactStay(a, collision);
    world.SendContactEnd(a, collision);
    world.SendTriggerEnter(a, other);
    // No frame has run, so there are no start entries: contacts are delivered to components that
    // have not started yet.
    EXPECT_THAT(journal, ElementsAre("on.create", "off.create", "on.contact-begin", "on.contact-stay",
                                     "on.contact-end", "on.trigger"));
}

// Comparisons read through the life token from either side, against refs, plain and const pointers and null.
TEST_F(LifecycleTest, RefComparesWithPointersAndNullFromEitherSide) {
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::GameObject& other = world.CreateObject("Other");
    Engine::GameObject* plain = &stone;
    const Engine::GameObject* constant = &stone;
    const Engine::Ref<Engine::GameObject> ref(stone);
    const Engine::Ref<const Engine::GameObject> constRef(constant);
    EXPECT_TRUE(ref == plain && plain == ref && ref == constant && constant == ref);
    EXPECT_TRUE(ref != &other && &other != ref && ref != nullptr && nullptr != ref);
    EXPECT_TRUE(ref == Engine::Ref<Engine::GameObject>(plain) && constRef == plain);
    EXPECT_TRUE(Engine::Ref<Engine::GameObject>() == nullptr);

    world.Destroy(stone);
    Frames(1);
    EXPECT_TRUE(ref == nullptr && nullptr == ref && constRef == nullptr);
    EXPECT_TRUE(ref == Engine::Ref<Engine::GameObject>());
    // The raw pointer still holds the old address, but the reference now compares as null.
    EXPECT_TRUE(ref != plain);  // Not the dangling address.
}

}  // namespace
