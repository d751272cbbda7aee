/*
 * Provides the three-float value type for positions and directions, with arithmetic that can run
 * at compile time. Conversions to and from Vector2 are explicit, so a change of dimension shows in
 * the calling code. Constants and operators come after the struct, and the interpolation and
 * reflection bodies come after the operators they use. Two kinds of equality exist: the operators
 * allow a small distance, while ExactlyEquals compares each component.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Left-handed world: +X right, +Y up, +Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Because of this overload a braced pair such as {x, y} is accepted as a Vector3 and gets z =
    // 0, so forgetting the third value is no compile error.
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}
    // z = 0.
    constexpr explicit Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z.
    constexpr explicit operator Vector2() const { return {x, y}; }

    // Defined below the struct, once the type is complete and constexpr objects of it can exist.
    static const Vector3 Zero;
    static const Vector3 One;
    static const Vector3 Up;
    static const Vector3 Down;
    static const Vector3 Left;
    static const Vector3 Right;
    static const Vector3 Forward;
    static const Vector3 Back;

    // Component by index, 0 = x, 1 = y, 2 = z.
    constexpr float& operator[](int index) {
        // The index must be 0, 1 or 2. With NDEBUG defined the check is gone and other values
        // select x.
        assert(index >= 0 && index < 3);
        return index == 2 ? z : (index == 1 ? y : x);
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 2 ? z : (index == 1 ? y : x);
    }

    // Enough for comparing lengths, without the root. Squares overflow float to infinity once a
    // component passes about 1.8e19.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction; vectors of magnitude <= 1e-5 become Zero.
    Vector3 Normalized() const;
    void Normalize() { *this = Normalized(); }

    // Component-wise comparison without tolerance; operator== is approximate.
    constexpr bool ExactlyEquals(const Vector3& other) const {
        return x == other.x && y == other.y && z == other.z;
    }

    // "(x.xx, y.yy, z.zz)"
    std::string ToString() const;

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of the arguments matters, as swapping them negates the result. Right crossed with
    // Up is Forward: a = (1, 0, 0) and b = (0, 1, 0) give (0, 0, 1). Parallel vectors give Zero,
    // and in general the length is the area of the parallelogram that a and b span.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b);
    // t is clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Works on each component separately, so the result may be neither a nor b: (1, 5, 0) and (2,
    // 3, 4) give (1, 3, 0). Mesh::RecalculateBounds uses this pair to grow a box.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Projection onto the line through onNormal; Zero when onNormal has magnitude <= 1e-5.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v minus its component along planeNormal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, signed by the side of axis that Cross(from, to) points to.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal);
};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::Back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
}
// Divides without testing s, so the caller rules out zero first, as Normalized and
// Mesh::RecalculateNormals do.
constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
// The sum is complete before it is stored, so a += a is well defined, and the returned reference
// allows chaining.
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) {
    return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) {
    return a = a - b;
}
constexpr Vector3& operator*=(Vector3& v, float s) {
    return v = v * s;
}
// The divisor is a copy, so v /= v.x divides all three components by the old x.
constexpr Vector3& operator/=(Vector3& v, float s) {
    return v = v / s;
}

// Approximate: true when the vectors are less than 1e-5 apart.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    // Compares squared distance with squared tolerance. Equality does not carry over a chain of
    // close vectors, so it is unsuited to keys in sorted or hashed containers; ExactlyEquals has
    // no such tolerance.
    return (a - b).SqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

// At t = 1 the sum a + (b - a) can differ from b by rounding. Nothing limits t here, so values
// beyond the ends extrapolate.
constexpr Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
constexpr Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
// Needs a unit normal; a normal of length 2 would make the subtracted part four times too large.
// Direction (1, -1, 0) on Up has dot product -1 and turns into (1, 1, 0).
constexpr Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace Engine
