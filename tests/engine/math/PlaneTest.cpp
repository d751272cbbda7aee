/*
 * Checks planes, rays and axis-aligned boxes. A plane holds a unit normal and a distance such that
 * Dot(normal, p) + distance is the signed distance of p, and the side, closest-point and raycast
 * checks build on that. Rays normalise their direction, so distances along them are in world
 * units, while DistanceAlongRay takes a raw direction and answers in multiples of it. Boxes are
 * built from a centre and a full size but store half sizes. Several cases pin the boundaries: a
 * point on a plane is not on its positive side, yet a point on a box face is inside.
 */
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "tests/engine/math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

TEST(PlaneConstructionTest, NormalAndPointNormalisesAndStoresMinusDot) {
    // The normal is scaled to length 1 before the dot product: -Dot((0, 1, 0), (5, 3, -1)) = -3.
    // With the raw normal it would be -6.
    const Plane plane(Vector3{0, 2, 0}, Vector3{5, 3, -1});
    EXPECT_TRUE(plane.normal.ExactlyEquals(Vector3::Up));
    EXPECT_FLOAT_EQ(plane.distance, -3.0f);

    const Plane tilted(Vector3{1, 1, 0}, Vector3{1, 1, 0});
    EXPECT_TRUE(Near(tilted.normal, Vector3{1, 1, 0}.Normalized()));
    EXPECT_NEAR(tilted.distance, -std::sqrt(2.0f), 1e-6f);

    // A distance passed in directly is kept as it is, not divided by the normal's length of 4.
    const Plane withDistance(Vector3{0, 0, 4}, 2.5f);
    EXPECT_TRUE(withDistance.normal.ExactlyEquals(Vector3::Forward));
    EXPECT_EQ(withDistance.distance, 2.5f);
}

TEST(PlaneConstructionTest, ThreePointsFollowTheirWinding) {
    const Vector3 a{1, 2, 1}, b{1, 2, 2}, c{2, 2, 1};
    // Cross(b - a, c - a) = Cross(Forward, Right) = Up.
    const Plane plane(a, b, c);
    EXPECT_TRUE(Near(plane.normal, Vector3::Up));
    for (const Vector3& p : {a, b, c}) {
        EXPECT_NEAR(plane.GetDistanceToPoint(p), 0.0f, 1e-6f);
    }
    // Swapping two points reverses the winding and with it the side that counts as positive.
    const Plane reversed(a, c, b);
    EXPECT_TRUE(Near(reversed.normal, Vector3::Down));
}

// The expected positive and signedDistance are relative to the plane y = 1 used by the test below.
struct SideCase {
    const char* name;
    Vector3 point;
    bool positive;
    float signedDistance;
};

class PlaneSideTest : public ::testing::TestWithParam<SideCase> {};

// The plane y = 1, facing up.
TEST_P(PlaneSideTest, OnlyPointsStrictlyAboveArePositive) {
    const SideCase c = GetParam();
    const Plane plane(Vector3::Up, Vector3{0, 1, 0});
    EXPECT_EQ(plane.GetSide(c.point), c.positive);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint(c.point), c.signedDistance);
    // Flipped returns a new plane and leaves this one alone. Normal and distance must both change
    // sign, or the flipped plane would sit at y = -1.
    const Plane flipped = plane.Flipped();
    // A point on the plane is on the positive side of neither.
    EXPECT_EQ(flipped.GetSide(c.point), c.signedDistance < 0.0f);
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint(c.point), -c.signedDistance);
}

// JustAbove uses the next float after 1, which is 2^-23 = 1.19e-7 higher. It must count as
// positive, so GetSide cannot have an epsilon.
INSTANTIATE_TEST_SUITE_P(Points, PlaneSideTest,
                         ::testing::Values(SideCase{"Above", {3, 4, -2}, true, 3.0f},
                                           SideCase{"On", {7, 1, 9}, false, 0.0f},
                                           SideCase{"Below", {0, -1, 0}, false, -2.0f},
                                           SideCase{"JustAbove", {0, 1.0000001f, 0}, true, 1.1920929e-7f}),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return info.param.name; });

TEST(PlaneSameSideTest, TreatsOnPlaneAsNegative) {
    const Plane plane(Vector3::Up, Vector3::Zero);
    const Vector3 above{0, 1, 0}, on{5, 0, 5}, below{0, -1, 0};
    EXPECT_TRUE(plane.SameSide(above, above * 2.0f));
    // Neither point is on the positive side, so they agree, even though one touches the plane.
    EXPECT_TRUE(plane.SameSide(on, below));
    EXPECT_FALSE(plane.SameSide(on, above));
    EXPECT_FALSE(plane.SameSide(above, below));
}

