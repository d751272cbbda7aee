/*
 * Casts a ray along +z at a row of three unit boxes and checks which box it reports, asking both
 * the PhysicsWorld directly and the static Physics facade. Each RayCase first alters the row
 * through its setup function, then names the expected box and distance, and one parameterized test
 * body serves all the cases. The query runs right after the setup and again after one physics
 * step, so changes to colliders, layers and transforms have to show in raycasts without waiting
 * for a step. A separate test covers the facade with a world that was given no PhysicsWorld.
 */
#include <functional>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace PhysicsTests {
namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::Physics;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::Vector3;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RayCase {
    const char* name;
    // Changes to the row of unit boxes "near" (z = 5), "mid" (z = 10) and "far" (z = 15).
    std::function<void(GameObject& near, GameObject& mid, GameObject& far, Engine::PhysicsWorld& physics)>
        setup;
    float maxDistance;
    unsigned layerMask;
    const char* expected;  ///< nullptr: no hit
    // Distance from the ray's origin to the face that is hit; not looked at when expected is
    // nullptr.
    float distance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name, instead of
// dumping the struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

// Setup for the cases that vary only the query and keep the row as built.
void Unchanged(GameObject&, GameObject&, GameObject&, Engine::PhysicsWorld&) {}

// WithParamInterface adds just the parameter, because the GoogleTest base class already comes in
// through PhysicsTest.
class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestQualifyingCollider) {
    const RayCase& c = GetParam();
    GameObject& near = Box("near", {0, 0, 5});
    GameObject& mid = Box("mid", {0, 0, 10});
    GameObject& far = Box("far", {0, 0, 15});
    c.setup(near, mid, far, *physics);
    const Ray ray({0, 0, 0}, Vector3::Forward);

    // Straight after setting up, without a step.
    RaycastHit hit;
    const bool found = physics->Raycast(ray, hit, c.maxDistance, c.layerMask);
    RaycastHit viaFacade;
    EXPECT_EQ(Physics::Raycast(ray, viaFacade, c.maxDistance, c.layerMask), found);
    if (c.expected == nullptr) {
        // The message is evaluated only if the expectation fails, which means something was hit,
        // so hit.gameObject is not dereferenced after a miss.
        EXPECT_FALSE(found) << hit.gameObject->name;
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.gameObject, nullptr);
    EXPECT_EQ(hit.gameObject->name, c.expected);
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along z, so the z of the hit point equals the
    // distance. The face that is hit looks back at the origin, hence the normal of -1 below.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(viaFacade.gameObject, hit.gameObject);
    EXPECT_NEAR(viaFacade.distance, hit.distance, 1e-6f);

    PhysicsSteps(1);  // the same after a step
    ASSERT_TRUE(physics->Raycast(ray, hit, c.maxDistance, c.layerMask));
    EXPECT_EQ(hit.gameObject->name, c.expected);
}

const int kIgnoreRaycast = Engine::Layers::NameToLayer("Ignore Raycast");

// A unit box reaches 0.5 to either side of its centre, so the front faces lie at 5 - 0.5 = 4.5,
// 9.5 and 14.5. A maximum distance of 4.6 therefore just reaches "near", and 4.4 falls just short
// of it. The case names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTest,
    ::testing::Values(
        RayCase{"Nearest", Unchanged, kInfinity, Physics::kDefaultRaycastLayers, "near", 4.5f},
        RayCase{"WithinMaxDistance", Unchanged, 4.6f, Physics::kDefaultRaycastLayers, "near", 4.5f},
        RayCase{"BeyondMaxDistance", Unchanged, 4.4f, Physics::kDefaultRaycastLayers, nullptr, 0},
        RayCase{"IgnoreRaycastLayerSkipped",
                [](GameObject& near, GameObject&, GameObject&, auto&) { near.layer = kIgnoreRaycast; },
                kInfinity, Physics::kDefaultRaycastLayers, "mid", 9.5f},
        RayCase{"LayerMaskSelects", [](GameObject&, GameObject&, GameObject& far, auto&) { far.layer = 8; },
                kInfinity, 1u << 8, "far", 14.5f},
        RayCase{"TriggerHitByDefault",
                [](GameObject& near, GameObject&, GameObject&, auto&) {
                    near.GetComponent<BoxCollider>()->isTrigger = true;
                },
                kInfinity, Physics::kDefaultRaycastLayers, "near", 4.5f},
        RayCase{"TriggerSkippedWhenQueriesIgnoreTriggers",
                [](GameObject& near, GameObject&, GameObject&, Engine::PhysicsWorld& physics) {
                    near.GetComponent<BoxCollider>()->isTrigger = true;
                    physics.queriesHitTriggers = false;
                },
                kInfinity, Physics::kDefaultRaycastLayers, "mid", 9.5f},
        RayCase{"DisabledColliderMissed",
                [](GameObject& near, GameObject&, GameObject&, auto&) {
                    near.GetComponent<BoxCollider>()->enabled = false;
                },
                kInfinity, Physics::kDefaultRaycastLayers, "mid", 9.5f},
        RayCase{"MovedStaticColliderFollowsItsObject",
                [](GameObject& near, GameObject&, GameObject&, auto&) {
                    // This puts "near" behind "far", so "mid" becomes the nearest at 9.5. A
                    // collider left at its old place would still be hit at 4.5.
                    near.transform().SetPosition({0, 0, 20});
                },
                kInfinity, Physics::kDefaultRaycastLayers, "mid", 9.5f},
        RayCase{"ScaledAndOffsetBox",
                [](GameObject& near, GameObject&, GameObject&, auto&) {
                    // The scale applies to the offset as well as the size: the box's centre moves
                    // to 5 - 0.5 * 2 = 4 and its half extent grows to 1, which puts the front face
                    // at 3.
                    near.transform().SetLocalScale({2, 2, 2});
                    near.GetComponent<BoxCollider>()->center = {0, 0, -0.5f};
                },
                kInfinity, Physics::kDefaultRaycastLayers, "near", 3.0f},
        RayCase{"NoCollisionBodyMissed",
                [](GameObject& near, GameObject&, GameObject&, auto&) {
                    auto& rb = near.AddComponent<Engine::Rigidbody>();
                    // Without gravity the body does not start falling in the step that the test
                    // runs before its second raycast.
                    rb.useGravity = false;
                    rb.detectCollisions = false;
                },
                kInfinity, Physics::kDefaultRaycastLayers, "mid", 9.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// SetPhysics is not called on this world, and the facade has to answer with a plain miss.
TEST(PhysicsFacade, RaycastWithoutAPhysicsWorldMisses) {
    Engine::World world;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3::Forward), hit));
}

}  // namespace
}  // namespace PhysicsTests
