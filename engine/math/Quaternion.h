#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector3.h"

namespace Engine {

// Rotation as a unit quaternion (x, y, z imaginary, w real). a * b applies b first, then a.
// Angles are in degrees. With the left-handed axes of Vector3, Euler(0, 90, 0) turns Forward into Right
// and Euler(90, 0, 0) turns Forward into Down.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion Identity;

    // Rotation about Z, then X, then Y (all world axes): AngleAxis(y, Up) * AngleAxis(x, Right) *
    // AngleAxis(z, Forward).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Angles for Euler() reproducing this rotation, each in [0, 360). When x is 90 or 270 only the sum
    // or difference of y and z matters; then all of it goes into y and z is 0.
    Vector3 EulerAngles() const;

    // Rotation by angleDegrees about axis (normalised here; a zero axis gives Identity).
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Angle in [0, 360) and unit axis; Identity gives 0 about Right.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    // Rotation whose forward (+Z) is forward and whose up is as close to up as possible. Zero forward gives
    // Identity; an up parallel to forward falls back to the shortest turn from Forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up);
    // Shortest rotation turning direction from into direction to (Identity if either is zero).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between the two rotations, 0 when they compare equal.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Inverse rotation; Identity for a zero quaternion.
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; magnitude <= 1e-5 gives Identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta without overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    constexpr bool ExactlyEquals(const Quaternion& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    std::string ToString() const;
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// Hamilton product.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v (q is assumed to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
    return a = a * b;
}

// Approximate: Dot(a, b) > 0.999999. q and -q are the same rotation but do not compare equal.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 0.999999f;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace Engine