TEST(PlaneGeometryTest, ClosestPointAndTranslate) {
    Plane plane(Vector3{1, 1, 1}, Vector3{1, 0, 0});
    const Vector3 p{3, 4, -1};
    // The normal is (1, 1, 1) / sqrt(3), so p is (3 + 4 - 1 - 1) / sqrt(3) = 2.89 away and the
    // closest point is p - 5/3 * (1, 1, 1) = (1.33, 2.33, -2.67).
    const Vector3 closest = plane.ClosestPointOnPlane(p);
    EXPECT_NEAR(plane.GetDistanceToPoint(closest), 0.0f, 1e-5f);
    // A zero cross product means the step from the plane to p runs along the normal, so the point
    // is the nearest one and not just some point on the plane.
    EXPECT_TRUE(Near(Vector3::Cross(p - closest, plane.normal), Vector3::Zero));

    // Translate changes the plane in place, so a point that moves by the same vector stays on it.
    plane.Translate(plane.normal * 2.0f);
    EXPECT_NEAR(plane.GetDistanceToPoint(closest + plane.normal * 2.0f), 0.0f, 1e-5f);
    plane.Flip();
    EXPECT_TRUE(Near(plane.normal, -Vector3{1, 1, 1}.Normalized()));
}

// enter is the expected output for misses too, since Raycast writes it in those cases as well.
struct RaycastCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float enter;
};

class PlaneRaycastTest : public ::testing::TestWithParam<RaycastCase> {};

// The plane z = 5, facing back towards the origin.
TEST_P(PlaneRaycastTest, ReportsDistanceAndWhetherThePlaneIsAhead) {
    const RaycastCase c = GetParam();
    const Plane plane(Vector3::Back, Vector3{0, 0, 5});
    // A value that no case expects, so a path that leaves enter unwritten fails.
    float enter = -123.0f;
    EXPECT_EQ(plane.Raycast(Ray(c.origin, c.direction), enter), c.hit);
    EXPECT_NEAR(enter, c.enter, 1e-5f);
}

// Oblique has unit direction (0.6, 0, 0.8), so it travels 5 / 0.8 = 6.25 to reach z = 5. Behind is
// a miss but still reports -5. StartsOnPlane is a miss too: a hit needs a distance above zero.
INSTANTIATE_TEST_SUITE_P(
    Rays, PlaneRaycastTest,
    ::testing::Values(RaycastCase{"Ahead", Vector3::Zero, Vector3::Forward, true, 5.0f},
                      RaycastCase{"AheadUnnormalisedDirection", {0, 0, 1}, {0, 0, 10}, true, 4.0f},
                      RaycastCase{"Oblique", Vector3::Zero, {3, 0, 4}, true, 6.25f},
                      RaycastCase{"Behind", Vector3::Zero, Vector3::Back, false, -5.0f},
                      RaycastCase{"Parallel", Vector3::Zero, Vector3::Up, false, 0.0f},
                      RaycastCase{"StartsOnPlane", {1, 1, 5}, Vector3::Forward, false, 0.0f}),
    [](const ::testing::TestParamInfo<RaycastCase>& info) { return info.param.name; });

// expected is measured in multiples of direction, which equals world distance only for a unit
// vector.
struct AlongCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float expected;
};

class PlaneDistanceAlongRayTest : public ::testing::TestWithParam<AlongCase> {};

// The plane x = 2, facing right.
TEST_P(PlaneDistanceAlongRayTest, IsSignedAndZeroWhenParallel) {
    const AlongCase c = GetParam();
    const Plane plane(Vector3::Right, Vector3{2, 0, 0});
    EXPECT_NEAR(plane.DistanceAlongRay(c.origin, c.direction), c.expected, 1e-5f);
}

// NotNormalisedIsAParameter covers the gap of 2 with steps of 4, giving 0.5. Zero stands for
// parallel, for a zero direction and for a start on the plane, so a caller cannot tell these apart
// from the result.
INSTANTIATE_TEST_SUITE_P(Directions, PlaneDistanceAlongRayTest,
                         ::testing::Values(AlongCase{"Towards", Vector3::Zero, Vector3::Right, 2.0f},
                                           AlongCase{"Away", Vector3::Zero, Vector3::Left, -2.0f},
                                           AlongCase{"FromTheOtherSide", {5, 1, 1}, Vector3::Left, 3.0f},
                                           AlongCase{"Diagonal", Vector3::Zero, Vector3{1, 1, 0}.Normalized(),
                                                     2.0f * std::sqrt(2.0f)},
                                           AlongCase{
                                               "NotNormalisedIsAParameter", Vector3::Zero, {4, 0, 0}, 0.5f},
                                           AlongCase{"Parallel", Vector3::Zero, Vector3::Up, 0.0f},
                                           AlongCase{"ParallelOnPlane", {2, 0, 0}, Vector3::Forward, 0.0f},
                                           AlongCase{"ZeroDirection", Vector3::Zero, Vector3::Zero, 0.0f},
                                           AlongCase{"OnPlane", {2, 3, 3}, Vector3::Right, 0.0f}),
                         [](const ::testing::TestParamInfo<AlongCase>& info) { return info.param.name; });

