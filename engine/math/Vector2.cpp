/*
 * Holds Vector2 functions that need a square root, an arc cosine or text output. Normalized
 * decides which vectors are too short to have a direction, and ClampMagnitude relies on it to
 * shorten a vector. SignedAngle takes its size from Angle and adds only the sign.
 */
#include "engine/math/Vector2.h"

#include <cstdio>
#include <ostream>

namespace Engine {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

}  // namespace

Vector2 Vector2::Normalized() const {
    const float magnitude = Magnitude();
    if (magnitude <= kNormalizeThreshold) {
        return Zero;
    }
    return *this / magnitude;
}

std::string Vector2::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    // The zero test keeps the division below valid even for a negative step. From (0, 0) to (3, 4)
    // with step 2 the distance is 5, the factor 0.4 and the result (1.2, 1.6).
    if (distance == 0.0f || distance <= maxDistanceDelta) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / distance);
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    return Mathf::Acos(Dot(from, to) / denominator) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // From (1, 0) to (0, -1) the cross product is -1, so the angle is -90. Opposite vectors give 0
    // and therefore +180.
    const float cross = from.x * to.y - from.y * to.x;
    return Angle(from, to) * (cross < 0.0f ? -1.0f : 1.0f);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
        return v.Normalized() * maxLength;
    }
    return v;
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

}  // namespace Engine
