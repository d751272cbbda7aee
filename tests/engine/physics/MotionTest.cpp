/*
 * Checks how a Rigidbody moves under velocity, gravity, force, direct placement and constraints.
 * Tests set the state on a box through Body or its transform, run a number of 0.02 s steps, then
 * compare the result with a value worked out by hand. State must be set before PhysicsSteps, since
 * forces and MovePosition take effect in the following step. Only the last test has a floor;
 * elsewhere nothing can disturb the motion.
 */
#include "engine/math/Quaternion.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/MathExpect.h"

namespace PhysicsTests {
namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::RigidbodyConstraints;
using Engine::Vector3;

using TestSupport::ExpectNear;

// A free body without gravity keeps the velocity it is given.
class CoastTest : public PhysicsTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(CoastTest, BodyWithoutGravityKeepsItsVelocity) {
    const Vector3 start(1, 2, 3);
    GameObject& box = FallingBox(start);
    Body(box).useGravity = false;
    Body(box).SetVelocity(GetParam());
    EXPECT_EQ(Body(box).velocity(), GetParam()) << "readable before the step";

    // 50 steps make exactly 1 s, so the displacement equals the velocity: (1, 0, -2) takes the box
    // from (1, 2, 3) to (2, 2, 1).
    PhysicsSteps(50);
    ExpectNear(Body(box).velocity(), GetParam(), 1e-5f);
    ExpectNear(box.transform().position(), start + GetParam() * 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, CoastTest,
                         ::testing::Values(Vector3(0, 0, 0), Vector3(1, 0, -2), Vector3(0, 3, 0)));

TEST_F(PhysicsTest, GravityAcceleratesAFreeBody) {
    GameObject& box = FallingBox({0, 10, 0});
    PhysicsSteps(50);
    EXPECT_NEAR(Body(box).velocity().y, -9.81f, 1e-3f);
    // Each step updates velocity before position, so the drop is 9.81 * 0.0004 * (1 + ... + 50),
    // about 5.00 m against the exact 4.905. The tolerance covers that 0.1 m.
    EXPECT_NEAR(box.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);  // semi-implicit Euler
}

TEST_F(PhysicsTest, AddForceActsDuringTheNextStepOnly) {
    GameObject& box = FallingBox();
    Body(box).useGravity = false;
    Body(box).mass = 2;
    Body(box).AddForce({10, 0, 0});
    Body(box).AddForce({10, 0, 0});
    PhysicsSteps(1);
    // The two forces add up: 20 N on 2 kg for 0.02 s gives 0.2 m/s. The same value after five more
    // steps shows the force was not applied again.
    ExpectNear(Body(box).velocity(), {20 * 0.02f / 2, 0, 0}, 1e-5f);
    PhysicsSteps(5);
    ExpectNear(Body(box).velocity(), {20 * 0.02f / 2, 0, 0}, 1e-5f);
}

TEST_F(PhysicsTest, DynamicMovePositionPlacesTheBodyAndKeepsItsVelocity) {
    GameObject& box = FallingBox();
    Body(box).useGravity = false;
    Body(box).SetVelocity({1, 0, 0});
    Body(box).MovePosition({5, 5, 5});
    PhysicsSteps(1);
    // The body is placed at 5 first and then coasts for one step, 1 m/s * 0.02 s. A velocity
    // derived from the jump itself would be 250 m/s.
    ExpectNear(box.transform().position(), {5.02f, 5, 5}, 1e-4f);
    ExpectNear(Body(box).velocity(), {1, 0, 0}, 1e-5f);
}

TEST_F(PhysicsTest, TransformSetBetweenStepsTeleportsTheBody) {
    GameObject& box = FallingBox();
    PhysicsSteps(5);
    box.transform().SetPosition({3, 20, 0});
    box.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    PhysicsSteps(1);
    EXPECT_NEAR(box.transform().position().x, 3.0f, 1e-4f);
    // The fall speed from the earlier steps may carry over; after six steps it is about 1.2 m/s,
    // which moves the box only 0.024 m in this step.
    EXPECT_NEAR(box.transform().position().y, 20.0f, 0.1f);
    EXPECT_LT(Quaternion::Angle(box.transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
}

struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
    // Each free axis must travel more than 0.1 m in 0.6 s, from this velocity or, on y, from
    // gravity. Values on frozen axes check that the push is ignored.
    Vector3 velocity;
    Vector3 angularVelocity;
};

void PrintTo(const ConstraintCase& c, std::ostream* os) {
    *os << c.name;
}

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

// Under gravity and a push, frozen position axes keep their value and free ones move; frozen rotation
// keeps the orientation while a free one turns.
TEST_P(ConstraintTest, FrozenAxesHold) {
    const ConstraintCase& c = GetParam();
    const Vector3 start(1, 2, 3);
    GameObject& box = FallingBox(start);
    Body(box).constraints = c.constraints;
    Body(box).SetVelocity(c.velocity);
    Body(box).SetAngularVelocity(c.angularVelocity);
    PhysicsSteps(30);

    const Vector3 position = box.transform().position();
    // Ordered x, y, z so that the index also selects the matching component of position and start.
    const RigidbodyConstraints axes[] = {RigidbodyConstraints::FreezePositionX,
                                         RigidbodyConstraints::FreezePositionY,
                                         RigidbodyConstraints::FreezePositionZ};
    for (int i = 0; i < 3; ++i) {
        if (HasFlag(c.constraints, axes[i])) {
            EXPECT_NEAR(position[i], start[i], 1e-5f) << "axis " << i;
        } else {
            // At 1 m/s a free axis covers about 0.6 m in the 30 steps, well past the limit.
            EXPECT_GT(std::abs(position[i] - start[i]), 0.1f) << "axis " << i;
        }
    }
    const float turned = Quaternion::Angle(box.transform().rotation(), Quaternion::Identity);
    if (HasFlag(c.constraints, RigidbodyConstraints::FreezeRotation)) {
        EXPECT_LT(turned, 1e-3f);
    } else {
        // Angles are in degrees. The slowest free case turns at 1 rad/s for 0.6 s, about 34
        // degrees.
        EXPECT_GT(turned, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ConstraintTest,
    ::testing::Values(
        ConstraintCase{"None", RigidbodyConstraints::None, {1, 0, 1}, {0, 2, 0}},
        ConstraintCase{"FreezePositionY", RigidbodyConstraints::FreezePositionY, {1, 5, 1}, {0, 2, 0}},
        ConstraintCase{"FreezePositionXZ",
                       RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
                       {3, 0, 3},
                       {1, 0, 0}},
        ConstraintCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation, {1, 0, 1}, {1, 2, 3}},
        ConstraintCase{"FreezeAll", RigidbodyConstraints::FreezeAll, {1, 1, 1}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenRotationSurvivesALandingOnAnEdge) {
    Floor();
    GameObject& box = FallingBox({0, 3, 0});
    box.transform().SetRotation(Quaternion::Euler(0, 0, 30));
    Body(box).constraints = RigidbodyConstraints::FreezeRotation;
    PhysicsSteps(100);
    EXPECT_LT(Quaternion::Angle(box.transform().rotation(), Quaternion::Euler(0, 0, 30)), 1e-3f);
    // Tilted by 30 degrees, the lowest corner lies 0.5 * (cos 30 + sin 30), about 0.68 m, below
    // the centre. A box that tipped flat would settle at 0.5.
    EXPECT_GT(box.transform().position().y, 0.5f) << "rests on a corner";
}

}  // namespace
}  // namespace PhysicsTests
