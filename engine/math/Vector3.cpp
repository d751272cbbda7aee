/*
 * Holds Vector3 functions that need roots, angles or text output. Project is the base of
 * ProjectOnPlane, and Angle supplies the size for SignedAngle. Normalized and Project share one
 * length limit below which a vector has no usable direction.
 */
#include "engine/math/Vector3.h"

#include <cstdio>
#include <ostream>

namespace Engine {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

}  // namespace

Vector3 Vector3::Normalized() const {
    const float magnitude = Magnitude();
    if (magnitude <= kNormalizeThreshold) {
        return Zero;
    }
    return *this / magnitude;
}

std::string Vector3::ToString() const {
    // The largest float prints as 43 characters with sign and decimals, so three of them with
    // punctuation and terminator take 136.
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    if (distance == 0.0f || distance <= maxDistanceDelta) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    // The limit is squared to match the squared length.
    if (sqrMagnitude <= kNormalizeThreshold * kNormalizeThreshold) {
        return Zero;
    }
    // Dividing by the squared length means onNormal need not be a unit vector. For v = (3, 4, 0)
    // and onNormal = (2, 0, 0) the factor is 6 / 4 = 1.5 and the result (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A near zero planeNormal projects to Zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    return Mathf::Acos(Dot(from, to) / denominator) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the direction of axis matters, not its length. From Right to Up the angle is +90 about
    // Forward and -90 about Back; a cross product perpendicular to axis counts as positive.
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return Angle(from, to) * sign;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

}  // namespace Engine
