/*
 * Drops, pushes and lifts boxes and checks the contact and trigger callbacks that both sides log.
 * A test builds objects with the fixture's Box, Floor and FallingBox, adjusts them, advances time
 * with PhysicsSteps, then reads positions and the ContactRecorder logs. Logs are not cleared
 * between the phases of a test, so later counts include earlier events. The two parameterized
 * suites run one test body over a table of lambdas: setups that suppress contacts, and ways to end
 * a resting contact.
 */
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace PhysicsTests {
namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Vector3;

constexpr int kSettleSteps = 100;  // 2 s: a box dropped from 1.5 m is at rest by then

TEST_F(PhysicsTest, BoxFallingOnStaticBoxBeginsOnceStaysEveryStepAndEndsWhenLifted) {
    GameObject& floor = Floor();
    GameObject& box = FallingBox();
    PhysicsSteps(kSettleSteps);

    // The floor's top face is at y = 0 and the box is 1 m high, so its centre rests at 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    // Points into the recorder's vector, which grows with later callbacks and may reallocate; read
    // it only before the next PhysicsSteps.
    const ContactEvent* begin = Log(box).First("begin");
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(Log(box).Count("begin"), 1);
    EXPECT_EQ(begin->other, "floor");
    ASSERT_FALSE(begin->contacts.empty());
    for (const auto& c : begin->contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "points from the floor towards the box";
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::abs(c.point.x), 0.51f);
    }
    // Every step after the begin step is a stay, with no gaps.
    const auto& events = Log(box).events;
    // Counts both ends: a begin in step 28 with the count at 100 must give 100 - 28 + 1 = 73
    // events.
    ASSERT_EQ(events.size(), static_cast<std::size_t>(StepCount() - begin->step + 1));
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, "stay");
        EXPECT_EQ(events[i].step, begin->step + static_cast<std::int64_t>(i));
        EXPECT_FALSE(events[i].contacts.empty());
    }
    // The floor hears the same, seen from its side.
    EXPECT_EQ(Log(floor).events.size(), events.size());
    EXPECT_EQ(Log(floor).First("begin")->other, "box");
    EXPECT_NEAR(Log(floor).First("begin")->contacts.front().normal.y, -1.0f, 1e-3f);

    box.transform().SetPosition({0, 5, 0});
    // Three steps are too short for the box to fall back from y = 5, so no second begin can follow
    // the end.
    PhysicsSteps(3);
    for (GameObject* object : {&box, &floor}) {
        const auto kinds = Log(*object).Kinds();
        EXPECT_EQ(Log(*object).Count("end"), 1) << object->name;
        EXPECT_EQ(kinds.back(), "end") << object->name << ": nothing after the end";
        // With the count at 103 after these three steps, the first of them was 101, which is 103 -
        // 2.
        EXPECT_EQ(Log(*object).events.back().step, StepCount() - 2) << "ends in the first step apart";
    }
}

