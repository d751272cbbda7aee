/*
 * Checks quaternion rotations: handedness, Euler order and read-back, products, inverses,
 * equality, axis-angle conversion, interpolation, and the FromToRotation and LookRotation
 * builders. Most results are judged by their effect on vectors or with SameRotation, because q and
 * -q describe the same turn. The == operator tells those two apart, so a check that uses it also
 * pins the sign. The tables cover ordinary angles alongside inputs where a formula loses its
 * footing, such as vertical pitch, opposite vectors and zero lengths, and each test builds its own
 * values.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::AnglesNear;
using Testing::Near;
using Testing::SameRotation;

// Flips the sign of all four components, which leaves the rotation unchanged. Tests use it to show
// which operations ignore the sign.
Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// input is turned by the Euler angles in degrees and must land on expected.
struct TurnCase {
    const char* name;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionHandednessTest : public ::testing::TestWithParam<TurnCase> {};

// Left-handed: looking down an axis towards the origin, positive angles turn clockwise.
TEST_P(QuaternionHandednessTest, EulerTurnsBasisVectorsTheEngineWay) {
    const TurnCase c = GetParam();
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
}

// The last two rows pin the order. Right goes up under roll, then forward under pitch, then right
// again under yaw. Up goes left under roll, stays left under pitch, then goes forward under yaw.
INSTANTIATE_TEST_SUITE_P(
    BasisTurns, QuaternionHandednessTest,
    ::testing::Values(TurnCase{"YawForwardToRight", {0, 90, 0}, Vector3::Forward, Vector3::Right},
                      TurnCase{"YawRightToBack", {0, 90, 0}, Vector3::Right, Vector3::Back},
                      TurnCase{"PitchForwardToDown", {90, 0, 0}, Vector3::Forward, Vector3::Down},
                      TurnCase{"PitchUpToForward", {90, 0, 0}, Vector3::Up, Vector3::Forward},
                      TurnCase{"RollRightToUp", {0, 0, 90}, Vector3::Right, Vector3::Up},
                      TurnCase{"NegativeYawForwardToLeft", {0, -90, 0}, Vector3::Forward, Vector3::Left},
                      TurnCase{"ZThenXThenY", {90, 90, 90}, Vector3::Right, Vector3::Right},
                      TurnCase{"ZThenXThenYUp", {90, 90, 90}, Vector3::Up, Vector3::Forward}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

class QuaternionEulerOrderTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(QuaternionEulerOrderTest, AppliesZThenXThenYAboutWorldAxes) {
    const Vector3 e = GetParam();
    // The vector holds (pitch, yaw, roll) in x, y and z, so e.y turns about Up and e.x about
    // Right.
    const Quaternion yaw = Quaternion::AngleAxis(e.y, Vector3::Up);
    const Quaternion pitch = Quaternion::AngleAxis(e.x, Vector3::Right);
    const Quaternion roll = Quaternion::AngleAxis(e.z, Vector3::Forward);
    const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
    // The rightmost factor acts first, so this product rolls, then pitches, then yaws about fixed
    // axes.
    EXPECT_TRUE(SameRotation(q, yaw * pitch * roll));
    const Vector3 v{0.3f, -0.7f, 1.1f};
    // Turning the vector step by step also checks that the product and the vector rotation agree
    // on order.
    EXPECT_TRUE(Near(q * v, yaw * (pitch * (roll * v)), 1e-4f));
}

// The last triple lies beyond a full turn and is equivalent to (40, 5, -20).
INSTANTIATE_TEST_SUITE_P(Triples, QuaternionEulerOrderTest,
                         ::testing::Values(Vector3{30, 45, 60}, Vector3{-20, 170, 5}, Vector3{80, -35, 250},
                                           Vector3{10, 0, 90}, Vector3{400, 725, -380}));

TEST(QuaternionEulerOrderGuardTest, OrderMattersForTheChosenTriple) {
    // Guards the table above against a triple that cannot tell orders apart.
    const Quaternion zxy = Quaternion::Euler(30, 45, 60);
    // The same three angles, but pitch acts first and roll last.
    const Quaternion xyz = Quaternion::AngleAxis(60, Vector3::Forward) *
                           Quaternion::AngleAxis(45, Vector3::Up) * Quaternion::AngleAxis(30, Vector3::Right);
    EXPECT_FALSE(SameRotation(zxy, xyz));
}

// readBack can differ from input, since several angle triples describe one rotation.
struct EulerCase {
    const char* name;
    Vector3 input;
    Vector3 readBack;
};

class QuaternionEulerAnglesTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(QuaternionEulerAnglesTest, ReadsBackInRangeAndReproducesTheRotation) {
    const EulerCase c = GetParam();
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 angles = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f) << angles;
        // The upper bound is strict. Floats just below 360 are about 3e-5 apart, so adding 360 to
        // -1e-5 rounds up to 360 itself and has to be folded back to 0.
        EXPECT_LT(angles[i], 360.0f) << angles;
    }
    EXPECT_TRUE(AnglesNear(angles, c.readBack));
    // Whatever triple comes back, it must rebuild the original rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
}

// Pitch reads back from 0 to 90 or from 270 up. PitchPastVertical therefore turns 120 into 180 -
// 120 = 60 and adds 180 to yaw and roll. In FarNegative, -1000 + 3 * 360 = 80.
// GimbalUpWithYawAndRoll keeps 30 - 20 = 10 in y, while GimbalDownWithYawAndRoll keeps 30 + 20 =
// 50.
INSTANTIATE_TEST_SUITE_P(
    Angles, QuaternionEulerAnglesTest,
    ::testing::Values(
        EulerCase{"Zero", {0, 0, 0}, {0, 0, 0}}, EulerCase{"Plain", {10, 20, 30}, {10, 20, 30}},
        EulerCase{"Negative", {-30, -45, -60}, {330, 315, 300}},
        EulerCase{"AboveFullTurn", {370, 400, 725}, {10, 40, 5}},
        EulerCase{"FarNegative", {-370, -730, -1000}, {350, 350, 80}},
        EulerCase{"PitchPastVertical", {120, 10, 20}, {60, 190, 200}},
        EulerCase{"NearlyVertical", {89.5f, 30, 40}, {89.5f, 30, 40}},
        EulerCase{"Yaw", {0, 270, 0}, {0, 270, 0}},
        // Rounds to 360 in float unless wrapped.
        EulerCase{"TinyNegative", {-1e-5f, -1e-5f, -1e-5f}, {0, 0, 0}},
        // Straight up or down only y - z (x = 90) or y + z (x = 270) is defined: all of it in y.
        EulerCase{"GimbalUp", {90, 0, 0}, {90, 0, 0}},
        EulerCase{"GimbalUpWithYawAndRoll", {90, 30, 20}, {90, 10, 0}},
        EulerCase{"GimbalUpRollOnly", {90, 0, 45}, {90, 315, 0}},
        EulerCase{"GimbalDown", {270, 0, 0}, {270, 0, 0}},
        EulerCase{"GimbalDownWithYawAndRoll", {270, 30, 20}, {270, 50, 0}},
        EulerCase{"GimbalDownAsNegative", {-90, 0, 45}, {270, 45, 0}},
        EulerCase{"GimbalUpAboveFullTurn", {450, 400, 0}, {90, 40, 0}}),
    [](const ::testing::TestParamInfo<EulerCase>& info) { return info.param.name; });

TEST(QuaternionEulerAnglesGimbalTest, PitchJustOffVerticalKeepsItsRoll) {
    // Snapping these to exactly 90 or 270 would be off by about 1e-4.
    for (float pitch : {89.99f, 90.01f, 269.99f, 270.01f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 40);
        // The tolerance is below the error that snapping would cause, so a gimbal threshold that
        // is too wide fails here.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 5e-5f)) << pitch;
    }
}

TEST(QuaternionEulerAnglesGimbalTest, NoisyVerticalRotationStillFoldsRollIntoYaw) {
    // Built without Euler, so the quaternion carries rounding noise.
    const Quaternion down = Quaternion::LookRotation(Vector3::Down, Vector3{0.6f, 0.0f, 0.8f});
    const Vector3 angles = down.EulerAngles();
    EXPECT_NEAR(angles.x, 90.0f, 1e-3f);
    // Exactly zero, so the vertical case has to be recognised despite the noise and set roll
    // itself. The heading then goes into yaw, atan2(0.6, 0.8) = 36.9 degrees.
    EXPECT_EQ(angles.z, 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), down));
}

TEST(QuaternionProductTest, ComposesRightToLeft) {
    const Quaternion a = Quaternion::Euler(10, 70, -30);
    const Quaternion b = Quaternion::AngleAxis(50, {1, 2, 3});
    const Vector3 v{1, -2, 0.5f};
    // b acts on the vector first, then a, the same order as for matrices.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    Quaternion c = a;
    // Multiplies on the right, so b is applied before the rotation c already held.
    c *= b;
    EXPECT_TRUE(c.ExactlyEquals(a * b));
    EXPECT_TRUE((Quaternion::Identity * a).ExactlyEquals(a));
}

TEST(QuaternionProductTest, RotationKeepsLength) {
    const Quaternion q = Quaternion::Euler(33, -71, 128);
    const Vector3 v{3, -4, 12};
    // The vector has length sqrt(9 + 16 + 144) = 13, and a turn must not stretch it.
    EXPECT_NEAR((q * v).Magnitude(), 13.0f, 1e-4f);
}

TEST(QuaternionInverseTest, UndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(25, 140, -60);
    const Vector3 v{2, 3, -1};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    // Needs the product to be near +Identity. A result near -Identity would be the same rotation
    // but would fail ==.
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::Identity);
    // Non-unit input still gives the inverse rotation.
    const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // Normalising first limits the check to the rotation, so the length that Inverse returns for
    // non-unit input is left open.
    EXPECT_TRUE(SameRotation(Quaternion::Normalize(Quaternion::Inverse(doubled)), Quaternion::Inverse(q)));
    // A zero quaternion has no inverse, and dividing by its squared length would give NaN.
    EXPECT_TRUE(Quaternion::Inverse({0, 0, 0, 0}).ExactlyEquals(Quaternion::Identity));
}

TEST(QuaternionNormalizeTest, TinyQuaternionsBecomeIdentity) {
    EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}).ExactlyEquals(Quaternion::Identity));
    // The cut-off lies between the lengths 0.9e-5 and 2e-5: the shorter one becomes Identity, the
    // longer one is scaled up to length 1.
    EXPECT_TRUE(Quaternion::Normalize({0, 0.9e-5f, 0, 0}).ExactlyEquals(Quaternion::Identity));
    EXPECT_TRUE(Quaternion::Normalize({0, 2e-5f, 0, 0}) == Quaternion(0, 1, 0, 0));
    EXPECT_TRUE(Quaternion::Normalize({1, 1, 1, 1}) == Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    Quaternion q{0, 0, 3, 4};
    // The member form changes q in place: length 5 turns 3 and 4 into 0.6 and 0.8.
    q.Normalize();
    EXPECT_TRUE(q == Quaternion(0, 0, 0.6f, 0.8f));
}

TEST(QuaternionEqualityTest, ComparesByDotAndTellsNegatedApart) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == q);
    // A turn of 0.01 degrees gives a dot product of cos(0.005 degrees), about 4e-9 below 1, which
    // a float cannot tell from 1. A full degree gives 0.99996 and must count as different.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
    // Same rotation, opposite sign: not equal by this rule.
    EXPECT_TRUE(q != Negated(q));
    EXPECT_TRUE(SameRotation(q, Negated(q)));
}

// The axis may have any nonzero length; the test compares against its normalised form. Without a
// name, GoogleTest labels these cases by index.
struct AngleAxisCase {
    float angle;
    Vector3 axis;
};

class QuaternionAngleAxisTest : public ::testing::TestWithParam<AngleAxisCase> {};

TEST_P(QuaternionAngleAxisTest, RoundTripsThroughToAngleAxis) {
    const AngleAxisCase c = GetParam();
    const Quaternion q = Quaternion::AngleAxis(c.angle, c.axis);
    float angle = -1;
    Vector3 axis;
    // Both results come back through the arguments, which start with values that would fail the
    // checks below.
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, c.angle, 1e-3f);
    EXPECT_TRUE(Near(axis, c.axis.Normalized(), 1e-5f));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(angle, axis), q));
}

// 270 must come back as 270 and not as 90 about the opposite axis, so the negative w = cos(135
// degrees) has to be kept. At 180, w is close to 0. The half-degree case must still recover its
// axis from components of about 0.004.
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionAngleAxisTest,
                         ::testing::Values(AngleAxisCase{90, Vector3::Up}, AngleAxisCase{45, {1, 1, 0}},
                                           AngleAxisCase{180, Vector3::Forward},
                                           AngleAxisCase{270, {0, 0, 3}}, AngleAxisCase{0.5f, {-1, 2, 2}}));

TEST(QuaternionAngleAxisEdgeTest, DegenerateInputs) {
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::Zero).ExactlyEquals(Quaternion::Identity));
    // Halving 360 directly gives w = cos(180 degrees) = -1, which == tells apart from Identity, so
    // this case demands a positive w.
    EXPECT_TRUE(Quaternion::AngleAxis(360, Vector3::Up) == Quaternion::Identity);
    float angle = -1;
    Vector3 axis;
    Quaternion::Identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn means no defined axis, and Right is the agreed answer because callers still need a
    // unit vector.
    EXPECT_TRUE(axis.ExactlyEquals(Vector3::Right));
}

TEST(QuaternionAngleTest, MeasuresDegreesIgnoringSign) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, yaw), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(yaw, Quaternion::Euler(0, -90, 0)), 180.0f, 1e-3f);
    // Exactly zero, although the dot product is about -1: the sign must be dropped before the
    // angle is taken.
    EXPECT_EQ(Quaternion::Angle(yaw, Negated(yaw)), 0.0f);
    // An angle taken by acos from a dot product one float step below 1 would be about 0.04
    // degrees, so equal inputs need an exact zero.
    EXPECT_EQ(Quaternion::Angle(yaw, yaw), 0.0f);
}

TEST(QuaternionInterpolationTest, SlerpClampsAndTakesTheShortPath) {
    const Quaternion a = Quaternion::Identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The factor is clamped to the range 0 to 1, so -1 stays at a and 2 stops at b.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    // Without the clamp, 2 carries on past b to twice the 90-degree turn.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    // -b is the same rotation; the halfway point must still be 45 degrees, not 135.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
    // Close rotations go through the linear fallback.
    const Quaternion close = Quaternion::Euler(0, 0.5f, 0);
    // Slerp divides by the sine of the angle between the inputs, which is tiny for a half-degree
    // turn.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, close, 0.5f), Quaternion::Euler(0, 0.25f, 0)));
}

TEST(QuaternionInterpolationTest, LerpIsNormalisedClampedAndShortPath) {
    const Quaternion a = Quaternion::Identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion half = Quaternion::Lerp(a, b, 0.5f);
    // The plain average of a and b has length cos(22.5 degrees) = 0.924, so the blend has to be
    // scaled back to 1.
    EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-6f);
    // Halfway by nlerp is exactly the 45-degree turn for two rotations about one axis.
    EXPECT_TRUE(SameRotation(half, Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 5), b));
    // The dot product with -b is negative, so one end must change sign or the blend would go the
    // long way round.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(QuaternionInterpolationTest, RotateTowardsLimitsTheStep) {
    const Quaternion from = Quaternion::Identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    // The step is in degrees: 30 of the 90 available is a third of the way.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A step larger than the remaining angle returns the target itself, without rounding and
    // without overshoot.
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 100).ExactlyEquals(to));
    // The remaining angle is 0 here, so the step must not be divided by it.
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5).ExactlyEquals(to));
}

// The vectors need not be unit length, as only their directions matter.
struct FromToCase {
    const char* name;
    Vector3 from;
    Vector3 to;
};

class QuaternionFromToTest : public ::testing::TestWithParam<FromToCase> {};

TEST_P(QuaternionFromToTest, TurnsFromOntoTo) {
    const FromToCase c = GetParam();
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // The result must be a unit quaternion even when from and to are scaled.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
    // The turn must be the shortest one, with no extra twist about the target. The tolerance is
    // wide because near 0 degrees a single float step in the dot product moves the angle by about
    // 0.04.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, q), Vector3::Angle(c.from, c.to), 0.05f);
}

// For opposite vectors the cross product is zero and gives no axis, so a perpendicular one has to
// be picked. A pick based solely on Forward or on Right would fail in one of these rows.
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionFromToTest,
                         ::testing::Values(FromToCase{"Quarter", Vector3::Forward, Vector3::Right},
                                           FromToCase{"Same", Vector3::Up, Vector3::Up * 3},
                                           FromToCase{"OppositeForward", Vector3::Forward, Vector3::Back},
                                           FromToCase{"OppositeRight", Vector3::Right * 2, Vector3::Left},
                                           FromToCase{"OppositeDiagonal", {1, 1, 1}, {-1, -1, -1}},
                                           FromToCase{"Oblique", {1, 2, 3}, {-3, 0.5f, 1}}),
                         [](const ::testing::TestParamInfo<FromToCase>& info) { return info.param.name; });

// A zero vector has no direction to turn from or to, so no rotation is applied.
TEST(QuaternionFromToEdgeTest, ZeroInputGivesIdentity) {
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero, Vector3::Up).ExactlyEquals(Quaternion::Identity));
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Up, Vector3::Zero).ExactlyEquals(Quaternion::Identity));
}

// up is a hint: it need not be unit length or perpendicular to forward.
struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

class QuaternionLookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookRotationTest, ForwardMatchesAndUpLeansTowardsUp) {
    const LookCase c = GetParam();
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    const Vector3 forward = c.forward.Normalized();
    EXPECT_TRUE(Near(q * Vector3::Forward, forward, 1e-5f));
    // Up is the part of the requested up that is perpendicular to forward.
    const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, forward).Normalized();
    EXPECT_TRUE(Near(q * Vector3::Up, expectedUp, 1e-5f));
    // A proper rotation: right = up x forward.
    EXPECT_TRUE(Near(q * Vector3::Right, Vector3::Cross(expectedUp, forward), 1e-5f));
}

// Down takes Forward as its hint because Up would be parallel to the view direction and leave the
// roll undefined. Back is a half turn with w close to 0, where a conversion that divides by w
// would fail.
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionLookRotationTest,
                         ::testing::Values(LookCase{"Forward", Vector3::Forward, Vector3::Up},
                                           LookCase{"Right", Vector3::Right, Vector3::Up},
                                           LookCase{"Back", Vector3::Back, Vector3::Up},
                                           LookCase{"Diagonal", {1, 1, 1}, Vector3::Up},
                                           LookCase{"TiltedUp", {0, 0, 2}, {1, 1, 0}},
                                           LookCase{"Down", Vector3::Down, Vector3::Forward},
                                           LookCase{"Oblique", {-2, 0.5f, 3}, {0.3f, 1, -0.2f}}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST(QuaternionLookRotationEdgeTest, KnownRotationsAndDegenerateInputs) {
    // Leaving out the second argument has to act like passing Up, otherwise this would carry a
    // roll.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Forward) == Quaternion::Identity);
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Down, Vector3::Forward), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero).ExactlyEquals(Quaternion::Identity));
    // Up parallel to forward: forward still wins.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Up, Vector3::Up) * Vector3::Forward, Vector3::Up, 1e-5f));
    // A zero hint leaves only the roll open, so the forward direction must still be met.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Right, Vector3::Zero) * Vector3::Forward, Vector3::Right));
}

}  // namespace
}  // namespace Engine
