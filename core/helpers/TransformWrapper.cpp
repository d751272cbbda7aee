/*
 * Unfolds the reported pitch by checking the sign of the up vector's vertical part, and wraps yaw
 * and roll through To180, which maps 270 to -90 and leaves 180 as it is.
 */
#include "core/helpers/TransformWrapper.h"

namespace Core::Helpers {

namespace {

using Engine::Vector3;

float To180(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// Negative when the object is upside down.
float Upness(const Engine::Transform& transform) {
    return Vector3::Dot(transform.up(), Vector3::Up);
}

}  // namespace

Vector3 TransformWrapper::EulerTo360(const Engine::Transform& transform) {
    const Vector3 euler = transform.eulerAngles();
    float pitch = euler.x;
    if (Upness(transform) < 0.0f) {
        if (pitch < 180.0f) {
            // Mirrors the pitch about the vertical: a reported 80 on an upside-down object becomes
            // 100.
            pitch = 180.0f - pitch;
        } else if (pitch > 180.0f) {
            // The same mirror for the upper range: 280 becomes 260.
            pitch = 540.0f - pitch;
        }
    }
    return {pitch, To180(euler.y), To180(euler.z)};
}

Vector3 TransformWrapper::EulerTo180(const Engine::Transform& transform) {
    const Vector3 euler = transform.eulerAngles();
    const bool upsideDown = Upness(transform) < 0.0f;
    const bool inReportedRange =
        (euler.x >= 0.0f && euler.x <= 90.0f) || (euler.x >= 270.0f && euler.x <= 360.0f);
    float pitch = euler.x;
    if (upsideDown && inReportedRange) {
        // Here 80 becomes 100 and 280 becomes -100, so both folds need only one formula.
        pitch = 180.0f - euler.x;
    } else if (!upsideDown && euler.x >= 270.0f && euler.x <= 360.0f) {
        pitch = euler.x - 360.0f;
    }
    return {pitch, To180(euler.y), To180(euler.z)};
}

}  // namespace Core::Helpers