TEST_F(PhysicsTest, KinematicMovePositionReachesItsTargetsAndPushesWithoutBeingPushed) {
    GameObject& pusher = Box("pusher", {-3, 0, 0});
    pusher.AddComponent<Engine::Rigidbody>().SetKinematic(true);
    GameObject& box = FallingBox({0, 0, 0});
    Body(box).useGravity = false;

    // Moves 0.1 m per 0.02 s step, or 5 m/s, from x = -3 to 1. The unit boxes first touch near x =
    // -1, about halfway through the loop. Each target gets its own step, so the position can be
    // checked against it at once.
    for (int i = 1; i <= 40; ++i) {
        Body(pusher).MovePosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
        PhysicsSteps(1);
        ASSERT_NEAR(pusher.transform().position().x, -3.0f + 0.1f * static_cast<float>(i), 1e-4f) << i;
    }
    EXPECT_NEAR(pusher.transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(pusher.transform().position().z, 0.0f, 1e-6f);
    // Touching unit boxes have centres 1 m apart; 0.95 leaves room for a slight overlap.
    EXPECT_GT(box.transform().position().x, pusher.transform().position().x + 0.95f) << "pushed ahead";
    EXPECT_GT(Body(box).velocity().x, 0.5f);
    EXPECT_EQ(Log(box).Count("begin"), 1);
    EXPECT_EQ(Log(box).First("begin")->other, "pusher");
}

// Setups under which a box falls through the floor silently.
struct SilentCase {
    // Also becomes the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(GameObject& box, GameObject& floor)> setup;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SilentCase; without it a failure would print raw bytes.
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentFallTest : public PhysicsTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentFallTest, BoxPassesThroughTheFloorWithoutContacts) {
    GameObject& floor = Floor();
    GameObject& box = FallingBox({0, 1, 0});
    // Must run before the first step, or a contact could be logged before the setup applies.
    GetParam().setup(box, floor);
    PhysicsSteps(60);
    // 60 steps are 1.2 s, a free fall of about 7 m, so an unhindered box ends near y = -6.
    EXPECT_LT(box.transform().position().y, -2.0f);
    EXPECT_TRUE(Log(box).events.empty());
    EXPECT_TRUE(Log(floor).events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SilentFallTest,
    ::testing::Values(
        SilentCase{"DetectCollisionsOff",
                   [](GameObject& box, GameObject&) { Body(box).detectCollisions = false; }},
        SilentCase{"BoxColliderDisabled",
                   [](GameObject& box, GameObject&) { box.GetComponent<BoxCollider>()->enabled = false; }},
        SilentCase{
            "FloorColliderDisabled",
            [](GameObject&, GameObject& floor) { floor.GetComponent<BoxCollider>()->enabled = false; }},
        SilentCase{"FloorInactive", [](GameObject&, GameObject& floor) { floor.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerReportsOneEnterPerEntryAndDoesNotStopTheBody) {
    GameObject& zone = Box("zone", {0, 0, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& box = FallingBox({0, 2, 0});

    PhysicsSteps(60);
    EXPECT_LT(box.transform().position().y, -3.0f) << "a trigger does not push";
    // Comparing the whole list also rules out begin, stay and end events, which a solid collider
    // would cause.
    EXPECT_EQ(Log(box).Kinds(), std::vector<std::string>{"trigger"});
    EXPECT_EQ(Log(box).events.front().other, "zone");
    EXPECT_EQ(Log(zone).Kinds(), std::vector<std::string>{"trigger"});
    EXPECT_EQ(Log(zone).events.front().other, "box");

    box.transform().SetPosition({0, 2, 0});
    // Moving the transform does not reset the speed gained in the fall, so it is zeroed to make
    // the second drop start like the first.
    Body(box).SetVelocity(Vector3::Zero);
    PhysicsSteps(60);
    EXPECT_EQ(Log(box).Kinds(), (std::vector<std::string>{"trigger", "trigger"}));
    EXPECT_EQ(Log(zone).Count("trigger"), 2);
}

// A body passes through solid colliders whose object carries its pass-through tag, still hearing every
// step of the contact; other solid colliders stop it as before.
TEST_F(PhysicsTest, PassThroughTagLetsTheBodyThroughTaggedCollidersWithContacts) {
    GameObject& floor = Floor();
    floor.tag = "Soft";
    GameObject& box = FallingBox({0, 1, 0});
    Body(box).passThroughTag = "Soft";
    // The box overlaps the 1 m thick floor while its centre goes from y = 0.5 to -1.5, roughly 20
    // steps of the 60. That leaves time for several stays and for the end.
    PhysicsSteps(60);
    EXPECT_LT(box.transform().position().y, -2.0f) << "not pushed";
    const auto kinds = Log(box).Kinds();
    // Stops here if begin, stay and end cannot all be present; front() and back() below also need
    // a non-empty list.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");
    EXPECT_EQ(Log(box).Count("begin"), 1);
    EXPECT_GE(Log(box).Count("stay"), 1);
    EXPECT_EQ(Log(floor).Count("begin"), 1);

    // The body keeps its passThroughTag; changing the floor's tag between steps must be enough to
    // make it solid again.
    floor.tag = "Untagged";
    box.transform().SetPosition({0, 1, 0});
    Body(box).SetVelocity(Vector3::Zero);
    PhysicsSteps(kSettleSteps);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "an untagged floor holds it";
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheRigidbodysObject) {
    Floor();
    // Built by hand because Box() would give the parent a collider of its own, and the test needs
    // the child's to be the only one.
    GameObject& body = world.CreateObject("body");
    body.transform().SetPosition({0, 3, 0});
    body.AddComponent<Engine::Rigidbody>();
    body.AddComponent<ContactRecorder>();
    GameObject& foot = Box("foot", {0, 0, 0}, {1, 1, 1});
    foot.transform().SetParent(&body.transform(), false);
    foot.transform().SetLocalPosition({0, -1, 0});

    PhysicsSteps(kSettleSteps);
    // The foot hangs 1 m below its parent, so a foot centre at 0.5 puts the body at 1.5.
    EXPECT_NEAR(body.transform().position().y, 1.5f, 0.02f) << "the child rests on the floor";
    EXPECT_NEAR(foot.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Log(foot).Count("begin"), 1);
    EXPECT_EQ(Log(body).Count("begin"), 1);
    EXPECT_EQ(Log(body).First("begin")->other, "floor");
}

// Destroys its object from OnFrame, after the frame's physics steps: the removal comes at the frame's end.
class DestroyOnFrame : public Engine::Component {
public:
    void OnFrame() override { world().Destroy(gameObject()); }
};

// Ways a resting box's contact with the floor stops while one side lives on.
struct EndCase {
    const char* name;
    bool removeBox;  ///< Otherwise the floor goes; the box then falls.
    std::function<void(GameObject& gone, Engine::World& world)> remove;
    // Expected BodyCount() after the removal, down from the two asserted before it.
    std::size_t bodiesLeft;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, SurvivorGetsOneEndAndTheBodyIsGone) {
    GameObject& floor = Floor();
    GameObject& box = FallingBox();
    PhysicsSteps(kSettleSteps);
    // The floor has no Rigidbody but still counts, so its collider alone accounts for a body.
    ASSERT_EQ(physics->BodyCount(), 2u);
    ASSERT_EQ(Log(box).Count("begin"), 1);

    const EndCase& c = GetParam();
    GameObject& gone = c.removeBox ? box : floor;
    GameObject& survivor = c.removeBox ? floor : box;
    // Copied because some cases destroy the object, after which gone must not be used. The
    // survivor's recorder stays valid throughout.
    const std::string goneName = gone.name;
    ContactRecorder& survivorLog = Log(survivor);
    const std::size_t before = survivorLog.events.size();
    c.remove(gone, world);
    PhysicsSteps(30);

    // New events must have arrived, and the last must be the end. DestroyOnFrame acts after a
    // frame's steps, so a stay may still come before it.
    ASSERT_GT(survivorLog.events.size(), before);
    EXPECT_EQ(survivorLog.events.back().kind, "end");
    EXPECT_EQ(survivorLog.events.back().other, goneName);
    EXPECT_EQ(survivorLog.Count("end"), 1);
    EXPECT_EQ(physics->BodyCount(), c.bodiesLeft);
    if (!c.removeBox) {
        // From y = 0.5, 30 steps or 0.6 s of free fall drop the box about 1.8 m, to roughly -1.3.
        EXPECT_LT(box.transform().position().y, -0.5f) << "nothing holds the box any more";
    }
}

// In the two collider cases the floor object itself survives, yet its body must go and the box
// must still hear the floor's name in the end event.
INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEndTest,
    ::testing::Values(
        EndCase{"BoxDestroyed", true, [](GameObject& o, Engine::World& w) { w.Destroy(o); }, 1},
        EndCase{"BoxDestroyedAfterThePhysicsSteps", true,
                [](GameObject& o, Engine::World&) { o.AddComponent<DestroyOnFrame>(); }, 1},
        EndCase{"FloorDestroyed", false, [](GameObject& o, Engine::World& w) { w.Destroy(o); }, 1},
        EndCase{"FloorColliderDestroyed", false,
                [](GameObject& o, Engine::World& w) { w.Destroy(*o.GetComponent<BoxCollider>()); }, 1},
        EndCase{"FloorColliderDisabled", false,
                [](GameObject& o, Engine::World&) { o.GetComponent<BoxCollider>()->enabled = false; }, 1},
        EndCase{"BoxDeactivated", true, [](GameObject& o, Engine::World&) { o.SetActive(false); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace PhysicsTests
