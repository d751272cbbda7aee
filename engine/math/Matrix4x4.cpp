/*
 * Builds and takes apart 4x4 transforms: translate-rotate-scale matrices, projections, general
 * inverses, and points carried through a projection. TRS starts from the matrix Rotate makes and
 * scales its columns, while Rotation goes the other way by handing two columns to
 * Quaternion::LookRotation. Determinant and Inverse share the same set of 2x2 minors, computed in
 * double and narrowed to float only at the end. Input that would mean dividing by zero gets a
 * fixed answer instead of an error: Zero for inverses and projections, Identity for a zero
 * quaternion.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace Engine {

namespace {

// 2x2 minors of rows 0-1 (s) and rows 2-3 (c), shared by Determinant and Inverse. Doubles keep the
// cancellation in near-singular matrices from eating all the precision.
struct Minors {
    // The suffix counts through the column pairs 01, 02, 03, 12, 13, 23 in that order, for s and c
    // alike. Inverse and Determinant rely on this numbering.
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& a) {
        auto e = [&a](int row, int col) { return static_cast<double>(a(row, col)); };
        s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
        s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
        s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
        s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
        s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
        s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
        c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
        c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
        c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
        c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
        c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
        c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    }

    // Laplace expansion over row pairs: each minor of the top rows meets the one from the two
    // remaining columns below, so the suffixes add up to 5. For Identity only s0 and c5 are 1 and
    // the rest are 0, giving 1.
    double Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    if (r.w == 0.0f) {
        return {r.x, r.y, r.z};
    }
    const float inverseW = 1.0f / r.w;
    return {r.x * inverseW, r.y * inverseW, r.z * inverseW};
}

float Matrix4x4::Determinant() const {
    // Narrowing can round a tiny value to 0: a uniform scale of 1e-16 has determinant 1e-48, below
    // the float range. Inverse tests the double, so it still inverts that matrix.
    return static_cast<float>(Minors(*this).Determinant());
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors n(*this);
    const double det = n.Determinant();
    // Only an exact zero, an infinity or a NaN is turned away. A merely small determinant goes on
    // and yields large elements.
    if (det == 0.0 || !std::isfinite(det)) {
        return Zero;
    }
    const double k = 1.0 / det;
    auto e = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    // Adjugate (transposed cofactors) built from the shared minors.
    const double inverse[4][4] = {
        {e(1, 1) * n.c5 - e(1, 2) * n.c4 + e(1, 3) * n.c3, -e(0, 1) * n.c5 + e(0, 2) * n.c4 - e(0, 3) * n.c3,
         e(3, 1) * n.s5 - e(3, 2) * n.s4 + e(3, 3) * n.s3, -e(2, 1) * n.s5 + e(2, 2) * n.s4 - e(2, 3) * n.s3},
        {-e(1, 0) * n.c5 + e(1, 2) * n.c2 - e(1, 3) * n.c1, e(0, 0) * n.c5 - e(0, 2) * n.c2 + e(0, 3) * n.c1,
         -e(3, 0) * n.s5 + e(3, 2) * n.s2 - e(3, 3) * n.s1, e(2, 0) * n.s5 - e(2, 2) * n.s2 + e(2, 3) * n.s1},
        {e(1, 0) * n.c4 - e(1, 1) * n.c2 + e(1, 3) * n.c0, -e(0, 0) * n.c4 + e(0, 1) * n.c2 - e(0, 3) * n.c0,
         e(3, 0) * n.s4 - e(3, 1) * n.s2 + e(3, 3) * n.s0, -e(2, 0) * n.s4 + e(2, 1) * n.s2 - e(2, 3) * n.s0},
        {-e(1, 0) * n.c3 + e(1, 1) * n.c1 - e(1, 2) * n.c0, e(0, 0) * n.c3 - e(0, 1) * n.c1 + e(0, 2) * n.c0,
         -e(3, 0) * n.s3 + e(3, 1) * n.s1 - e(3, 2) * n.s0, e(2, 0) * n.s3 - e(2, 1) * n.s1 + e(2, 2) * n.s0},
    };
    // Dividing by the determinant and rounding to float come last, so the cofactor sums above lose
    // nothing to float precision.
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result(row, col) = static_cast<float>(inverse[row][col] * k);
        }
    }
    return result;
}

Quaternion Matrix4x4::Rotation() const {
    // Columns 1 and 2 are where the matrix sends the Y and Z axes. LookRotation normalises both,
    // which removes the scale; column 0 is never read.
    const Vector3 up{m[4], m[5], m[6]};
    const Vector3 forward{m[8], m[9], m[10]};
    return Quaternion::LookRotation(forward, up);
}

std::string Matrix4x4::ToString() const {
    std::string text;
    // Large enough for any row: a float printed with %.5f takes at most 46 characters, so four
    // with separators need 188 plus the terminator.
    char buffer[256];
    for (int row = 0; row < 4; ++row) {
        std::snprintf(buffer, sizeof buffer, "%.5f\t%.5f\t%.5f\t%.5f\n", (*this)(row, 0), (*this)(row, 1),
                      (*this)(row, 2), (*this)(row, 3));
        text += buffer;
    }
    return text;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float sqrMagnitude = Quaternion::Dot(q, q);
    // A zero quaternion would make s infinite.
    if (sqrMagnitude == 0.0f) {
        return Identity;
    }
    // s = 2 / |q|^2 keeps slightly denormalised quaternions a pure rotation.
    const float s = 2.0f / sqrMagnitude;
    // The factor 2 is already inside these products. A quarter turn about Y, (0, 0.7071, 0,
    // 0.7071), gives yy = wy = 1, so column 2 becomes (1, 0, 0) and Forward turns into Right.
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 result = Identity;
    result(0, 0) = 1.0f - (yy + zz);
    result(0, 1) = xy - wz;
    result(0, 2) = xz + wy;
    result(1, 0) = xy + wz;
    result(1, 1) = 1.0f - (xx + zz);
    result(1, 2) = yz - wx;
    result(2, 0) = xz - wy;
    result(2, 1) = yz + wx;
    result(2, 2) = 1.0f - (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 result = Rotate(rotation);
    // Scaling the columns equals multiplying by a scale matrix on the right. Column 3 is left out,
    // so the translation is not scaled: with scale 2 and translation 5 along x, x = 1 lands on 7.
    for (int row = 0; row < 3; ++row) {
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result(0, 3) = translation.x;
    result(1, 3) = translation.y;
    result(2, 3) = translation.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float tanHalfFov = Mathf::Tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    // These are the three values divided by below.
    if (aspect == 0.0f || zNear == zFar || tanHalfFov == 0.0f) {
        return Zero;
    }
    const float focal = 1.0f / tanHalfFov;
    const float depth = zNear - zFar;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // With zNear 1 and zFar 3 the two terms are -2 and -3. z = -1 gives -1 over w = 1, and z = -3
    // gives 3 over w = 3, which is 1.
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, so the later divide shrinks distant points. Element (3, 3) must stay at
    // its default 0 for this.
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        return Zero;
    }
    Matrix4x4 result = Identity;
    // Each axis is a scale plus an offset. For left 0 and right 800 they are 0.0025 and -1, so x =
    // 800 maps to 1. The bottom row stays that of Identity, so w remains 1.
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    return out << matrix.ToString();
}

}  // namespace Engine