TEST(RayTest, NormalisesDirectionAndWalksAlongIt) {
    const Ray ray({1, 2, 3}, {0, 0, 10});
    EXPECT_TRUE(ray.direction.ExactlyEquals(Vector3::Forward));
    // With the raw direction, z would be 3 + 2.5 * 10 = 28 instead of 5.5.
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 2, 5.5f}));
    EXPECT_TRUE(Ray(Vector3::Zero, Vector3::Zero).direction.ExactlyEquals(Vector3::Zero));
}

TEST(BoundsTest, MinMaxSizeAndCentreAgree) {
    // The second argument is the full size, so the extents are half of it and the box runs from
    // centre - extents to centre + extents.
    Bounds bounds({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(bounds.extents.ExactlyEquals({1, 2, 3}));
    EXPECT_TRUE(bounds.Min().ExactlyEquals({0, 0, 0}));
    EXPECT_TRUE(bounds.Max().ExactlyEquals({2, 4, 6}));
    EXPECT_TRUE(bounds.Size().ExactlyEquals({2, 4, 6}));
    bounds.SetMinMax({-1, -1, -1}, {3, 1, 5});
    EXPECT_TRUE(bounds.center.ExactlyEquals({1, 0, 2}));
    EXPECT_TRUE(bounds.extents.ExactlyEquals({2, 1, 3}));
}

TEST(BoundsTest, EncapsulateGrowsOnlyAsNeeded) {
    // A zero-size box at the first point keeps the origin out of the result.
    Bounds bounds(Vector3{1, 1, 1}, Vector3::Zero);
    bounds.Encapsulate({3, -1, 1});
    bounds.Encapsulate({2, 0, 4});
    bounds.Encapsulate({2, 0, 2});
    EXPECT_TRUE(bounds.Min().ExactlyEquals({1, -1, 1}));
    EXPECT_TRUE(bounds.Max().ExactlyEquals({3, 1, 4}));
    // Spans x from 9 to 11. Encapsulating a box has to take in its corners, not just its centre at
    // 10.
    Bounds other({10, 0, 0}, {2, 2, 2});
    bounds.Encapsulate(other);
    EXPECT_TRUE(bounds.Max().ExactlyEquals({11, 1, 4}));
    // A default Bounds starts as the origin, which then stays inside.
    Bounds fromDefault;
    fromDefault.Encapsulate({5, 5, 5});
    EXPECT_TRUE(fromDefault.Min().ExactlyEquals(Vector3::Zero));
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
    const Bounds box(Vector3::Zero, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_TRUE(box.Contains({0, -1, 0.5f}));
    EXPECT_FALSE(box.Contains({1.0001f, 0, 0}));
    EXPECT_FALSE(box.Contains({0, 0, -1.5f}));
    // The second box spans x from 1 to 3 and shares only the face x = 1, which counts as an
    // overlap.
    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    // Each axis is clamped by itself: 5 becomes 1, 0.5 stays, -3 becomes -1.
    EXPECT_TRUE(box.ClosestPoint({5, 0.5f, -3}).ExactlyEquals({1, 0.5f, -1}));
}

TEST(BoundsTest, IntersectRayFindsTheEntryDistance) {
    const Bounds box({0, 0, 5}, {2, 2, 2});
    float distance = -1;
    EXPECT_TRUE(box.IntersectRay(Ray(Vector3::Zero, Vector3::Forward), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    // Starting inside the box gives distance 0, not the distance to the exit face.
    EXPECT_TRUE(box.IntersectRay(Ray({0, 0, 5}, Vector3::Up), distance));
    EXPECT_FLOAT_EQ(distance, 0.0f);
    EXPECT_FALSE(box.IntersectRay(Ray(Vector3::Zero, Vector3::Back), distance));
    // The ray runs parallel to the x faces at x = 3, outside the range -1 to 1, so moving along z
    // cannot bring it in.
    EXPECT_FALSE(box.IntersectRay(Ray({3, 0, 0}, Vector3::Forward), distance));
}

}  // namespace
}  // namespace Engine
