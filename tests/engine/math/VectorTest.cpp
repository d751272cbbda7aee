/*
 * Checks the value rules of the vector types: tolerant and exact equality, arithmetic,
 * interpolation, normalising, angles, projection, conversion and printing. A typed suite runs one
 * set of test bodies for Vector2, Vector3 and Vector4, with inputs built by the fixture's helpers
 * so that the same numbers fit each size. Plain tests then cover what depends on the dimension,
 * such as cross products and signed angles. Compile-time assertions fix the memory layout, so a
 * broken layout stops the build before a test can run.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;

// Trivially copyable types may be copied as raw bytes. Giving one of them a virtual function or a
// hand-written copy constructor fails here.
static_assert(std::is_trivially_copyable_v<Vector2> && std::is_trivially_copyable_v<Vector3> &&
              std::is_trivially_copyable_v<Vector4> && std::is_trivially_copyable_v<Quaternion> &&
              std::is_trivially_copyable_v<Matrix4x4> && std::is_trivially_copyable_v<Color> &&
              std::is_trivially_copyable_v<Plane> && std::is_trivially_copyable_v<Ray> &&
              std::is_trivially_copyable_v<Bounds>);
// No padding or extra member is allowed, so an array of Vector3 is one unbroken run of floats,
// three per element.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Matrix4x4) == 16 * sizeof(float));

// Semantics shared by every vector size.
template <typename V>
class VectorCommonTest : public ::testing::Test {
protected:
    // The component count comes from the size, 2, 3 or 4, which holds only while a vector contains
    // nothing but floats.
    static constexpr int kSize = sizeof(V) / sizeof(float);

    // components[i] = values[i % count]
    static V Make(std::initializer_list<float> values) {
        V v;
        for (int i = 0; i < kSize; ++i) {
            // The list must not be empty, because the index is taken modulo its length. {3, 4}
            // becomes (3, 4, 3) in Vector3 and (3, 4, 3, 4) in Vector4.
            v[i] = values.begin()[i % values.size()];
        }
        return v;
    }
    // Only the given component set.
    static V Axis(int index, float value) {
        // One component is written below, so this relies on the default constructor zeroing the
        // others.
        V v;
        v[index] = value;
        return v;
    }
};

using VectorTypes = ::testing::Types<Vector2, Vector3, Vector4>;
TYPED_TEST_SUITE(VectorCommonTest, VectorTypes);

// The probes sit 1% either side of 1e-5, far enough that float rounding cannot move them across
// the limit. The case with 0.8e-5 in each component is already about 1.13e-5 away in two
// dimensions, so it must compare unequal although each component alone is within the limit.
TYPED_TEST(VectorCommonTest, EqualityIsApproximateToOneHundredThousandth) {
    using V = TypeParam;
    const V base = this->Make({0.0f});
    for (int i = 0; i < this->kSize; ++i) {
        const V justInside = this->Axis(i, 0.99e-5f);
        const V justOutside = this->Axis(i, 1.01e-5f);
        EXPECT_TRUE(base == justInside) << "axis " << i;
        EXPECT_FALSE(base != justInside) << "axis " << i;
        EXPECT_FALSE(base.ExactlyEquals(justInside)) << "axis " << i;
        EXPECT_FALSE(base == justOutside) << "axis " << i;
        EXPECT_TRUE(base != justOutside) << "axis " << i;
    }
    // The tolerance is on the distance, not per component.
    EXPECT_FALSE(base == this->Make({0.8e-5f}));
    EXPECT_TRUE(base.ExactlyEquals(this->Make({0.0f})));
}

TYPED_TEST(VectorCommonTest, EqualityToleranceIsAbsoluteNotRelative) {
    using V = TypeParam;
    const V big = this->Make({1000.0f});
    V nextUp = big;
    // Neighbouring floats near 1000 are about 6.1e-5 apart, more than the 1e-5 tolerance, so even
    // the smallest possible step counts as a difference.
    nextUp[0] = std::nextafter(1000.0f, 2000.0f);
    EXPECT_FALSE(big == nextUp);
    EXPECT_TRUE(big == big);
}

TYPED_TEST(VectorCommonTest, NormalizingTinyVectorsGivesZero) {
    using V = TypeParam;
    for (int i = 0; i < this->kSize; ++i) {
        EXPECT_TRUE(this->Axis(i, 0.99e-5f).Normalized().ExactlyEquals(V{})) << "axis " << i;
        EXPECT_TRUE(this->Axis(i, -0.99e-5f).Normalized().ExactlyEquals(V{})) << "axis " << i;
        EXPECT_FLOAT_EQ(this->Axis(i, 1.01e-5f).Normalized()[i], 1.0f) << "axis " << i;
        EXPECT_FLOAT_EQ(this->Axis(i, -1.01e-5f).Normalized()[i], -1.0f) << "axis " << i;
    }
    EXPECT_TRUE(V{}.Normalized().ExactlyEquals(V{}));
    V v = this->Make({3.0f, 4.0f});
    // The expected value has to be taken first, since Normalize changes v in place. The length
    // depends on the type: 5 for (3, 4), but the square root of 34 for (3, 4, 3).
    const V expected = v / v.Magnitude();
    v.Normalize();
    EXPECT_TRUE(v == expected);
    EXPECT_FLOAT_EQ(v.Magnitude(), 1.0f);
}

TYPED_TEST(VectorCommonTest, LerpClampsTAndLerpUnclampedExtrapolates) {
    using V = TypeParam;
    const V a = this->Make({1.0f, 2.0f});
    const V b = this->Make({3.0f, -2.0f});
    EXPECT_TRUE(V::Lerp(a, b, -0.5f).ExactlyEquals(a));
    EXPECT_TRUE(V::Lerp(a, b, 1.5f).ExactlyEquals(b));
    EXPECT_TRUE(V::Lerp(a, b, 0.5f) == this->Make({2.0f, 0.0f}));
    // Unclamped, t = 1.5 runs past b: 1 + 1.5 * (3 - 1) = 4 and 2 + 1.5 * (-2 - 2) = -4.
    EXPECT_TRUE(V::LerpUnclamped(a, b, 1.5f) == this->Make({4.0f, -4.0f}));
    EXPECT_TRUE(V::LerpUnclamped(a, b, -0.5f) == this->Make({0.0f, 4.0f}));
}

TYPED_TEST(VectorCommonTest, IndexingReadsAndWritesEachComponent) {
    using V = TypeParam;
    V v;
    for (int i = 0; i < this->kSize; ++i) {
        v[i] = static_cast<float>(i + 1);
    }
    // Reading through a const reference picks the const overload of the index operator, so both
    // overloads are exercised.
    const V& constView = v;
    for (int i = 0; i < this->kSize; ++i) {
        EXPECT_EQ(constView[i], static_cast<float>(i + 1));
    }
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
}

TYPED_TEST(VectorCommonTest, MoveTowardsStopsAtTarget) {
    using V = TypeParam;
    const V from = this->Make({0.0f});
    const V to = this->Axis(0, 10.0f);
    EXPECT_TRUE(V::MoveTowards(from, to, 4.0f) == this->Axis(0, 4.0f));
    EXPECT_TRUE(V::MoveTowards(from, to, 40.0f).ExactlyEquals(to));
    // The distance is zero here, so a step direction found by dividing by it would be NaN.
    EXPECT_TRUE(V::MoveTowards(to, to, 1.0f).ExactlyEquals(to));
}

TYPED_TEST(VectorCommonTest, ArithmeticIsComponentWise) {
    using V = TypeParam;
    const V a = this->Make({1.0f, -2.0f});
    const V b = this->Make({4.0f, 8.0f});
    EXPECT_TRUE((a + b).ExactlyEquals(this->Make({5.0f, 6.0f})));
    EXPECT_TRUE((a - b).ExactlyEquals(this->Make({-3.0f, -10.0f})));
    EXPECT_TRUE((-a).ExactlyEquals(this->Make({-1.0f, 2.0f})));
    EXPECT_TRUE((a * 2.0f).ExactlyEquals(2.0f * a));
    EXPECT_TRUE((b / 4.0f).ExactlyEquals(this->Make({1.0f, 2.0f})));
    EXPECT_TRUE(V::Scale(a, b).ExactlyEquals(this->Make({4.0f, -16.0f})));
    EXPECT_TRUE(V::Min(a, b).ExactlyEquals(this->Make({1.0f, -2.0f})));
    EXPECT_TRUE(V::Max(a, b).ExactlyEquals(this->Make({4.0f, 8.0f})));
    // Each pair of components adds 1 * 4 + -2 * 8 = -12, and an odd size ends with one more 1 * 4.
    // The totals are -12, -8 and -24 for two, three and four components.
    EXPECT_FLOAT_EQ(V::Dot(a, b), static_cast<float>(this->kSize / 2) * (4.0f - 16.0f) +
                                      (this->kSize % 2 == 1 ? 4.0f : 0.0f));
}

struct CrossCase {
    Vector3 a;
    Vector3 b;
    Vector3 expected;
};

class Vector3CrossTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(Vector3CrossTest, FollowsTheStandardFormula) {
    const CrossCase c = GetParam();
    EXPECT_TRUE(Vector3::Cross(c.a, c.b).ExactlyEquals(c.expected)) << Vector3::Cross(c.a, c.b);
    // Swapping the operands flips the sign. Negating a zero component gives -0.0, so the exact
    // comparison has to treat it as equal to 0.0.
    EXPECT_TRUE(Vector3::Cross(c.b, c.a).ExactlyEquals(-c.expected));
}

// With +Y up and +Z forward, Right x Up is Forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vector3CrossTest,
    ::testing::Values(CrossCase{Vector3::Right, Vector3::Up, Vector3::Forward},
                      CrossCase{Vector3::Up, Vector3::Forward, Vector3::Right},
                      CrossCase{Vector3::Forward, Vector3::Right, Vector3::Up},
                      CrossCase{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-3.0f, 6.0f, -3.0f}}));

TEST(Vector3Test, AngleIsInDegreesAndZeroForZeroVectors) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right, Vector3::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3{1.0f, 1.0f, 0.0f}, Vector3::Right * 5.0f), 45.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Right, Vector3::Left), 180.0f);
    // A zero vector has no direction; the result must be a plain 0, not the NaN that dividing by
    // its length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero, Vector3::Up), 0.0f);
    EXPECT_EQ(Vector3::Angle(Vector3::Up, Vector3{0.0f, 1e-9f, 0.0f}), 0.0f);
    // Parallel vectors whose cosine rounds above 1 must not produce NaN.
    EXPECT_NEAR(Vector3::Angle(Vector3{0.1f, 0.2f, 0.3f} * 3.0f, Vector3{0.1f, 0.2f, 0.3f}), 0.0f, 0.05f);
    // The sign compares the cross product with the axis: Forward x Right is Up, the axis itself,
    // so the angle is positive.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Right, Vector3::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward, Vector3::Left, Vector3::Up), -90.0f);
}

TEST(Vector3Test, ProjectionSplitsAVectorIntoAlongAndAcross) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    // The length of 5 is deliberate input: Project must divide by the squared length, 15 / 25 * 5
    // = 3, and would be wrong if it assumed a unit normal.
    const Vector3 normal{0.0f, 0.0f, 5.0f};
    EXPECT_TRUE(Vector3::Project(v, normal) == Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, normal) == Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(Vector3::Project(v, Vector3::Zero).ExactlyEquals(Vector3::Zero));
    // With no normal there is nothing to remove, so v comes back unchanged.
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, Vector3::Zero).ExactlyEquals(v));
    const Vector3 tilted{1.0f, -1.0f, 2.0f};
    EXPECT_NEAR(Vector3::Dot(Vector3::ProjectOnPlane(v, tilted), tilted), 0.0f, 1e-5f);
    EXPECT_TRUE(Vector3::Project(v, tilted) + Vector3::ProjectOnPlane(v, tilted) == v);
}

TEST(Vector3Test, ReflectAndClampMagnitude) {
    EXPECT_TRUE(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::Up) == Vector3(1.0f, 1.0f, 0.0f));
    // The length is 5, so a limit of 2.5 halves each component; a vector already below the limit
    // is returned exactly as it was.
    EXPECT_TRUE(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 2.5f) == Vector3(1.5f, 2.0f, 0.0f));
    EXPECT_TRUE(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 10.0f).ExactlyEquals({3.0f, 4.0f, 0.0f}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 5.0f}), 5.0f);
}

TEST(VectorConversionTest, DropOrZeroTheExtraComponent) {
    const Vector3 fromV2(Vector2{1.0f, 2.0f});
    EXPECT_TRUE(fromV2.ExactlyEquals({1.0f, 2.0f, 0.0f}));
    const Vector2 fromV3(Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(fromV3.ExactlyEquals({1.0f, 2.0f}));
    const Vector4 fromV3To4(Vector3{1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(fromV3To4.ExactlyEquals({1.0f, 2.0f, 3.0f, 0.0f}));
    const Vector3 fromV4(Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_TRUE(fromV4.ExactlyEquals({1.0f, 2.0f, 3.0f}));
}

TEST(VectorToStringTest, PrintsTwoDecimals) {
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector2(-0.5f, 0.25f).ToString(), "(-0.50, 0.25)");
    EXPECT_EQ(Vector4(1.0f, 0.0f, 0.0f, 1.0f).ToString(), "(1.00, 0.00, 0.00, 1.00)");
}

TEST(Vector2Test, AngleAndPerpendicular) {
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right, Vector2::Up), 90.0f);
    // Counter-clockwise, from Right to Up, is positive, and Perpendicular turns the same way.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right, Vector2::Up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up, Vector2::Right), -90.0f);
    EXPECT_TRUE(Vector2::Perpendicular(Vector2::Right).ExactlyEquals(Vector2::Up));
}

}  // namespace
}  // namespace Engine
