/*
 * Checks how a Transform combines position, rotation and scale with its parent's, and how setting
 * a world value is converted back to a local one. Most tests use the fixture's parent and child
 * pair; the expected values are small enough to work out by hand.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

class TransformTest : public TestSupport::WorldTest {
protected:
    // Must stay declared before child, whose initializer uses it.
    Engine::Transform& parent = world.CreateObject("Parent").transform();
    Engine::Transform& child = world.CreateObject("Child", &parent).transform();
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
    parent.SetPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Forward (+z) turned 90 degrees about y points to +x, doubled by the scale.
    EXPECT_EQ(child.position(), Vector3(3, 0, 0));
    EXPECT_EQ(child.forward(), Vector3(1, 0, 0));
    EXPECT_EQ(child.lossyScale(), Vector3(2, 2, 2));

    // Relative to the parent this is (0, 4, 0). The turn about y leaves it as it is, and dividing
    // by the scale of 2 gives (0, 2, 0).
    child.SetPosition({1, 4, 0});
    EXPECT_EQ(child.localPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), Vector3(1, 2, 3));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose) {
    parent.SetPosition({5, 0, 0});
    Engine::Transform& loose = world.CreateObject("Loose").transform();
    loose.SetPosition({1, 1, 1});
    // With true the world position stays, so the local x becomes 1 - 5 = -4. With false, further
    // down, the local position stays and the world x becomes 1 + 5 = 6.
    loose.SetParent(&parent, true);
    EXPECT_EQ(loose.position(), Vector3(1, 1, 1));
    EXPECT_EQ(loose.localPosition(), Vector3(-4, 1, 1));

    Engine::Transform& kept = world.CreateObject("Kept").transform();
    kept.SetLocalPosition({1, 1, 1});
    kept.SetParent(&parent, false);
    EXPECT_EQ(kept.position(), Vector3(6, 1, 1));
    // The fixture's child, Loose and Kept.
    EXPECT_EQ(parent.childCount(), 3);
    EXPECT_EQ(parent.Find("Kept"), &kept);
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    // A refused call returns false and leaves the hierarchy unchanged.
    EXPECT_FALSE(parent.SetParent(&child));
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_FALSE(parent.SetParent(&parent));
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes) {
    // Tilted 90 degrees about x: own up is world forward... check both spaces differ as expected.
    Engine::Transform& a = world.CreateObject("A").transform();
    a.SetRotation(Quaternion::Euler(90, 0, 0));
    Engine::Transform& b = world.CreateObject("B").transform();
    b.SetRotation(Quaternion::Euler(90, 0, 0));
    // A turn about the object's own axes is multiplied on the right of its rotation, one about the
    // world axes on the left.
    a.Rotate({0, 90, 0}, Engine::Space::Self);
    b.Rotate({0, 90, 0}, Engine::Space::World);
    EXPECT_EQ(a.rotation(), Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(b.rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
    EXPECT_NE(a.rotation(), b.rotation());
    // Rotating about the world axis never changes where an axis-aligned world up ends for b's yaw.
    EXPECT_EQ(b.forward(), Vector3(0, -1, 0));
}

TEST_F(TransformTest, ZeroScaleParentDoesNotProduceNonFiniteValues) {
    parent.SetLocalScale({0, 1, 1});
    // Converting x = 3 to local space would mean dividing by the parent's x scale of 0.
    child.SetPosition({3, 3, 3});
    const Vector3 p = child.localPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
