/*
 * Takes the draggable knife through grabbing, stroke ends, cool-down, removal and stopping, then
 * repeats presses at frame rates out of step with physics, and ends with the vibration and spark
 * effects. Finger input goes into the shared input state and is followed by frames or physics
 * steps, while contacts and triggers are sent to the knife directly. Listeners on the knife's
 * events count grabs, strokes and victim hits, and most checks compare those counts with the
 * body's velocity, position or kinematic state. The object that turns the mouse into touches
 * outlives a single test, so the fixture resets it before and after.
 */
#include "game/controls/KnifeTouchDrag.h"

#include <gtest/gtest.h>

#include "core/data/PlayerPreferences.h"
#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Collision.h"
#include "game/fx/SparksSpawner.h"
#include "game/fx/SparksSpawnerPlayOnTrigger.h"
#include "game/fx/Vibrate.h"
#include "tests/support/DataTest.h"

namespace {

using Engine::Vector2;

class KnifeTouchDragTest : public TestSupport::DataTest {
protected:
    KnifeTouchDragTest() {
        Core::Helpers::SimulateTouchWithMouse::ResetInstance();
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        Engine::GameObject& cameraObject = world.CreateObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Engine::Camera>();

        knife.tag = "Slicer";
        // Without gravity, any height or vertical speed the tests measure comes from the drag and
        // the glide.
        knife.AddComponent<Engine::Rigidbody>().useGravity = false;
        knife.AddComponent<Engine::BoxCollider>().size = Engine::Vector3(2, 0.5f, 2);
        // With no entry offset the knife starts at its rest point, so the tests can read its
        // height as the distance from y = 0.
        drag.initialPositionOffsetForAnimationIn = 0;
        drag.stopperTag = "Stopper";
        drag.victimTag = "Gem";
        // 0.5 s is 25 physics steps of 0.02 s; tests that wait for the cool-down to end run 26.
        drag.afterTouchStopperDelay = 0.5f;
        drag.onTouch.AddListener([this] { ++touches; });
        drag.onStopperTouch.AddListener([this] { ++strokes; });
        drag.onVictimTouch.AddListener([this] { ++victimHits; });
        stopper.tag = "Stopper";
        gem.tag = "Gem";
        PhysicsSteps(1);
    }
    ~KnifeTouchDragTest() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    // The mouse stands in for the finger (no touch support): press at a screen point.
    void Press(Vector2 at) {
        input.PushMousePosition(at);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
    }
    // Starts from the current mouse position, so repeated calls add up on screen, and each call is
    // exactly one step's worth of finger movement.
    void MoveBy(float dy) {
        const Engine::Vector3 p = Engine::Input::mousePosition();
        input.PushMousePosition({p.x, p.y + dy});
        PhysicsSteps(1);
    }
    void Release() {
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }
    // Stopper and gem have no colliders, so the knife meets them only through collisions built
    // here and sent by the test.
    Engine::Collision With(Engine::GameObject& other) {
        Engine::Collision c;
        c.gameObject = &other;
        c.contacts.push_back({Engine::Vector3(1, 2, 3), Engine::Vector3(0, 1, 0), 0});
        return c;
    }

