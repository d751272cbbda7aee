/*
 * Holds Vector4 functions that need roots or text output. All four components take part, w
 * included, so lengths and distances are not those of the xyz part. Project applies the square of
 * the limit that Normalized applies to the length.
 */
#include "engine/math/Vector4.h"

#include <cstdio>
#include <ostream>

namespace Engine {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

}  // namespace

Vector4 Vector4::Normalized() const {
    const float magnitude = Magnitude();
    if (magnitude <= kNormalizeThreshold) {
        return Zero;
    }
    return *this / magnitude;
}

std::string Vector4::ToString() const {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return buffer;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).Magnitude();
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float distance = toTarget.Magnitude();
    // A step that reaches the target returns it exactly, with no overshoot or rounding. From (0,
    // 0, 0, 0) to (2, 2, 2, 2) the distance is 4, so step 1 gives factor 0.25 and 0.5 in each
    // component.
    if (distance == 0.0f || distance <= maxDistanceDelta) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqrMagnitude = onNormal.SqrMagnitude();
    if (sqrMagnitude <= kNormalizeThreshold * kNormalizeThreshold) {
        return Zero;
    }
    return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace Engine
