/*
 * Checks that the controller turns two objects opposite ways by a meter's value times its own
 * angle, and that a push lowers the gem. Both objects hang under a tilted, unevenly scaled stand,
 * so expectations in world space fail if the controller works in local space. The meter advances
 * with the frames, while the controller reads it in the physics step, so tests either freeze the
 * meter first or work out which frame's value the step saw.
 */
#include "game/controls/GemAndJewelryController.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/Animator.h"
#include "tests/support/WorldTest.h"
#include "ui/ShootMeter.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Game::Controls::GemAndJewelryController;

// The jewelry step: a meter and the controller, the gem and the jewelry under a turned stand with
// their own idle animators.
class GemAndJewelryControllerTest : public TestSupport::WorldTest {
protected:
    GemAndJewelryControllerTest() {
        stand.transform().SetRotation(Quaternion::Euler(0, 45, 20));
        stand.transform().SetLocalScale(Vector3(2, 3, 2));
        gem.transform().SetLocalPosition(Vector3(1, 2, 3));
        meter.pointerPlaceholder = world.CreateObject("Pointer");
        // Differs from the controller's 50, so a turn computed from the wrong angle shows: at a
        // value of 0.5 the gem must turn 25 degrees, not 15.
        meter.angle = 30;
        controller.gemPlaceholder = gem;
        controller.jewelryPlaceholder = jewelry;
        controller.shootMeter = meter;
        controller.angle = 50;
    }

    // Meter frames, then freezes the meter; returns its value.
    float FreezeMeterAfter(int frames) {
        Frames(frames);
        meter.SetInactive();
        return meter.GetCurrentValue();
    }

    // Angle in degrees between the object's world rotation and the given Euler angles. Rotations
    // are compared rather than angle triples because different triples can describe the same
    // orientation.
    static float Deviation(const Engine::GameObject& object, const Vector3& euler) {
        return Quaternion::Angle(object.transform().rotation(), Quaternion::Euler(euler));
    }

    // Members are initialised in declaration order: the stand must come before the gem and the
    // jewelry, which take its transform as parent, and those before their animators.
    Engine::GameObject& stand = world.CreateObject("Stand");
    Engine::GameObject& gem = world.CreateObject("Gem", &stand.transform());
    Engine::GameObject& jewelry = world.CreateObject("Jewelry", &stand.transform());
    Engine::Animator& gemAnimator = gem.AddComponent<Engine::Animator>();
    Engine::Animator& jewelryAnimator = jewelry.AddComponent<Engine::Animator>();
    UI::ShootMeter& meter = world.CreateObject("Meter").AddComponent<UI::ShootMeter>();
    GemAndJewelryController& controller =
        world.CreateObject("Controller").AddComponent<GemAndJewelryController>();
};

TEST_F(GemAndJewelryControllerTest, IdleUntilSetActive) {
    const Quaternion gemStart = gem.transform().rotation();
    const Quaternion jewelryStart = jewelry.transform().rotation();
    Frames(30);
    EXPECT_FALSE(controller.IsActive());
    EXPECT_EQ(Quaternion::Angle(gem.transform().rotation(), gemStart), 0.0f);
    EXPECT_EQ(Quaternion::Angle(jewelry.transform().rotation(), jewelryStart), 0.0f);
    EXPECT_TRUE(gemAnimator.enabled);
    EXPECT_TRUE(jewelryAnimator.enabled);
}

TEST_F(GemAndJewelryControllerTest, SetActiveDisablesThePlaceholdersAnimators) {
    Engine::Animator& unrelated = world.CreateObject("Elsewhere").AddComponent<Engine::Animator>();
    // A second animator on the same object: switching off just the first one found would leave
    // this one enabled.
    Engine::Animator& second = gem.AddComponent<Engine::Animator>();
    controller.SetActive();
    EXPECT_TRUE(controller.IsActive());
    EXPECT_FALSE(gemAnimator.enabled);
    EXPECT_FALSE(second.enabled);
    EXPECT_FALSE(jewelryAnimator.enabled);
    EXPECT_TRUE(unrelated.enabled);
    // Enabled again meanwhile: a second SetActive disables them again.
    gemAnimator.enabled = true;
    controller.SetActive();
    EXPECT_FALSE(gemAnimator.enabled);
}

TEST_F(GemAndJewelryControllerTest, PlaceholdersWithoutAnimatorsAreFine) {
    Engine::GameObject& bare = world.CreateObject("Bare Gem");
    controller.gemPlaceholder = bare;
    controller.SetActive();
    PhysicsSteps(1);
    EXPECT_LT(Deviation(bare, Vector3(-90, 0, 0)), 0.01f);
}

TEST_F(GemAndJewelryControllerTest, TurnsGemAndJewelryOppositeWaysWithTheMeter) {
    const float value = FreezeMeterAfter(25);
    // With a value near 0 the opposite turns could not be told apart; above 0.3 each is more than
    // 15 degrees.
    ASSERT_GT(value, 0.3f);
    controller.SetActive();
    PhysicsSteps(1);
    EXPECT_LT(Deviation(gem, Vector3(-90, value * 50, 0)), 0.01f);
    EXPECT_LT(Deviation(jewelry, Vector3(0, -value * 50, 0)), 0.01f);
    // A frozen meter keeps them there.
    PhysicsSteps(20);
    EXPECT_LT(Deviation(gem, Vector3(-90, value * 50, 0)), 0.01f);
    EXPECT_LT(Deviation(jewelry, Vector3(0, -value * 50, 0)), 0.01f);
}

TEST_F(GemAndJewelryControllerTest, FollowsARunningMeterStepByStep) {
    controller.SetActive();
    for (int i = 0; i < 40; ++i) {
        PhysicsSteps(1);
        // The step ran before this frame's meter update: it saw the previous frame's value.
        const float seen = std::sin(static_cast<float>(i * Engine::Clock::kPhysicsStep));
        // A lag of one more frame would be caught: near the start a step of 0.02 s changes the
        // sine by about 0.02, which is 1 degree at an angle of 50, twenty times the tolerance.
        ASSERT_LT(Deviation(gem, Vector3(-90, seen * 50, 0)), 0.05f) << "frame " << i;
        ASSERT_LT(Deviation(jewelry, Vector3(0, -seen * 50, 0)), 0.05f) << "frame " << i;
    }
}

TEST_F(GemAndJewelryControllerTest, SetInactiveLeavesTheLastRotation) {
    controller.SetActive();
    PhysicsSteps(10);
    controller.SetInactive();
    const Quaternion gemLast = gem.transform().rotation();
    const Quaternion jewelryLast = jewelry.transform().rotation();
    PhysicsSteps(30);
    EXPECT_NE(meter.GetCurrentValue(), 0.0f);
    EXPECT_EQ(Quaternion::Angle(gem.transform().rotation(), gemLast), 0.0f);
    EXPECT_EQ(Quaternion::Angle(jewelry.transform().rotation(), jewelryLast), 0.0f);
}

TEST_F(GemAndJewelryControllerTest, PushLowersTheGemAlongTheWorldVertical) {
    controller.pushDistance = 1.5f;
    const Vector3 start = gem.transform().position();
    controller.Push();
    // The stand is tilted and scaled by 3 in y, so a push along local y would miss this point in
    // both direction and length. The second push adds to the first: -1.5, then -3.
    EXPECT_EQ(gem.transform().position(), start + Vector3(0, -1.5f, 0));
    controller.Push();
    EXPECT_EQ(gem.transform().position(), start + Vector3(0, -3, 0));
    EXPECT_EQ(jewelry.transform().position(), stand.transform().position());
}

}  // namespace