    Engine::InputState& input = Engine::Input::State();
    const Vector2 onKnife{540, 960};  // the middle of the screen looks straight at the knife
    Engine::GameObject& knife = world.CreateObject("Knife");
    Game::Controls::KnifeTouchDrag& drag = knife.AddComponent<Game::Controls::KnifeTouchDrag>();
    Engine::GameObject& stopper = world.CreateObject("Stopper");
    Engine::GameObject& gem = world.CreateObject("Gem");
    int touches = 0, strokes = 0, victimHits = 0;
};

TEST_F(KnifeTouchDragTest, VerticalFingerMovementIsClampedToTheVelocityLimit) {
    struct Case {
        float dy;
        float velocity;
    };
    Press(onKnife);
    ASSERT_TRUE(drag.IsDragged());
    EXPECT_EQ(touches, 1);
    // Up to the limit of 1, pixels moved in a step become the velocity one for one; 5 is cut to 1
    // and -5 to -1. The finger stays down between cases, so -0.25 after 0.5 also shows that a new
    // movement replaces the old velocity: adding would give 0.25.
    for (const Case c : {Case{5, 1}, Case{-5, -1}, Case{0.5f, 0.5f}, Case{-0.25f, -0.25f}}) {
        MoveBy(c.dy);
        EXPECT_FLOAT_EQ(knife.GetComponent<Engine::Rigidbody>()->velocity().y, c.velocity) << "dy " << c.dy;
    }
}

TEST_F(KnifeTouchDragTest, TouchOffTheKnifeNeverGrabsIt) {
    Press({20, 20});
    MoveBy(5);
    EXPECT_FALSE(drag.IsDragged());
    EXPECT_EQ(touches, 0);
    EXPECT_FLOAT_EQ(knife.GetComponent<Engine::Rigidbody>()->velocity().y, 0);
}

TEST_F(KnifeTouchDragTest, LiftingOutsideTheGreenZoneReturnsToRestWithoutAStroke) {
    Press(onKnife);
    // Each 5 pixel move is clamped to a velocity of 1, so ten steps of 0.02 s lift the knife by
    // roughly 0.2, clear of the 0.1 checked below.
    for (int i = 0; i < 10; ++i) {
        MoveBy(5);
    }
    EXPECT_GT(knife.transform().position().y, 0.1f);
    Release();
    EXPECT_FALSE(drag.IsDragged());
    EXPECT_EQ(strokes, 0);
    PhysicsSteps(400);
    EXPECT_NEAR(knife.transform().position().y, 0.0f, 1e-3f);
}

TEST_F(KnifeTouchDragTest, LiftingAfterTheGreenZoneEndsOneStrokeAndCoolsDown) {
    Press(onKnife);
    // This trigger is what makes the later release count as a stroke; the same release without it,
    // in the test above, counts none.
    world.SendTriggerEnter(knife, stopper);  // in and out of the green zone
    MoveBy(-2);
    Release();
    EXPECT_EQ(strokes, 1);
    EXPECT_TRUE(drag.IsCoolingDown());
    EXPECT_TRUE(knife.GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(knife.GetComponent<Engine::BoxCollider>()->enabled);
    // Contacts during the cool-down count for nothing.
    world.SendContactBegin(knife, With(stopper));
    world.SendContactBegin(knife, With(gem));
    EXPECT_EQ(strokes, 1);
    EXPECT_EQ(victimHits, 0);
    PhysicsSteps(26);  // 0.52 s
    EXPECT_FALSE(drag.IsCoolingDown());
    EXPECT_FALSE(knife.GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(knife.GetComponent<Engine::BoxCollider>()->enabled);
}

TEST_F(KnifeTouchDragTest, StopperEndsTheStrokeAndVictimContactsFireEveryStep) {
    Press(onKnife);
    world.SendContactBegin(knife, With(gem));
    world.SendContactStay(knife, With(gem));
    world.SendContactStay(knife, With(gem));
    // One begin and two stays give three hits: victim contacts are not merged into one per touch.
    EXPECT_EQ(victimHits, 3);
    EXPECT_TRUE(drag.IsDragged()) << "a victim contact does not drop the knife";
    world.SendContactBegin(knife, With(stopper));
    // The begin has already ended the stroke and started the cool-down, so this stay must not
    // count a second one.
    world.SendContactStay(knife, With(stopper));
    EXPECT_EQ(strokes, 1);
}

TEST_F(KnifeTouchDragTest, RemovedKnifeSettlesBelowItsRestPointAndIgnoresTouches) {
    drag.RemoveKnife();
    PhysicsSteps(500);
    EXPECT_NEAR(knife.transform().position().y, -2.0f, 1e-2f);
    Press(onKnife);
    EXPECT_EQ(touches, 0);
}

TEST_F(KnifeTouchDragTest, DestroyedColliderAndBodyAreSeenAsGone) {
    Press(onKnife);
    world.SendTriggerEnter(knife, stopper);
    Release();
    ASSERT_TRUE(drag.IsCoolingDown());
    // The routine that ends the cool-down switches the collider back on: it finds it gone.
    world.Destroy(*knife.GetComponent<Engine::BoxCollider>());
    PhysicsSteps(26);
    EXPECT_FALSE(drag.IsCoolingDown());
    EXPECT_TRUE(log.lines.empty());

    // Unlike the collider, the body is needed in the knife's physics step, so its loss shows up as
    // a logged error under the object's name.
    world.Destroy(*knife.GetComponent<Engine::Rigidbody>());
    PhysicsSteps(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Knife: OnPhysicsStep failed: referenced object has been destroyed"));
}

TEST_F(KnifeTouchDragTest, EntersFromItsOwnUpAxisOffsetAndGlidesToTheRestPoint) {
    Engine::GameObject& other = world.CreateObject("Tilted Knife");
    other.transform().SetPosition({1, 2, 3});
    other.transform().SetRotation(Engine::Quaternion::Euler(0, 0, 90));  // own up is world -x
    other.AddComponent<Engine::Rigidbody>().useGravity = false;
    auto& tilted = other.AddComponent<Game::Controls::KnifeTouchDrag>();
    tilted.initialPositionOffsetForAnimationIn = -10;
    PhysicsSteps(1);
    // The rest point is where the object stood before the offset was applied. Taken afterwards, it
    // would be x = 11 and the knife would never glide home.
    EXPECT_EQ(tilted.RestPoint(), Engine::Vector3(1, 2, 3));
    // Moved 10 along -(own up) = +x, then one glide step of 2 % back.
    EXPECT_NEAR(other.transform().position().x, 1 + 10 * 0.98f, 1e-3f);
    EXPECT_NEAR(other.transform().position().y, 2, 1e-4f);
    // At 2 % a step, 0.98 to the power of 600 leaves about 0.00005 of the 10 units, well inside
    // the tolerance.
    PhysicsSteps(600);
    EXPECT_NEAR(other.transform().position().x, 1, 1e-3f);
}

TEST_F(KnifeTouchDragTest, StoneContactStopsTheKnifeUntilTheFingerMovesAgain) {
    Press(onKnife);
    MoveBy(5);
    auto& body = *knife.GetComponent<Engine::Rigidbody>();
    ASSERT_FLOAT_EQ(body.velocity().y, 1);
    // The velocity must drop to zero within this call, as no physics step runs before the check.
    world.SendContactStay(knife, With(gem));
    EXPECT_EQ(body.velocity(), Engine::Vector3::Zero);
    MoveBy(5);
    EXPECT_FLOAT_EQ(body.velocity().y, 1);
}

TEST_F(KnifeTouchDragTest, RemovedDuringACoolDownTheKnifeStaysOutOfPlay) {
    Press(onKnife);
    world.SendContactBegin(knife, With(stopper));
    ASSERT_TRUE(drag.IsCoolingDown());
    drag.RemoveKnife();
    // The cool-down still runs out, but its end must not undo the removal: normally it makes the
    // body non-kinematic again, and here the body has to stay kinematic while the knife sinks to 2
    // below its rest point.
    PhysicsSteps(500);  // far past the cool-down
    EXPECT_FALSE(drag.IsCoolingDown());
    EXPECT_TRUE(knife.GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_NEAR(knife.transform().position().y, -2.0f, 1e-2f);
    Press(onKnife);
    MoveBy(5);
    EXPECT_EQ(touches, 1) << "only the grab before the removal";
    EXPECT_NEAR(knife.transform().position().y, -2.0f, 1e-2f);
}

TEST_F(KnifeTouchDragTest, StoppedStrokesIgnoreTheFingerContactsAndTheGreenZone) {
    Press(onKnife);
    MoveBy(5);
    drag.StopStrokes();
    EXPECT_FALSE(drag.IsDragged());
    // The finger is still down here. From this point each way to score is tried in turn: moving,
    // the green zone, a gem contact, the stopper, the release and then a whole new press. The
    // single touch counted is the grab made before the stop.
    MoveBy(5);
    world.SendTriggerEnter(knife, stopper);
    world.SendContactStay(knife, With(gem));
    world.SendContactBegin(knife, With(stopper));
    Release();
    Press(onKnife);
    MoveBy(5);
    Release();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(strokes, 0);
    EXPECT_EQ(victimHits, 0);
    EXPECT_FALSE(drag.EnteredGreenZone());
    PhysicsSteps(400);
    EXPECT_NEAR(knife.transform().position().y, 0.0f, 1e-3f) << "it still glides back to rest";
}

// --- Frame rates: presses and releases in frames without a physics step --------------------------------

// Counts the presses and releases that frame callbacks see, the way a button or a presenter reads them.
class FrameReader : public Engine::Component {
public:
    int presses = 0;
    int releases = 0;
    // An edge that stayed visible for two frames would be counted twice, so the totals reveal
    // repeated presses as well as lost ones.
    void OnFrame() override {
        presses += Engine::Input::GetMouseButtonDown(0) ? 1 : 0;
        releases += Engine::Input::GetMouseButtonUp(0) ? 1 : 0;
        for (const Engine::Touch& touch : Engine::Input::touches()) {
            presses += touch.phase == Engine::TouchPhase::Began ? 1 : 0;
            releases += touch.phase == Engine::TouchPhase::Ended ? 1 : 0;
        }
    }
};

// The name ends up in the test's name, so it may hold only letters, digits and underscores.
struct FrameRateCase {
    const char* name;
    double hz;
    bool touchDevice;  ///< Real touches; otherwise the mouse stands in for the finger.
};

void PrintTo(const FrameRateCase& c, std::ostream* os) {
    *os << c.name;
}

class KnifeFrameRateTest : public KnifeTouchDragTest, public testing::WithParamInterface<FrameRateCase> {
protected:
    double Dt() const { return 1.0 / GetParam().hz; }
    // Predicts whether the coming frame will contain a physics step, with 1e-9 to absorb rounding.
    // From t = 0 at 60 Hz the first frame ends at 0.0167, before the step at 0.02, so the answer
    // is false; the second ends at 0.0333 and gives true.
    bool NextFrameSteps() const {
        const Engine::Clock& clock = world.GetClock();
        return clock.NextPhysicsStepTime() <= clock.TimeExact() + Dt() + 1e-9;
    }
    // Ends only for rates above the 50 physics steps per second. With frames of 0.02 s or longer
    // every frame contains a step and this would loop forever.
    void UntilAFrameWithoutAStepIsNext() {
        while (NextFrameSteps()) {
            Frames(1, Dt());
        }
    }
    // Counts steps from the moment of the call, so a step that ran earlier does not satisfy it and
    // at least one frame is run.
    void UntilAStepHasRun() {
        const std::int64_t steps = world.GetClock().PhysicsStepCount();
        while (world.GetClock().PhysicsStepCount() == steps) {
            Frames(1, Dt());
        }
    }
    // Only pushes the input and leaves running the frame to the caller. The fixture's Press would
    // advance to a physics step by itself and hide the case under test.
    void PushPress() {
        if (GetParam().touchDevice) {
            input.PushTouchBegin(0, onKnife);
        } else {
            input.PushMousePosition(onKnife);
            input.PushMouseButton(0, true);
        }
    }
    void PushRelease() {
        if (GetParam().touchDevice) {
            input.PushTouchEnd(0, onKnife);
        } else {
            input.PushMouseButton(0, false);
        }
    }

    FrameReader& reader = world.CreateObject("Frame Reader").AddComponent<FrameReader>();
};

TEST_P(KnifeFrameRateTest, EveryPressAndReleaseReachesTheKnife) {
    input.SetTouchSupported(GetParam().touchDevice);
    // Strokes at successive offsets land on every kind of frame the rate makes.
    constexpr int kStrokes = 7;
    // The press lands in a frame without a step, so it has to be kept until the next step for the
    // knife, yet be shown to frame readers only once. No stroke enters the green zone, so no
    // cool-down blocks the next press, and the finger never moves, so the knife stays under it.
    for (int stroke = 0; stroke < kStrokes; ++stroke) {
        UntilAFrameWithoutAStepIsNext();
        PushPress();
        Frames(1, Dt());
        UntilAStepHasRun();
        EXPECT_TRUE(drag.IsDragged()) << "stroke " << stroke << ": the press was lost";
        EXPECT_EQ(touches, stroke + 1);

        UntilAFrameWithoutAStepIsNext();
        PushRelease();
        Frames(1, Dt());
        UntilAStepHasRun();
        EXPECT_FALSE(drag.IsDragged()) << "stroke " << stroke << ": the release was lost";
    }
    EXPECT_EQ(reader.presses, kStrokes) << "frame readers see each press once";
    EXPECT_EQ(reader.releases, kStrokes);
}

TEST_P(KnifeFrameRateTest, ATapBetweenTwoStepsGrabsAndReleases) {
    input.SetTouchSupported(GetParam().touchDevice);
    // Press and release in consecutive frames: between two steps when the rate is high enough.
    UntilAFrameWithoutAStepIsNext();
    PushPress();
    Frames(1, Dt());
    PushRelease();
    Frames(1, Dt());
    UntilAStepHasRun();
    // A second step is allowed because press and release may both be waiting when the first one
    // runs, and the release may then be taken up one step after the press.
    UntilAStepHasRun();
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(drag.IsDragged()) << "the release must not be lost behind the press";
    EXPECT_EQ(reader.presses, 1);
    EXPECT_EQ(reader.releases, 1);
}

// 60 Hz is just above the physics rate, so frames without a step are rare; at 144 Hz there are
// nearly three frames to a step.
INSTANTIATE_TEST_SUITE_P(Rates, KnifeFrameRateTest,
                         testing::Values(FrameRateCase{"Mouse60Hz", 60, false},
                                         FrameRateCase{"Mouse144Hz", 144, false},
                                         FrameRateCase{"Touch60Hz", 60, true},
                                         FrameRateCase{"Touch144Hz", 144, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class KnifeFxTest : public TestSupport::DataTest {};

TEST_F(KnifeFxTest, VibrateFollowsTheSetting) {
    auto vibrator = std::make_unique<Engine::RecordingVibrator>();
    // The reference is taken before ownership moves to the platform, as the unique pointer is null
    // afterwards.
    Engine::RecordingVibrator& recorded = *vibrator;
    Engine::Platform::SetVibration(std::move(vibrator));
    auto& vibrate = world.CreateObject("Buzz").AddComponent<Game::FX::Vibrate>();
    vibrate.DoVibrate();
    EXPECT_EQ(recorded.count, 0) << "off until the setting is on";
    Core::Data::PlayerPreferences::SetVibrationEnabled(true);
    vibrate.DoVibrate();
    EXPECT_EQ(recorded.count, 1);
}

TEST_F(KnifeFxTest, SparksAppearAtContactPointsOfTheTaggedObject) {
    Engine::GameObject& folder = world.CreateObject("Sparks");
    auto spark = std::make_shared<Engine::Prefab>(Engine::Prefab{"Spark", nullptr});
    auto& spawner = world.CreateObject("Knife").AddComponent<Game::FX::SparksSpawner>();
    spawner.sparkTemplate = spark;
    spawner.instanceFolder = &folder;
    spawner.collisionTag = "Gem";
    spawner.sparksYOffset = 0.5f;
    Engine::GameObject& gem = world.CreateObject("Gem");
    gem.tag = "Gem";
    Engine::Collision c;
    c.gameObject = &gem;
    c.contacts = {{Engine::Vector3(1, 2, 3), {}, 0}, {Engine::Vector3(4, 5, 6), {}, 0}};
    spawner.OnContactBegin(c);
    spawner.OnContactStay(c);
    // Two contacts, reported once by the begin and once by the stay, make four sparks. The offset
    // of 0.5 raises y from 2 to 2.5 and from 5 to 5.5.
    ASSERT_EQ(folder.transform().childCount(), 4);
    EXPECT_EQ(folder.transform().GetChild(0)->position(), Engine::Vector3(1, 2.5f, -4));
    EXPECT_EQ(folder.transform().GetChild(3)->position(), Engine::Vector3(4, 5.5f, -2));
    // Switching spawning off blocks new sparks but leaves the four existing ones in the folder.
    spawner.spawnEnabled = false;
    spawner.OnContactStay(c);
    EXPECT_EQ(folder.transform().childCount(), 4);

    auto& particles = world.CreateObject("Burst").AddComponent<Engine::ParticleSystem>();
    auto& player = world.CreateObject("Knife2").AddComponent<Game::FX::SparksSpawnerPlayOnTrigger>();
    player.sparkParticleSystem = &particles;
    player.collisionTag = "Gem";
    // This variant starts one existing particle system when the contact begins and stops it when
    // the contact ends, instead of creating objects per contact point.
    player.OnContactBegin(c);
    EXPECT_TRUE(particles.isPlaying());
    player.OnContactEnd(c);
    EXPECT_FALSE(particles.isPlaying());
}

}  // namespace
