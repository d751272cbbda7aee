/*
 * Creates, converts and blends rotations held as quaternions. Axis-angle is the base form: Euler
 * multiplies three such turns, and EulerAngles recovers the angles from the matrix of that same
 * product. LookRotation builds an axis frame and converts it, falling back to FromToRotation when
 * up gives no usable direction. The blending methods first bring both inputs onto the same sign,
 * because q and -q are one rotation, and normalise the result. Input too short to normalise
 * generally ends up as Identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lengths up to this count as zero. Inverse compares squared lengths and so squares it.
constexpr float kNormalizeThreshold = 1e-5f;
constexpr float kEqualDot = 0.999999f;
// Below this cos(x) the pitch is treated as straight up or down and z is folded into y.
constexpr double kGimbalCosine = 1e-5;

Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Added(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Radians to degrees in [0, 360); also turns -0 into 0.
float WrapDegrees(double radians) {
    double degrees = radians * (180.0 / kPi);
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 arrives here negative and becomes 270.
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    const float result = static_cast<float>(degrees) + 0.0f;
    // A double just under 360 can round up to 360 as a float, which would leave the promised
    // range.
    return result >= 360.0f ? 0.0f : result;
}

// Rotation whose columns are the orthonormal right, up and forward axes.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of 4w, 4x, 4y, 4z for precision.
    if (trace > 0.0f) {
        // s is 4w, because 1 + trace equals 4w squared. Identity has trace 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x. Half a turn about X has diagonal (1, -1, -1) and trace -1; s is 4 again,
        // giving x = 1 where w would be 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) {
        return Identity;
    }
    // Reduce first so large angles keep their precision.
    const double halfAngle = std::fmod(static_cast<double>(angleDegrees), 360.0) * (kPi / 360.0);
    // Dropping whole turns can only negate the quaternion, which is still the same rotation: 450
    // degrees becomes 90, with half angle 45 instead of 225.
    const float s = static_cast<float>(Mathf::Sin(halfAngle));
    const float c = static_cast<float>(Mathf::Cos(halfAngle));
    return {unit.x * s, unit.y * s, unit.z * s, c};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // EulerAngles is derived from this exact order, so the two must change together.
    return AngleAxis(yDegrees, Vector3::Up) * AngleAxis(xDegrees, Vector3::Right) *
           AngleAxis(zDegrees, Vector3::Forward);
}

Vector3 Quaternion::EulerAngles() const {
    // Work on the rotation matrix R = Ry * Rx * Rz in double:
    // m12 = -sin x, m10 = cos x sin z, m11 = cos x cos z, m02 = sin y cos x, m22 = cos y cos x.
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length <= kNormalizeThreshold) {
        return Vector3::Zero;
    }
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // The root is never negative, so pitch lies between -90 and 90 before wrapping. Angles beyond
    // that return in an equivalent form: Euler(100, 0, 0) reads back as about (80, 180, 180).
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = Mathf::Atan2(-m12, cosX);
    double yaw;
    double roll;
    if (cosX > kGimbalCosine) {
        // Both arguments carry the same factor cos x, which cancels as long as it is not close to
        // zero.
        yaw = Mathf::Atan2(m02, m22);
        roll = Mathf::Atan2(m10, m11);
    } else {
        // x = +90: row 0 is (cos(y - z), sin(y - z), 0); x = -90: (cos(y + z), -sin(y + z), 0).
        yaw = m12 < 0.0 ? Mathf::Atan2(m01, m00) : Mathf::Atan2(-m01, m00);
        // At x = 90 only y - z survives, so Euler(90, 30, 10) reads back as about (90, 20, 0).
        roll = 0.0;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const Vector3 imaginary{q.x, q.y, q.z};
    // The imaginary length is the sine of the half angle and w its cosine. Atan2 stays accurate
    // near 0, where an arccosine of w would not. A negative w gives an angle above 180.
    angleDegrees = WrapDegrees(2.0 * Mathf::Atan2(imaginary.Magnitude(), q.w));
    axis = imaginary.Normalized();
    if (axis.SqrMagnitude() == 0.0f) {
        axis = Vector3::Right;
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity;
    }
    const Vector3 right = Vector3::Cross(up.Normalized(), f).Normalized();
    // Up is parallel to forward, so it cannot fix the roll.
    if (right.SqrMagnitude() == 0.0f) {
        return FromToRotation(Vector3::Forward, f);
    }
    // The up passed in may lean towards forward, so a perpendicular one is rebuilt from the other
    // two axes.
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) {
        return Identity;
    }
    const float d = Vector3::Dot(a, b);
    // Near here both the cross product and 1 + d approach zero, and the formula below would have
    // no axis left.
    if (d < -kEqualDot) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::Right, a);
        // a lies along Right itself, so Up is certain to be perpendicular.
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // This is the half-angle quaternion before scaling, so no trigonometry is needed. Forward to
    // Right gives (0, 1, 0, 1), which normalises to a quarter turn about Up.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Abs treats q and -q as one rotation; Min keeps rounding from pushing the value outside the
    // domain of Acos.
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    if (d > kEqualDot) {
        return 0.0f;
    }
    return 2.0f * Mathf::Acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrMagnitude = Dot(q, q);
    if (sqrMagnitude <= kNormalizeThreshold * kNormalizeThreshold) {
        return Identity;
    }
    // Dividing by the squared length makes q times its inverse Identity even for non-unit q:
    // length 2 gives an inverse of length 0.5.
    const float s = 1.0f / sqrMagnitude;
    return {-q.x * s, -q.y * s, -q.z * s, q.w * s};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float magnitude = std::sqrt(Dot(q, q));
    if (magnitude <= kNormalizeThreshold) {
        return Identity;
    }
    return Scaled(q, 1.0f / magnitude);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion target = b;
    // A negative dot means b is on the far side; negating it keeps the rotation but takes the
    // shorter arc.
    if (d < 0.0f) {
        d = -d;
        target = Scaled(b, -1.0f);
    }
    if (d > 0.9995f) {
        // Nearly parallel: sin(theta) is too small to divide by, and lerp is accurate here.
        return Normalize(Added(a, Scaled(Added(target, Scaled(a, -1.0f)), t)));
    }
    const float theta = Mathf::Acos(d);
    const float sinTheta = Mathf::Sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. Values of t outside that range
    // continue along the same arc.
    const float wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
    const float wb = Mathf::Sin(t * theta) / sinTheta;
    return Normalize(Added(Scaled(a, wa), Scaled(target, wb)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion target = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    // Same end points as Slerp, but without trigonometry and with a turning speed that varies
    // along the way.
    return Normalize(Added(a, Scaled(Added(target, Scaled(a, -1.0f)), t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // The test for 0 also protects the division below when maxDegreesDelta is negative.
    if (angle == 0.0f || angle <= maxDegreesDelta) {
        return to;
    }
    // The share of the whole turn allowed: 30 out of 90 degrees gives t = 1/3. A negative delta
    // turns away from to.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

std::string Quaternion::ToString() const {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

}  // namespace Engine
