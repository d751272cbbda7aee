/*
 * Checks 4x4 matrices for storage layout, operand order, inverse, determinant, transpose,
 * projection and the divide by w. Expected values come from hand arithmetic or from a second route
 * to the same answer, such as quaternion rotation set against a TRS matrix. Results that involve
 * no rounding, and fallbacks such as the zero matrix, are compared exactly; the others get a
 * tolerance. The tests build their own matrices and share no state, so they can run in any order.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

// A dense, well-conditioned matrix with no special structure.
Matrix4x4 Dense() {
    Matrix4x4 m;
    const float values[16] = {2, -1, 0, 3, 1, 4, -2, 0.5f, 0, 1, 3, -1, 1, 0, 2, 5};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The literals read row by row, and writing through (row, col) keeps that reading
            // whatever the storage order: values[1 * 4 + 3] = 0.5 lands in row 1, column 3.
            m(row, col) = values[row * 4 + col];
        }
    }
    return m;
}

TEST(MatrixLayoutTest, StoresColumnMajor) {
    // Translation sits in column 3, and element (row, col) lives at index col * 4 + row, so x, y
    // and z are at 12, 13 and 14. Row-major storage would put them at 3, 7 and 11.
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    const float* data = t.Data();
    EXPECT_EQ(data[12], 1.0f);
    EXPECT_EQ(data[13], 2.0f);
    EXPECT_EQ(data[14], 3.0f);
    EXPECT_EQ(data[15], 1.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(3, 0), 0.0f);

    Matrix4x4 m;
    m(1, 2) = 7.0f;
    EXPECT_EQ(m.m[2 * 4 + 1], 7.0f);
    // Comparing whole vectors also requires a default-constructed matrix to start out as zeros.
    EXPECT_TRUE(m.GetColumn(2).ExactlyEquals({0, 7, 0, 0}));
    EXPECT_TRUE(m.GetRow(1).ExactlyEquals({0, 0, 7, 0}));
    m.SetRow(3, {1, 2, 3, 4});
    EXPECT_EQ(m(3, 2), 3.0f);
    m.SetColumn(0, {5, 6, 7, 8});
    EXPECT_EQ(m(2, 0), 7.0f);
    EXPECT_TRUE(t.GetPosition().ExactlyEquals({1, 2, 3}));
    // Compiles only while Identity and element access stay usable in constant expressions.
    static_assert(Matrix4x4::Identity(2, 2) == 1.0f && Matrix4x4::Identity(2, 1) == 0.0f);
}

TEST(MatrixProductTest, AppliesTheRightOperandFirst) {
    const Matrix4x4 a = Matrix4x4::Translate({5, 0, 0});
    const Matrix4x4 b = Matrix4x4::Scale({2, 2, 2});
    const Vector3 p{1, 1, 1};
    // Scaling first gives x = 1 * 2 + 5 = 7; translating first gives (1 + 5) * 2 = 12.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), {7, 2, 2}));
    EXPECT_TRUE(Near((b * a).MultiplyPoint(p), {12, 2, 2}));
    const Matrix4x4 d = Dense();
    EXPECT_TRUE(Near((d * Matrix4x4::Identity), d, 0.0f));
    EXPECT_TRUE(Near((Matrix4x4::Identity * d), d, 0.0f));
    const Vector4 v{1, 2, 3, 4};
    const Vector4 dv = d * v;
    // Row 0 times v is 2 - 2 + 0 + 12 = 12. A transposed product would use column 0 and give 2 + 2
    // + 0 + 4 = 8.
    EXPECT_FLOAT_EQ(dv.x, 2 * 1 - 1 * 2 + 0 * 3 + 3 * 4);
    EXPECT_FLOAT_EQ(dv.w, 1 * 1 + 0 * 2 + 2 * 3 + 5 * 4);
}

// The name becomes the suffix of the generated test, so GoogleTest needs it unique and made of
// plain letters and digits. Angles in euler are degrees.
struct TrsCase {
    const char* name;
    Vector3 translation;
    Vector3 euler;
    Vector3 scale;
};

class MatrixTrsTest : public ::testing::TestWithParam<TrsCase> {};

TEST_P(MatrixTrsTest, AgreesWithQuaternionRotation) {
    const TrsCase c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    const Matrix4x4 trs = Matrix4x4::TRS(c.translation, q, c.scale);
    for (const Vector3& p : {Vector3{1, 2, 3}, Vector3{-0.5f, 0, 4}, Vector3::Zero}) {
        // Scale applies first, then rotation, then translation. For the zero point only the
        // translation is left.
        const Vector3 expected = c.translation + q * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
        // Directions take the rotation and scale but no translation.
        EXPECT_TRUE(Near(trs.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-4f));
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(p), q * p, 1e-5f));
    }
    EXPECT_TRUE(Near(
        trs, Matrix4x4::Translate(c.translation) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale), 1e-5f));
}

TEST_P(MatrixTrsTest, InverseUndoesTheTransform) {
    const TrsCase c = GetParam();
    const Matrix4x4 trs = Matrix4x4::TRS(c.translation, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(Near(inverse * trs, Matrix4x4::Identity, 1e-5f));
    EXPECT_TRUE(Near(trs * inverse, Matrix4x4::Identity, 1e-5f));
    // A rotation has determinant 1 and translation does not change it, which leaves the product of
    // the scales: 2 * 0.5 * 3 = 3 for Everything.
    EXPECT_NEAR(trs.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
}

TEST_P(MatrixTrsTest, RotationIsRecoveredDespiteScale) {
    const TrsCase c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    // The scale lengthens the columns of the upper 3x3 part and has to be divided out before a
    // quaternion can be read from them.
    EXPECT_TRUE(SameRotation(Matrix4x4::TRS(c.translation, q, c.scale).Rotation(), q));
}

// UpsideDown turns by 180 degrees, so w is close to 0 and a matrix-to-quaternion conversion that
// divides by w would break down. SmallScale has determinant 0.05 * 0.05 * 0.05 = 1.25e-4, which
// Inverse must still accept as invertible.
INSTANTIATE_TEST_SUITE_P(
    Transforms, MatrixTrsTest,
    ::testing::Values(TrsCase{"Identity", Vector3::Zero, Vector3::Zero, Vector3::One},
                      TrsCase{"TranslateOnly", {4, -2, 7}, Vector3::Zero, Vector3::One},
                      TrsCase{"Yaw", Vector3::Zero, {0, 90, 0}, Vector3::One},
                      TrsCase{"Everything", {1, 2, 3}, {30, 45, 60}, {2, 0.5f, 3}},
                      TrsCase{"UpsideDown", {-5, 0, 1}, {180, 10, 0}, {1, 1, 1}},
                      TrsCase{"SmallScale", {0.1f, 0.2f, 0.3f}, {-70, 200, 15}, {0.05f, 0.05f, 0.05f}}),
    [](const ::testing::TestParamInfo<TrsCase>& info) { return info.param.name; });

TEST(MatrixInverseTest, InvertsGeneralAndProjectiveMatrices) {
    for (const Matrix4x4& m :
         {Dense(), Matrix4x4::Perspective(60, 1.5f, 0.1f, 100), Matrix4x4::Ortho(-4, 2, -1, 3, 0.5f, 20)}) {
        // Dense and Perspective do not end in the row (0, 0, 0, 1), so an inverse that assumes an
        // affine matrix would fail on them.
        const Matrix4x4 inverse = m.Inverse();
        EXPECT_TRUE(Near(inverse * m, Matrix4x4::Identity, 1e-4f)) << m;
        EXPECT_TRUE(Near(m * inverse, Matrix4x4::Identity, 1e-4f)) << m;
        EXPECT_NEAR(inverse.Determinant() * m.Determinant(), 1.0f, 1e-4f);
    }
}

TEST(MatrixInverseTest, SingularOrNonFiniteGivesZero) {
    Matrix4x4 repeatedRow = Dense();
    repeatedRow.SetRow(2, repeatedRow.GetRow(0));
    Matrix4x4 withNaN = Dense();
    // NaN compares unequal to everything, so testing the determinant against zero is not enough to
    // catch this matrix.
    withNaN(1, 1) = std::numeric_limits<float>::quiet_NaN();
    Matrix4x4 withInfinity = Dense();
    withInfinity(0, 3) = Mathf::Infinity;
    for (const Matrix4x4& m :
         {Matrix4x4::Zero, Matrix4x4::Scale({1, 0, 1}), repeatedRow, withNaN, withInfinity}) {
        EXPECT_TRUE(m.Inverse().ExactlyEquals(Matrix4x4::Zero)) << m;
    }
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Determinant(), 0.0f);
    // Two equal rows make the determinant zero. The entries are small multiples of 0.5, so the
    // terms cancel without rounding error.
    EXPECT_EQ(repeatedRow.Determinant(), 0.0f);
}

TEST(MatrixDeterminantTest, MatchesKnownValues) {
    EXPECT_FLOAT_EQ(Matrix4x4::Identity.Determinant(), 1.0f);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
    // Mirroring one axis flips handedness, which shows as a negative sign.
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({-1, 1, 1}).Determinant(), -1.0f);
    // Cofactor expansion of Dense() by hand.
    EXPECT_FLOAT_EQ(Dense().Determinant(), 127.5f);
    EXPECT_FLOAT_EQ(Dense().Transpose().Determinant(), 127.5f);
}

TEST(MatrixTransposeTest, SwapsRowsAndColumns) {
    const Matrix4x4 d = Dense();
    const Matrix4x4 t = d.Transpose();
    for (int row = 0; row < 4; ++row) {
        EXPECT_TRUE(t.GetColumn(row).ExactlyEquals(d.GetRow(row)));
    }
    EXPECT_TRUE(t.Transpose().ExactlyEquals(d));
}

TEST(MatrixProjectionTest, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
    const float fov = 60.0f;
    const float aspect = 2.0f;
    const float zNear = 0.5f;
    const float zFar = 50.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the view height at distance 1, here tan(30 degrees) = 0.577. It grows linearly with
    // depth, so the top edge at zFar is at about 28.9.
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // Right-handed view space: the camera looks down -Z.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -zNear}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -zFar}), {0, 0, 1}, 1e-4f));
    const Vector3 topRightFar{aspect * halfHeight * zFar, halfHeight * zFar, -zFar};
    EXPECT_TRUE(Near(p.MultiplyPoint(topRightFar), {1, 1, 1}, 1e-4f));
    const Vector3 bottomLeftNear{-aspect * halfHeight * zNear, -halfHeight * zNear, -zNear};
    EXPECT_TRUE(Near(p.MultiplyPoint(bottomLeftNear), {-1, -1, -1}, 1e-5f));
    // Clip w is the distance in front of the camera, -z. MultiplyPoint divides by it, which is
    // what makes far things smaller.
    const Vector4 clip = p * Vector4(0, 0, -10, 1);
    EXPECT_FLOAT_EQ(clip.w, 10.0f);
}

TEST(MatrixProjectionTest, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 2, -1, 3, 0.5f, 20);
    // The near and far arguments are distances along -Z, so 0.5 and 20 become z = -0.5 and z =
    // -20.
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, -0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 3, -20}), {1, 1, 1}));
}

TEST(MatrixProjectionTest, DegenerateArgumentsGiveZero) {
    // Zero aspect, equal near and far, zero field of view and equal left and right would each lead
    // to a division by zero.
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 0.1f, 10).ExactlyEquals(Matrix4x4::Zero));
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 5, 5).ExactlyEquals(Matrix4x4::Zero));
    EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 0.1f, 10).ExactlyEquals(Matrix4x4::Zero));
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).ExactlyEquals(Matrix4x4::Zero));
}

TEST(MatrixMultiplyPointTest, DividesByWUnlessItIsZero) {
    Matrix4x4 m = Matrix4x4::Identity;
    m(3, 3) = 2.0f;
    EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
    // The 3x4 variant leaves the bottom row out, so w = 2 has no effect on it.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}));
    m(3, 3) = 0.0f;
    // With w = 0 the point comes back undivided instead of turning into infinities.
    EXPECT_TRUE(m.MultiplyPoint({2, 4, 6}).ExactlyEquals({2, 4, 6}));
    EXPECT_TRUE(Matrix4x4::Translate({1, 1, 1}).MultiplyVector({2, 4, 6}).ExactlyEquals({2, 4, 6}));
}

}  // namespace
}  // namespace Engine
