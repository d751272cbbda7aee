#include "game/controls/KnifeAutoForce.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/WorldTest.h"

namespace {

class KnifeAutoForceTest : public TestSupport::WorldTest {
protected:
    KnifeAutoForceTest() {
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        body.useGravity = false;
    }

    Engine::GameObject& knife = world.CreateObject("Knife");
    Engine::Rigidbody& body = knife.AddComponent<Engine::Rigidbody>();
    Game::Controls::KnifeAutoForce& force = knife.AddComponent<Game::Controls::KnifeAutoForce>();
};

TEST_F(KnifeAutoForceTest, PushesItsBodyUpEveryPhysicsStep) {
    PhysicsSteps(50);  // 1 s of a force of 2 on a mass of 1
    EXPECT_NEAR(body.velocity().y, 2.0f, 0.05f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-6f);
    EXPECT_GT(knife.transform().position().y, 0.9f);
}

TEST_F(KnifeAutoForceTest, PushesItsBodyUpUntilTheBodyIsDestroyedOnItsOwn) {
    PhysicsSteps(2);
    EXPECT_GT(body.velocity().y, 0.0f);
    EXPECT_EQ(body.velocity().x, 0.0f);

    world.Destroy(body);
    PhysicsSteps(3);  // the body is gone after the first; the force reads it as null from then on
    EXPECT_EQ(knife.GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(force.isActiveAndEnabled());
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
